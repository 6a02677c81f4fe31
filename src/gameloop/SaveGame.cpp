// Saved games: writing the running state and applying a queued load.
//
// Loading is two-phase. The read phase fills staging: the global state and the global variables
// into local records, the rooms into new rooms whose instances touch nothing outside them. The
// camera manager and the virtual keys can only be read into their live tables, so each is first
// saved to a scratch buffer and restored from it when a later part fails. Only when everything
// was read does the apply phase replace the running world.

#include "gameloop/SaveGame.h"

#include "containers/BufferTable.h"
#include "containers/RValueBuffer.h"
#include "core/Console.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Variables.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Options.h"
#include "gameloop/Run.h"
#include "gameloop/SavedFields.h"
#include "platform/LoadSave.h"
#include "platform/VirtualKeys.h"
#include "rooms/Camera.h"
#include "rooms/GraphicsWindow.h"
#include "rooms/LayerManager.h"
#include "rooms/Room.h"

#include <cstring>
#include <initializer_list>

IBuffer* g_loadGameStateBuffer = nullptr;
int32_t g_loadGameStateBufferIndex = -1;
int32_t g_saveGameVersion = 0;

namespace {

constexpr int32_t SAVE_VERSION = 851;
// The size of the buffer a file save is built in (it grows as needed).
constexpr int32_t SAVE_FILE_BUFFER = 131072;

const char* const kAlreadyQueued = "WARNING: Load game being ignored due to load game already queued\n";

// Values 2 to 18 of the state, read but not applied.
struct SGlobalState {
    int32_t gameId, currentRoom, newRoom, transitionKind, score;
    bool scoreShowCaption, scoreShowCaptionSet;
    char* scoreCaption;
    int32_t lives;
    bool livesShowCaption;
    char* livesCaption;
    double health;
    bool healthShowCaption;
    char* healthCaption;
    int32_t cursorSprite, cursorSubimage;
    bool drawAutomatic;
};

void FreeGlobalState(SGlobalState& s)
{
    MemoryManager::Free(s.scoreCaption);
    MemoryManager::Free(s.livesCaption);
    MemoryManager::Free(s.healthCaption);
    s.scoreCaption = s.livesCaption = s.healthCaption = nullptr;
}

const char* CaptionText(const RefString* caption) { return caption ? caption->m_thing : nullptr; }

void SetCaption(RefString** caption, const char* text)
{
    if (*caption)
        (*caption)->dec();
    *caption = new RefString(text);
}

// Reads values 1 to 18: false (s emptied) for another version or a short buffer.
bool ReadGlobalState(IBuffer* b, SGlobalState& s)
{
    s = SGlobalState();
    SSavedFieldReader r{b};
    const int32_t version = r.Int();
    if (!r.ok)
        return false;
    g_saveGameVersion = version;
    if (version != SAVE_VERSION)
        return false;
    s.gameId = r.Int();
    s.currentRoom = r.Int();
    s.newRoom = r.Int();
    s.transitionKind = r.Int();
    s.score = r.Int();
    s.scoreShowCaption = r.Bool();
    s.scoreShowCaptionSet = r.Bool();
    s.scoreCaption = r.Text();
    s.lives = r.Int();
    s.livesShowCaption = r.Bool();
    s.livesCaption = r.Text();
    s.health = r.Next(eBuffer_F64);
    s.healthShowCaption = r.Bool();
    s.healthCaption = r.Text();
    s.cursorSprite = r.Int();
    s.cursorSubimage = r.Int();
    s.drawAutomatic = r.Bool();
    if (!r.ok)
        FreeGlobalState(s);
    return r.ok;
}

void ApplyGlobalState(SGlobalState& s)
{
    Game_Id = s.gameId;
    Current_Room = s.currentRoom;
    New_Room = s.newRoom;
    Transition_Kind = s.transitionKind;
    Score = s.score;
    Score_ShowCaption = s.scoreShowCaption;
    Score_ShowCaptionSet = s.scoreShowCaptionSet;
    SetCaption(&Score_Caption, s.scoreCaption);
    Lives = s.lives;
    Lives_ShowCaption = s.livesShowCaption;
    SetCaption(&Lives_Caption, s.livesCaption);
    Health = s.health;
    Health_ShowCaption = s.healthShowCaption;
    SetCaption(&Health_Caption, s.healthCaption);
    Cursor_Sprite = s.cursorSprite;
    Cursor_Subimage = s.cursorSubimage;
    Draw_Automatic = s.drawAutomatic;
    FreeGlobalState(s);
}

void WriteState(IBuffer* b)
{
    SavedField_Put(b, eBuffer_S32, SAVE_VERSION);
    SavedField_Put(b, eBuffer_S32, Game_Id);
    SavedField_Put(b, eBuffer_S32, Current_Room);
    SavedField_Put(b, eBuffer_S32, New_Room);
    SavedField_Put(b, eBuffer_S32, Transition_Kind);
    SavedField_Put(b, eBuffer_S32, Score);
    SavedField_Put(b, eBuffer_S32, Score_ShowCaption);
    SavedField_Put(b, eBuffer_S32, Score_ShowCaptionSet);
    b->Write(CaptionText(Score_Caption));
    SavedField_Put(b, eBuffer_S32, Lives);
    SavedField_Put(b, eBuffer_S32, Lives_ShowCaption);
    b->Write(CaptionText(Lives_Caption));
    SavedField_Put(b, eBuffer_F64, Health);
    SavedField_Put(b, eBuffer_S32, Health_ShowCaption);
    b->Write(CaptionText(Health_Caption));
    SavedField_Put(b, eBuffer_S32, Cursor_Sprite);
    SavedField_Put(b, eBuffer_S32, Cursor_Subimage);
    SavedField_Put(b, eBuffer_S32, Draw_Automatic);
    Variable_Global_Serialise(b);
    g_CM.Serialize(b);
    SavedField_Put(b, eBuffer_S32, Run_Room_List.m_length);
    SavedField_Put(b, eBuffer_S32, room_maxid);
    SavedField_Put(b, eBuffer_S32, room_maxtileid);
    for (int i = 0; i < Run_Room_List.m_length; ++i) {
        CRoom* room = Run_Room_List.m_items[i];
        SavedField_Put(b, eBuffer_S32, room ? 1 : 0);
        if (room)
            room->Serialise(b);
    }
    VirtualKeys_Serialise(b);
}

// Everything a load reads before it changes the game.
struct SStaging {
    SGlobalState global = {};
    SGlobalVariableState variables;
    int32_t roomCount = 0;
    CRoom** rooms = nullptr;
    int32_t maxId = 0, maxTileId = 0;

    ~SStaging()
    {
        FreeGlobalState(global);
        Variable_Global_FreeState(&variables);
        for (int32_t i = 0; i < roomCount; ++i) {
            // NOTE: a room destroyed with its instances runs their clean-up events; these were
            // only read and never were in the game, so they go first, without events.
            // Their cameras are the camera list's, which a failed load has put back.
            if (rooms[i]) {
                rooms[i]->ClearInstances();
                rooms[i]->ClearDeactiveInstances();
                rooms[i]->ForgetViewCameras();
            }
            delete rooms[i];
        }
        MemoryManager::Free(rooms);
    }
};

bool ReadRooms(IBuffer* b, SStaging& st)
{
    SSavedFieldReader r{b};
    const int32_t n = r.Int();
    st.maxId = r.Int();
    st.maxTileId = r.Int();
    // Every slot takes at least its 4-byte flag.
    if (!r.ok || n < 0 || n > b->Remaining() / 4)
        return false;
    if (n > 0) {
        st.rooms = (CRoom**)MemoryManager::Alloc(sizeof(CRoom*) * (size_t)n, __FILE__, __LINE__, true);
        if (!st.rooms)
            return false;
    }
    st.roomCount = n;
    for (int32_t i = 0; i < n; ++i) {
        if (r.Int() == 0) {
            if (!r.ok)
                return false;
            continue;
        }
        st.rooms[i] = new CRoom();
        if (!st.rooms[i]->DeSerialise(b, i == st.global.currentRoom))
            return false;
    }
    return true;
}

// Replaces the running world with the staged rooms.
void ApplyRooms(SStaging& st)
{
    // The running room's instances are destroyed first, without events (destroying a room
    // with its instances would run their clean-up events); then every running room goes, the
    // kept ones with their instances.
    // NOTE: the kept rooms' clean-up events run scripts while the rooms go; no room runs then,
    // so none of them can reach a room that was already destroyed. The loaded cameras are not
    // the rooms' to destroy.
    if (Run_Room) {
        Run_Room->ClearInstances();
        Run_Room->ClearDeactiveInstances();
        Run_Room = nullptr;
    }
    for (int i = 0; i < Run_Room_List.m_length; ++i) {
        CRoom* room = Run_Room_List.m_items[i];
        if (!room)
            continue;
        room->ForgetViewCameras();
        delete room;
        Run_Room_List.m_items[i] = nullptr;
    }
    Object_ClearAllInstanceInfo();
    // The destructor takes each instance out of the pending arrays.
    while (CInstance* orphan = CInstance::ms_ID2Instance.TakeAny())
        delete orphan;
    // NOTE: the staged instances took their object when they were read, and the clean-up
    // events just run may have deleted it since: they forget it, as its live instances did.
    for (int32_t i = 0; i < st.roomCount; ++i) {
        if (!st.rooms[i])
            continue;
        for (SRoomInstanceList* list : {&st.rooms[i]->m_Active, &st.rooms[i]->m_Deactive})
            for (CInstance* inst = list->m_pFirst; inst; inst = inst->i_next)
                if (inst->i_object && inst->i_object != Object_Data(inst->i_objindex))
                    inst->i_object = nullptr;
    }

    Run_Room_List.setLength(0);
    Run_Room_List.setLength(st.roomCount);
    for (int32_t i = 0; i < st.roomCount && i < Run_Room_List.m_length; ++i) {
        Run_Room_List.m_items[i] = st.rooms[i];
        st.rooms[i] = nullptr;
    }
    room_maxid = st.maxId;
    room_maxtileid = st.maxTileId;
    Run_Room = Current_Room >= 0 && Current_Room < Run_Room_List.m_length ? Run_Room_List.m_items[Current_Room] : nullptr;
    Draw_Room_SetSize();
    if (!Run_Room)
        return;
    // The current room's instances join their objects (unless deactivated) and the id map;
    // then they go onto their layers and the restored elements are built. The other rooms'
    // instances wait until their room is entered.
    for (SRoomInstanceList* list : {&Run_Room->m_Active, &Run_Room->m_Deactive}) {
        for (CInstance* inst = list->m_pFirst; inst; inst = inst->i_next) {
            if (inst->i_object && !inst->i_deactivated)
                inst->i_object->AddInstance(inst);
            if (inst->i_id < 0 || !CInstance::ms_ID2Instance.Find(inst->i_id))
                CInstance::ms_ID2Instance.Insert(inst->i_id, inst);
        }
    }
    CLayerManager::BuildRoomLayerRuntimeData(Run_Room);
    // The collision tree holds the running room's instances with their stored boxes, and each
    // of them searches it in the next collision pass, as an instance entering a room does.
    if (option_use_fast_collision) {
        RebuildTree();
        for (CInstance* inst = Run_Room->m_Active.m_pFirst; inst; inst = inst->i_next)
            CollisionMarkTest(inst);
    }
}

// Saves a table's state so that a failed load can put it back.
struct SSnapshot {
    IBuffer scratch;
    explicit SSnapshot(void (*save)(IBuffer*)) { save(&scratch); }
    void Restore(bool (*load)(IBuffer*))
    {
        scratch.Seek(0, 0);
        load(&scratch);
    }
};

void SaveCameras(IBuffer* b) { g_CM.Serialize(b); }
bool LoadCameras(IBuffer* b) { return g_CM.DeSerialize(b); }

// Reads the whole state, then applies it; null, or why it could not be read (nothing is
// changed then).
const char* LoadState(IBuffer* b)
{
    SStaging st;
    if (!ReadGlobalState(b, st.global))
        return g_saveGameVersion == SAVE_VERSION ? "its game state is cut short or corrupt"
                                                 : "it holds another version of the saved state";
    if (!Variable_Global_ReadState(b, &st.variables))
        return "its global variables are cut short or corrupt";
    SSnapshot cameras(SaveCameras);
    if (!LoadCameras(b)) {
        cameras.Restore(LoadCameras);
        return "its camera list is cut short or corrupt";
    }
    if (!ReadRooms(b, st)) {
        cameras.Restore(LoadCameras);
        return "its rooms are cut short or corrupt";
    }
    SSnapshot keys(VirtualKeys_Serialise);
    if (!VirtualKeys_DeSerialise(b)) {
        keys.Restore(VirtualKeys_DeSerialise);
        cameras.Restore(LoadCameras);
        return "its virtual keys are cut short or corrupt";
    }
    ApplyGlobalState(st.global);
    Variable_Global_ApplyState(&st.variables);
    ApplyRooms(st);
    return nullptr;
}

void ReleaseQueued()
{
    if (g_loadGameStateBuffer && g_loadGameStateBufferIndex == -1)
        --g_loadGameStateBuffer->m_UseCount;
    g_loadGameStateBuffer = nullptr;
}

} // namespace

bool Command_SaveGame(int bufferId)
{
    IBuffer* b = GetIBuffer(bufferId);
    if (!b)
        return false;
    WriteState(b);
    return true;
}

bool Command_SaveGame(const char* fileName)
{
    int id = CreateBuffer(SAVE_FILE_BUFFER, eBuffer_Format_Grow, 1);
    IBuffer* b = GetIBuffer(id);
    if (!b)
        return false;
    WriteState(b);
    bool ok = LoadSave::WriteFile(fileName, (const char*)b->m_pData, b->m_Position);
    FreeIBuffer(id);
    return ok;
}

bool Command_LoadGame(int bufferId)
{
    if (g_loadGameStateBufferIndex != -1) {
        dbg_csol->Output("%s", kAlreadyQueued);
        return false;
    }
    IBuffer* b = GetIBuffer(bufferId);
    if (!b) {
        dbg_csol->Output("WARNING: No buffer available for %d\n", bufferId);
        return false;
    }
    // NOTE: the script keeps the buffer; it is held until the load is applied so that deleting
    // it meanwhile cannot leave the load reading freed memory.
    ReleaseQueued();
    ++b->m_UseCount;
    g_loadGameStateBuffer = b;
    return true;
}

bool Command_LoadGame(const char* fileName)
{
    if (!fileName) {
        dbg_csol->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    char path[1024] = "";
    int length = 0;
    char* data = nullptr;
    if (LoadSave::SaveFileExists(fileName)) {
        LoadSave::_GetSaveFileName(path, sizeof path, fileName);
        data = LoadSave::ReadSaveFile(fileName, &length);
    } else if (LoadSave::BundleFileExists(fileName)) {
        LoadSave::_GetBundleFileName(path, sizeof path, fileName);
        data = LoadSave::ReadBundleFile(fileName, &length);
    }
    if (!data) {
        dbg_csol->Output("WARNING: Game load failed, %s not found\n", path);
        return false;
    }
    int id = CreateBuffer(length, eBuffer_Format_Grow, 1);
    IBuffer* b = GetIBuffer(id);
    if (b)
        b->LoadFromFileInMemory((const uint8_t*)data, length, 0, -1, 0);
    MemoryManager::Free(data);
    if (g_loadGameStateBufferIndex != -1) {
        dbg_csol->Output("%s", kAlreadyQueued);
        FreeIBuffer(id);
        return false;
    }
    if (!b) {
        dbg_csol->Output("WARNING: No buffer available for %d\n", id);
        return false;
    }
    ReleaseQueued();
    g_loadGameStateBuffer = b;
    g_loadGameStateBufferIndex = id;
    return true;
}

bool Check_LoadGameState()
{
    IBuffer* b = g_loadGameStateBuffer;
    if (!b)
        return false;
    g_loadGameStateBuffer = nullptr;
    const int32_t fileBuffer = g_loadGameStateBufferIndex;
    g_loadGameStateBufferIndex = -1;
    const char* failed = LoadState(b);
    if (failed)
        rel_csol->Output("Game load failed: %s; nothing was changed\n", failed);
    if (fileBuffer != -1)
        FreeIBuffer(fileBuffer);
    else
        --b->m_UseCount;
    return !failed;
}

bool GlobalState_DeSerialise(IBuffer* buffer)
{
    SGlobalState s;
    if (!ReadGlobalState(buffer, s))
        return false;
    ApplyGlobalState(s);
    return true;
}

int32_t Get_SaveGameVersion() { return g_saveGameVersion; }

void SaveGame_ForgetBuffer(IBuffer* buffer)
{
    if (buffer != g_loadGameStateBuffer)
        return;
    g_loadGameStateBuffer = nullptr;
    g_loadGameStateBufferIndex = -1;
}
