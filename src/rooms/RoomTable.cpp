// The room table: the "ROOM" chunk reader that builds one template per record, the names, the
// room order read from the header, the lookups by index and name (through a name index), the
// rooms made at run time (room_add, room_duplicate, room_assign) and the moves through the room
// order.

#include "rooms/RoomTable.h"

#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/NameIndex.h"
#include "platform/DataFile.h"
#include "gameloop/Run.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"
#include "rooms/RoomDraw.h"

#include <cstdio>

SRoomItems g_RoomItems;
SRoomNames g_RoomNames;
SRoomOrder g_RoomList;

namespace {

CNameIndex s_nameIndex; // the names of the slots that hold a room

// Files the slot under its name when it holds a room, else under none.
void IndexSlot(int i) { s_nameIndex.Set(i, g_RoomItems.m_ppItems[i] ? g_RoomNames.m_ppItems[i] : nullptr); }

// Deletes every template and name; the slots are gone.
void FreeTable()
{
    for (int32_t i = 0; i < g_RoomItems.m_count; ++i)
        delete g_RoomItems.m_ppItems[i];
    MemoryManager::Free(g_RoomItems.m_ppItems);
    g_RoomItems = SRoomItems();
    for (int32_t i = 0; i < g_RoomNames.m_count; ++i)
        MemoryManager::Free(g_RoomNames.m_ppItems[i]);
    MemoryManager::Free(g_RoomNames.m_ppItems);
    g_RoomNames = SRoomNames();
    s_nameIndex.Clear();
}

void FreeOrder()
{
    MemoryManager::Free(g_RoomList.m_pItems);
    g_RoomList = SRoomOrder();
}

bool Fail(int room, const char* field)
{
    rel_csol->Output("ERROR: ROOM chunk: room %d: bad %s\n", room, field);
    FreeTable();
    return false;
}

// Grows both arrays by one empty slot; its index, -1 when memory ran out.
int AppendSlot()
{
    int32_t n = g_RoomItems.m_count;
    if (!MemoryManager::SetLength((void**)&g_RoomItems.m_ppItems, sizeof(CRoom*) * ((size_t)n + 1), __FILE__, __LINE__)
        || !MemoryManager::SetLength((void**)&g_RoomNames.m_ppItems, sizeof(char*) * ((size_t)n + 1), __FILE__,
                                     __LINE__))
        return -1;
    g_RoomItems.m_ppItems[n] = nullptr;
    g_RoomNames.m_ppItems[n] = nullptr;
    g_RoomItems.m_count = g_RoomNames.m_count = n + 1;
    return n;
}

// The name of a room made at run time.
char* NewRoomName(int number)
{
    char name[128];
    snprintf(name, sizeof name, "__newroom%d", number);
    return KZStrDup(name);
}

// A copy of room i that owns copies of its stored records.
CRoom* CopyOf(int i)
{
    auto* room = new CRoom();
    room->m_ownsStorage = true;
    room->Assign(Room_Data(i), false);
    return room;
}

} // namespace

void Room_Init()
{
    FreeTable();
    FreeOrder();
    RoomDraw_InitDefaults();
}

bool Room_Load(const uint8_t* body, int size, const uint8_t* base)
{
    // The room order comes from the header, which is read before this chunk: it stays.
    FreeTable();
    int32_t n;
    if (!WAD_SlotTable("ROOM", "room", body, size, base, n))
        return false;
    if (n > 0) {
        g_RoomItems.m_ppItems = (CRoom**)MemoryManager::Alloc(sizeof(CRoom*) * (size_t)n, __FILE__, __LINE__, true);
        g_RoomNames.m_ppItems = (char**)MemoryManager::Alloc(sizeof(char*) * (size_t)n, __FILE__, __LINE__, true);
        if (!g_RoomItems.m_ppItems || !g_RoomNames.m_ppItems)
            return Fail(-1, "room count");
        g_RoomItems.m_count = g_RoomNames.m_count = n;
    }
    for (int32_t i = 0; i < n; ++i) {
        uint32_t off = (uint32_t)WAD_Int(body + 4 + 4 * i);
        if (off == 0)
            continue;
        auto* room = new CRoom();
        g_RoomItems.m_ppItems[i] = room;
        const char* field = "record";
        if (!room->LoadFromChunk(off, &field))
            return Fail(i, field);
        if (room->m_name)
            g_RoomNames.m_ppItems[i] = KZStrDup(room->m_name);
        IndexSlot(i);
    }
    return true;
}

bool Room_Prepare()
{
    for (int32_t i = 0; i < g_RoomList.m_count; ++i) {
        if (!Room_Exists(g_RoomList.m_pItems[i])) {
            rel_csol->Output("ERROR: the room order names room %d, which does not exist\n", g_RoomList.m_pItems[i]);
            return false;
        }
    }
    return true;
}

int Room_OrderPosition(int version)
{
    if (version <= 7)
        return 36;
    if (version <= 9)
        return 100;
    if (version == 10)
        return 104;
    if (version == 11)
        return 112;
    if (version == 12)
        return 120;
    if (version == 13)
        return 124;
    return 128;
}

bool Room_LoadOrder(const uint8_t* header)
{
    FreeOrder();
    int at = Room_OrderPosition(header[1]);
    int32_t count = WAD_Int(header + at);
    if (count <= 0)
        return true;
    g_RoomList.m_pItems = (int32_t*)MemoryManager::Alloc(sizeof(int32_t) * (size_t)count, __FILE__, __LINE__, false);
    if (!g_RoomList.m_pItems)
        return false;
    g_RoomList.m_count = count;
    for (int32_t i = 0; i < count; ++i)
        g_RoomList.m_pItems[i] = WAD_Int(header + at + 4 + 4 * (size_t)i);
    return true;
}

void Room_Free()
{
    Run_Room = nullptr;
    FreeTable();
    FreeOrder();
}

void FINALIZE_Room_Main()
{
    Room_Free();
    // With the templates gone the layer pools hold every layer and element there is.
    CLayerManager::Close();
    Cursor_Subimage = 0;
}

int Room_Number() { return g_RoomItems.m_count; }

bool Room_Exists(int i) { return i >= 0 && i < g_RoomItems.m_count && g_RoomItems.m_ppItems[i]; }

CRoom* Room_Data(int i) { return Room_Exists(i) ? g_RoomItems.m_ppItems[i] : nullptr; }

const char* Room_Name(int i)
{
    if (!Room_Exists(i))
        return "<undefined>";
    const char* name = i < g_RoomNames.m_count ? g_RoomNames.m_ppItems[i] : nullptr;
    return name ? name : "";
}

int Room_Find(const char* name) { return s_nameIndex.Find(name); }

int Room_Add()
{
    int index = AppendSlot();
    if (index < 0)
        return -1;
    auto* room = new CRoom();
    room->CreateWADStorage();
    g_RoomNames.m_ppItems[index] = NewRoomName(index);
    room->m_name = KZStrDup(g_RoomNames.m_ppItems[index]);
    g_RoomItems.m_ppItems[index] = room;
    IndexSlot(index);
    return index;
}

int Room_Duplicate(int i)
{
    if (!Room_Exists(i))
        return -1;
    CRoom* room = CopyOf(i);
    int index = AppendSlot();
    if (index < 0) {
        delete room;
        return -1;
    }
    g_RoomNames.m_ppItems[index] = NewRoomName(index);
    MemoryManager::Free(room->m_name);
    room->m_name = KZStrDup(g_RoomNames.m_ppItems[index]);
    g_RoomItems.m_ppItems[index] = room;
    IndexSlot(index);
    return index;
}

bool Room_Assign(int a, int b)
{
    if (!Room_Exists(a) || !Room_Exists(b))
        return false;
    CRoom* room = CopyOf(b);
    CRoom* old = g_RoomItems.m_ppItems[a];
    room->m_name = old->m_name ? KZStrDup(old->m_name) : nullptr;
    g_RoomItems.m_ppItems[a] = room;
    // Running copies share nothing the template owns (code blocks live in the code-entry
    // table, records in the data file), so the old template can go.
    delete old;
    return true;
}

int Room_First() { return g_RoomList.m_count > 0 ? g_RoomList.m_pItems[0] : -1; }

int Room_Last() { return g_RoomList.m_count > 0 ? g_RoomList.m_pItems[g_RoomList.m_count - 1] : -1; }

int Room_Previous(int r)
{
    if (g_RoomList.m_count < 2)
        return -1;
    for (int32_t i = 1; i < g_RoomList.m_count; ++i)
        if (g_RoomList.m_pItems[i] == r)
            return g_RoomList.m_pItems[i - 1];
    return -1;
}

int Room_Next(int r)
{
    if (g_RoomList.m_count < 2)
        return -1;
    for (int32_t i = g_RoomList.m_count - 2; i >= 0; --i)
        if (g_RoomList.m_pItems[i] == r)
            return g_RoomList.m_pItems[i + 1];
    return -1;
}

void Room_Set_maxid(int id) { room_maxid = id; }

void Room_Set_maxtileid(int id) { room_maxtileid = id; }

bool MemoryInWad(const void* p)
{
    return g_pWADBaseAddress && p >= (const void*)g_pWADBaseAddress && p <= (const void*)g_pWADEndAddress;
}
