// Rooms: a running room owns its instances in two lists, the active and the deactivated,
// linked through each instance's i_next and i_prev.
// TODO(issue 9): placeholder stand-in until rooms exist: the two instance lists, adding an
// instance and clearing them.
#pragma once

#include <cstdint>

class CInstance;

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

// The highest instance id handed out.
extern int room_maxid;
// The index of the room of that name; -1 when none (no room is loaded yet).
int Room_Find(const char* name);
