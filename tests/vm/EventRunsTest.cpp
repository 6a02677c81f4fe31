// An event pass runs an object's bytecode handler for its instances one after another on one
// prepared run: every instance runs, a run that grows the stack leaves the next ones a stack that
// works, and the arguments and current run are back as they were after the pass.
#include "BytecodeGame.h"

#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/MainLoop.h"
#include "vm/VM.h"

namespace {

using bc::Ref;
using bc::USER;
using bc::Word;

class EventRuns : public BytecodeGame {
protected:
    double Count(int id)
    {
        CInstance* inst = Instance_Find(id);
        KZRValue v;
        if (!inst || !Variable_GetValue_Direct(inst, USER, ARRAY_INDEX_NONE, &v))
            return -1.0;
        return v.val;
    }
};

TEST_F(EventRuns, EveryInstanceRunsAndARunThatGrowsTheStackLeavesOneThatWorks)
{
    std::vector<CAsm> blocks(2);
    // c0, create: count = 0.
    blocks[0].PushNumber(0).PopV(-1, Ref(USER));
    // c1, step: 3,000 results left on the stack (far more than its first block holds), then
    // count = count + 1.
    for (int i = 0; i < 3000; ++i)
        blocks[1].Call("random_get_seed", 0);
    blocks[1].PushV(-1, Ref(USER)).PushI(1).W(Word(12, eVMT_Int, eVMT_Variable, 0, false)).PopV(-1, Ref(USER));
    const std::string game = R"({"header": {"projectName": "vm"},
        "objects": [{"name": "obj_counter", "events": [{"type": "create", "code": 0}, {"type": "step", "code": 1}]}],
        "rooms": [{"name": "rm", "instances": [{"x": 0, "y": 0, "object": 0}, {"x": 0, "y": 0, "object": 0},
                                               {"x": 0, "y": 0, "object": 0}]}], )" +
                             CodeSections(blocks) + "}";
    Load(game);
    KZErrorCapture errors;
    RValue* argument = Argument;
    const int argumentCount = g_ArgumentCount;
    for (int frame = 0; frame < 3; ++frame)
        MainLoop_Process();
    EXPECT_STREQ(errors.Text(), "");
    for (int id : {100001, 100002, 100003})
        EXPECT_EQ(Count(id), 3.0) << "instance " << id;
    EXPECT_EQ(Argument, argument);
    EXPECT_EQ(g_ArgumentCount, argumentCount);
    EXPECT_EQ(g_pCurrentExec, nullptr);
}

} // namespace
