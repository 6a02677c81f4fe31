// Rooms: a running room owns its instances in two lists, the active and the deactivated,
// linked through each instance's i_next and i_prev.
// TODO(issue 9): placeholder stand-in until rooms exist: the two instance lists, adding an
// instance and clearing them.
#pragma once

#include <cstdint>

class CInstance;

// The room order: the room indices in the order the game moves through them.
struct SRoomOrder {
    int m_count = 0;
    int32_t* m_pItems = nullptr;
};

// A list of instances linked through i_next and i_prev.
struct SRoomInstanceList {
    CInstance* m_pFirst = nullptr;
    CInstance* m_pLast = nullptr;
    int32_t m_Count = 0;

    // Links inst at the end.
    void Append(CInstance* inst);
    // Unlinks inst.
    void Remove(CInstance* inst);
};

class CRoom {
public:
    CRoom() = default;
    // Destroys every instance of both lists.
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // A new instance of object with the next instance id, appended to the active list,
    // entered in the id map and in its object's lists.
    CInstance* AddInstance(float x, float y, int object);
    // Destroys every active instance (out of the id map, unlinked, deleted).
    void ClearInstances();
    // Destroys every deactivated instance.
    void ClearDeactiveInstances();

    SRoomInstanceList m_Active;
    SRoomInstanceList m_Deactive;
};

// The highest instance id and legacy tile id handed out.
extern int room_maxid;
extern int room_maxtileid;
// The room order read from the header.
extern SRoomOrder g_RoomList;

// Empties the room table and the room order (start of every data load).
void Room_Init();
// The "ROOM" reader (accepts the chunk until rooms exist).
bool Room_Load(const uint8_t* body, int size, const uint8_t* base);
// Preparation step; true.
bool Room_Prepare();
// Reads the room order from the header body: a count and that many room indices at a byte
// position set by the header version (bits 8..15 of its first word). The header reader has
// checked that the order lies inside the header chunk.
bool Room_LoadOrder(const uint8_t* header);
// The byte position of the room order's count in a header of that version.
int Room_OrderPosition(int version);
// Set the last instance id and tile id from the header.
void Room_Set_maxid(int id);
void Room_Set_maxtileid(int id);
// The first and last room of the room order; -1 for an empty order.
int Room_First();
int Room_Last();
// Shutdown: frees the room order.
void FINALIZE_Room_Main();
// The index of the room of that name; -1 when none (no room is loaded yet).
int Room_Find(const char* name);
