// The room table: the room templates of the game by room index (one per room of the data file,
// plus rooms made at run time), their names, and the room order, the sequence in which the
// game moves from room to room. Slots are never reused; an empty slot holds no room.
#pragma once

#include <cstdint>

class CRoom;

// The room templates by index (null: an empty slot).
struct SRoomItems {
    int32_t m_count = 0;
    CRoom** m_ppItems = nullptr;
};
// The room names by index (owned copies; null for an empty slot).
struct SRoomNames {
    int32_t m_count = 0;
    char** m_ppItems = nullptr;
};
// The room order: room indices in the order the game moves through them.
struct SRoomOrder {
    int32_t m_count = 0;
    int32_t* m_pItems = nullptr;
};

extern SRoomItems g_RoomItems;
extern SRoomNames g_RoomNames;
extern SRoomOrder g_RoomList;

// Empties the table, the names and the room order (start of every data load).
void Room_Init();
// The "ROOM" reader: a count and that many record offsets (0: an empty slot). A malformed
// record fails the load with a message naming the chunk, the room and the field, and leaves
// the table empty.
bool Room_Load(const uint8_t* body, int size, const uint8_t* base);
// Preparation step: false (with a message) when the room order names a room that does not
// exist.
bool Room_Prepare();
// The byte position of the room order's count in a header of that version.
int Room_OrderPosition(int version);
// Reads the room order from the header body: a count and that many room indices at a position
// set by the header version (bits 8..15 of its first word). The caller has checked that the
// order lies inside the header.
bool Room_LoadOrder(const uint8_t* header);
// Shutdown: deletes every template and frees the names and the room order; no room runs
// afterwards.
void Room_Free();
// Room_Free at shutdown.
void FINALIZE_Room_Main();

// The number of slots.
int Room_Number();
// True when i is in range and its slot holds a room.
bool Room_Exists(int i);
// The template of slot i, null out of range or for an empty slot.
CRoom* Room_Data(int i);
// The name of room i, "<undefined>" for a missing room.
const char* Room_Name(int i);
// The first slot holding a room of exactly that name (case-sensitive); -1 if none.
int Room_Find(const char* name);
// Appends a new empty room named "__newroom<index>" (room_add); its index, -1 when the table
// cannot grow.
int Room_Add();
// Appends a copy of room i (room_duplicate) owning copies of its stored records; its index, -1
// for a missing room.
int Room_Duplicate(int i);
// Replaces room a by a copy of room b (room_assign); the slot keeps its name. False when either
// is missing.
bool Room_Assign(int a, int b);

// The first and last room of the room order; -1 for an empty order.
int Room_First();
int Room_Last();
// The room before the first occurrence of r among order entries 1.. (-1 with fewer than two
// rooms, or when r is not among them).
int Room_Previous(int r);
// The room after the last occurrence of r among order entries ..count-2 (-1 with fewer than
// two rooms, or when r is not among them).
int Room_Next(int r);

// Set the last instance id and tile id (the header's words).
void Room_Set_maxid(int id);
void Room_Set_maxtileid(int id);
// True when p lies inside the loaded data file (both ends included).
bool MemoryInWad(const void* p);
