// A bytecode game that computes over frames (arithmetic on instance variables, a script call,
// a comparison converted to a value), run with "-profiledump": its state after the frames, and
// the report written at the end of the game naming its code blocks.
#include "BytecodeGame.h"

#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/CommandLine.h"
#include "gameloop/MainLoop.h"
#include "gameloop/StartUp.h"
#include "vm/Profiler.h"

#include "support/TestSaveArea.h"

#include <fstream>
#include <sstream>

namespace {

using bc::Ref;
using bc::USER;
using bc::Word;

// Plays a whole small game for five frames, with a create event, a step event and a script, and
// checks both the instance's variables and the profile written when the game ends. The command
// line has to be processed before the game is loaded, because profiling is expected to be on right
// after loading. The report is read only after EndOfGame, which writes it.
class ComputingGame : public BytecodeGame {
protected:
    // The command line is global and outlives the game, so it is freed here, after the base class
    // has taken the game down, to keep the profile option out of later tests.
    void TearDown() override
    {
        BytecodeGame::TearDown();
        CommandLine_Free();
    }
    // Hands back the kind beside the number, because a bool and a plain number can both read as
    // 1.0 and only the kind tells them apart.
    double Self(CInstance* inst, int slot, uint32_t* kind)
    {
        KZRValue v;
        Variable_GetValue_Direct(inst, USER + slot, ARRAY_INDEX_NONE, &v);
        *kind = RV_Kind(&v);
        return v.val;
    }
};

TEST_F(ComputingGame, ComputesOverFramesAndItsProfileNamesItsCode)
{
    const std::string report = UseTestSaveArea("vm_") + "profile.txt";
    std::vector<CAsm> blocks(3);
    // c0, create: count = 0; total = 0.
    blocks[0].PushNumber(0).PopV(-1, Ref(USER)).PushNumber(0).PopV(-1, Ref(USER + 1));
    // c1, step: count = count + 1; total = total + scr_twice(count); late = count > 3.
    blocks[1].PushV(-1, Ref(USER)).PushI(1).W(Word(12, eVMT_Int, eVMT_Variable, 0, false)).PopV(-1, Ref(USER));
    // The old total stays on the stack beneath the script's argument during the call, so the
    // addition that follows finds it under the returned value.
    blocks[1].PushV(-1, Ref(USER + 1)).PushV(-1, Ref(USER)).Call(USER, 1);
    blocks[1].W(Word(12, eVMT_Variable, eVMT_Variable, 0, false)).PopV(-1, Ref(USER + 1));
    // The comparison kind sits in the second byte of the low half; 6 is greater-than. The result
    // is a raw bool, which the next line turns into a value before it can be stored in a variable.
    blocks[1].PushV(-1, Ref(USER)).PushI(3).W(Word(21, eVMT_Int, eVMT_Variable, 6 << 8, false));
    blocks[1].W(Word(7, eVMT_Bool, eVMT_Variable, 0, false)).PopV(-1, Ref(USER + 2));
    // c2, scr_twice: argument0 * 2.
    blocks[2].PushBuiltin("argument0").PushI(2).W(Word(8, eVMT_Int, eVMT_Variable, 0, false)).Ret();
    const std::string game = R"({"header": {"projectName": "vm"},
        "objects": [{"name": "obj_counter", "events": [{"type": "create", "code": 0}, {"type": "step", "code": 1}]}],
        "rooms": [{"name": "rm", "instances": [{"x": 0, "y": 0, "object": 0}]}],
        "scripts": [{"name": "scr_twice", "code": 2}], )" +
                             CodeSections(blocks) + "}";

    // The trailing 0 is the report interval, which leaves the end of the game as the only time of
    // writing.
    ProcessCommandLine(("-profiledump " + report + " 0").c_str());
    Load(game);
    ASSERT_TRUE(g_Profiler.IsEnabled()) << "dump mode starts with the game";
    KZErrorCapture errors;
    for (int frame = 0; frame < 5; ++frame)
        MainLoop_Process();
    EXPECT_STREQ(errors.Text(), "");
    EXPECT_EQ(g_Profiler.FrameCount(), 5);

    CInstance* inst = Instance_Find(100001);
    ASSERT_NE(inst, nullptr);
    uint32_t kind;
    EXPECT_EQ(Self(inst, 0, &kind), 5.0);
    EXPECT_EQ(kind, (uint32_t)KIND_NUMBER);
    // The total grows through 2, 6, 12, 20 and 30, since the script doubles the count already
    // raised in that frame.
    EXPECT_EQ(Self(inst, 1, &kind), 2.0 * (1 + 2 + 3 + 4 + 5));
    // The count passes 3 in the fourth frame, so after five frames the flag is true and has kept
    // its bool kind.
    EXPECT_EQ(Self(inst, 2, &kind), 1.0);
    EXPECT_EQ(kind, (uint32_t)KIND_BOOL);

    EXPECT_FALSE(std::filesystem::exists(report)) << "no interval: no report before the end";
    EndOfGame();
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    const std::string lines = text.str();
    EXPECT_NE(lines.find("Frame Count:                   5\n"), std::string::npos) << lines;
    // The leading line break and the trailing space tie a match to a whole name at the start of a
    // row, so c1 would not be found in c10.
    for (const char* row : {"\nc1 ", "\nc2 ", "\n[HandleStep] ", "\n[DoAStep] "})
        EXPECT_NE(lines.find(row), std::string::npos) << row << " in\n" << lines;
    // The second search starts one character after the first hit, so five calls of the script must
    // have been gathered in one row. With no first hit, npos + 1 wraps to 0 and this passes, but
    // the loop above has then already failed.
    EXPECT_EQ(lines.find("\nc2 ", lines.find("\nc2 ") + 1), std::string::npos) << "one row for the script";
}

} // namespace
