// Copying rooms and the stored records of templates: CRoom::Assign makes a running room from a
// template (turning its stored records into live instances and tiles) and makes the copies of
// room_duplicate and room_assign; room_instance_add and room_tile_add append stored records.

#include "core/Code.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/RValue.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Camera.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"

#include <cstring>

namespace {

// Replaces dst by a copy of src; false when memory ran out (dst is then empty).
template <class T>
bool CopyArray(SRoomArray<T>& dst, const SRoomArray<T>& src)
{
    // The old items go first, so a failed reservation leaves dst empty and not half old.
    MemoryManager::Free(dst.m_pItems);
    dst = SRoomArray<T>();
    if (src.m_count == 0)
        return true;
    // Starting from capacity 0, 3 items reserve 10 places and 25 reserve exactly 25.
    if (!RoomArray_Reserve(dst, src.m_count))
        return false;
    // A byte copy is enough because the records hold plain numbers and own no memory.
    memcpy(dst.m_pItems, src.m_pItems, sizeof(T) * (size_t)src.m_count);
    dst.m_count = src.m_count;
    return true;
}

// The copy belongs to the room, whose Clear frees it; a null text stays null.
char* CopyOrNull(const char* text) { return text ? KZStrDup(text) : nullptr; }

} // namespace

RTile RTile_FromStored(const SRoomStoredTile& t)
{
    RTile tile;
    tile.x = (float)t.x;
    tile.y = (float)t.y;
    tile.index = t.background;
    tile.xo = t.left;
    tile.yo = t.top;
    tile.w = t.width;
    tile.h = t.height;
    tile.depth = (float)t.depth;
    tile.id = t.id;
    tile.xscale = t.scaleX;
    tile.yscale = t.scaleY;
    // A colour of 0x80FF0000 splits into blend 0xFF0000 and alpha 128 * 0.003921569, about 0.502.
    tile.blend = t.colour & 0xFFFFFF;
    tile.alpha = (float)(t.colour >> 24) * ROOM_ALPHA_SCALE;
    tile.visible = true;
    return tile;
}

void CRoom::CreateWADStorage()
{
    FreeStorage();
    // Set after FreeStorage, which clears the flag. An empty room with the flag set still counts
    // as a template in Assign.
    m_hasStorage = true;
}

void CRoom::Assign(CRoom* source, bool create)
{
    // Without this test Clear would destroy the source before it was copied.
    if (source == this)
        return;
    // Clear leaves m_name and m_ownsStorage alone, so the caller's choice of m_ownsStorage still
    // holds further down.
    Clear();
    if (!source)
        return;
    m_caption = CopyOrNull(source->m_caption);
    m_creationCodeText = CopyOrNull(source->m_creationCodeText);
    m_width = source->m_width;
    m_height = source->m_height;
    m_speed = source->m_speed;
    m_persistent = source->m_persistent;
    m_colour = source->m_colour;
    m_showColour = source->m_showColour;
    m_creationCode = source->m_creationCode;
    m_physicsWorld = source->m_physicsWorld;
    m_physicsGravityX = source->m_physicsGravityX;
    m_physicsGravityY = source->m_physicsGravityY;
    m_physicsPixToMeters = source->m_physicsPixToMeters;

    for (int i = 0; i < ROOM_BACKGROUNDS; ++i)
        *m_backgrounds[i] = *source->m_backgrounds[i];
    m_enableViews = source->m_enableViews;
    m_clearViewBackground = source->m_clearViewBackground;
    m_clearDisplayBuffer = source->m_clearDisplayBuffer;
    for (int i = 0; i < ROOM_VIEWS; ++i) {
        // A view's target surface is not copied: it belongs to the room that set it.
        *m_views[i] = *source->m_views[i];
        m_views[i]->m_surfaceId = -1;
        // Each room needs its own camera, because Clear destroys cameras by id and a shared one
        // would vanish from the other room too.
        CCamera* camera = g_isTolvar ? g_CM.CloneCamera(source->m_views[i]->m_cameraId) : nullptr;
        m_views[i]->m_cameraId = camera ? camera->GetID() : -1;
    }
    if (source->m_pPhysicsWorld)
        m_pPhysicsWorld = new CPhysicsWorld(source->m_pPhysicsWorld);
    // The layers come before the instances, which look up their layer in this room by id.
    CLayerManager::DuplicateRoomLayers(this, source);

    if (m_ownsStorage) {
        m_hasStorage = true;
        CopyArray(m_storageInstances, source->m_storageInstances);
        CopyArray(m_storageTiles, source->m_storageTiles);
    } else {
        // The pointers into the data file are shared, not copied; Clear just nulls them.
        m_pStorage = source->m_pStorage;
        m_pStorageBase = source->m_pStorageBase;
        m_pLayerList = source->m_pLayerList;
    }

    // Records are turned into live objects only when both hold. Otherwise the source's live tiles
    // are copied, unless this room owns stored records, which were copied above.
    if (create && source->m_hasStorage) {
        const SRoomArray<SRoomStoredInstance>& stored = source->m_storageInstances;
        if (stored.m_count > 0) {
            // Sized for all records, though skipped ones take no place: of three records whose
            // middle one has object -1, two ids are listed. If the allocation fails, the loop
            // makes no instances.
            m_newInstanceIds =
                (int32_t*)MemoryManager::Alloc(sizeof(int32_t) * (size_t)stored.m_count, __FILE__, __LINE__, false);
            for (int32_t i = 0; m_newInstanceIds && i < stored.m_count; ++i) {
                const SRoomStoredInstance& r = stored.m_pItems[i];
                if (r.object < 0)
                    continue;
                // The record's own id is used, not a new one, since the layer lookup below finds
                // the instance by it.
                auto* inst = new CInstance((float)r.x, (float)r.y, r.id, r.object, true);
                inst->i_creationcode = Code_GetEntry(r.codeEntry);
                inst->i_imagescalex = r.scaleX;
                inst->i_imagescaley = r.scaleY;
                inst->i_imageblend = r.colour & 0xFFFFFF;
                inst->i_imagealpha = (float)(r.colour >> 24) * ROOM_ALPHA_SCALE;
                inst->i_imageangle = r.angle;
                // Scale and angle were written directly to the fields, so the bounding box has to
                // be worked out again.
                inst->MarkBBoxDirty();
                Current_Object = r.object;
                inst->CreatePhysicsBody(this);
                // Unlike Place, this picks no other layer for an instance whose id leads to none;
                // it simply joins no layer.
                if (CLayer* layer =
                        CLayerManager::GetLayerFromID(this, CLayerManager::GetLayerIDForInstance(this, r.id)))
                    CLayerManager::AddInstanceToLayer(this, layer, inst);
                m_Active.InsertByDepth(inst);
                CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
                CollisionInsert(inst);
                m_newInstanceIds[m_newInstanceCount++] = r.id;
            }
        }
        const SRoomArray<SRoomStoredTile>& tiles = source->m_storageTiles;
        // When memory runs out the room gets no legacy tiles and the count stays 0.
        if (tiles.m_count > 0 && RoomArray_Reserve(m_tiles, tiles.m_count)) {
            for (int32_t i = 0; i < tiles.m_count; ++i)
                m_tiles.m_pItems[i] = RTile_FromStored(tiles.m_pItems[i]);
            m_tiles.m_count = tiles.m_count;
        }
    } else if (!m_ownsStorage) {
        CopyArray(m_tiles, source->m_tiles);
    }

    // Live instances of the source are copied with their ids, whether or not records were built
    // above. Walking from the front keeps equal depths in their order, as InsertByDepth puts later
    // arrivals last.
    for (CInstance* src = source->m_Active.m_pFirst; src; src = src->i_next) {
        auto* inst = new CInstance(src->i_x, src->i_y, src->i_id, src->i_objindex, false);
        inst->Assign(src, true);
        m_Active.InsertByDepth(inst);
        CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
    }
    for (CInstance* src = source->m_Deactive.m_pFirst; src; src = src->i_next) {
        auto* inst = new CInstance(src->i_x, src->i_y, src->i_id, src->i_objindex, false);
        inst->Assign(src, false);
        // Appending keeps the source's order, since this list is not sorted by depth.
        m_Deactive.Append(inst);
        CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
    }
}

// The stored colour 0xFFFFFFFF later becomes white blend and an alpha of about 1 in Assign.
int CRoom::AddInstanceToStorage(float x, float y, int object)
{
    SRoomArray<SRoomStoredInstance>& a = m_storageInstances;
    // Space is reserved before the counter is raised, so a failed call uses up no id.
    if (!RoomArray_Reserve(a, a.m_count + 1))
        return -1;
    // Makes Assign with create treat this room as a template, even if it had no records before.
    m_hasStorage = true;
    // NOTE: a record added at run time has no creation code (entry -1); entry 0 would be
    // whatever code block was entered first.
    a.m_pItems[a.m_count++] = {KZDoubleToInt32(x), KZDoubleToInt32(y), object, ++room_maxid, -1, 1.0f, 1.0f,
                               0xFFFFFFFFu, 0.0f};
    return room_maxid;
}

int CRoom::AddTileToStorage(int background, int left, int top, int width, int height, int x, int y, int depth,
                            float xscale, float yscale, uint32_t colour)
{
    SRoomArray<SRoomStoredTile>& a = m_storageTiles;
    if (!RoomArray_Reserve(a, a.m_count + 1))
        return -1;
    m_hasStorage = true;
    a.m_pItems[a.m_count++] = {x, y, background, left, top, width, height, depth, ++room_maxtileid, xscale, yscale, colour};
    // The initialiser above has already raised the counter, so this is the id just stored.
    return room_maxtileid;
}

void CRoom::ClearStorageTiles()
{
    MemoryManager::Free(m_storageTiles.m_pItems);
    // m_hasStorage stays set, so the room remains a template and Assign with create builds it
    // without legacy tiles.
    m_storageTiles = SRoomArray<SRoomStoredTile>();
}

// NOTE: room_instance_clear leaves the stored instance records in place, so the instances that
// room_instance_add stored are still created when the room is next built from the template.
void CRoom::ClearStorageInstances() {}
