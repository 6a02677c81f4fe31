// Built-in variables: the registry's lists, every variable the shape editor uses read and
// written through the variable functions with its side effect, the array rules, the events
// raised by lives and health, and the setters that read the value as a number of any kind.

#include "assets/Sprite.h"
#include "core/BuiltinVariables.h"
#include "core/CodeTables.h"
#include "core/Errors.h"
#include "core/GameFlags.h"
#include "core/MemoryManager.h"
#include "core/Script.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/BuiltinVariableLists.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"
#include "gameloop/Run.h"
#include "platform/IO.h"
#include "rooms/Room.h"
#include "rooms/RoomBackground.h"
#include "rooms/RoomView.h"
#include "support/Values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Counters for the two event functions below. They outlive a test, so the test that uses them sets
// them to 0 first.
int s_noMoreLives = 0;
int s_noMoreHealth = 0;
void OnNoMoreLives(CInstance*, CInstance*) { ++s_noMoreLives; }
void OnNoMoreHealth(CInstance*, CInstance*) { ++s_noMoreHealth; }

// Gives each test a running room with one instance of a new object at (10, 20), plus a code table
// with two event functions. Built-in variables live mostly in globals, so TearDown puts back the
// ones the tests change; a test that touches another global must restore it too.
class BuiltinVariables : public testing::Test {
protected:
    void SetUp() override
    {
        INITIALIZE_Variable_BuiltIn();
        // The position in m_code is the number given to CCode: 0 runs OnNoMoreLives and 1 runs
        // OnNoMoreHealth.
        m_code[0] = {"on_no_more_lives", OnNoMoreLives};
        m_code[1] = {"on_no_more_health", OnNoMoreHealth};
        // The 2 is the number of entries in m_code and must agree with g_nKZCode below.
        m_binding = {nullptr, 0, 0, 0, 2, nullptr, nullptr, m_code, nullptr};
        g_pLLVMVars = &m_binding;
        g_nKZCode = 2;
        g_fKZC = true;
        Object_Init();
        // Instance ids continue from here, so m_inst gets 100001, which a later test expects.
        room_maxid = 100000;
        New_Room = -1;
        Run_Room = &m_room;
        m_object = Object_Add();
        m_inst = m_room.AddInstance(10, 20, m_object);
    }
    void TearDown() override
    {
        // Run_Room points into this fixture, so it must not outlast the test.
        Run_Room = nullptr;
        m_room.ClearInstances();
        // The list holds plain pointers to instances, which would otherwise still refer to those
        // just removed.
        g_InstanceChangeDepth.Clear();
        FINALIZE_Object_Lists();
        Object_Init();
        Sprite_Init();
        g_pLLVMVars = nullptr;
        g_nKZCode = 0;
        New_Room = -1;
        // The lives test counts on starting from -1, where the player is already out of lives.
        Lives = -1;
        Health = 100.0;
        g_isTolvar = false;
        g_GameTimer.SetFrameRate(0);
        IO_Clear();
        g_MousePosX[0] = g_MousePosY[0] = 0;
        // The folder is set once per run, so it has to go back to null before another test can set
        // its own.
        MemoryManager::Free(g_pWorkingDirectory);
        g_pWorkingDirectory = nullptr;
        // The arguments test points this at an array on its own stack.
        Argument = nullptr;
        g_ArgumentCount = 0;
        FINALIZE_Variable_Main();
    }

    // An unknown name fails the test but still returns -1, because EXPECT_GE doesn't stop the
    // caller.
    static int Id(const char* name)
    {
        int id = Variable_BuiltIn_Find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }
    // Reads variable name (element index) of the test instance.
    KZRValue Get(const char* name, int index = ARRAY_INDEX_NONE)
    {
        KZRValue v;
        EXPECT_TRUE(Variable_GetValue_Direct(m_inst, Id(name), index, &v)) << name;
        return v;
    }
    double GetNum(const char* name, int index = ARRAY_INDEX_NONE) { return Real(Get(name, index)); }
    // The text of a string variable ("<not a string>" for other kinds).
    std::string GetText(const char* name, int index = ARRAY_INDEX_NONE)
    {
        // text points into the string held by v, so v stays a named local until the copy is made.
        KZRValue v = Get(name, index);
        const char* text = RV_Text(&v);
        return text ? text : "<not a string>";
    }
    uint32_t GetKind(const char* name, int index = ARRAY_INDEX_NONE)
    {
        KZRValue v = Get(name, index);
        return RV_Kind(&v);
    }
    // Writes variable name (element index) of the test instance; the setter's result.
    bool Set(const char* name, KZRValue v, int index = ARRAY_INDEX_NONE)
    {
        // v is passed by value, so the setter gets the address of a copy and the test's own value
        // stays as it was.
        return Variable_SetValue_Direct(m_inst, Id(name), index, &v);
    }

    CRoom m_room;
    SCodeBinding m_code[2];
    SLLVMVars m_binding;
    int m_object = -1;
    CInstance* m_inst = nullptr;
};

// The lists sit one after another, so each first index is the previous first plus its count: 0 +
// 53 = 53, 53 + 32 = 85, and so on up to 202 + 6 = 208. Adding a variable to a list shifts the
// start of every list after it.
TEST_F(BuiltinVariables, RegistryHoldsTheListsInOrderAndRefusesTheFiveHundredAndFirst)
{
    ASSERT_EQ(builtin_numb, 208);
    struct {
        int first, count;
        bool writable;
        const char *firstName, *lastName;
    } lists[] = {
        {0, 53, true, "x", "layer"},                              // instance, writable
        {53, 32, false, "object_index", "webgl_enabled"},         // instance, read-only
        {85, 78, true, "argument", "error_last"},                 // game-wide, writable
        {163, 39, false, "argument_relative", "application_surface"}, // game-wide, read-only
        {202, 6, false, "os_type", "browser_height"},             // platform
    };
    for (const auto& l : lists) {
        EXPECT_STREQ(builtin_variables[l.first].name, l.firstName);
        EXPECT_STREQ(builtin_variables[l.first + l.count - 1].name, l.lastName);
        for (int i = l.first; i < l.first + l.count; ++i) {
            EXPECT_EQ(builtin_variables[i].canSet, l.writable) << builtin_variables[i].name;
            EXPECT_NE(builtin_variables[i].getter, nullptr) << builtin_variables[i].name;
        }
    }
    // The British spellings share the accessors.
    EXPECT_EQ(builtin_variables[Id("background_colour")].getter, builtin_variables[Id("background_color")].getter);
    EXPECT_EQ(builtin_variables[Id("background_showcolour")].setter,
              builtin_variables[Id("background_showcolor")].setter);

    // Fills the table to its limit, so the next addition is the first one refused. Repeating the
    // name "filler" is accepted.
    while (builtin_numb < MAX_BUILTIN_VARIABLES)
        Variable_BuiltIn_Add("filler", builtin_variables[0].getter, nullptr, false);
    // Capture begins only now, so the text holds just the message of the refused addition.
    testing::internal::CaptureStderr();
    Variable_BuiltIn_Add("one_too_many", builtin_variables[0].getter, nullptr, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("INTERNAL ERROR: Adding too many variables"), std::string::npos) << err;
    EXPECT_EQ(builtin_numb, MAX_BUILTIN_VARIABLES);
    EXPECT_EQ(Variable_BuiltIn_Find("one_too_many"), -1);
}

TEST_F(BuiltinVariables, EditorPositionAndImageVariablesGoThroughTheInstanceSetters)
{
    EXPECT_EQ(GetNum("x"), 10);
    EXPECT_EQ(GetNum("y"), 20);
    // Cleared first, so finding it set afterwards proves that this setter marked the bounding box
    // as out of date. The same pattern repeats below.
    m_inst->i_bboxdirty = false;
    EXPECT_TRUE(Set("x", Num(33.5)));
    EXPECT_EQ(m_inst->i_x, 33.5f);
    EXPECT_EQ(m_inst->i_y, 20.0f);
    EXPECT_TRUE(m_inst->i_bboxdirty);
    m_inst->i_bboxdirty = false;
    EXPECT_TRUE(Set("y", Int32(-4)));
    EXPECT_EQ(m_inst->i_y, -4.0f);
    EXPECT_TRUE(m_inst->i_bboxdirty);

    m_inst->i_bboxdirty = false;
    EXPECT_TRUE(Set("image_angle", Num(45)));
    EXPECT_EQ(GetNum("image_angle"), 45);
    EXPECT_TRUE(m_inst->i_bboxdirty);

    // A new sprite resets an image index beyond its frames.
    int sprite = Sprite_AddEmpty();
    // With four frames, index 5.5 lies past the end, so changing the sprite must bring it back to
    // 0.
    Sprite_Data(sprite)->m_numb = 4;
    m_inst->i_imageindex = 5.5f;
    EXPECT_TRUE(Set("sprite_index", Num(sprite)));
    EXPECT_EQ(GetNum("sprite_index"), sprite);
    EXPECT_EQ(m_inst->i_imageindex, 0.0f);

    // The mask is rounded as a float, ties to even.
    m_inst->i_bboxdirty = false;
    // 2.5 is a tie and goes to the even neighbour, 2.
    EXPECT_TRUE(Set("mask_index", Num(2.5)));
    EXPECT_EQ(GetNum("mask_index"), 2);
    EXPECT_TRUE(m_inst->i_bboxdirty);

    // visible: set when the value rounded as float is not 0.
    struct {
        double value;
        bool visible;
    } flags[] = {{0.4, false}, {-1, true}, {0.6, true}, {-0.5, false}, {0, false}};
    // 0.4 and -0.5 round to zero and hide the instance, while -1 and 0.6 round to other values and
    // show it.
    for (const auto& f : flags) {
        EXPECT_TRUE(Set("visible", Num(f.value)));
        EXPECT_EQ(m_inst->i_visible, f.visible) << f.value;
        EXPECT_EQ(GetNum("visible"), f.visible ? 1 : 0);
    }

    EXPECT_EQ(GetNum("id"), m_inst->i_id);
    // id is read-only: the setter returns false and the instance keeps the number given by
    // room_maxid + 1.
    EXPECT_FALSE(Set("id", Num(5)));
    EXPECT_EQ(m_inst->i_id, 100001);
}

TEST_F(BuiltinVariables, DepthListsTheInstanceOncePerChange)
{
    EXPECT_TRUE(Set("depth", Num(m_inst->i_depth)));
    EXPECT_EQ(g_InstanceChangeDepth.m_count, 0); // the same depth changes nothing
    // Two changes in a row leave one entry, since the instance is already listed after the first.
    EXPECT_TRUE(Set("depth", Num(-5)));
    EXPECT_TRUE(Set("depth", Num(7)));
    EXPECT_EQ(GetNum("depth"), 7);
    ASSERT_EQ(g_InstanceChangeDepth.m_count, 1);
    EXPECT_EQ(g_InstanceChangeDepth.m_ppItems[0], m_inst);
}

TEST_F(BuiltinVariables, AlarmElementsOutsideTheTwelveUseAlarmZero)
{
    EXPECT_TRUE(Set("alarm", Num(2.5), 3));
    EXPECT_EQ(m_inst->GetTimer(3), 2); // rounded as float, ties to even
    EXPECT_EQ(GetNum("alarm", 3), 2);
    // 12 is the first index past the last alarm, 11, and lands on alarm 0. Reading with -1 goes to
    // the same place.
    EXPECT_TRUE(Set("alarm", Num(9), 12));
    EXPECT_EQ(m_inst->GetTimer(0), 9);
    EXPECT_EQ(GetNum("alarm", -1), 9);
    // An alarm that was not set reads as -1.
    EXPECT_EQ(GetNum("alarm", 11), -1);
}

// Writing a frame number shows that frame and sets the speed to 0. Reading gives the frame only
// while the speed is 0, and -1 while the image is animated.
TEST_F(BuiltinVariables, ImageSingleStopsAndRestartsTheAnimation)
{
    EXPECT_TRUE(Set("image_single", Num(3)));
    EXPECT_EQ(m_inst->i_imageindex, 3.0f);
    EXPECT_EQ(m_inst->i_imagespeed, 0.0f);
    EXPECT_EQ(GetNum("image_single"), 3);
    m_inst->i_imagespeed = 0.5f;
    EXPECT_EQ(GetNum("image_single"), -1);
    // -1 sets the speed to 1, not back to the 0.5 it had before.
    EXPECT_TRUE(Set("image_single", Num(-1)));
    EXPECT_EQ(m_inst->i_imagespeed, 1.0f);
}

TEST_F(BuiltinVariables, EditorRoomVariables)
{
    EXPECT_EQ(GetNum("room_width"), 640);
    EXPECT_EQ(GetNum("room_height"), 480);
    // 800.5 goes down to 800 and 601.5 up to 602, as both ties go to the even number.
    EXPECT_TRUE(Set("room_width", Num(800.5)));  // rounded, ties to even
    EXPECT_TRUE(Set("room_height", Num(601.5)));
    EXPECT_EQ(m_room.m_width, 800);
    EXPECT_EQ(m_room.m_height, 602);

    // Old format: the room's own speed, the value truncated.
    {
        KZErrorCapture errors;
        // 0.4 truncates to 0, which is refused: the setter returns false, reports one error and
        // leaves the speed at 30.
        EXPECT_FALSE(Set("room_speed", Num(0.4)));
        EXPECT_NE(std::string(errors.Text()).find("Trying to set the room speed to a value <= 0."), std::string::npos);
        EXPECT_EQ(m_room.m_speed, 30);
        EXPECT_EQ(errors.Count(), 1);
    }
    // Truncated, unlike the room size above: 30.7 gives 30 and 59.9 gives 59.
    EXPECT_TRUE(Set("room_speed", Num(30.7)));
    EXPECT_EQ(m_room.m_speed, 30);
    EXPECT_TRUE(Set("room_speed", Num(59.9)));
    EXPECT_EQ(GetNum("room_speed"), 59);
    // New format: the game timer's rate.
    g_isTolvar = true;
    EXPECT_TRUE(Set("room_speed", Num(45)));
    EXPECT_EQ(GetNum("room_speed"), 45);
    // The room keeps its old 59, which shows that the new rate went only to the timer.
    EXPECT_EQ(m_room.m_speed, 59);

    // Without a room the getters read 0 and the setters store nothing.
    Run_Room = nullptr;
    EXPECT_EQ(GetNum("room_width"), 0);
    // The setter still reports success without a room; only the stored width shows that the value
    // was dropped.
    EXPECT_TRUE(Set("room_width", Num(5)));
    Run_Room = &m_room;
    EXPECT_EQ(m_room.m_width, 800);
}

TEST_F(BuiltinVariables, EditorGameWideVariables)
{
    // The folder keeps its closing slash, so a file name can be appended directly.
    SetWorkingDirectory("/games/editor/game.ios");
    EXPECT_EQ(GetText("working_directory"), "/games/editor/");
    EXPECT_FALSE(Set("working_directory", Str("/elsewhere/")));

    g_MousePosX[0] = 123;
    g_MousePosY[0] = -7;
    EXPECT_EQ(GetNum("mouse_x"), 123);
    EXPECT_EQ(GetNum("mouse_y"), -7);
    EXPECT_FALSE(Set("mouse_x", Num(1)));

    EXPECT_EQ(GetNum("os_type"), 1);
    EXPECT_FALSE(Set("os_type", Num(0)));

    EXPECT_TRUE(Set("keyboard_string", Str("typed")));
    EXPECT_STREQ(IO_String_Get(), "typed");
    EXPECT_EQ(GetText("keyboard_string"), "typed");
    EXPECT_TRUE(Set("keyboard_string", Num(5))); // not a string: the text is emptied
    EXPECT_STREQ(IO_String_Get(), "");

    // The game-wide variables answer on any object, the instance ones only on instances.
    KZObjectBase plain(0, KIND_UNSET);
    KZRValue v;
    EXPECT_TRUE(Variable_GetValue_Direct(&plain, Id("os_type"), ARRAY_INDEX_NONE, &v));
    // plain is not an instance and has no position to read or write, so both calls must fail,
    // while os_type above needs no instance.
    EXPECT_FALSE(Variable_GetValue_Direct(&plain, Id("x"), ARRAY_INDEX_NONE, &v));
    EXPECT_FALSE(Variable_SetValue_Direct(&plain, Id("x"), ARRAY_INDEX_NONE, &v));
}

TEST_F(BuiltinVariables, WorkingDirectoryIsTheGameFilesFolderSetOnce)
{
    // The last forward slash decides, and a backslash counts only when there is none:
    // "dir/x\y.ios" gives "dir/". A slash at the very start, a bare file name and null all give
    // the empty string.
    struct {
        const char *file, *folder;
    } cases[] = {
        {"/a/b/game.ios", "/a/b/"}, {"C:\\games\\g.ios", "C:\\games\\"}, {"dir/x\\y.ios", "dir/"},
        {"game.ios", ""},           {"/game.ios", ""},                   {nullptr, ""},
    };
    for (const auto& c : cases) {
        // Without this reset the first row's folder would stay for all the others.
        MemoryManager::Free(g_pWorkingDirectory);
        g_pWorkingDirectory = nullptr;
        SetWorkingDirectory(c.file);
        EXPECT_STREQ(g_pWorkingDirectory, c.folder) << (c.file ? c.file : "null");
    }
    // The last row left an empty string, not null. That already counts as set, so this call
    // changes nothing.
    SetWorkingDirectory("/other/game.ios");
    EXPECT_STREQ(g_pWorkingDirectory, ""); // once per run
}

TEST_F(BuiltinVariables, ViewsAndBackgroundsOutsideTheEightUseTheFirst)
{
    // Index 9 is outside 0 to 7, so both the write and the read below go to view 0.
    EXPECT_TRUE(Set("view_xview", Num(12.25), 9));
    EXPECT_EQ(m_room.m_views[0]->m_xview, 12.25f);
    EXPECT_EQ(GetNum("view_xview", 9), 12.25);
    // 7 is the last valid index and must reach its own view, leaving view 0 at 12.25.
    EXPECT_TRUE(Set("view_xview", Num(3), 7));
    EXPECT_EQ(m_room.m_views[7]->m_xview, 3.0f);
    EXPECT_EQ(GetNum("view_xview"), 12.25); // no index: view 0

    EXPECT_TRUE(Set("background_x", Num(5), -1));
    EXPECT_EQ(m_room.m_backgrounds[0]->m_x, 5.0f);
    // The port width is a whole number, so 320.5 is stored as 320.
    EXPECT_TRUE(Set("view_wport", Num(320.5), 2));
    EXPECT_EQ(m_room.m_views[2]->m_wport, 320);

    // view_visible is "flag > 0": -1 clears it.
    m_room.m_views[0]->m_visible = true;
    EXPECT_TRUE(Set("view_visible", Num(-1), 0));
    EXPECT_FALSE(m_room.m_views[0]->m_visible);
    EXPECT_TRUE(Set("view_visible", Num(0.6), 0));
    EXPECT_TRUE(m_room.m_views[0]->m_visible);
}

TEST_F(BuiltinVariables, RunningOutOfLivesOrHealthRaisesItsEventOnce)
{
    // Event 7, 6 is the one raised when lives run out, and 7, 9 further down the one for health.
    // Each gets code and is marked as defined before the variables are changed.
    CEvent* ev = Object_Data(m_object)->KZCreateEvent(7, 6);
    ASSERT_NE(ev, nullptr);
    ev->m_pCode = new CCode(0, false);
    ev->m_defined = true;
    ev = Object_Data(m_object)->KZCreateEvent(7, 9);
    ASSERT_NE(ev, nullptr);
    ev->m_pCode = new CCode(1, false);
    ev->m_defined = true;
    s_noMoreLives = s_noMoreHealth = 0;

    // The event belongs to the step from above 0 to 0 or below. -1 to 1 rises, 1 to 0 raises it,
    // and 0 to -1 starts below the line already, so the counter stays at 1.
    EXPECT_TRUE(Set("lives", Num(1)));
    EXPECT_EQ(s_noMoreLives, 0); // from -1 up: nothing
    EXPECT_TRUE(Set("lives", Num(0)));
    EXPECT_EQ(s_noMoreLives, 1);
    EXPECT_TRUE(Set("lives", Num(-1)));
    EXPECT_EQ(s_noMoreLives, 1); // already out of lives
    EXPECT_EQ(GetNum("lives"), -1);

    EXPECT_TRUE(Set("health", Num(0.5)));
    EXPECT_EQ(s_noMoreHealth, 0);
    // Health follows the same rule with fractions: 0.5 is still above 0, and the step to -2 raises
    // the event once while the value is kept as -2.
    EXPECT_TRUE(Set("health", Num(-2)));
    EXPECT_EQ(s_noMoreHealth, 1);
    EXPECT_EQ(GetNum("health"), -2);
}

// The room and error_occurred setters read the value as a number of any kind: an int32, int64
// or bool value taken as payload bytes for a double would read as a tiny number.
TEST_F(BuiltinVariables, RoomAndErrorOccurredReadAnyNumberKind)
{
    struct {
        KZRValue value;
        int room;
    } cases[] = {{Int32(3), 3}, {Int64(5), 5}, {Bool(1), 1}, {Num(2.5), 2}, {Num(3.5), 4}};
    KZErrorCapture keep; // restores the error state afterwards
    for (auto& c : cases) {
        // No room is loaded: the request names the room it was asked for, then fails.
        keep.Clear();
        // The previous row ended in a failed room change, so the abort flag and the requested room
        // are put back before the next one.
        aborterror = false;
        New_Room = -1;
        // The setter reports success although the room doesn't exist; the failure shows only in
        // the error text and in New_Room, which ends at -400.
        EXPECT_TRUE(Set("room", c.value));
        // The number in the message shows how the value was read: 2.5 asks for room 2 and 3.5 for
        // room 4, ties going to the even number.
        EXPECT_NE(strstr(keep.Text(), ("Unexisting room number: " + std::to_string(c.room)).c_str()), nullptr)
            << KindName(&c.value) << ": " << keep.Text();
        EXPECT_EQ(New_Room, -400);
    }
    aborterror = false;
    Display_Error_Occurred = false;
    // The values go true, false, true, one for each kind, so a setter that ignored its value would
    // be noticed.
    EXPECT_TRUE(Set("error_occurred", Int32(1)));
    EXPECT_EQ(GetNum("error_occurred"), 1);
    EXPECT_TRUE(Set("error_occurred", Bool(0)));
    EXPECT_EQ(GetNum("error_occurred"), 0);
    EXPECT_TRUE(Set("error_occurred", Int64(1)));
    EXPECT_TRUE(Display_Error_Occurred);
}

TEST_F(BuiltinVariables, ArgumentsStayInsideTheScriptsArguments)
{
    RValue args[2];
    RV_SetReal(&args[0], 11);
    KZSetString(&args[1], "two");
    // Stands in for a running script with two arguments. g_ArgumentCount must match the array,
    // since it is the limit the accessors check.
    Argument = args;
    g_ArgumentCount = 2;
    EXPECT_EQ(GetNum("argument0"), 11);
    EXPECT_EQ(GetText("argument", 1), "two");
    EXPECT_EQ(GetNum("argument_count"), 2);
    // Reading a numbered argument past the count gives undefined quietly, whereas reading
    // argument[2] further down reports an error.
    EXPECT_EQ(GetKind("argument3"), (uint32_t)KIND_UNDEFINED); // beyond the count: no error

    EXPECT_TRUE(Set("argument1", Num(22)));
    EXPECT_EQ(args[1].val, 22);
    // NOTE: a write past the given arguments would land outside their array: refused like a
    // read, with the fatal argument error.
    auto refused = [&](auto access) {
        // A new capture for each access, so the count of 1 belongs to that access alone.
        KZErrorCapture errors;
        access();
        EXPECT_EQ(errors.Count(), 1);
        EXPECT_NE(std::string(errors.Text()).find("illegal access of argument, argument is not provided to script"),
                  std::string::npos);
    };
    refused([&] { EXPECT_FALSE(Set("argument", Num(1), 5)); });
    refused([&] { EXPECT_FALSE(Set("argument3", Num(1))); });
    refused([&] { EXPECT_EQ(GetKind("argument", 2), (uint32_t)KIND_UNDEFINED); });
    // These are plain RValues filled by hand, and the second holds a string, so they are released
    // by hand as well.
    FREE_RValue(&args[0]);
    FREE_RValue(&args[1]);
}

TEST_F(BuiltinVariables, InputAndInstanceListEdges)
{
    EXPECT_TRUE(Set("keyboard_lastchar", Str("\xc3\xa9t\xc3\xa9")));
    // The text begins with a two-byte character, 0xC3 0xA9, and only its first byte is kept, not
    // the decoded character.
    EXPECT_EQ(IO_Char_Last_Get(), 0xC3u); // only the first byte
    EXPECT_TRUE(Set("keyboard_lastchar", Str("A")));
    EXPECT_EQ(GetText("keyboard_lastchar"), "A");

    CInstance* second = m_room.AddInstance(0, 0, m_object);
    EXPECT_EQ(GetNum("instance_count"), 2);
    // The list is indexed from 0 in the order the instances were added, so 1 is the second one.
    EXPECT_EQ(GetNum("instance_id", 1), second->i_id);
    EXPECT_EQ(GetNum("instance_id", 2), -4); // instance_count itself is past the list
    EXPECT_EQ(GetNum("instance_id", -1), -4);
}

TEST_F(BuiltinVariables, CaptionsShareTheStringHolder)
{
    KZRValue caption = Str("Points: ");
    // The setter shares the string instead of copying it: the count of 2 stands for caption and
    // Score_Caption.
    EXPECT_TRUE(Set("caption_score", caption));
    EXPECT_EQ(Score_Caption, caption.pRefString);
    EXPECT_EQ(caption.pRefString->m_refCount, 2);
    EXPECT_EQ(GetText("caption_score"), "Points: ");
    // A number is ignored without failing: the setter returns true and the old caption stays.
    EXPECT_TRUE(Set("caption_score", Num(1))); // not a string: kept
    EXPECT_EQ(Score_Caption, caption.pRefString);
    // Gives back the reference held by the global and clears it, so the string isn't kept alive
    // after the test.
    Score_Caption->dec();
    Score_Caption = nullptr;
}

TEST_F(BuiltinVariables, PhysicsVariablesFailWithoutABody)
{
    // 42 is a marker: if a failing getter wrote to its output, the value would no longer be 42.
    KZRValue v = Num(42);
    for (const char* name : {"phy_rotation", "phy_position_x", "phy_mass", "phy_collision_points"}) {
        EXPECT_FALSE(Variable_GetValue_Direct(m_inst, Id(name), ARRAY_INDEX_NONE, &v)) << name;
        EXPECT_EQ(Real(v), 42) << name; // out untouched
    }
    EXPECT_FALSE(Set("phy_rotation", Num(1)));
}

} // namespace
