// Layers from room data: the layer records of a room in the data file become the layers and
// elements of the room template (checked here, once, against the loaded file), a template's
// layers are copied into the running room, and the run-time data that binds elements to live
// instances and legacy tiles is built when a room starts and cleaned when it ends.
//
// Every element is inserted at the head of its layer, so a template holds each layer's records
// in reverse order; the copy reverses them again, and in the running room the first record of
// a layer is at the head, drawn first.

#include "rooms/LayerManager.h"

#include "assets/Sprite.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "platform/DataFile.h"
#include "gameloop/Instance.h"
#include "rooms/Room.h"
#include "rooms/RoomRecords.h"

#include <cstdio>
#include <cstring>

namespace {

// Layer content kinds of the data file.
constexpr int32_t LAYER_BACKGROUND = 1;
// A record of another kind is not an error: ReadLayerRecord accepts it after its common part, and
// BuildRoomLayers makes a layer with no elements from it.
constexpr int32_t LAYER_INSTANCES = 2;
constexpr int32_t LAYER_ASSETS = 3;
constexpr int32_t LAYER_TILEMAP = 4;
// Record sizes: the common part, and with each kind's content.
constexpr uint32_t LAYER_COMMON_SIZE = 36;
// The sizes follow the fields read. A background adds ten 4-byte fields to the common part, 36 +
// 40 = 76; an instance layer adds only its count, 36 + 4 = 40, with the ids right behind it.
constexpr uint32_t LAYER_BACKGROUND_SIZE = 76;
constexpr uint32_t LAYER_INSTANCES_SIZE = 40;
constexpr uint32_t LAYER_ASSETS_SIZE = 44;
constexpr uint32_t LAYER_TILEMAP_SIZE = 48;
// The last field TileElement reads starts at byte 44, and the last one SpriteElement reads starts
// at 40, so both end exactly at these sizes.
constexpr uint32_t TILE_RECORD_SIZE = 48;
constexpr uint32_t SPRITE_RECORD_SIZE = 44;

// One layer record of the data file, checked: every list, record and text lies inside it.
struct SLayerRecord {
    const uint8_t* r = nullptr;
    // Points at text inside the loaded file and is not owned; it stays null when the record's name
    // offset is 0.
    const char* name = nullptr;
    int32_t kind = 0;
    int32_t count = 0;              // instance ids, tiles or cells
    // Ids and cells are packed 4-byte values read in place, while an asset layer's tiles go
    // through RoomRecord_ListItem, one lookup for each record.
    const uint8_t* items = nullptr; // instance ids, tile record offsets or cells
    int32_t spriteCount = 0;
    const uint8_t* sprites = nullptr;
};

// The field named in the load failure of a malformed layer record.
char s_field[96];

// Returns false in every case, so a check can return its result directly. The text lives in one
// static buffer: it outlasts the call, but the next failure overwrites it.
bool Fail(const char** field, int layer, const char* what)
{
    snprintf(s_field, sizeof s_field, "layer %d %s", layer, what);
    *field = s_field;
    return false;
}

// Checks that every record of a list lies inside the file (and, for sprite records, their
// names); false names the first fault.
bool CheckRecords(const uint8_t* items, int32_t count, uint32_t size, bool named, int layer, const char** field)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* rec = RoomRecord_ListItem(items, i, size);
        if (!rec)
            return Fail(field, layer, named ? "sprite record offset" : "tile record offset");
        // Only sprite records start with a name offset. Tile records, and sprites whose offset is
        // 0, skip the text check.
        uint32_t name = named ? (uint32_t)WAD_Int(rec) : 0;
        if (name != 0 && !WAD_Text(name))
            return Fail(field, layer, "sprite name offset");
    }
    return true;
}

// Reads and checks layer record i at file offset off.
bool ReadLayerRecord(uint32_t off, int i, SLayerRecord& out, const char** field)
{
    // The common part must lie inside the file before any of its fields is read; the larger size
    // of each kind is checked again below.
    const uint8_t* r = WAD_At(off, LAYER_COMMON_SIZE);
    if (!r)
        return Fail(field, i, "record offset");
    out.r = r;
    if (uint32_t name = (uint32_t)WAD_Int(r); name != 0 && !(out.name = WAD_Text(name)))
        return Fail(field, i, "name offset");
    out.kind = WAD_Int(r + 8);
    switch (out.kind) {
    case LAYER_BACKGROUND:
        if (!WAD_At(off, LAYER_BACKGROUND_SIZE))
            return Fail(field, i, "background record");
        break;
    case LAYER_INSTANCES:
        // The order of these tests matters. The size check covers the count at byte 36, and a
        // negative count is refused before it is widened; multiplying in 64 bits keeps a count of
        // 2147483647 at 8589934588 bytes instead of wrapping to a small span.
        if (!WAD_At(off, LAYER_INSTANCES_SIZE) || (out.count = WAD_Int(r + 36)) < 0
            || !(out.items = WAD_Span(off + LAYER_INSTANCES_SIZE, 4 * (uint64_t)out.count)))
            return Fail(field, i, "instance id list");
        break;
    case LAYER_ASSETS:
        if (!WAD_At(off, LAYER_ASSETS_SIZE))
            return Fail(field, i, "asset lists");
        // The record holds only offsets of its two lists, tiles at byte 36 and sprites at 40. Both
        // lists are read before the records they name are checked.
        if (!RoomRecord_ReadList((uint32_t)WAD_Int(r + 36), out.count, out.items))
            return Fail(field, i, "tile list");
        if (!RoomRecord_ReadList((uint32_t)WAD_Int(r + 40), out.spriteCount, out.sprites))
            return Fail(field, i, "sprite list");
        return CheckRecords(out.items, out.count, TILE_RECORD_SIZE, false, i, field)
               && CheckRecords(out.sprites, out.spriteCount, SPRITE_RECORD_SIZE, true, i, field);
    case LAYER_TILEMAP: {
        if (!WAD_At(off, LAYER_TILEMAP_SIZE))
            return Fail(field, i, "tilemap record");
        const int32_t width = WAD_Int(r + 40), height = WAD_Int(r + 44);
        if (width < 0 || height < 0)
            return Fail(field, i, "tilemap size");
        // The product is taken in 64 bits: 65536 by 65536 gives 4294967296, which is refused,
        // where 32-bit arithmetic would give 0 and pass. The INT32_MAX limit also lets the number
        // fit the signed count.
        const uint64_t cells = (uint64_t)width * (uint64_t)height;
        if (cells > INT32_MAX || !(out.items = WAD_Span(off + LAYER_TILEMAP_SIZE, 4 * cells)))
            return Fail(field, i, "tilemap cells");
        out.count = (int32_t)cells;
        break;
    }
    default:
        break;
    }
    return true;
}

// Takes the top byte of the colour: 0x80112233 gives 128 times ROOM_ALPHA_SCALE. Callers keep the
// low 24 bits, here 0x112233, as the colour itself.
float AlphaOf(uint32_t colour) { return (float)(colour >> 24) * ROOM_ALPHA_SCALE; }

// The background element of a kind-1 record; its scales stretch a sprite to the room when the
// record asks for it.
CLayerBackgroundElement* BackgroundElement(const CRoom* room, const uint8_t* r)
{
    // The element and its CBackWZ2 are needed together. If the second cannot be made, the element
    // is given back with a null layer, because it has not joined one yet.
    CLayerBackgroundElement* element = CLayerManager::GetNewBackgroundElement();
    CBackWZ2* b = element ? CBackWZ2::Create() : nullptr;
    if (!b) {
        if (element)
            CLayerManager::RemoveBackgroundElement(nullptr, element);
        return nullptr;
    }
    element->m_pBackground = b;
    b->m_visible = WAD_Int(r + 36) != 0;
    b->m_foreground = WAD_Int(r + 40) != 0;
    b->m_index = WAD_Int(r + 44);
    b->m_htiled = WAD_Int(r + 48) != 0;
    b->m_vtiled = WAD_Int(r + 52) != 0;
    const uint32_t colour = (uint32_t)WAD_Int(r + 60);
    b->m_colour = colour & 0xFFFFFF;
    b->m_alpha = AlphaOf(colour);
    b->m_imageIndex = WAD_Float(r + 64);
    b->m_imageSpeed = WAD_Float(r + 68);
    b->m_speedType = WAD_Int(r + 72);
    // Both scales start at 1 and stay there when the record does not ask for stretching or the
    // sprite is not found.
    b->m_xscale = b->m_yscale = 1.0f;
    const CSprite* sprite = Sprite_Data(b->m_index);
    if (WAD_Int(r + 56) != 0 && sprite) {
        // Each axis is scaled on its own, so proportions are not kept: a sprite 320 wide in a room
        // 1280 wide gets 4.0. A size of 0 is skipped to avoid dividing by it.
        if (sprite->m_width > 0)
            b->m_xscale = (float)room->m_width / (float)sprite->m_width;
        if (sprite->m_height > 0)
            b->m_yscale = (float)room->m_height / (float)sprite->m_height;
    }
    return element;
}

CLayerTileElement* TileElement(const uint8_t* t)
{
    CLayerTileElement* element = CLayerManager::GetNewTileElement();
    if (!element)
        return nullptr;
    // Set here because no visibility is read from the record; the fields at bytes 28 and 32 are
    // passed over.
    element->m_visible = true;
    // Positions are whole numbers in the file but floats in the element, whereas the scales are
    // stored as floats and read as such.
    element->m_x = (float)WAD_Int(t);
    element->m_y = (float)WAD_Int(t + 4);
    element->m_index = WAD_Int(t + 8);
    element->m_left = WAD_Int(t + 12);
    element->m_top = WAD_Int(t + 16);
    element->m_width = WAD_Int(t + 20);
    element->m_height = WAD_Int(t + 24);
    element->m_xscale = WAD_Float(t + 36);
    element->m_yscale = WAD_Float(t + 40);
    const uint32_t colour = (uint32_t)WAD_Int(t + 44);
    element->m_colour = colour & 0xFFFFFF;
    element->m_alpha = AlphaOf(colour);
    return element;
}

CLayerSpriteElement* SpriteElement(const uint8_t* s)
{
    CLayerSpriteElement* element = CLayerManager::GetNewSpriteElement();
    if (!element)
        return nullptr;
    // An offset of 0 leaves the name as the new element came. Any other offset was already proved
    // to lead to text by CheckRecords.
    if (uint32_t name = (uint32_t)WAD_Int(s))
        element->m_pName = WAD_Text(name);
    element->m_spriteIndex = WAD_Int(s + 4);
    element->m_x = (float)WAD_Int(s + 8);
    element->m_y = (float)WAD_Int(s + 12);
    element->m_xscale = WAD_Float(s + 16);
    element->m_yscale = WAD_Float(s + 20);
    const uint32_t colour = (uint32_t)WAD_Int(s + 24);
    element->m_colour = colour & 0xFFFFFF;
    element->m_alpha = AlphaOf(colour);
    element->m_imageSpeed = WAD_Float(s + 28);
    element->m_speedType = WAD_Int(s + 32);
    element->m_imageIndex = WAD_Float(s + 36);
    element->m_angle = WAD_Float(s + 40);
    return element;
}

CLayerTilemapElement* TilemapElement(const uint8_t* r, const uint8_t* cells, int32_t count)
{
    CLayerTilemapElement* element = CLayerManager::GetNewTilemapElement();
    if (!element)
        return nullptr;
    element->m_tilesetIndex = WAD_Int(r + 36);
    element->m_width = WAD_Int(r + 40);
    element->m_height = WAD_Int(r + 44);
    // A map with no cells keeps its stated width and height, at least one of which is 0, and gets
    // no array.
    if (count == 0)
        return element;
    // The cells are used where they lie; a misaligned array (possible in a hand-made file)
    // gets an aligned copy.
    if (((uintptr_t)cells & 3) == 0) {
        // The element now points into the loaded file, so a write through m_pTiles would change
        // that data. CopyElement gives the running room's element an array of its own.
        element->m_pTiles = reinterpret_cast<uint32_t*>(WAD_Writable(cells));
    } else if ((element->m_pTiles = (uint32_t*)MemoryManager::Alloc(4 * (size_t)count, __FILE__, __LINE__, false))) {
        memcpy(element->m_pTiles, cells, 4 * (size_t)count);
    } else {
        // Without an array the size must be 0 too, or code walking width times height cells would
        // read through a null pointer.
        element->m_width = element->m_height = 0;
    }
    return element;
}

// A copy of an element for another room (same kind, id and name), or null for an element
// that is not copied.
CLayerElementBase* CopyElement(const CLayerElementBase* from)
{
    // The caller still has to set the id, the name, the links and the layer: some kinds below copy
    // only their own fields, others the whole struct including the source's links.
    switch (from->m_type) {
    case eLayerElementType_Background: {
        const CBackWZ2* b = static_cast<const CLayerBackgroundElement*>(from)->m_pBackground;
        // The background data is copied, not shared, so a change in the running room does not
        // reach the template.
        CBackWZ2* copy = b ? CBackWZ2::Create() : nullptr;
        if (!copy)
            return nullptr;
        CLayerBackgroundElement* element = CLayerManager::GetNewBackgroundElement();
        if (!element) {
            // No element holds the copy yet, so it must be freed here.
            MemoryManager::Free(copy);
            return nullptr;
        }
        *copy = *b;
        element->m_pBackground = copy;
        return element;
    }
    case eLayerElementType_Instance: {
        CLayerInstanceElement* element = CLayerManager::GetNewInstanceElement();
        // Only the id is carried over. The binding to a live instance is made later by
        // BuildInstanceElementRuntimeData, so the copy starts unbound.
        if (element)
            element->m_instanceID = static_cast<const CLayerInstanceElement*>(from)->m_instanceID;
        return element;
    }
    case eLayerElementType_OldTilemap: {
        const auto* src = static_cast<const CLayerOldTilemapElement*>(from);
        // With neither stored records nor slabs there are no tiles to carry over, and the element
        // is left out of the copy.
        if (!src->m_pTileRecords && !src->m_slabs.m_pFirst)
            return nullptr;
        CLayerOldTilemapElement* element = CLayerManager::GetNewOldTilemapElement();
        if (!element)
            return nullptr;
        if (src->m_pTileRecords)
            element->m_pTileRecords =
                SStoredTileList::Create(src->m_pTileRecords->m_ppTiles, src->m_pTileRecords->m_count);
        element->m_numTiles = src->m_numTiles;
        // Asking for slab count times TILE_SLAB_SIZE tiles yields the same number of slabs even
        // when some are partly filled. The pool may give fewer, so the loop below stops at the end
        // of the shorter list.
        element->m_slabs = CLayerManager::GetTilesFromPool(src->m_slabs.m_Count * TILE_SLAB_SIZE);
        CTileSlab* to = element->m_slabs.m_pFirst;
        for (const CTileSlab* slab = src->m_slabs.m_pFirst; slab && to; slab = slab->m_pNext, to = to->m_pNext) {
            memcpy(to->m_tiles, slab->m_tiles, sizeof slab->m_tiles);
            to->m_used = slab->m_used;
        }
        // NOTE: only slabs make the copy's tiles; one with the stored list alone builds them
        // at room start.
        element->m_runtimeBuilt = element->m_slabs.m_pFirst != nullptr;
        return element;
    }
    case eLayerElementType_Sprite: {
        CLayerSpriteElement* element = CLayerManager::GetNewSpriteElement();
        if (element) {
            *element = *static_cast<const CLayerSpriteElement*>(from);
            // The assignment above also copied the flag. It is cleared so that
            // BuildRoomLayerRuntimeData does not pass over the copy.
            element->m_runtimeBuilt = false;
        }
        return element;
    }
    case eLayerElementType_Tilemap: {
        const auto* src = static_cast<const CLayerTilemapElement*>(from);
        CLayerTilemapElement* element = CLayerManager::GetNewTilemapElement();
        if (!element)
            return nullptr;
        element->m_tilesetIndex = src->m_tilesetIndex;
        element->m_x = src->m_x;
        element->m_y = src->m_y;
        element->m_frame = src->m_frame;
        const size_t cells = (size_t)src->m_width * (size_t)src->m_height;
        // The size is set only after the cells are copied, so a failed allocation does not pair
        // the source's size with a missing array.
        if (cells > 0 && src->m_pTiles
            && (element->m_pTiles = (uint32_t*)MemoryManager::Alloc(4 * cells, __FILE__, __LINE__, false))) {
            memcpy(element->m_pTiles, src->m_pTiles, 4 * cells);
            element->m_width = src->m_width;
            element->m_height = src->m_height;
        }
        return element;
    }
    case eLayerElementType_ParticleSystem: {
        CLayerParticleElement* element = CLayerManager::GetNewParticleElement();
        // The copy refers to the same particle system by id; no new system is made.
        if (element)
            element->m_systemID = static_cast<const CLayerParticleElement*>(from)->m_systemID;
        return element;
    }
    case eLayerElementType_Tile: {
        CLayerTileElement* element = CLayerManager::GetNewTileElement();
        if (element) {
            *element = *static_cast<const CLayerTileElement*>(from);
            element->m_runtimeBuilt = false;
        }
        return element;
    }
    default:
        return nullptr;
    }
}

} // namespace

// The memory is used as it comes from MemoryManager, with no constructor run, so the struct must
// not gain members that need one. Callers handle a null result.
CBackWZ2* CBackWZ2::Create()
{
    return (CBackWZ2*)MemoryManager::Alloc(sizeof(CBackWZ2), __FILE__, __LINE__, true);
}

SStoredTileList* SStoredTileList::Create(const SRoomStoredTile* const* records, int32_t n)
{
    if (n <= 0)
        return nullptr;
    // One block: the header, the pointers, then the records they point at.
    const size_t pointers = sizeof(SStoredTileList) + sizeof(SRoomStoredTile*) * (size_t)n;
    auto* list = (SStoredTileList*)MemoryManager::Alloc(pointers + sizeof(SRoomStoredTile) * (size_t)n, __FILE__,
                                                        __LINE__, false);
    if (!list)
        return nullptr;
    list->m_count = n;
    list->m_ppTiles = reinterpret_cast<const SRoomStoredTile**>(list + 1);
    auto* copies = reinterpret_cast<SRoomStoredTile*>(reinterpret_cast<uint8_t*>(list) + pointers);
    for (int32_t i = 0; i < n; ++i) {
        // The pointers lead to the copies in this block, not to the caller's records, so the list
        // does not depend on the lifetime of its source.
        copies[i] = *records[i];
        list->m_ppTiles[i] = &copies[i];
    }
    return list;
}

// A missing room or list counts as success. On false, field names the fault, and layers built from
// earlier records stay in the room.
bool CLayerManager::BuildRoomLayers(CRoom* room, const uint8_t* list, const char** field)
{
    if (!room || !list)
        return true;
    // The pools must be ready before the first layer or element is taken from them.
    if (!m_bInitialised)
        Init();
    int32_t count;
    const uint8_t* items;
    if (!RoomRecord_ReadList(WAD_OffsetOf(list), count, items)) {
        *field = "layer list";
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        SLayerRecord rec;
        // The record is checked in full before a layer leaves the pool, so a bad one leaves no
        // half-made layer behind. The code below relies on this and reads the fields without
        // further checks.
        if (!ReadLayerRecord((uint32_t)WAD_Int(items + 4 * i), i, rec, field))
            return false;
        CLayer* layer = m_LayerPool.Get();
        if (!layer)
            return Fail(field, i, "(out of memory)");
        const uint8_t* r = rec.r;
        // The name is borrowed from the loaded file. DuplicateRoomLayers tells such names from
        // allocated ones with MemoryInWad.
        layer->m_pName = rec.name;
        layer->m_id = WAD_Int(r + 4);
        layer->m_depth = WAD_Int(r + 12);
        layer->m_xoffset = WAD_Float(r + 16);
        layer->m_yoffset = WAD_Float(r + 20);
        layer->m_hspeed = WAD_Float(r + 24);
        layer->m_vspeed = WAD_Float(r + 28);
        layer->m_visible = WAD_Int(r + 32) != 0;
        layer->m_timer.Reset();
        switch (rec.kind) {
        case LAYER_BACKGROUND:
            if (CLayerBackgroundElement* element = BackgroundElement(room, r)) {
                // The element shares the layer's name pointer itself. DuplicateRoomLayers compares
                // the pointers, not the text, to find elements named after their layer.
                element->m_pName = layer->m_pName;
                AddNewElement(room, layer, element, false);
            }
            break;
        case LAYER_INSTANCES:
            for (int32_t k = 0; k < rec.count; ++k) {
                // One element is made for each id, whether or not such an instance is alive;
                // binding waits until the room starts.
                if (CLayerInstanceElement* element = GetNewInstanceElement()) {
                    element->m_instanceID = WAD_Int(rec.items + 4 * k);
                    AddNewElement(room, layer, element, false);
                }
            }
            break;
        case LAYER_ASSETS:
            // Tiles go in before sprites. With tiles T0, T1 and sprite S0, inserting at the head
            // gives S0, T1, T0 in the template and T0, T1, S0 in the running room's copy.
            for (int32_t k = 0; k < rec.count; ++k)
                AddNewElement(room, layer, TileElement(RoomRecord_ListItem(rec.items, k, TILE_RECORD_SIZE)), false);
            for (int32_t k = 0; k < rec.spriteCount; ++k)
                AddNewElement(room, layer, SpriteElement(RoomRecord_ListItem(rec.sprites, k, SPRITE_RECORD_SIZE)),
                              false);
            break;
        case LAYER_TILEMAP:
            if (CLayerTilemapElement* element = TilemapElement(r, rec.items, rec.count)) {
                element->m_pName = layer->m_pName;
                AddNewElement(room, layer, element, false);
            }
            break;
        default:
            break;
        }
        InsertLayerIntoActiveList(room, layer);
        // Keeps the highest layer id met so far: ids 3, 7 and 5 leave it at 7 if it started lower.
        // It is not reset between rooms here.
        if (layer->m_id > m_LayerIDWatermark)
            m_LayerIDWatermark = layer->m_id;
    }
    return true;
}

void CLayerManager::DuplicateRoomLayers(CRoom* dest, CRoom* source)
{
    if (!dest || !source)
        return;
    // Whatever the destination held is released first, so source and destination must be different
    // rooms.
    CleanRoomLayers(dest);
    for (const CLayer* from = source->m_Layers.m_pFirst; from; from = from->m_pNext) {
        CLayer* layer = m_LayerPool.Get();
        // When the pool gives no layer the copy stops, and the destination keeps the layers
        // finished so far.
        if (!layer)
            return;
        layer->m_id = from->m_id;
        layer->m_depth = from->m_depth;
        layer->m_xoffset = from->m_xoffset;
        layer->m_yoffset = from->m_yoffset;
        layer->m_hspeed = from->m_hspeed;
        layer->m_vspeed = from->m_vspeed;
        layer->m_visible = from->m_visible;
        layer->m_beginScript = from->m_beginScript;
        layer->m_endScript = from->m_endScript;
        layer->m_shader = from->m_shader;
        layer->m_timer.Reset();
        // Text in the data file can be shared by every copy, and a null name stays null. Any other
        // name is duplicated, so the two layers do not share one allocation.
        layer->m_pName = MemoryInWad(from->m_pName) || !from->m_pName ? from->m_pName : KZStrDup(from->m_pName);
        for (const CLayerElementBase* e = from->m_elements.m_pFirst; e; e = e->m_pNext) {
            CLayerElementBase* copy = CopyElement(e);
            if (!copy)
                continue;
            // Keeping the id means an element id known from the template finds the matching
            // element in the running room.
            copy->m_id = e->m_id;
            // NOTE: an element named after its layer names the copy's layer, whose name may be
            // a copy of its own.
            copy->m_pName = e->m_pName == from->m_pName ? layer->m_pName : e->m_pName;
            // Kinds copied by whole-struct assignment still carry the source's neighbours and
            // layer. These must be cleared before the copy joins another list.
            copy->m_pNext = copy->m_pPrev = nullptr;
            copy->m_pLayer = nullptr;
            AddElementToLayer(dest, layer, copy, false);
        }
        // Layers are added at the tail and so keep the source's order, unlike the elements, which
        // are reversed.
        dest->m_Layers.AddTail(layer);
        dest->m_LayerLookup.Insert(layer->m_id, layer);
    }
}

void CLayerManager::CleanRoomLayers(CRoom* room)
{
    if (!room)
        return;
    // Both loops take the current head again after each removal, so no link of a released element
    // or layer is followed. Elements go first, while their layer still exists.
    while (CLayer* layer = room->m_Layers.m_pFirst) {
        while (CLayerElementBase* element = layer->m_elements.m_pFirst)
            RemoveElement(room, layer, element, false);
        room->m_Layers.Remove(layer);
        ReleaseLayer(layer);
    }
    // The lookups and the remembered last element would otherwise still lead to released layers
    // and elements.
    room->m_LayerLookup.Clear();
    room->m_ElementLookup.Clear();
    room->m_InstanceElementLookup.Clear();
    room->m_lastElementLookup = nullptr;
}

void CLayerManager::BuildRoomLayerRuntimeData(CRoom* room)
{
    // Without g_isTolvar nothing is built, and no script instance is made either.
    if (!g_isTolvar || !room)
        return;
    for (CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext) {
        layer->m_timer.Reset();
        // NOTE: the next element is taken after the build: binding an instance may remove
        // the element it was bound to before, which can be the next one.
        for (CLayerElementBase* element = layer->m_elements.m_pFirst; element; element = element->m_pNext)
            if (!element->m_runtimeBuilt)
                BuildElementRuntimeData(room, layer, element);
    }
    // Runs after the elements are built, so instances bound by the room's own elements are already
    // marked with their layer when AddInstance meets them.
    CInstance::ms_ID2Instance.ForEach([room](CInstance* inst) { AddInstance(room, inst); });
    MakeScriptInstance();
    // The sort comes last, once the pass over the live instances can no longer add to the layers.
    for (CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
        SortDeactivatedInstances(layer);
}

void CLayerManager::BuildElementRuntimeData(CRoom* room, CLayer* layer, CLayerElementBase* element)
{
    if (!element || element->m_runtimeBuilt)
        return;
    // The builders set m_runtimeBuilt themselves, because an instance element may find nothing to
    // bind. It then stays unbuilt, and a later call tries again.
    switch (element->m_type) {
    case eLayerElementType_Background:
        BuildBackgroundElementRuntimeData(room, layer, static_cast<CLayerBackgroundElement*>(element));
        break;
    case eLayerElementType_Instance:
        BuildInstanceElementRuntimeData(room, layer, static_cast<CLayerInstanceElement*>(element));
        break;
    case eLayerElementType_OldTilemap:
        BuildOldTilemapElementRuntimeData(room, layer, static_cast<CLayerOldTilemapElement*>(element));
        break;
    case eLayerElementType_Sprite:
        BuildSpriteElementRuntimeData(room, layer, static_cast<CLayerSpriteElement*>(element));
        break;
    case eLayerElementType_Tilemap:
        BuildTilemapElementRuntimeData(room, layer, static_cast<CLayerTilemapElement*>(element));
        break;
    case eLayerElementType_ParticleSystem:
        BuildParticleElementRuntimeData(room, layer, static_cast<CLayerParticleElement*>(element));
        break;
    case eLayerElementType_Tile:
        BuildTileElementRuntimeData(room, layer, static_cast<CLayerTileElement*>(element));
        break;
    default:
        break;
    }
}

void CLayerManager::BuildBackgroundElementRuntimeData(CRoom*, CLayer*, CLayerBackgroundElement* element)
{
    element->m_runtimeBuilt = true;
}

void CLayerManager::BuildInstanceElementRuntimeData(CRoom* room, CLayer* layer, CLayerInstanceElement* element)
{
    CInstance* inst = element->m_instanceID < 0 ? nullptr : Instance_Find(element->m_instanceID);
    // A negative id or an instance that is not alive leaves the element untouched and unbuilt.
    if (!inst || !room || !layer)
        return;
    if (inst->i_onlayer && inst->i_layerid != -1) {
        // The instance is bound elsewhere already: that element goes, this one takes over.
        CLayer* other = GetLayerFromID(room, inst->i_layerid);
        for (CLayerElementBase* e = other ? other->m_elements.m_pFirst : nullptr; e; e = e->m_pNext) {
            auto* bound = static_cast<CLayerInstanceElement*>(e);
            // The cast above is made before the kind is known, so the type test must come before
            // m_pInstance is read.
            if (e != element && e->m_type == eLayerElementType_Instance && bound->m_pInstance == inst) {
                ForgetElement(room, bound);
                RemoveInstanceElement(other, bound, false);
                // Inserted after the old element has gone, so the instance id leads to the element
                // taking over. The break is needed too, since e has just been removed and its next
                // link must not be read.
                room->m_InstanceElementLookup.Insert(inst->i_id, element);
                break;
            }
        }
    }
    element->m_pInstance = inst;
    // Written after the removal above, so whatever that did to the instance, these fields end up
    // naming the new layer.
    inst->i_layerid = layer->m_id;
    inst->i_onlayer = true;
    element->m_runtimeBuilt = true;
    if (element->m_pLayer)
        element->m_pLayer->m_elements.RefreshDraw(element);
}

void CLayerManager::BuildOldTilemapElementRuntimeData(CRoom*, CLayer*, CLayerOldTilemapElement* element)
{
    const SStoredTileList* stored = element->m_pTileRecords;
    const int32_t count = stored ? stored->m_count : 0;
    // Slabs from an earlier build go back to the pool first, so building again neither loses them
    // nor adds the tiles twice.
    ReturnSlabs(element->m_slabs);
    element->m_slabs = GetTilesFromPool(count);
    element->m_numTiles = 0;
    CTileSlab* slab = element->m_slabs.m_pFirst;
    for (int32_t i = 0; i < count && slab; ++i) {
        // Moves on only when the slab is full: the tile with index TILE_SLAB_SIZE goes into the
        // first place of the second slab. If the pool gave too few slabs the loop ends early, and
        // m_numTiles counts just the tiles placed.
        if (slab->m_used == TILE_SLAB_SIZE && !(slab = slab->m_pNext))
            break;
        slab->m_tiles[slab->m_used++] = RTile_FromStored(*stored->m_ppTiles[i]);
        ++element->m_numTiles;
    }
    element->m_runtimeBuilt = true;
}

// This kind needs no extra data. Setting the flag just keeps later passes from handling it again.
void CLayerManager::BuildSpriteElementRuntimeData(CRoom*, CLayer*, CLayerSpriteElement* element)
{
    element->m_runtimeBuilt = true;
}

void CLayerManager::BuildTilemapElementRuntimeData(CRoom*, CLayer*, CLayerTilemapElement* element)
{
    element->m_runtimeBuilt = true;
}

void CLayerManager::BuildParticleElementRuntimeData(CRoom*, CLayer*, CLayerParticleElement* element)
{
    element->m_runtimeBuilt = true;
}

void CLayerManager::BuildTileElementRuntimeData(CRoom*, CLayer*, CLayerTileElement* element)
{
    element->m_runtimeBuilt = true;
}

void CLayerManager::CleanRoomLayerRuntimeData(CRoom* room)
{
    // Following m_pNext after each clean works because cleaning resets an element without
    // unlinking it. The script instance is dropped even when there is no room.
    if (room)
        for (CLayer* layer = room->m_Layers.m_pFirst; layer; layer = layer->m_pNext)
            for (CLayerElementBase* element = layer->m_elements.m_pFirst; element; element = element->m_pNext)
                CleanElementRuntimeData(element);
    DropScriptInstance();
}

CLayerElementBase* CLayerManager::CleanElementRuntimeData(CLayerElementBase* element)
{
    if (!element)
        return element;
    switch (element->m_type) {
    case eLayerElementType_Background:
        CleanBackgroundElementRuntimeData(static_cast<CLayerBackgroundElement*>(element));
        break;
    case eLayerElementType_Instance:
        CleanInstanceElementRuntimeData(static_cast<CLayerInstanceElement*>(element));
        break;
    case eLayerElementType_OldTilemap:
        CleanOldTilemapElementRuntimeData(static_cast<CLayerOldTilemapElement*>(element));
        break;
    case eLayerElementType_Sprite:
        CleanSpriteElementRuntimeData(static_cast<CLayerSpriteElement*>(element));
        break;
    case eLayerElementType_Tilemap:
        CleanTilemapElementRuntimeData(static_cast<CLayerTilemapElement*>(element));
        break;
    case eLayerElementType_ParticleSystem:
        CleanParticleElementRuntimeData(static_cast<CLayerParticleElement*>(element));
        break;
    case eLayerElementType_Tile:
        CleanTileElementRuntimeData(static_cast<CLayerTileElement*>(element));
        break;
    default:
        break;
    }
    // Cleared for every kind, including those with nothing to clean, so the next room start builds
    // the element again.
    element->m_runtimeBuilt = false;
    return element;
}

void CLayerManager::CleanBackgroundElementRuntimeData(CLayerBackgroundElement*) {}

void CLayerManager::CleanInstanceElementRuntimeData(CLayerInstanceElement* element)
{
    // NOTE: only the instance bound to this element is let go; another instance registered
    // under the id may be bound to an element of its own.
    if (CInstance* inst = element->m_pInstance) {
        // Together these two values are the unbound state that BuildInstanceElementRuntimeData
        // tests for; a stale pair would send it searching the old layer.
        inst->i_onlayer = false;
        inst->i_layerid = -1;
    }
    // m_instanceID is kept, so the element can be bound again by id.
    element->m_pInstance = nullptr;
}

void CLayerManager::CleanOldTilemapElementRuntimeData(CLayerOldTilemapElement* element)
{
    // Only the built tiles go back. The stored records stay, and the next build fills new slabs
    // from them and counts the tiles afresh.
    ReturnSlabs(element->m_slabs);
}

void CLayerManager::CleanSpriteElementRuntimeData(CLayerSpriteElement*) {}
void CLayerManager::CleanTilemapElementRuntimeData(CLayerTilemapElement*) {}
void CLayerManager::CleanParticleElementRuntimeData(CLayerParticleElement*) {}
void CLayerManager::CleanTileElementRuntimeData(CLayerTileElement*) {}

LinkedList<CTileSlab> CLayerManager::GetTilesFromPool(int n)
{
    LinkedList<CTileSlab> slabs;
    // The slabs belong to the pool, so the list must not delete them when it or a copy of it goes
    // away.
    slabs.m_DeleteType = eDelete_None;
    // Rounds up to whole slabs: n = TILE_SLAB_SIZE + 1 takes two, n = 0 takes none. The result is
    // shorter when the pool runs out, so callers must check for the end of the list.
    for (int taken = 0; taken < n; taken += TILE_SLAB_SIZE) {
        CTileSlab* slab = m_TilePool.Get();
        if (!slab)
            break;
        // Filling starts at m_used, so a reused slab has to begin at 0.
        slab->m_used = 0;
        slabs.AddTail(slab);
    }
    return slabs;
}

void CLayerManager::ReturnSlabs(LinkedList<CTileSlab>& slabs)
{
    while (CTileSlab* slab = slabs.m_pFirst) {
        // Unlinked before it is handed back, since the pool may give the slab out again on another
        // list.
        slabs.Remove(slab);
        slab->m_used = 0;
        m_TilePool.Put(slab);
    }
}
