// Building a room template from its record in the "ROOM" chunk: the properties, the eight
// legacy background slots and views, the physics settings, the placed instances and tiles
// (kept as stored records until a running copy is built) and the layer list. Every offset and
// count is checked against the loaded file before it is read; a list of more than eight
// backgrounds or views is refused, since a room has eight slots of each.

#include "assets/Background.h"
#include "core/Code.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/RValue.h"
#include "platform/DataFile.h"
#include "gameloop/Header.h"
#include "physics/PhysicsWorld.h"
#include "rooms/Camera.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomRecords.h"
#include "rooms/RoomView.h"

#include <cstring>

namespace {

// Record sizes: the words up to the lists, up to the physics words (format version 6 on),
// and with the layer list (record version 2 on).
constexpr uint32_t RECORD_BASE_SIZE = 56;
constexpr uint32_t RECORD_PHYSICS_SIZE = 88;
// The one word added here, at byte 88, is the offset of the layer list: 88 + 4 = 92.
constexpr uint32_t RECORD_LAYERS_SIZE = 92;
// Bytes of one background, view, instance and tile record.
constexpr uint32_t BACKGROUND_RECORD_SIZE = 40;
constexpr uint32_t VIEW_RECORD_SIZE = 56;
// LoadFromChunk copies a view record straight into a KZRoomView, so the struct has to match the 14
// words (14 * 4 = 56 bytes) exactly.
static_assert(sizeof(KZRoomView) == VIEW_RECORD_SIZE);
constexpr uint32_t INSTANCE_RECORD_SIZE = 36;
constexpr uint32_t TILE_RECORD_SIZE = 48;

// An owned copy of a text of the file at offset off (0: none). False for an offset whose text
// does not lie inside the file.
bool CopyText(uint32_t off, char*& out)
{
    // The old text is released and the pointer nulled before any check, so a failure leaves null
    // in out, not a dangling pointer.
    MemoryManager::Free(out);
    out = nullptr;
    if (off == 0)
        return true;
    const char* text = WAD_Text(off);
    if (!text)
        return false;
    out = KZStrDup(text);
    return true;
}

// Sets the capacity only. m_count is left for the caller to raise as records are filled. The count
// must not be negative, which RoomRecord_ReadList ensures, since the cast to size_t would turn it
// into a huge size.
template <class T>
bool AllocRecords(SRoomArray<T>& a, int32_t count)
{
    if (count == 0)
        return true;
    a.m_pItems = (T*)MemoryManager::Alloc(sizeof(T) * (size_t)count, __FILE__, __LINE__, true);
    if (!a.m_pItems)
        return false;
    a.m_capacity = count;
    return true;
}

// Lets a caller name the bad field and return in one statement. Only the pointer is stored, so the
// text must outlive the call, as a literal does; Room_Load prints it with the room's number.
bool Fail(const char** field, const char* what)
{
    *field = what;
    return false;
}

} // namespace

bool RoomRecord_ReadList(uint32_t off, int32_t& count, const uint8_t*& items)
{
    // Both outputs are reset first, so a caller can reuse the same two variables for list after
    // list and an absent list runs its loop zero times.
    count = 0;
    items = nullptr;
    if (off == 0)
        return true;
    const uint8_t* head = WAD_At(off, 4);
    if (!head)
        return false;
    count = WAD_Int(head);
    // The size is computed in 64 bits because a large count would wrap in 32: 0x40000000 entries
    // would come out as 4 bytes and pass. On failure count may already be set while items is null,
    // so the result must be tested first.
    if (count < 0 || !WAD_Span(off, 4 + 4 * (uint64_t)count))
        return false;
    items = head + 4;
    return true;
}

// The index is not checked against the count; the caller keeps i below it. Item 2 has its offset
// in bytes 8 to 11 of items, and that offset counts from the start of the file, not of the list.
const uint8_t* RoomRecord_ListItem(const uint8_t* items, int32_t i, uint32_t size)
{
    return WAD_At((uint32_t)WAD_Int(items + 4 * i), size);
}

// Stops at the first bad field and leaves the room partly filled. Room_Load puts the room in the
// table before calling this, so its failure path deletes it along with the rest.
bool CRoom::LoadFromChunk(uint32_t off, const char** field)
{
    Clear();
    const uint8_t* record = WAD_At(off, RECORD_BASE_SIZE);
    if (!record)
        return Fail(field, "record offset");
    uint32_t flags = (uint32_t)WAD_Int(record + 36);
    // The upper half of the flags word is a signed version, the lower half holds the bits:
    // 0x00020003 is version 2 with views enabled and the view background cleared.
    int32_t version = (int16_t)(flags >> 16);
    // The flags sit inside the base 56 bytes, so that much is checked first and the full size only
    // once the version is known. The record's own version takes precedence over the file's.
    uint32_t size = version >= 2 ? RECORD_LAYERS_SIZE : g_wadVersion > 5 ? RECORD_PHYSICS_SIZE : RECORD_BASE_SIZE;
    if (!WAD_At(off, size))
        return Fail(field, "record size");
    // This points into the loaded file and is not a copy, so it is valid only while the file stays
    // in memory.
    m_pStorage = record;
    m_pStorageBase = g_pWADBaseAddress;
    m_hasStorage = true;

    if (!CopyText((uint32_t)WAD_Int(record), m_name))
        return Fail(field, "name offset");
    if (!CopyText((uint32_t)WAD_Int(record + 4), m_caption))
        return Fail(field, "caption offset");
    m_width = WAD_Int(record + 8);
    m_height = WAD_Int(record + 12);
    m_speed = WAD_Int(record + 16);
    m_persistent = WAD_Int(record + 20) != 0;
    m_colour = (uint32_t)WAD_Int(record + 24);
    m_showColour = WAD_Int(record + 28) != 0;
    if (g_fKZC || g_fCompiledToVM) {
        m_creationCodeText = KZStrDup("");
        int32_t code = WAD_Int(record + 32);
        // The block lives in the code-entry table, so that running copies and rooms copied
        // from this one can share it whatever happens to this template.
        if (code != -1)
            m_creationCode = Code_GetEntry(Code_CreateEntry(code, false));
    }
    m_enableViews = (flags & 1) != 0;
    m_clearViewBackground = (flags & 2) != 0;
    // This bit has the opposite sense to the two above: set, it turns the clearing off.
    m_clearDisplayBuffer = (flags & 4) == 0;

    if (g_wadVersion > 5) {
        m_physicsWorld = WAD_Int(record + 56) != 0;
        // Gravity is reduced to whole numbers here, so the physics world below receives no
        // fraction.
        m_physicsGravityX = KZDoubleToInt32(WAD_Float(record + 76));
        m_physicsGravityY = KZDoubleToInt32(WAD_Float(record + 80));
        m_physicsPixToMeters = WAD_Float(record + 84);
        if (m_physicsWorld) {
            // With g_isTolvar the world steps at the game's speed, otherwise at the room's, which
            // must have been read by now.
            const int updateSpeed = g_isTolvar ? KZDoubleToInt32(g_WadGameSpeed) : m_speed;
            m_pPhysicsWorld = new CPhysicsWorld(m_physicsPixToMeters, updateSpeed);
            m_pPhysicsWorld->SetGravity((float)m_physicsGravityX, (float)m_physicsGravityY);
        }
    }

    int32_t count;
    const uint8_t* items;
    if (!RoomRecord_ReadList((uint32_t)WAD_Int(record + 40), count, items))
        return Fail(field, "background list");
    if (count > ROOM_BACKGROUNDS)
        return Fail(field, "background list: more than 8 background records");
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* b = RoomRecord_ListItem(items, i, BACKGROUND_RECORD_SIZE);
        if (!b)
            return Fail(field, "background record offset");
        CBackWZ* slot = m_backgrounds[i];
        slot->m_visible = WAD_Int(b) != 0;
        slot->m_foreground = WAD_Int(b + 4) != 0;
        slot->m_index = WAD_Int(b + 8);
        slot->m_x = (float)WAD_Int(b + 12);
        slot->m_y = (float)WAD_Int(b + 16);
        slot->m_htiled = WAD_Int(b + 20) != 0;
        slot->m_vtiled = WAD_Int(b + 24) != 0;
        slot->m_hspeed = (float)WAD_Int(b + 28);
        slot->m_vspeed = (float)WAD_Int(b + 32);
        // The record has no colour or opacity, so the slot starts white and opaque.
        slot->m_colour = 0xFFFFFF;
        slot->m_alpha = 1.0f;
        const CBackground* image = Background_Data(slot->m_index);
        // A nonzero last word stretches the image over the room: a room 1024 wide with an image
        // 256 wide gives a scale of 4. It needs the room's size and the background already loaded;
        // without an image, or with a zero dimension, the scale is left as it was.
        if (WAD_Int(b + 36) != 0 && image) {
            if (image->GetWidth() > 0)
                slot->m_xscale = (float)m_width / (float)image->GetWidth();
            if (image->GetHeight() > 0)
                slot->m_yscale = (float)m_height / (float)image->GetHeight();
        }
    }

    if (!RoomRecord_ReadList((uint32_t)WAD_Int(record + 44), count, items))
        return Fail(field, "view list");
    if (count > ROOM_VIEWS)
        return Fail(field, "view list: more than 8 view records");
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* v = RoomRecord_ListItem(items, i, VIEW_RECORD_SIZE);
        if (!v)
            return Fail(field, "view record offset");
        CViewWZ* view = m_views[i];
        view->m_visible = WAD_Int(v) != 0;
        view->m_xview = (float)WAD_Int(v + 4);
        view->m_yview = (float)WAD_Int(v + 8);
        view->m_wview = (float)WAD_Int(v + 12);
        view->m_hview = (float)WAD_Int(v + 16);
        view->m_xport = WAD_Int(v + 20);
        view->m_yport = WAD_Int(v + 24);
        view->m_wport = WAD_Int(v + 28);
        view->m_hport = WAD_Int(v + 32);
        view->m_hborder = WAD_Int(v + 36);
        view->m_vborder = WAD_Int(v + 40);
        view->m_hspeed = WAD_Int(v + 44);
        view->m_vspeed = WAD_Int(v + 48);
        view->m_objectIndex = WAD_Int(v + 52);
        view->m_angle = 0.0f;
        if (g_isTolvar) {
            // The record's words are the view record itself (little-endian, like the file).
            KZRoomView record;
            // Copied rather than cast, since a record in the file need not be aligned for the
            // struct.
            memcpy(&record, v, sizeof record);
            CCamera* camera = g_CM.CreateCameraFromView(&record);
            view->m_cameraId = camera ? camera->GetID() : -1;
        }
    }

    if (!RoomRecord_ReadList((uint32_t)WAD_Int(record + 48), count, items))
        return Fail(field, "instance list");
    if (!AllocRecords(m_storageInstances, count))
        return Fail(field, "instance count");
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = RoomRecord_ListItem(items, i, INSTANCE_RECORD_SIZE);
        if (!r)
            return Fail(field, "instance record offset");
        SRoomStoredInstance& s = m_storageInstances.m_pItems[i];
        s.x = WAD_Int(r);
        s.y = WAD_Int(r + 4);
        s.object = WAD_Int(r + 8);
        s.id = WAD_Int(r + 12);
        s.codeEntry = Code_CreateEntry(WAD_Int(r + 16), false);
        s.scaleX = WAD_Float(r + 20);
        s.scaleY = WAD_Float(r + 24);
        s.colour = (uint32_t)WAD_Int(r + 28);
        s.angle = WAD_Float(r + 32);
        // Raised only after the record is complete, so if record 3 is bad the count stays at 3 and
        // covers just the filled ones.
        m_storageInstances.m_count = i + 1;
    }

    if (!RoomRecord_ReadList((uint32_t)WAD_Int(record + 52), count, items))
        return Fail(field, "tile list");
    if (!AllocRecords(m_storageTiles, count))
        return Fail(field, "tile count");
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = RoomRecord_ListItem(items, i, TILE_RECORD_SIZE);
        if (!r)
            return Fail(field, "tile record offset");
        SRoomStoredTile& t = m_storageTiles.m_pItems[i];
        t.x = WAD_Int(r);
        t.y = WAD_Int(r + 4);
        t.background = WAD_Int(r + 8);
        t.left = WAD_Int(r + 12);
        t.top = WAD_Int(r + 16);
        t.width = WAD_Int(r + 20);
        t.height = WAD_Int(r + 24);
        t.depth = WAD_Int(r + 28);
        t.id = WAD_Int(r + 32);
        t.scaleX = WAD_Float(r + 36);
        t.scaleY = WAD_Float(r + 40);
        t.colour = (uint32_t)WAD_Int(r + 44);
        // Kept in step with the filled records, as for the instances.
        m_storageTiles.m_count = i + 1;
    }

    if (version >= 2) {
        uint32_t layersOff = (uint32_t)WAD_Int(record + 88);
        // Read here only to check the list's bounds; the builder gets the address of the list's
        // head and walks it itself.
        if (!RoomRecord_ReadList(layersOff, count, items))
            return Fail(field, "layer list");
        m_pLayerList = layersOff ? WAD_At(layersOff, 4) : nullptr;
        // The builder receives field so that it can name its own failure; if it sets nothing,
        // Room_Load reports its default text.
        if (!CLayerManager::BuildRoomLayers(this, m_pLayerList, field))
            return false;
    }
    return true;
}
