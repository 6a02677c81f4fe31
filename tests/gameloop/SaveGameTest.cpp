// Saved games: a save and a queued load applied at the next step's start, the queue's
// warnings, and saves that are refused (wrong version, cut short, corrupt) changing nothing.
#include "GameWorld.h"
#include "assets/Sprite.h"
#include "containers/BufferTable.h"
#include "core/ObjectBase.h"
#include "core/ValueArray.h"
#include "core/VariableNames.h"
#include "core/Variables.h"
#include "gameloop/CollisionEvents.h"
#include "gameloop/CollisionTree.h"
#include "gameloop/SaveGame.h"
#include "platform/VirtualKeys.h"
#include "support/TestSaveArea.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test starts from one small running room whose contents are known, and compares World()
// before and after a load. The engine state is global, so whatever SetUp replaces or fills has to
// be put back by TearDown, or it would leak into the next test.
class SaveGames : public GameWorld {
protected:
    void SetUp() override
    {
        GameWorld::SetUp();
        UseTestSaveArea("savegame_");
        // The two slot counts belong to the whole process and are kept here for TearDown to
        // restore.
        m_savedGlobals = g_nGlobalVariables;
        m_savedSlots = g_nInstanceVariables;
        g_nGlobalVariables = 2;
        g_nInstanceVariables = 2;
        Variable_Global_Init();
        // Two slots, to match the global count set above.
        g_pGlobal = KZObjectBase::Alloc(2, KIND_UNSET, false);
        m_object = MakeObject();
        Run_Room_List.setLength(1);
        Run_Room_List.m_items[0] = new CRoom();
        Current_Room = 0;
        // Run_Room and entry 0 of the list are the same room. The list is the one that frees it,
        // and TearDown merely clears Run_Room.
        Run_Room = Run_Room_List.m_items[0];
        Score = 5;
        SetCaption(&Score_Caption, "Points");
        KZRValue g = Str("global");
        Variable_Global_SetVar(100000, ARRAY_INDEX_NONE, &g);
        CInstance* a = Run_Room->AddInstance(1, 2, m_object);
        // Only the first instance gets a value in slot 1, so World() shows ":mine" for it and
        // nothing after the second one's position.
        KZCreateString(a->InternalGetKZVarRef(1), "mine");
        Run_Room->AddInstance(3, 4, m_object);
    }
    void TearDown() override
    {
        // Tests may leave empty entries in the list; deleting a null pointer does nothing.
        for (int i = 0; i < Run_Room_List.m_length; ++i)
            delete Run_Room_List.m_items[i];
        Run_Room_List.setLength(0);
        Run_Room = nullptr;
        // Frees instances still in the id map that went with no room. TakeAny takes one out at a
        // time until the map is empty.
        while (CInstance* orphan = CInstance::ms_ID2Instance.TakeAny())
            delete orphan;
        for (int i = 0; i < g_BufferCount; ++i)
            FreeIBuffer(i);
        // The queue is cleared by hand, as a test may end with a load still waiting on one of the
        // buffers just freed.
        g_loadGameStateBuffer = nullptr;
        g_loadGameStateBufferIndex = -1;
        for (RefString** c : {&Score_Caption, &Lives_Caption, &Health_Caption})
            SetCaption(c, nullptr);
        Score = 0;
        Current_Room = 0;
        VirtualKeys_Free();
        KZObjectBase::Free(g_pGlobal);
        g_pGlobal = nullptr;
        g_nGlobalVariables = m_savedGlobals;
        g_nInstanceVariables = m_savedSlots;
        GameWorld::TearDown();
    }

    static void SetCaption(RefString** caption, const char* text)
    {
        // The caption holds one reference to its text. The old one is given up before the pointer
        // is replaced, and a null text leaves the caption empty.
        if (*caption)
            (*caption)->dec();
        *caption = text ? new RefString(text) : nullptr;
    }

    // What a load may change, as text: score and caption, the first global, the running room's
    // instances (id, position, variable) with their id-map and object-list membership.
    std::string World() const
    {
        // For the room made by SetUp the text begins "5 Points global |", followed by one entry
        // per instance such as " 100001@1:mine", and ends with the object's instance count.
        // Positions are cut to whole numbers.
        std::string s = std::to_string(Score) + " " + (Score_Caption ? Score_Caption->get() : "<none>") + " ";
        const char* g = RV_Text(g_pGlobal->GetSlotCell(0));
        s += std::string(g ? g : "<none>") + " |";
        if (!Run_Room)
            return s + " no room";
        for (CInstance* i = Run_Room->m_Active.m_pFirst; i; i = i->i_next) {
            // An instance without the slot, or with a value that is no text, is listed without the
            // part after the colon.
            const RValue* cell = i->PeekSlotCell(1);
            const char* v = cell ? RV_Text(cell) : nullptr;
            s += " " + std::to_string(i->i_id) + "@" + std::to_string((int)i->i_x) + (v ? std::string(":") + v : "") +
                 (CInstance::ms_ID2Instance.Find(i->i_id) == i ? "" : "(unmapped)");
        }
        s += " objects:" + std::to_string(Object_Data(m_object)->m_Instances.m_count);
        return s;
    }

    // A fixed buffer holding the first count bytes of b.
    static int CutCopy(const IBuffer& b, int count)
    {
        // The copy starts at position 0, so it can be loaded without a Seek. A count of 0 gives an
        // empty buffer, and nothing is copied.
        int id = CreateBuffer(count, eBuffer_Format_Fixed, 1);
        if (count > 0)
            memcpy(GetIBuffer(id)->m_pData, b.m_pData, (size_t)count);
        return id;
    }

    // Queues the buffer and applies it as the next step would, with the debug console captured.
    static bool LoadFromBuffer(int id, std::string* console = nullptr)
    {
        testing::internal::CaptureStdout();
        // Loading starts at the buffer's current position. A buffer just saved into stands at the
        // end of the save, so callers seek back to 0 first or pass a CutCopy.
        bool queued = Command_LoadGame(id);
        // Called even when queuing failed; true is returned only if both steps worked.
        bool applied = Check_LoadGameState();
        std::string out = testing::internal::GetCapturedStdout();
        if (console)
            *console = out;
        return queued && applied;
    }

    int m_object = 0;
    int m_savedGlobals = 0;
    int m_savedSlots = 0;
};

// After the save, every kind of state that World() prints is changed: score, caption, the global
// (now a number, no longer text), one instance removed and one added. Queuing alone must leave all
// this as it is; Check_LoadGameState then brings the saved text back.
TEST_F(SaveGames, SaveThenLoadAppliesAtTheNextStepStart)
{
    const std::string saved = World();
    ASSERT_TRUE(Command_SaveGame("one.sav"));

    Score = 9;
    SetCaption(&Score_Caption, "Changed");
    KZRValue other = Num(1);
    Variable_Global_SetVar(100000, ARRAY_INDEX_NONE, &other);
    Run_Room->m_Active.m_pFirst->i_marked = true;
    Run_Room->RemoveMarked();
    Run_Room->AddInstance(7, 7, m_object);
    const std::string changed = World();

    ASSERT_TRUE(Command_LoadGame("one.sav"));
    EXPECT_EQ(World(), changed) << "a load waits for the next step";
    ASSERT_TRUE(Check_LoadGameState());
    EXPECT_EQ(World(), saved);
    EXPECT_EQ(Get_SaveGameVersion(), 851);
    EXPECT_STREQ(Lives_Caption->get(), "") << "a caption never set comes back empty";
    EXPECT_EQ(g_loadGameStateBufferIndex, -1);
    // The table was empty before, so the file's data went into index 0.
    EXPECT_EQ(GetIBuffer(0), nullptr) << "the file's buffer is freed";
    EXPECT_FALSE(Check_LoadGameState()) << "nothing queued any more";
}

TEST_F(SaveGames, QueueWarnings)
{
    ASSERT_TRUE(Command_SaveGame("one.sav"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Command_LoadGame("one.sav"));
    EXPECT_FALSE(Command_LoadGame("one.sav"));
    int id = CreateBuffer(8, eBuffer_Format_Grow, 1);
    // The queue holds one load, whichever kind it is: a file and a buffer are both turned away
    // with the same warning, which is why it is expected twice.
    EXPECT_FALSE(Command_LoadGame(id));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: Load game being ignored due to load game already queued\n"
              "WARNING: Load game being ignored due to load game already queued\n");
    EXPECT_TRUE(Check_LoadGameState()) << "the first load is applied";

    testing::internal::CaptureStdout();
    // The queue is empty again after the load above, so these calls get as far as their own errors
    // and not the queue warning.
    EXPECT_FALSE(Command_LoadGame(99));
    EXPECT_FALSE(Command_LoadGame("missing.sav"));
    EXPECT_FALSE(Command_LoadGame((const char*)nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING: No buffer available for 99\n"
              "WARNING: Game load failed,  not found\n"
              "WARNING: Game load failed, null filename passed\n");
}

TEST_F(SaveGames, BufferLoadsKeepTheirBufferAndStartAtItsPosition)
{
    int id = CreateBuffer(16, eBuffer_Format_Grow, 1);
    IBuffer* b = GetIBuffer(id);
    KZRValue pad = Num(7);
    // Four bytes of padding, so the save begins at offset 4 and a load that wrongly began at 0
    // would take 7 for the version.
    b->Write(eBuffer_S32, &pad);
    ASSERT_TRUE(Command_SaveGame(id));
    const std::string saved = World();
    Score = 1;
    // Back to the first byte of the save, past the padding.
    b->Seek(0, 4);
    ASSERT_TRUE(Command_LoadGame(id));
    EXPECT_EQ(b->m_UseCount, 1) << "held while queued";
    ASSERT_TRUE(Check_LoadGameState());
    EXPECT_EQ(World(), saved);
    // Unlike the buffer made for a file load, this one came from the caller, so the load only
    // gives up its hold on it.
    EXPECT_EQ(GetIBuffer(id), b) << "the buffer stays the caller's";
    EXPECT_EQ(b->m_UseCount, 0);

    // A buffer the engine frees while queued is dropped from the queue.
    ASSERT_TRUE(Command_LoadGame(id));
    // The buffer is freed while queued, so the next check has to find an empty queue and not a
    // pointer to freed memory.
    FreeIBuffer(id);
    EXPECT_FALSE(Check_LoadGameState());
}

TEST_F(SaveGames, WrongVersionChangesNothing)
{
    int id = CreateBuffer(4, eBuffer_Format_Grow, 1);
    ASSERT_TRUE(Command_SaveGame(id));
    KZRValue other = Num(850);
    // Overwrites the version at offset 0 in place; the rest of the save stays whole, so the
    // version alone causes the refusal.
    GetIBuffer(id)->Poke(0, eBuffer_S32, &other);
    GetIBuffer(id)->Seek(0, 0);
    Score = 3;
    const std::string before = World();
    EXPECT_FALSE(LoadFromBuffer(id));
    EXPECT_EQ(World(), before);
    // The number read is remembered even though the load was refused.
    EXPECT_EQ(Get_SaveGameVersion(), 850);
}

TEST_F(SaveGames, TruncatedOrCorruptSavesChangeNothing)
{
    // Entry 1 stays empty and entry 2 gets a second room, so the save covers an empty entry as
    // well as a room that is not running.
    Run_Room_List.setLength(3);
    Run_Room_List.m_items[2] = new CRoom();
    Run_Room_List.m_items[2]->AddInstance(9, 9, m_object);
    VirtualKeys_Create(VIRTUAL_KEY_MAX);
    g_NumSoftwareKeys = 1;
    g_pVirtualKeys[0].key = 65;
    int wholeId = CreateBuffer(4, eBuffer_Format_Grow, 1);
    ASSERT_TRUE(Command_SaveGame(wholeId));
    const IBuffer& whole = *GetIBuffer(wholeId);
    // Writing began at 0, so the position is the save's length. The buffer itself may be larger,
    // as it grows ahead of need.
    const int size = whole.m_Position;

    // The live state is made to differ from the saved one; otherwise a refused load that had
    // applied its first part would go unnoticed.
    Score = 42;
    g_NumSoftwareKeys = 0;
    g_pVirtualKeys[0].key = 0;
    const std::string before = World();
    // Cut points inside the global state, the globals, the room list, an instance record, the
    // instance variables and the virtual keys.
    for (int cut : {0, 3, 20, 60, 300, size - 700, size - 400, size - 60, size - 50, size - 1}) {
        int id = CutCopy(whole, cut);
        EXPECT_FALSE(LoadFromBuffer(id)) << cut;
        EXPECT_EQ(World(), before) << cut;
        // The cuts reach down to a single missing byte, and even then the key count must keep its
        // live value.
        EXPECT_EQ(g_NumSoftwareKeys, 0) << cut;
        FreeIBuffer(id);
    }

    // The whole save loads: the kept persistent room comes back outside the id map.
    int id = CutCopy(whole, size);
    ASSERT_TRUE(LoadFromBuffer(id));
    ASSERT_EQ(Run_Room_List.m_length, 3);
    // The empty entry comes back empty, so the rooms after it keep their indices.
    EXPECT_EQ(Run_Room_List.m_items[1], nullptr);
    ASSERT_NE(Run_Room_List.m_items[2], nullptr);
    CInstance* kept = Run_Room_List.m_items[2]->m_Active.m_pFirst;
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(CInstance::ms_ID2Instance.Find(kept->i_id), nullptr);
    EXPECT_EQ(g_NumSoftwareKeys, 1);
    EXPECT_EQ(g_pVirtualKeys[0].key, 65);
}

std::string s_cleanedUp;

// Installed as the clean-up handler, it leaves an id behind for every instance whose event ran; an
// empty string proves that none did.
void qsl_CleanUp(CInstance* self, CInstance*) { s_cleanedUp += std::to_string(self->i_id) + " "; }

TEST_F(SaveGames, LoadsRunNoCleanUpEventsOnTheRunningRoomOrOnWhatWasRead)
{
    // Destroying a room runs the clean-up events of its instances in the new format.
    const bool wasNewFormat = g_isTolvar;
    // Put back at the end of the test. The checks in between are EXPECT and not ASSERT, so a
    // failed one does not return early and skip that.
    g_isTolvar = true;
    AddHandler(m_object, EVENT_CLEANUP, 0, 1, qsl_CleanUp);
    Create_Object_Lists();
    int wholeId = CreateBuffer(4, eBuffer_Format_Grow, 1);
    EXPECT_TRUE(Command_SaveGame(wholeId));
    const int size = GetIBuffer(wholeId)->m_Position;
    s_cleanedUp.clear();

    // Cut in the virtual keys: every room was read before the load was refused.
    int cut = CutCopy(*GetIBuffer(wholeId), size - 4);
    EXPECT_FALSE(LoadFromBuffer(cut));
    EXPECT_EQ(s_cleanedUp, "") << "the instances read from a refused save never were in the game";

    int whole = CutCopy(*GetIBuffer(wholeId), size);
    EXPECT_TRUE(LoadFromBuffer(whole));
    EXPECT_EQ(s_cleanedUp, "") << "the running room's instances are destroyed without events";
    g_isTolvar = wasNewFormat;
}

std::string s_seenRoom;

void qsl_CleanUpSeesRoom(CInstance* self, CInstance*)
{
    // Reads the running room's count through Run_Room, so a pointer left to a room already
    // destroyed would be followed here. The result reads like "100003:no running room".
    s_seenRoom += std::to_string(self->i_id) + ":" +
                  (Run_Room ? std::to_string(Run_Room->m_Active.m_Count) + " in the running room" : "no running room");
}

TEST_F(SaveGames, KeptRoomsAreDestroyedWhileNoRoomRuns)
{
    const bool wasNewFormat = g_isTolvar;
    g_isTolvar = true;
    AddHandler(m_object, EVENT_CLEANUP, 0, 1, qsl_CleanUpSeesRoom);
    Create_Object_Lists();
    Run_Room_List.setLength(3);
    Run_Room_List.m_items[2] = new CRoom();
    // The id is noted now because the load destroys this instance.
    const int keptId = Run_Room_List.m_items[2]->AddInstance(9, 9, m_object)->i_id;
    int id = CreateBuffer(4, eBuffer_Format_Grow, 1);
    EXPECT_TRUE(Command_SaveGame(id));
    GetIBuffer(id)->Seek(0, 0);
    s_seenRoom.clear();
    EXPECT_TRUE(LoadFromBuffer(id));
    // The kept room's instance gets its clean-up event as its room is destroyed; the room that
    // was running is gone by then and must not be reached.
    EXPECT_EQ(s_seenRoom, std::to_string(keptId) + ":no running room");
    g_isTolvar = wasNewFormat;
}

// The input claims two records more than the table holds. Each record has two 16-bit and ten
// 32-bit fields, and all of them are written, so the reader can only come out right by consuming
// the extra two without storing them.
TEST_F(SaveGames, VirtualKeyCountIsCappedAtItsTable)
{
    VirtualKeys_Create(VIRTUAL_KEY_MAX);
    IBuffer b;
    KZRValue v = Num(851), n = Num(VIRTUAL_KEY_MAX + 2), key = Num(5), zero = Num(0);
    b.Write(eBuffer_S32, &v);
    b.Write(eBuffer_S32, &n);
    for (int i = 0; i < VIRTUAL_KEY_MAX + 2; ++i) {
        b.Write(eBuffer_S16, &zero);
        b.Write(eBuffer_S16, &zero);
        for (int f = 0; f < 10; ++f)
            b.Write(eBuffer_S32, &key);
    }
    // A marker behind the last record: reading it next shows that the reader stopped exactly
    // there.
    b.Write(eBuffer_S32, &v);
    b.Seek(0, 0);
    ASSERT_TRUE(VirtualKeys_DeSerialise(&b));
    EXPECT_EQ(g_NumSoftwareKeys, VIRTUAL_KEY_MAX);
    KZRValue next;
    b.Read(eBuffer_S32, &next);
    EXPECT_EQ(next.val, 851) << "the records past the table were read through";
}

std::string s_collided;

void qsl_Collided(CInstance* self, CInstance* other)
{
    s_collided += std::to_string(self->i_id) + "/" + std::to_string(other->i_id) + " ";
}

// The sprite's box is 0 to 31 while saving, so instances at x 0 and x 20 cover 0 to 31 and 20 to
// 51 and overlap. It then shrinks to 0 to 3, giving 0 to 3 and 20 to 23, which do not touch.
// Collisions after the load can therefore only come from the stored boxes.
TEST_F(SaveGames, LoadedInstancesMeetInTheCollisionTreeOnlyInTheRunningRoomWithTheirStoredBoxes)
{
    Sprite_Init();
    const int sprite = Sprite_AddEmpty();
    CSprite* s = Sprite_Data(sprite);
    s->m_numb = 1;
    s->m_width = s->m_height = 32;
    s->m_bbox = tagKZRECT{0, 0, 31, 31};
    Object_Data(m_object)->m_spriteindex = sprite;
    AddHandler(m_object, EVENT_COLLISION, m_object, 0, qsl_Collided);
    Create_Object_Lists();
    option_use_fast_collision = true;

    // The running room's two instances overlap only with the boxes they are saved with; a kept
    // room holds two that overlap.
    Run_Room->ClearInstances();
    CInstance* a = Run_Room->AddInstance(0, 0, m_object);
    CInstance* b = Run_Room->AddInstance(20, 0, m_object);
    Run_Room_List.setLength(3);
    Run_Room_List.m_items[2] = new CRoom();
    // These two overlap each other, so their pair would show up in the log if the load put them in
    // with the running room's instances.
    Run_Room_List.m_items[2]->AddInstance(500, 500, m_object);
    Run_Room_List.m_items[2]->AddInstance(501, 500, m_object);
    const std::string ab = std::to_string(a->i_id) + "/" + std::to_string(b->i_id) + " ";
    const std::string ba = std::to_string(b->i_id) + "/" + std::to_string(a->i_id) + " ";
    int id = CreateBuffer(4, eBuffer_Format_Grow, 1);
    ASSERT_TRUE(Command_SaveGame(id));
    GetIBuffer(id)->Seek(0, 0);

    // Smaller boxes from now on: the loaded instances keep the boxes they were saved with.
    s->m_bbox = tagKZRECT{0, 0, 3, 3};
    // One pass on the instances about to be replaced, so the load happens with collision handling
    // already in use; its pairs are thrown away.
    HandleCollision();
    s_collided.clear();
    ASSERT_TRUE(LoadFromBuffer(id));
    HandleCollision();
    // The object collides with itself, so each overlap is reported from both sides.
    EXPECT_EQ(s_collided, ba + ab) << "the kept room's instances are not in the running room";
    s_collided.clear();
    HandleCollision();
    EXPECT_EQ(s_collided, ab + ba) << "the overlap is found again while it lasts";

    for (int i = 0; i < Run_Room_List.m_length; ++i) {
        delete Run_Room_List.m_items[i];
        // TearDown deletes the list's entries too, so they are cleared here to keep the rooms from
        // being deleted twice.
        Run_Room_List.m_items[i] = nullptr;
    }
    // The tree goes after the rooms, so it still exists while their instances are destroyed.
    delete g_tree;
    g_tree = nullptr;
    Sprite_Init();
}

} // namespace
