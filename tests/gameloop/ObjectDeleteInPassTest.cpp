// object_delete from a handler while a pass runs: of the running object in its step, alarm and
// draw events (its instances still being walked, its handler still running), and of an object
// whose instances the same pass meets later; from compiled code and from bytecode. The handler
// goes on after the call, the deleted object's handler runs for none of its other instances,
// the object is gone, and the frames after run on (the sanitizer build sees every access).
#include "RunningGame.h"
#include "vm/BytecodeGame.h"

#include "core/Functions.h"
#include "core/ValueArray.h"
#include "core/Variables.h"
#include "gameloop/Event.h"
#include "gameloop/Instance.h"
#include "gameloop/Object.h"

#include <string>
#include <vector>

namespace {

// The event a row deletes from, as the description names it and as the project logs it.
struct SPassEvent {
    const char* type;
    int sub;
    int eventType;
    const char* label;
};

const SPassEvent kStep = {"step", 0, EVENT_STEP, "step"};
const SPassEvent kAlarm = {"alarm", 0, EVENT_ALARM, "alarm0"};
const SPassEvent kDraw = {"draw", 0, EVENT_DRAW, "event8.0"};

// obj_a (index 0) deletes target in its handler; obj_b (index 1), nearer, is drawn after it.
// Self: two instances of each; another object: one of obj_a, two of obj_b.
// Compiled: both handlers are the project's event code (0); bytecode: obj_b's is block 1.
std::string Description(const SPassEvent& e, int target, const std::string& code)
{
    const std::string codeOfB = code.empty() ? "0" : "1";
    const std::string event = "{\"type\": \"" + std::string(e.type) + "\", \"sub\": " + std::to_string(e.sub);
    std::string instances = "{\"x\": 0, \"y\": 0, \"object\": 0}";
    if (target == 0)
        instances += ", {\"x\": 0, \"y\": 0, \"object\": 0}";
    instances += ", {\"x\": 0, \"y\": 0, \"object\": 1}, {\"x\": 0, \"y\": 0, \"object\": 1}";
    return R"({"header": {"projectName": "Deleting"},
        "objects": [{"name": "obj_a", "events": [)" + event + R"(, "code": 0}]},
                    {"name": "obj_b", "depth": -10, "events": [)" + event + ", \"code\": " + codeOfB + R"(}]}],
        "rooms": [{"name": "room0", "instances": [)" + instances + "]}]" + code + "}";
}

class ObjectDeleteInPass : public RunningGame {
protected:
    // Loads a description whose handlers are bytecode (no compiled project).
    void LoadBytecode(const std::string& json)
    {
        std::vector<uint8_t> bytes = BuildGame(json);
        ASSERT_FALSE(bytes.empty());
        std::string out;
        const bool ok = LoadGameQuietly(bytes, out);
        m_loaded = true;
        ASSERT_TRUE(ok) << out;
        ASSERT_TRUE(PrepareGame());
        g_bRoomSpeedSync = false;
    }
    // The live instances of an object index, in id order.
    static std::vector<CInstance*> InstancesOf(int object)
    {
        std::vector<CInstance*> found;
        for (int id = 100001; id <= 100004; ++id)
            if (CInstance* inst = Instance_Find(id); inst && inst->i_objindex == object)
                found.push_back(inst);
        return found;
    }
    // Arms alarm 0 of every instance to run out in the next frame.
    static void ArmAlarms()
    {
        for (int object : {0, 1})
            for (CInstance* inst : InstancesOf(object))
                inst->SetTimer(0, 1);
    }
};

struct SDeleteCase {
    const char* label;
    SPassEvent event;
    int target;    // 0: the running object, 1: the object the pass meets later
    int ranOfB;    // instances of obj_b whose handler runs in the frame
};

const SDeleteCase kCases[] = {
    {"step, running object", kStep, 0, 2},
    {"alarm, running object", kAlarm, 0, 2},
    {"draw, running object", kDraw, 0, 2},
    {"step, later object", kStep, 1, 0},
    {"alarm, later object", kAlarm, 1, 0},
    {"draw, later object", kDraw, 1, 0},
};

int s_objectDelete = -1;

// conv.v.b and bf.
constexpr uint32_t CONV_V_B = bc::Word(7, 5, 4, 0, false);
constexpr int BRANCH_FALSE = 24;

TEST_F(ObjectDeleteInPass, FromCompiledCode)
{
    for (const SDeleteCase& c : kCases) {
        SCOPED_TRACE(c.label);
        Load(Description(c.event, c.target, ""));
        ASSERT_TRUE(Code_Function_Find("object_delete", &s_objectDelete));
        static const SDeleteCase* s_case;
        s_case = &c;
        // obj_a's handler calls object_delete as compiled code calls a built-in, then goes on
        // reading its instance.
        g_RoomsHook = [](CInstance* self, int type, int) {
            if (type != s_case->event.eventType || self->i_objindex != 0 || !Object_Exists(s_case->target))
                return;
            KZRValue target((double)s_case->target), result;
            KZRValue* args[] = {&target};
            KZQSL_CallLegacyFunction(self, self, result, 1, s_objectDelete, args);
            g_RoomsLog.push_back("after " + std::to_string(REAL_RValue(&result)) + " " +
                                 std::to_string(self->i_objindex) + " " + std::to_string(self->i_x));
        };
        Begin();
        if (c.event.eventType == EVENT_ALARM)
            ArmAlarms();
        RoomsLog_Take();
        KZErrorCapture errors;
        auto count = [](const std::string& log, const std::string& what) {
            int n = 0;
            for (size_t at = 0; (at = log.find(what, at)) != std::string::npos; ++at)
                ++n;
            return n;
        };
        EXPECT_EQ(Frames(1), 1);
        std::string log = RoomsLog_Take();
        EXPECT_EQ(count(log, "obj_a " + std::string(c.event.label)), 1) << log;
        EXPECT_EQ(count(log, "after 1.000000 0 0.000000"), 1) << "the handler went on after the call: " << log;
        EXPECT_EQ(count(log, "obj_b " + std::string(c.event.label)), c.ranOfB) << log;
        EXPECT_EQ(Frames(2), 2);
        log = RoomsLog_Take();
        // obj_a's handler runs on in the later frames when obj_b was the one deleted.
        const bool runsOn = c.target == 1 && c.event.eventType != EVENT_ALARM;
        EXPECT_EQ(count(log, "obj_a"), runsOn ? 2 : 0) << log;
        EXPECT_EQ(count(log, "obj_b"), c.target == 0 && c.event.eventType != EVENT_ALARM ? 4 : 0) << log;
        EXPECT_EQ(count(log, "after"), 0) << log;
        EXPECT_STREQ(errors.Text(), "");
        EXPECT_FALSE(Object_Exists(c.target));
        EXPECT_TRUE(Object_Exists(1 - c.target));
        g_RoomsHook = nullptr;
        End();
    }
}

TEST_F(ObjectDeleteInPass, FromBytecode)
{
    using bc::Ref;
    using bc::USER;
    for (const SDeleteCase& c : kCases) {
        SCOPED_TRACE(c.label);
        std::vector<CAsm> blocks(2);
        // obj_a: if (object_exists(target)) object_delete(target); then code after the call:
        // self.v = 5. The branch skips the six words of the call.
        blocks[0].PushNumber(c.target).Call("object_exists", 1).W(CONV_V_B).W(bc::Jump(BRANCH_FALSE, 6));
        blocks[0].PushNumber(c.target).Call("object_delete", 1).PopNull();
        blocks[0].PushNumber(5).PopV(-1, Ref(USER));
        // obj_b: self.v = 7.
        blocks[1].PushNumber(7).PopV(-1, Ref(USER));
        LoadBytecode(Description(c.event, c.target, ", " + CodeSections(blocks)));
        Begin();
        if (c.event.eventType == EVENT_ALARM)
            ArmAlarms();
        KZErrorCapture errors;
        EXPECT_EQ(Frames(1), 1);
        auto value = [](CInstance* inst) {
            KZRValue v;
            const bool set = Variable_GetValue_Direct(inst, USER, ARRAY_INDEX_NONE, &v) && (v.kind & KIND_MASK) != KIND_UNSET;
            return set ? REAL_RValue(&v) : -1.0;
        };
        int ranA = 0, ranB = 0;
        for (CInstance* inst : InstancesOf(0))
            ranA += value(inst) == 5.0 ? 1 : 0;
        for (CInstance* inst : InstancesOf(1))
            ranB += value(inst) == 7.0 ? 1 : 0;
        EXPECT_EQ(ranA, 1) << "the deleting handler ran to its end, once";
        EXPECT_EQ(ranB, c.ranOfB);
        EXPECT_EQ(Frames(2), 2);
        EXPECT_STREQ(errors.Text(), "");
        EXPECT_FALSE(Object_Exists(c.target));
        EXPECT_TRUE(Object_Exists(1 - c.target));
        End();
    }
}

// An instance deactivated while its object is deleted keeps no pointer to it: activated after
// the object is freed, it joins no list of it and its events run nowhere.
TEST_F(ObjectDeleteInPass, AnInstanceDeactivatedMeanwhileForgetsTheObject)
{
    Load(Description(kStep, 0, ""));
    Begin();
    auto call = [](const char* name, std::vector<KZRValue> args) {
        int index = -1;
        ASSERT_TRUE(Code_Function_Find(name, &index)) << name;
        std::vector<KZRValue*> list;
        for (KZRValue& v : args)
            list.push_back(&v);
        KZRValue result;
        CInstance* self = Instance_Find(100003); // an instance of obj_b
        KZQSL_CallLegacyFunction(self, self, result, (int)list.size(), index, list.data());
    };
    KZErrorCapture errors;
    call("instance_deactivate_object", {KZRValue(0.0)});
    EXPECT_EQ(Frames(1), 1);
    ASSERT_TRUE(Object_Delete(0));
    EXPECT_EQ(Frames(1), 1); // the object is freed at the end of this step
    call("instance_activate_all", {});
    RoomsLog_Take();
    EXPECT_EQ(Frames(2), 2);
    EXPECT_EQ(RoomsLog_Take(), "obj_b step 100003; obj_b step 100004; obj_b step 100003; obj_b step 100004");
    for (int id : {100001, 100002}) {
        CInstance* inst = Instance_Find(id);
        ASSERT_NE(inst, nullptr) << id;
        EXPECT_EQ(inst->i_object, nullptr) << id;
        EXPECT_FALSE(inst->i_deactivated) << id;
    }
    EXPECT_STREQ(errors.Text(), "");
}

} // namespace
