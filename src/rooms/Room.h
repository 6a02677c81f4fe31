// Rooms: a running room owns its instances in two lists, the active and the deactivated,
// linked through each instance's i_next and i_prev; the active list is kept in ascending order
// of the instances' sort depth.
// TODO(issue 9): placeholder until rooms exist: the instance lists, adding instances, removing
// the marked ones and clearing the lists; no layers, views, backgrounds or physics world.
#pragma once

#include <cstdint>

class CBackWZ;
class CInstance;
class CLayer;
class IBuffer;
class CPhysicsWorld;
class CViewWZ;

// Legacy background slots and views per room.
constexpr int ROOM_BACKGROUNDS = 8;
constexpr int ROOM_VIEWS = 8;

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
    // Links inst by depth: after the last element whose sort depth is at or below its depth
    // (first when none is); its sort depth becomes its depth.
    void InsertByDepth(CInstance* inst);
    // Unlinks inst (which must be in this list).
    void Remove(CInstance* inst);
    // True when inst is linked in this list.
    bool Contains(const CInstance* inst) const;
};

class CRoom {
public:
    // An empty room of 640 x 480 at speed 30 with its eight background slots and views.
    CRoom();
    // Destroys every instance of both lists.
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // A new instance of object with the next instance id (++room_maxid), its physics body,
    // inserted into the active list by depth, entered in the id map and the collision tree.
    // The caller runs the create event.
    CInstance* AddInstance(float x, float y, int object);
    // The same with an explicit depth.
    CInstance* AddInstance(float x, float y, int depth, int object);
    // The same on a layer (the depth is the layer's); null for a null layer.
    CInstance* AddInstance(float x, float y, CLayer* layer, int object);
    // Deletes the instances marked for destruction (out of the lists, the id map and the
    // pending arrays) and sets CInstance::ms_markedCount to 0.
    void RemoveMarked();
    // Destroys every active instance (out of the id map, unlinked, deleted).
    void ClearInstances();
    // Destroys every deactivated instance.
    void ClearDeactiveInstances();
    // Writes the room's saved form.
    // TODO(issue 9): only the two instance lists (count, then each instance) until rooms exist;
    // the properties, backgrounds, views, tiles and layers come first in the full form.
    void Serialise(IBuffer* buffer);
    // Reads a saved form into this fresh room; current is true for the slot of Current_Room.
    // NOTE: it touches nothing outside the room: its instances join no object list, id map,
    // layer or collision structure, so a failed load can drop the room; the saved-game loader
    // registers the current room's instances once the whole game was read. False when the
    // buffer ran out or held impossible counts.
    bool DeSerialise(IBuffer* buffer, bool current);

    char* m_caption = nullptr; // owned copy
    int32_t m_speed = 30;      // steps per second
    int32_t m_width = 640;
    int32_t m_height = 480;
    bool m_persistent = false;
    uint32_t m_colour = 0xC0C0C0; // background colour 0x00BBGGRR
    bool m_showColour = true;
    CBackWZ* m_backgrounds[ROOM_BACKGROUNDS] = {};
    bool m_enableViews = false;
    CViewWZ* m_views[ROOM_VIEWS] = {};
    SRoomInstanceList m_Active;
    SRoomInstanceList m_Deactive;
    CPhysicsWorld* m_pPhysicsWorld = nullptr; // the room's physics world, null without one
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
// The room before or after room in the room order; -1 when the order has fewer than 2 rooms.
int Room_Previous(int room);
int Room_Next(int room);
// True when the room table holds a room of that index (none is loaded yet).
bool Room_Exists(int room);
