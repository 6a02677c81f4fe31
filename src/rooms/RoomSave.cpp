// The saved form of a running room (game_save and game_load): its properties, the eight legacy
// background slots and views, the legacy tiles, the layers and both instance lists, in that
// order, as typed buffer fields. The record carries no version or length; every count is
// checked against the bytes left before anything is read for it.

#include "rooms/Room.h"

#include "containers/Buffer.h"
#include "core/Errors.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"
#include "gameloop/SavedFields.h"
#include "rooms/LayerManager.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

namespace {

// The fewest bytes of one record, a bound on how many a buffer holds: a tile, a layer without
// elements, an instance without its variables.
constexpr int32_t TILE_RECORD_SIZE = 14 * 4;
constexpr int32_t LAYER_RECORD_SIZE = 15 * 4;
constexpr int32_t INSTANCE_RECORD_SIZE = 256;

void PutInt(IBuffer* b, int32_t v) { SavedField_Put(b, eBuffer_S32, v); }
void PutFloat(IBuffer* b, float v) { SavedField_Put(b, eBuffer_F32, v); }
void PutFlag(IBuffer* b, bool v) { SavedField_Put(b, eBuffer_S32, v ? 1 : 0); }

// Reads a count: false when it is negative or the bytes left cannot hold that many records.
bool ReadCount(SSavedFieldReader& r, int32_t recordSize, int32_t& count)
{
    count = r.Int();
    return r.ok && count >= 0 && count <= r.b->Remaining() / recordSize;
}

void WriteList(IBuffer* b, const SRoomInstanceList& list)
{
    PutInt(b, list.m_Count);
    for (CInstance* inst = list.m_pFirst; inst; inst = inst->i_next)
        inst->Serialise(b);
}

bool ReadList(SSavedFieldReader& r, SRoomInstanceList& list, bool byDepth)
{
    int32_t count;
    if (!ReadCount(r, INSTANCE_RECORD_SIZE, count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto* inst = new CInstance(0, 0, 0, -1, false);
        const bool ok = inst->DeSerialise(r.b, false);
        if (byDepth)
            list.InsertByDepth(inst);
        else
            list.Append(inst);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

void CBackWZ::Serialise(IBuffer* b) const
{
    PutFlag(b, m_visible);
    PutFlag(b, m_foreground);
    PutInt(b, m_index);
    PutFloat(b, m_x);
    PutFloat(b, m_y);
    PutFlag(b, m_htiled);
    PutFlag(b, m_vtiled);
    PutFloat(b, m_hspeed);
    PutFloat(b, m_vspeed);
    PutFloat(b, m_xscale);
    PutFloat(b, m_yscale);
    PutInt(b, (int32_t)m_colour);
    PutFloat(b, m_alpha);
}

bool CBackWZ::DeSerialise(IBuffer* b)
{
    SSavedFieldReader r{b};
    m_visible = r.Bool();
    m_foreground = r.Bool();
    m_index = r.Int();
    m_x = r.Float();
    m_y = r.Float();
    m_htiled = r.Bool();
    m_vtiled = r.Bool();
    m_hspeed = r.Float();
    m_vspeed = r.Float();
    m_xscale = r.Float();
    m_yscale = r.Float();
    m_colour = (uint32_t)r.Int();
    m_alpha = r.Float();
    return r.ok;
}

void CViewWZ::Serialise(IBuffer* b) const
{
    PutFlag(b, m_visible);
    // NOTE: the room rectangle is saved as whole numbers (truncated), as the record has always
    // been.
    for (float f : {m_xview, m_yview, m_wview, m_hview})
        SavedField_Put(b, eBuffer_S32, f);
    for (int32_t i : {m_xport, m_yport, m_wport, m_hport})
        PutInt(b, i);
    PutFloat(b, m_angle);
    for (int32_t i : {m_hborder, m_vborder, m_hspeed, m_vspeed, m_objectIndex, m_surfaceId, m_cameraId})
        PutInt(b, i);
}

bool CViewWZ::DeSerialise(IBuffer* b)
{
    SSavedFieldReader r{b};
    m_visible = r.Bool();
    for (float* f : {&m_xview, &m_yview, &m_wview, &m_hview})
        *f = (float)r.Int();
    for (int32_t* i : {&m_xport, &m_yport, &m_wport, &m_hport})
        *i = r.Int();
    m_angle = r.Float();
    for (int32_t* i : {&m_hborder, &m_vborder, &m_hspeed, &m_vspeed, &m_objectIndex, &m_surfaceId, &m_cameraId})
        *i = r.Int();
    return r.ok;
}

void RTile::Serialise(IBuffer* b) const
{
    PutFloat(b, x);
    PutFloat(b, y);
    for (int32_t i : {index, xo, yo, w, h})
        PutInt(b, i);
    PutFloat(b, depth);
    PutInt(b, id);
    PutFloat(b, xscale);
    PutFloat(b, yscale);
    PutInt(b, (int32_t)blend);
    PutFloat(b, alpha);
    PutFlag(b, visible);
}

bool RTile::DeSerialise(IBuffer* b)
{
    SSavedFieldReader r{b};
    x = r.Float();
    y = r.Float();
    for (int32_t* i : {&index, &xo, &yo, &w, &h})
        *i = r.Int();
    depth = r.Float();
    id = r.Int();
    xscale = r.Float();
    yscale = r.Float();
    blend = (uint32_t)r.Int();
    alpha = r.Float();
    visible = r.Bool();
    return r.ok;
}

void CRoom::Serialise(IBuffer* b)
{
    if (m_pPhysicsWorld)
        Error_Show("ERROR: game_save unavailable for rooms using physics", true);
    b->Write(m_caption);
    PutInt(b, m_width);
    PutInt(b, m_height);
    PutInt(b, m_speed);
    PutFlag(b, m_persistent);
    SavedField_Put(b, eBuffer_U32, m_colour);
    PutFlag(b, m_showColour);
    b->Write(m_creationCodeText);
    for (const CBackWZ* slot : m_backgrounds)
        slot->Serialise(b);
    PutFlag(b, m_enableViews);
    for (const CViewWZ* view : m_views)
        view->Serialise(b);
    PutInt(b, m_tiles.m_count);
    for (int32_t i = 0; i < m_tiles.m_count; ++i)
        m_tiles.m_pItems[i].Serialise(b);
    PutInt(b, m_Layers.m_Count);
    for (CLayer* layer = m_Layers.m_pFirst; layer; layer = layer->m_pNext)
        layer->Serialize(b);
    WriteList(b, m_Active);
    WriteList(b, m_Deactive);
}

bool CRoom::DeSerialise(IBuffer* b, bool current)
{
    SSavedFieldReader r{b};
    m_caption = r.Text();
    m_width = r.Int();
    m_height = r.Int();
    m_speed = r.Int();
    m_persistent = r.Bool();
    m_colour = r.UInt();
    m_showColour = r.Bool();
    m_creationCodeText = r.Text();
    for (CBackWZ* slot : m_backgrounds)
        r.ok = r.ok && slot->DeSerialise(b);
    m_enableViews = r.Bool();
    for (CViewWZ* view : m_views)
        r.ok = r.ok && view->DeSerialise(b);

    int32_t count;
    if (!ReadCount(r, TILE_RECORD_SIZE, count))
        return false;
    if (count > 0) {
        if (!RoomArray_Reserve(m_tiles, count))
            return false;
        for (int32_t i = 0; i < count; ++i) {
            RTile tile;
            if (!tile.DeSerialise(b))
                return false;
            // The saved id is kept and the tile counter left as it was (the saved game
            // restores it).
            m_tiles.m_pItems[AddTile(&tile)].id = tile.id;
            --room_maxtileid;
        }
    }

    if (!ReadCount(r, LAYER_RECORD_SIZE, count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!CLayerManager::DeSerializeLayer(this, b))
            return false;

    if (!ReadList(r, m_Active, true) || !ReadList(r, m_Deactive, false))
        return false;
    // NOTE: reading an instance queues it for the collision tree (its object sets its box
    // dirty). The running room's instances enter at the next refresh; those of the other
    // rooms wait, as a kept room's do, until their room is entered.
    if (!current)
        for (CInstance* inst = m_Active.m_pFirst; inst; inst = inst->i_next)
            CollisionRemove(inst);
    return true;
}
