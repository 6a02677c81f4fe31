// Saved layers: the layer record of a saved game, written by CLayer::Serialize and read back by
// CLayerManager::DeSerializeLayer. The record holds the layer's properties and its background,
// tilemap, sprite and tile elements, each group in list order from the head; not its name,
// and not its instance, particle-system or legacy tile elements (instances are put back on
// their layers when they are read). A restored element gets a new element id.

#include "rooms/LayerManager.h"

#include "containers/Buffer.h"
#include "core/MemoryManager.h"
#include "gameloop/Run.h"
#include "gameloop/SavedFields.h"
#include "rooms/Room.h"

namespace {

// Bytes of each saved element record (a tilemap's without its cells): a bound on how many a
// buffer can hold.
constexpr int32_t BACKGROUND_BYTES = 12 * 4;
constexpr int32_t TILEMAP_BYTES = 7 * 4;
constexpr int32_t SPRITE_BYTES = 10 * 4;
constexpr int32_t TILE_BYTES = 13 * 4;

void PutInt(IBuffer* b, int32_t v) { SavedField_Put(b, eBuffer_S32, v); }
void PutWord(IBuffer* b, uint32_t v) { SavedField_Put(b, eBuffer_U32, v); }
void PutFloat(IBuffer* b, float v) { SavedField_Put(b, eBuffer_F32, v); }
void PutFlag(IBuffer* b, bool v) { SavedField_Put(b, eBuffer_S32, v ? 1 : 0); }

// The saved elements of one kind in list order (a background element without its record has
// nothing to save).
template <class F>
void ForEachOfKind(const CLayer* layer, eLayerElementType type, F f)
{
    for (const CLayerElementBase* e = layer->m_elements.m_pFirst; e; e = e->m_pNext)
        if (e->m_type == type
            && (type != eLayerElementType_Background || static_cast<const CLayerBackgroundElement*>(e)->m_pBackground))
            f(e);
}

int32_t CountOfKind(const CLayer* layer, eLayerElementType type)
{
    int32_t n = 0;
    ForEachOfKind(layer, type, [&n](const CLayerElementBase*) { ++n; });
    return n;
}

// Reads a group's count: false when it is negative or the buffer cannot hold that many records
// of at least `bytes` each.
bool ReadCount(SSavedFieldReader& r, int32_t bytes, int32_t& count)
{
    count = r.Int();
    return r.ok && count >= 0 && count <= r.b->Remaining() / bytes;
}

// The elements read so far, not yet in any room.
struct SReadElements {
    LinkedList<CLayerElementBase> list;

    // Keeps an element (whose pool it returns to if the record fails); ok, false for none.
    bool Keep(CLayerElementBase* e, bool ok)
    {
        if (e)
            list.AddTail(e);
        return e && ok;
    }
};

bool ReadBackground(SSavedFieldReader& r, SReadElements& read)
{
    CLayerBackgroundElement* e = CLayerManager::GetNewBackgroundElement();
    if (!e || !(e->m_pBackground = CBackWZ2::Create()))
        return read.Keep(e, false);
    return read.Keep(e, e->m_pBackground->DeSerialise(r.b));
}

bool ReadTilemap(SSavedFieldReader& r, SReadElements& read)
{
    CLayerTilemapElement* e = CLayerManager::GetNewTilemapElement();
    if (!e)
        return false;
    e->m_tilesetIndex = r.Int();
    e->m_x = r.Float();
    e->m_y = r.Float();
    const int32_t width = r.Int(), height = r.Int();
    e->m_frame = r.Float();
    const int64_t cells = (int64_t)width * height;
    if (!r.ok || width < 0 || height < 0 || cells > (r.b->Remaining() - 4) / 4)
        return read.Keep(e, false);
    if (cells > 0 && !(e->m_pTiles = (uint32_t*)MemoryManager::Alloc(4 * (size_t)cells, __FILE__, __LINE__, true)))
        return read.Keep(e, false);
    e->m_width = width;
    e->m_height = height;
    for (int64_t i = 0; i < cells; ++i)
        e->m_pTiles[i] = r.UInt();
    e->m_mask = r.UInt();
    return read.Keep(e, r.ok);
}

bool ReadSprite(SSavedFieldReader& r, SReadElements& read)
{
    CLayerSpriteElement* e = CLayerManager::GetNewSpriteElement();
    if (!e)
        return false;
    e->m_spriteIndex = r.Int();
    e->m_imageSpeed = r.Float();
    e->m_speedType = r.Int();
    e->m_xscale = r.Float();
    e->m_yscale = r.Float();
    e->m_angle = r.Float();
    e->m_colour = (uint32_t)r.Int();
    e->m_alpha = r.Float();
    e->m_x = r.Float();
    e->m_y = r.Float();
    return read.Keep(e, r.ok);
}

bool ReadTile(SSavedFieldReader& r, SReadElements& read)
{
    CLayerTileElement* e = CLayerManager::GetNewTileElement();
    if (!e)
        return false;
    e->m_visible = r.Bool();
    e->m_index = r.Int();
    e->m_x = r.Float();
    e->m_y = r.Float();
    e->m_width = r.Int();
    e->m_height = r.Int();
    e->m_xscale = r.Float();
    e->m_yscale = r.Float();
    e->m_reserved = r.Float();
    e->m_colour = r.UInt();
    e->m_alpha = r.Float();
    e->m_left = r.Int();
    e->m_top = r.Int();
    return read.Keep(e, r.ok);
}

// Reads a group: its count, then that many records.
bool ReadGroup(SSavedFieldReader& r, int32_t bytes, bool (*readOne)(SSavedFieldReader&, SReadElements&),
               SReadElements& read)
{
    int32_t count;
    if (!ReadCount(r, bytes, count))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (!readOne(r, read))
            return false;
    return true;
}

} // namespace

void CBackWZ2::Serialise(IBuffer* b) const
{
    PutFlag(b, m_visible);
    PutFlag(b, m_foreground);
    PutInt(b, m_index);
    PutFlag(b, m_htiled);
    PutFlag(b, m_vtiled);
    PutFloat(b, m_xscale);
    PutFloat(b, m_yscale);
    PutInt(b, (int32_t)m_colour);
    PutFloat(b, m_alpha);
    PutFloat(b, m_imageIndex);
    PutFloat(b, m_imageSpeed);
    PutInt(b, m_speedType);
}

bool CBackWZ2::DeSerialise(IBuffer* b)
{
    SSavedFieldReader r{b};
    m_visible = r.Bool();
    m_foreground = r.Bool();
    m_index = r.Int();
    m_htiled = r.Bool();
    m_vtiled = r.Bool();
    m_xscale = r.Float();
    m_yscale = r.Float();
    m_colour = (uint32_t)r.Int();
    m_alpha = r.Float();
    m_imageIndex = r.Float();
    m_imageSpeed = r.Float();
    m_speedType = r.Int();
    return r.ok;
}

void CLayer::Serialize(IBuffer* b)
{
    PutInt(b, m_id);
    PutInt(b, m_depth);
    PutFloat(b, m_xoffset);
    PutFloat(b, m_yoffset);
    PutFloat(b, m_hspeed);
    PutFloat(b, m_vspeed);
    PutFlag(b, m_visible);
    PutFlag(b, m_dynamic);
    PutInt(b, m_beginScript);
    PutInt(b, m_endScript);
    PutInt(b, m_shader);

    PutInt(b, CountOfKind(this, eLayerElementType_Background));
    ForEachOfKind(this, eLayerElementType_Background, [b](const CLayerElementBase* e) {
        static_cast<const CLayerBackgroundElement*>(e)->m_pBackground->Serialise(b);
    });
    PutInt(b, CountOfKind(this, eLayerElementType_Tilemap));
    ForEachOfKind(this, eLayerElementType_Tilemap, [b](const CLayerElementBase* base) {
        const auto* e = static_cast<const CLayerTilemapElement*>(base);
        PutInt(b, e->m_tilesetIndex);
        PutFloat(b, e->m_x);
        PutFloat(b, e->m_y);
        const bool cells = e->m_pTiles && e->m_width > 0 && e->m_height > 0;
        PutInt(b, cells ? e->m_width : 0);
        PutInt(b, cells ? e->m_height : 0);
        PutFloat(b, e->m_frame);
        for (int64_t i = 0, n = cells ? (int64_t)e->m_width * e->m_height : 0; i < n; ++i)
            PutWord(b, e->m_pTiles[i]);
        PutWord(b, e->m_mask);
    });
    PutInt(b, CountOfKind(this, eLayerElementType_Sprite));
    ForEachOfKind(this, eLayerElementType_Sprite, [b](const CLayerElementBase* base) {
        const auto* e = static_cast<const CLayerSpriteElement*>(base);
        PutInt(b, e->m_spriteIndex);
        PutFloat(b, e->m_imageSpeed);
        PutInt(b, e->m_speedType);
        PutFloat(b, e->m_xscale);
        PutFloat(b, e->m_yscale);
        PutFloat(b, e->m_angle);
        PutWord(b, e->m_colour);
        PutFloat(b, e->m_alpha);
        PutFloat(b, e->m_x);
        PutFloat(b, e->m_y);
    });
    PutInt(b, CountOfKind(this, eLayerElementType_Tile));
    ForEachOfKind(this, eLayerElementType_Tile, [b](const CLayerElementBase* base) {
        const auto* e = static_cast<const CLayerTileElement*>(base);
        PutFlag(b, e->m_visible);
        PutInt(b, e->m_index);
        PutFloat(b, e->m_x);
        PutFloat(b, e->m_y);
        PutInt(b, e->m_width);
        PutInt(b, e->m_height);
        PutFloat(b, e->m_xscale);
        PutFloat(b, e->m_yscale);
        PutFloat(b, e->m_reserved);
        PutWord(b, e->m_colour);
        PutFloat(b, e->m_alpha);
        PutInt(b, e->m_left);
        PutInt(b, e->m_top);
    });
}

bool CLayerManager::DeSerializeLayer(CRoom* room, IBuffer* buffer)
{
    CLayer* layer = m_LayerPool.Get();
    if (!layer)
        return false;
    SSavedFieldReader r{buffer};
    layer->m_id = r.Int();
    layer->m_depth = r.Int();
    layer->m_xoffset = r.Float();
    layer->m_yoffset = r.Float();
    layer->m_hspeed = r.Float();
    layer->m_vspeed = r.Float();
    layer->m_visible = r.Bool();
    layer->m_dynamic = r.Bool();
    layer->m_beginScript = r.Int();
    layer->m_endScript = r.Int();
    layer->m_shader = r.Int();
    layer->m_timer.Reset();

    // NOTE: the whole record is read before anything joins the room, so a bad record changes
    // nothing there.
    SReadElements read;
    const bool ok = r.ok && ReadGroup(r, BACKGROUND_BYTES, ReadBackground, read)
                    && ReadGroup(r, TILEMAP_BYTES, ReadTilemap, read) && ReadGroup(r, SPRITE_BYTES, ReadSprite, read)
                    && ReadGroup(r, TILE_BYTES, ReadTile, read);
    if (!ok || !room) {
        while (CLayerElementBase* e = read.list.m_pFirst) {
            read.list.Remove(e);
            ReleaseElement(e, false);
        }
        ReleaseLayer(layer);
        return ok;
    }
    InsertLayerIntoActiveList(room, layer);
    // Restored run-time layers keep their ids: later ones are numbered past them.
    if (layer->m_id > m_CurrentLayerID)
        m_CurrentLayerID = layer->m_id;
    const bool build = room == Run_Room;
    while (CLayerElementBase* e = read.list.m_pFirst) {
        read.list.Remove(e);
        AddNewElement(room, layer, e, build);
    }
    return true;
}
