// Rooms: the place where a game runs. A room template is built once per room of the data file
// and keeps its placed instances and legacy tiles as stored records; the running room is a
// copy of a template (CRoom::Assign with the create flag) in which those records became live
// instances and tiles. A running room owns its instances in two lists, the active and the
// deactivated, linked through each instance's i_next and i_prev; the active list is kept in
// ascending order of the instances' sort depth.
#pragma once

#include "core/HashMap.h"
#include "core/LinkedList.h"
#include "core/MemoryManager.h"
#include "core/OrderedSubList.h"
#include "gameloop/Instance.h"
#include "rooms/RoomTable.h"

#include <cstdint>
#include <vector>

class CBackWZ;
class CCode;
class CInstance;
class CLayer;
class CLayerElementBase;
class CLayerInstanceElement;
class IBuffer;
class CPhysicsWorld;
class CViewWZ;

// Legacy background slots and views per room.
constexpr int ROOM_BACKGROUNDS = 8;
constexpr int ROOM_VIEWS = 8;

namespace RoomInstanceList_Detail {
inline CInstance* Next(const CInstance* inst) { return inst->i_next; }
inline CInstance* Prev(const CInstance* inst) { return inst->i_prev; }
} // namespace RoomInstanceList_Detail

// A list of instances linked through i_next and i_prev, with the instances of it that may move
// (m_movers, in list order; Instance_MayMove) and those the step's start visits (m_animated;
// Instance_Animated): an instance joins when linked and when a change makes it one
// (CInstance::NoteMotion, NoteAnimated), and leaves when unlinked or when the pass finds it has
// no more such work. m_steps counts the steps begun on the list (the running room's active
// list); an instance is settled when it leaves the list and starts from the count when linked.
struct SRoomInstanceList : SRoomSteps {
    using MoverList = COrderedSubList<CInstance, &CInstance::i_movelink, RoomInstanceList_Detail::Next,
                                      RoomInstanceList_Detail::Prev>;
    using AnimatedList = COrderedSubList<CInstance, &CInstance::i_animlink, RoomInstanceList_Detail::Next,
                                         RoomInstanceList_Detail::Prev>;

    CInstance* m_pFirst = nullptr;
    CInstance* m_pLast = nullptr;
    int32_t m_Count = 0;
    MoverList m_movers;
    AnimatedList m_animated;

    // Links inst at the end.
    void Append(CInstance* inst);
    // Links inst by depth: after the last element whose sort depth is at or below its depth
    // (first when none is); its sort depth becomes its depth.
    void InsertByDepth(CInstance* inst);
    // Unlinks inst (which must be in this list).
    void Remove(CInstance* inst);
    // True when inst is linked in this list.
    bool Contains(const CInstance* inst) const;
    // The bookkeeping of a newly linked instance: its list, step count and sublists.
    void Link(CInstance* inst);

    // A number no other state of any list had: it changes with every change of the links.
    uint64_t m_version = 0;
    // The instances in list order as of version m_orderVersion, so that a walk goes through
    // an array rather than following the links (rooms/RoomInstanceWalk.h).
    std::vector<CInstance*> m_order;
    uint64_t m_orderVersion = UINT64_MAX;
    bool m_recording = false; // a walk is filling m_order
};

// The room list an instance is linked in, null when none.
inline SRoomInstanceList* Instance_RoomList(const CInstance* inst)
{
    return static_cast<SRoomInstanceList*>(inst->i_roomlist);
}

// One legacy tile of a running room.
struct RTile {
    float x, y;
    int32_t index;              // background resource
    int32_t xo, yo, w, h;       // source rectangle on the background
    float depth;
    int32_t id;
    float xscale, yscale;
    uint32_t blend;             // 0x00BBGGRR
    float alpha;                // 0 to 1
    bool visible;

    // Write or read the tile's saved record; false when the buffer ran out.
    void Serialise(IBuffer* buffer) const;
    bool DeSerialise(IBuffer* buffer);
};

// An instance placed in a room template (from the data file or added at run time). The
// creation code is held as a code-entry number (Code_GetEntry), -1 for none.
struct SRoomStoredInstance {
    int32_t x, y;
    int32_t object;             // negative: the record is skipped
    int32_t id;
    int32_t codeEntry;
    float scaleX, scaleY;
    uint32_t colour;            // alpha in the top byte, 0x00BBGGRR below
    float angle;
};

// A legacy tile placed in a room template.
struct SRoomStoredTile {
    int32_t x, y;
    int32_t background, left, top, width, height;
    int32_t depth;
    int32_t id;
    float scaleX, scaleY;
    uint32_t colour;            // alpha in the top byte
};

// An alpha byte of a stored colour as a float: 1/255 as a float, as records have always been
// read.
constexpr float ROOM_ALPHA_SCALE = 0.003921569f;

// The live tile of a stored tile record (visible; blend and alpha split from the colour).
RTile RTile_FromStored(const SRoomStoredTile& t);

// A growable array of records owned by the room (memory-manager storage).
template <class T>
struct SRoomArray {
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    T* m_pItems = nullptr;
};

// Makes room for count items (the capacity doubles, from 10); false when memory ran out.
template <class T>
bool RoomArray_Reserve(SRoomArray<T>& a, int32_t count)
{
    if (count <= a.m_capacity)
        return true;
    int32_t grown = a.m_capacity > 0 ? a.m_capacity * 2 : 10;
    if (grown < count)
        grown = count;
    if (!MemoryManager::SetLength((void**)&a.m_pItems, sizeof(T) * (size_t)grown, __FILE__, __LINE__))
        return false;
    a.m_capacity = grown;
    return true;
}

class CRoom {
public:
    // An empty room (640 x 480 at speed 30) with its eight background slots and views.
    CRoom();
    // Deletes the physics world; in the new format runs the clean-up event of every active
    // instance that is neither marked, deactivated nor persistent; then clears the room and
    // frees its slots, records and name.
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // Back to the defaults: properties, slots and views reset, every instance destroyed,
    // tiles, stored records and the creation list freed. The name is kept.
    void Clear();
    // Builds a template from the room record at file offset off (every list checked against
    // the loaded file); false, with *field naming what was wrong, for a malformed record.
    bool LoadFromChunk(uint32_t off, const char** field);
    // Gives a room made at run time its (empty) stored records.
    void CreateWADStorage();
    // Makes this room a copy of source (null: the room stays cleared). With create, the
    // source's stored records become live instances (registered by id, on their objects'
    // lists) and tiles, and their ids are listed in m_newInstanceIds in record order; no event
    // runs here.
    void Assign(CRoom* source, bool create);

    // A new instance of object with the next instance id (++room_maxid), its physics body,
    // inserted into the active list by depth, entered in the id map, on its layer and in the
    // collision tree. The caller runs the create event.
    CInstance* AddInstance(float x, float y, int object);
    // The same with an explicit depth.
    CInstance* AddInstance(float x, float y, int depth, int object);
    // The same on a layer (the depth is the layer's); null for a null layer.
    CInstance* AddInstance(float x, float y, CLayer* layer, int object);
    // Appends a stored instance record (room_instance_add; x and y truncated as script numbers
    // are); the new id.
    int AddInstanceToStorage(float x, float y, int object);
    // Appends a stored tile record (room_tile_add); the new tile id.
    int AddTileToStorage(int background, int left, int top, int width, int height, int x, int y, int depth,
                         float xscale, float yscale, uint32_t colour);
    // Empties the stored tile records (room_tile_clear).
    void ClearStorageTiles();
    // room_instance_clear: does nothing; the stored instance records stay in place.
    void ClearStorageInstances();

    // Takes the instance off its layer and out of the id map, unlinks it from the list that
    // holds it and deletes it.
    void DeleteInstance(CInstance* inst);
    // Destroys every active instance.
    void ClearInstances();
    // Destroys every deactivated instance.
    void ClearDeactiveInstances();
    // Deletes the instances marked for destruction and sets CInstance::ms_markedCount to 0.
    void RemoveMarked();
    // Moves the instances whose deactivated flag changed between the two lists.
    void UpdateActive();
    // Per step in the new format: each layer's offsets move by its speeds, and its background
    // and sprite elements animate up to the first element of a deactivated instance; so do
    // tilemaps whose tile set animates.
    void UpdateLayers();
    // Per step: adds each legacy background's speeds to its position.
    void ScrollBackground();
    // Runs the clean-up event of every persistent active instance (game end).
    void CleanPersistent();
    // Writes the room's saved form: properties, background slots, views, legacy tiles, layers
    // and both instance lists. A room with a physics world reports that it cannot be saved
    // (an aborting error) and is written all the same.
    void Serialise(IBuffer* buffer);
    // Reads a saved form into this fresh room; current is true for the slot of Current_Room.
    // NOTE: it touches nothing outside the room: its instances join no object list, id map or
    // layer, so a failed load can drop the room; the saved-game loader registers the current
    // room's instances once the whole game was read. Only the current room's active instances
    // stay queued for the collision tree. False when the buffer ran out or held impossible
    // counts.
    bool DeSerialise(IBuffer* buffer, bool current);
    // Forgets the views' cameras without destroying them (they belong to a camera list that
    // outlives this room).
    void ForgetViewCameras();

    // ---- Legacy tiles (running rooms) ----

    // Appends a copy of the tile with the next tile id (++room_maxtileid) and remembers it; its
    // index, -1 when memory ran out.
    int AddTile(const RTile* tile);
    // The index of the tile of that id (the last one found is tried first), -1 when none.
    int FindTile(int id);
    // Removes the tile at a valid index, closing the gap.
    void DeleteTile(int index);
    // Puts the tiles in descending depth (the deepest first), equal depths keeping their order.
    void SortTiles();
    // Clear or set the visible flag of every tile of exactly that depth.
    void HideTilesDepth(float depth);
    void ShowTilesDepth(float depth);
    // Removes every tile of that depth, keeping the order of the rest.
    void DeleteTilesDepth(float depth);
    // Moves every tile of that depth by (dx, dy).
    void ShiftTilesDepth(float depth, float dx, float dy);
    // Gives every tile of that depth the new depth.
    void ChangeTilesDepth(float depth, float newDepth);
    // Of the tiles of that depth whose scaled rectangle holds the point (left and top edges in,
    // right and bottom out), the index of the one whose centre is nearest (the earlier on a
    // tie); -1 when none.
    int FindTileAtDepth(float depth, float x, float y);
    // Removes every tile of that depth whose scaled rectangle holds the point.
    void DeleteTilesAtDepth(float depth, float x, float y);

    int32_t m_lastTile = -1;   // the legacy tile last added or found
    char* m_caption = nullptr; // owned copy
    int32_t m_speed = 30;      // steps per second
    int32_t m_width = 640;
    int32_t m_height = 480;
    bool m_persistent = false;
    uint32_t m_colour = 0xC0C0C0; // background colour 0x00BBGGRR
    bool m_showColour = true;
    CBackWZ* m_backgrounds[ROOM_BACKGROUNDS] = {};
    bool m_enableViews = false;
    bool m_clearViewBackground = false;
    bool m_clearDisplayBuffer = false;
    CViewWZ* m_views[ROOM_VIEWS] = {};
    char* m_creationCodeText = nullptr; // owned copy (empty for rooms from the data file)
    CCode* m_creationCode = nullptr;    // shared through the code-entry table, not owned
    bool m_physicsWorld = false;
    int32_t m_physicsGravityX = 0;
    int32_t m_physicsGravityY = 0;
    float m_physicsPixToMeters = 0.1f;
    SRoomInstanceList m_Active;
    SRoomInstanceList m_Deactive;
    int32_t* m_newInstanceIds = nullptr; // ids made by the last Assign with create, in record order
    int32_t m_newInstanceCount = 0;
    const uint8_t* m_pStorage = nullptr;     // the room's record in the loaded data file, or null
    const uint8_t* m_pStorageBase = nullptr; // the loaded file the record's offsets count from
    const uint8_t* m_pLayerList = nullptr;   // the record's checked layer list (record version 2)
    CPhysicsWorld* m_pPhysicsWorld = nullptr; // the room's physics world, null without one
    SRoomArray<RTile> m_tiles;               // legacy tiles (running rooms)
    bool m_hasStorage = false;               // the room has stored records (templates)
    SRoomArray<SRoomStoredInstance> m_storageInstances;
    SRoomArray<SRoomStoredTile> m_storageTiles;
    char* m_name = nullptr;                  // owned copy
    bool m_ownsStorage = false;              // made by duplication: Assign copies the records
    // The layers by ascending depth and the lookups the layer manager keeps in step with them.
    LinkedList<CLayer> m_Layers;
    CHashMap<int, CLayer*, 7> m_LayerLookup;                       // layer id
    CHashMap<int, CLayerElementBase*, 7> m_ElementLookup;          // element id
    CLayerElementBase* m_lastElementLookup = nullptr;              // the last element found by id
    CHashMap<int, CLayerInstanceElement*, 7> m_InstanceElementLookup; // instance id

private:
    // Unlinks inst from list and destroys it.
    void DeleteFrom(SRoomInstanceList& list, CInstance* inst);
    // Puts a new instance into the room: physics body, active list, id map, layer (the given
    // one, else the one the layer manager picks), tree.
    CInstance* Place(CInstance* inst, CLayer* layer = nullptr);
    // Frees the stored records and the tile array.
    void FreeStorage();
    // Removes the tiles the test holds for, keeping the order of the rest; an emptied array is
    // freed.
    template <class F>
    void RemoveTilesIf(F test);
};

// The highest instance id and legacy tile id handed out; new ids are the counter incremented
// first.
extern int room_maxid;
extern int room_maxtileid;

// The frame count layer animation wraps by: 0 when the sprite does not exist, 1 for a skeleton
// sprite, else its frame count.
int _GetSpriteFrames(int sprite);
