// Starting and ending rooms and games. A room start makes the running copy of the room (or
// takes up a kept persistent one), lets the carried persistent instances join it, then runs
// the events in a fixed order: per new instance its create event and creation code, game
// start, the room creation code, room start. A room end runs room end (and at game end the
// clean-up of persistent instances and game end), carries the persistent instances and
// destroys or keeps the room. Kept rooms and carried instances are roots of the collector.

#include "gameloop/Run.h"

#include "assets/GraphicsText.h"
#include "audio/Audio.h"
#include "core/Code.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/GarbageCollect.h"
#include "core/MemoryManager.h"
#include "core/ObjectBase.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/CommandLine.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/SaveGame.h"
#include "particles/Particles.h"
#include "physics/PhysicsWorld.h"
#include "platform/IO.h"
#include "platform/Shell.h"
#include "platform/VirtualKeys.h"
#include "render/DrawColour.h"
#include "render/Graphics.h"
#include "render/RenderStateApi.h"
#include "render/RenderStateManager.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"
#include "rooms/RoomInstanceWalk.h"
#include "services/Extension.h"
#include "vm/DebuggerLink.h"
#include "vm/Profiler.h"

#include <bit>

namespace {

// Other-event sub-types of the game's life.
constexpr int OTHER_GAME_START = 2;
constexpr int OTHER_GAME_END = 3;
constexpr int OTHER_ROOM_START = 4;
constexpr int OTHER_ROOM_END = 5;
// The carried-instance list starts with room for 10 and grows by 6.
constexpr int32_t PERSIST_FIRST = 10;
constexpr int32_t PERSIST_GROW = 6;

void MarkInstances(CInstance* first, uint8_t* map, int length)
{
    for (CInstance* inst = first; inst; inst = inst->i_next)
        inst->Mark4GC(map, length);
}

// Collector roots: the instances of kept rooms (the running room is marked by the collector
// itself) and the carried persistent instances.
void MarkRunRoots(uint8_t* map, int length)
{
    for (int32_t i = 0; i < Run_Room_List.m_length; ++i) {
        CRoom* room = Run_Room_List.m_items[i];
        if (!room || room == Run_Room)
            continue;
        MarkInstances(room->m_Active.m_pFirst, map, length);
        MarkInstances(room->m_Deactive.m_pFirst, map, length);
    }
    for (int32_t i = 0; i < persnumb && i < persinst.m_length; ++i)
        if (persinst.m_pData[i])
            persinst.m_pData[i]->Mark4GC(map, length);
}

// Destroys every running copy of a room and empties the list.
void DestroyRunningRooms()
{
    for (int32_t i = 0; i < Run_Room_List.m_length; ++i) {
        delete Run_Room_List.m_items[i];
        Run_Room_List.m_items[i] = nullptr;
    }
    Run_Room_List.setLength(0);
}

// Destroys the carried instances that no room took and frees the list.
void DropCarried()
{
    for (int32_t i = 0; i < persnumb && i < persinst.m_length; ++i)
        delete persinst.m_pData[i];
    MemoryManager::Free(persinst.m_pData);
    persinst = SPersistentInstances();
    persnumb = 0;
}

// Appends a carried copy, growing the list by 6 when full; false when memory ran out.
bool Carry(CInstance* copy)
{
    if (persnumb >= persinst.m_length) {
        int32_t grown = persinst.m_length > 0 ? persinst.m_length + PERSIST_GROW : PERSIST_FIRST;
        if (!MemoryManager::SetLength((void**)&persinst.m_pData, sizeof(CInstance*) * (size_t)grown, __FILE__,
                                      __LINE__))
            return false;
        persinst.m_length = grown;
    }
    persinst.m_pData[persnumb++] = copy;
    return true;
}

// Lets the carried instances join the room: each takes the place of the room's instance of
// the same id, or joins the room as a new instance; neither runs a create event.
void TakeUpCarried(CRoom* room)
{
    for (int32_t i = 0; i < persnumb && i < persinst.m_length; ++i) {
        CInstance* carried = persinst.m_pData[i];
        if (!carried)
            continue;
        CInstance* found = nullptr;
        for (CInstance* inst = room->m_Active.m_pFirst; inst && !found; inst = inst->i_next)
            if (inst->i_id == carried->i_id)
                found = inst;
        if (found) {
            found->Assign(carried, true);
            found->RebuildPhysicsBody(room);
            found->i_roomcarried = true;
        } else {
            auto* inst = new CInstance(carried->i_x, carried->i_y, carried->i_id, carried->i_objindex, false);
            if (g_isTolvar)
                inst->i_depth = carried->i_depth;
            inst->Assign(carried, true);
            inst->RebuildPhysicsBody(room);
            room->m_Active.InsertByDepth(inst);
            CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
            inst->i_layerid = -1;
            CLayerManager::AddInstance(room, inst);
            // NOTE: like every other instance entering a room, it joins the collision tree.
            CollisionInsert(inst);
            inst->i_roomcarried = true;
        }
        delete carried;
        persinst.m_pData[i] = nullptr;
    }
    DropCarried();
}

// Runs the create event and creation code of each instance the room build made, in order.
void CreateNewInstances(CRoom* room)
{
    RValue result;
    RV_Clear(&result);
    for (int32_t i = 0; i < room->m_newInstanceCount; ++i) {
        CInstance* inst = Instance_Find(room->m_newInstanceIds[i]);
        if (!inst)
            continue;
        if (inst->i_roomcarried) {
            inst->i_roomcarried = false;
        } else if (!inst->i_marked) {
            Perform_Event_Object(inst, inst, inst->i_objindex, EVENT_CREATE, 0);
            if (inst->i_creationcode) {
                Code_Execute(inst, inst, inst->i_creationcode, &result, 0);
                FREE_RValue(&result);
            }
            inst->i_created = true;
        }
    }
    MemoryManager::Free(room->m_newInstanceIds);
    room->m_newInstanceIds = nullptr;
    room->m_newInstanceCount = 0;
}

// Runs the room creation code: on the global object in object mode, else on a bare
// temporary instance.
void RunRoomCreationCode(CRoom* room)
{
    RValue result;
    RV_Clear(&result);
    if (g_fJSGarbageCollection) {
        // NOTE: compiled code takes the global object as its self here; it only reaches it
        // through the variable functions, which work on any script object.
        auto* global = reinterpret_cast<CInstance*>(g_pGlobal);
        Code_Execute(global, global, room->m_creationCode, &result, 0);
    } else {
        auto* bare = new CInstance(0.0f, 0.0f, 0, 0, false);
        Code_Execute(bare, bare, room->m_creationCode, &result, 0);
        delete bare;
    }
    FREE_RValue(&result);
}

} // namespace

void StartRoom(int index, bool gameStart)
{
    New_Room = -1;
    if (gameStart)
        IO_Clear();
    Effect_Clear();
    if (index < 0 || index >= Room_Number()
        || (index >= Run_Room_List.m_length && !Run_Room_List.setLength(index + 1))) {
        rel_csol->Output("ERROR: cannot start room %d\n", index);
        New_Room = -400;
        return;
    }
    GC_AddRoots(MarkRunRoots);
    Current_Room = index;
    CRoom* room = Run_Room_List.m_items[index];
    Run_Room_Set(room);
    const bool kept = room != nullptr;
    if (kept) {
        // The instances of a kept room left their objects' lists, the id map and the collision
        // tree when the room was left.
        for (CInstance* inst = room->m_Active.m_pFirst; inst; inst = inst->i_next) {
            if (inst->i_object)
                inst->i_object->AddInstance(inst);
            CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
            CollisionInsert(inst);
        }
    } else {
        room = new CRoom();
        Run_Room_List.m_items[index] = room;
        room->Assign(Room_Data(index), true);
        Run_Room_Set(room);
    }
    if (g_isTolvar)
        g_CM.StartRoom();
    CLayerManager::BuildRoomLayerRuntimeData(room);
    ParticleSystem_AddAllToLayers();
    Draw_Room_SetSize();

    TakeUpCarried(room);
    if (!kept)
        CreateNewInstances(room);
    room->RemoveMarked();
    if (gameStart) {
        Perform_Event_All(EVENT_OTHER, OTHER_GAME_START);
        room->RemoveMarked();
    }
    if (!kept && room->m_creationCode) {
        RunRoomCreationCode(room);
        CommandLine_AfterFirstRoomCreationCode();
    }
    Perform_Event_All(EVENT_OTHER, OTHER_ROOM_START);
    room->RemoveMarked();
    g_GameStarted = true;
}

void EndRoom(bool gameEnd)
{
    CRoom* room = Run_Room;
    CLayerManager::CleanRoomLayerRuntimeData(room);
    if (g_isTolvar)
        g_CM.EndRoom();
    if (!room)
        return;
    room->RemoveMarked();
    // Events run only while no room change is pending: the pending code is put aside while the
    // room's last events run.
    const int pending = New_Room;
    New_Room = -1;
    Perform_Event_All(EVENT_OTHER, OTHER_ROOM_END);
    room->RemoveMarked();
    if (gameEnd) {
        room->CleanPersistent();
        Perform_Event_All(EVENT_OTHER, OTHER_GAME_END);
        room->RemoveMarked();
    }
    New_Room = pending;
    // The changes the room's last events asked for are applied while it is still running:
    // once left, its instances are in no running room's lists.
    UpdateActiveLists();
    ParticleSystem_RemoveAllFromLayers();
    DeleteAllVirtualKeys();

    DropCarried();
    for (CInstance* inst = room->m_Active.m_pFirst; inst; inst = inst->i_next) {
        if (inst->i_marked || inst->i_deactivated || !inst->i_persistent)
            continue;
        auto* copy = new CInstance(inst->i_x, inst->i_y, inst->i_id, inst->i_objindex, false);
        copy->Assign(inst, false);
        if (!Carry(copy)) {
            delete copy;
            continue;
        }
        inst->i_marked = true;
        ++CInstance::ms_markedCount;
    }
    room->RemoveMarked();

    if (!room->m_persistent) {
        for (int32_t i = 0; i < Run_Room_List.m_length; ++i)
            if (Run_Room_List.m_items[i] == room)
                Run_Room_List.m_items[i] = nullptr;
        delete room;
    } else {
        for (CInstance* inst = room->m_Active.m_pFirst; inst; inst = inst->i_next) {
            if (inst->i_marked || inst->i_deactivated || inst->i_persistent)
                continue;
            if (inst->i_object)
                inst->i_object->RemoveInstance(inst);
            CLayerManager::RemoveInstance(room, inst);
            CInstance::ms_ID2Instance.Delete(inst->i_id, inst);
            // NOTE: nor may the collision tree or its lists keep it: another room's collision
            // pass and queries would meet it there.
            CollisionRemove(inst);
        }
    }
    Run_Room_Set(nullptr);
    g_InstanceActivateDeactive.Clear();
}

void SwitchRoom(int index)
{
    memLogEvent("SwitchRoom to %s", Room_Name(index));
    EndRoom(false);
    StartRoom(index, false);
}

void StartGame()
{
    if (g_isTolvar)
        Draw_Color = GR_Color_To_D3DColor(g_InitialDrawColor, (uint32_t)Draw_Alpha);
    Create_Object_Lists();
    Score = 0;
    Lives = -1;
    Cursor_Sprite = -1;
    Cursor_Subimage = 0;
    Transition_Kind = 0;
    if (!Extension_Initialize())
        return;
    GR_Window_Set_Cursor(option_showcursor ? 0 : -1);
    GR_D3D_Set_Texture_Interpolation(option_interpolate);

    // Nothing is carried into a new game.
    DropCarried();
    DestroyRunningRooms();
    Run_Room_List.setLength(Room_Number());
    GC_AddRoots(MarkRunRoots);

    // While the game waits for a debugger, the debugger starts the first room.
    if (g_bWaitForDebuggerConnect)
        return;
    int first = Room_First();
    if (!Room_Exists(first)) {
        rel_csol->Output("ERROR: the room order names no room to start the game in\n");
        New_Room = -400;
        return;
    }
    New_Room = first;
    StartRoom(first, true);
    // A room change asked for while the first room started is followed at once, once.
    if (New_Room >= 0 && Room_Exists(New_Room))
        SwitchRoom(New_Room);
}

void Run_EndGame()
{
    EndRoom(true);
    DestroyRunningRooms();
    Run_Room_Set(nullptr);
    if (!Extension_Finalize())
        return;
    GR_Window_Set_Cursor(0);
    Audio_StopAll(true);
    GR_Text_ResetToDefault();
    g_States.Reset();
    MarkAndSweep(nullptr);
}

void FINALIZE_Run_Main() { DropCarried(); }

void LoadGame()
{
    New_Room = -1;
    IO_Clear();
    Command_LoadGame(Load_GameName);
}

bool HandleInstanceMovement(bool anyPath)
{
    CProfileScope profile(PROFILE_ENGINE, 5);
    CRoom* room = Run_Room;
    if (!room)
        return false;
    if (room->m_pPhysicsWorld) {
        int speed = g_isTolvar ? KZDoubleToInt32(g_GameTimer.GetFPS()) : room->m_speed;
        room->m_pPhysicsWorld->Update(speed, anyPath);
        return true;
    }
    const int64_t pass = CInstance::ms_CurrentCreateCounter++;
    auto move = [pass](CInstance* inst) {
        // Most instances have no friction, gravity or path and many stand still: the tests
        // that open those calls are made here, so that such an instance costs no call. Friction
        // and gravity are both 0 (of either sign) when no bit but their signs is set.
        if (((std::bit_cast<uint32_t>(inst->i_friction) | std::bit_cast<uint32_t>(inst->i_gravity)) << 1) != 0)
            inst->Adapt_Speed();
        if (inst->i_pathindex >= 0 && inst->Adapt_Path() && inst->i_createcounter <= pass)
            Perform_Event(inst, inst, EVENT_OTHER, OTHER_END_OF_PATH);
        const float x = inst->i_x + inst->i_hspeed, y = inst->i_y + inst->i_vspeed;
        if (x != inst->i_x || y != inst->i_y)
            inst->SetPosition(x, y);
    };
    // The movers of the active list, in its order: the others would not change. An instance
    // found standing still leaves them (a change that makes it move brings it back).
    SRoomInstanceList& active = room->m_Active;
    SRoomInstanceList::MoverList& movers = active.m_movers;
    if (movers.m_stale)
        movers.Rebuild(active.m_pFirst, Instance_MayMove);
    for (CInstance* inst = movers.m_pFirst; inst;) {
        CInstance* next = SRoomInstanceList::MoverList::Next(inst);
        CInstance* neighbour = inst->i_next;
        const uint64_t version = active.m_version, changes = movers.m_changes;
        move(inst);
        // NOTE: once an event of the pass changed the list or its movers, the rest of the pass
        // is the walk over every instance: on from the neighbour read before the event.
        if (active.m_version != version || movers.m_changes != changes) {
            for (CInstance* i = neighbour; i;) {
                CInstance* n = i->i_next;
                move(i);
                i = n;
            }
            return false;
        }
        if (!Instance_MayMove(inst))
            movers.LeaveQuietly(inst);
        inst = next;
    }
    return false;
}
