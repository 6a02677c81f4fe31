// Watches through a connected debugger client: code that reads a slot as another kind than it
// was written (a number as a string or a value, a value as a number), whose paths meet with
// different stacks, or that needs what a watch may not do, answers "Unable to evaluate" and
// never runs; sound code answers its value; a watch that loops ends within its budget; and a
// watch's variable names the variable the running code uses.
#include "DebugClient.h"

#include "core/Functions.h"

#include <thread>

namespace {

using bc::Word;

constexpr uint32_t SCOPE_FROM_STACK = bc::NO_INDEX; // a reference whose instance is popped

// A string of a watch request: byte count with the terminator, the text, the terminator.
std::string Text(const std::string& s) { return Words({(uint32_t)s.size() + 1}) + s + std::string(1, '\0'); }

// One watch item: id, name, code, then its variable references (name, site offsets), no
// function references, its strings and the sites of its string pushes.
struct SWatch {
    using Variables = std::vector<std::pair<std::string, std::vector<uint32_t>>>;
    SWatch(uint32_t i, std::vector<uint32_t> c, Variables v = {}, std::vector<std::string> s = {},
           std::vector<uint32_t> sites = {})
        : id(i), code(std::move(c)), variables(std::move(v)), strings(std::move(s)), stringSites(std::move(sites))
    {
    }

    uint32_t id;
    std::vector<uint32_t> code;
    Variables variables;
    std::vector<std::string> strings;
    std::vector<uint32_t> stringSites;

    std::string Bytes() const
    {
        std::string bytes;
        for (uint32_t w : code)
            bytes += Words({w});
        std::string out = Words({id}) + Text("w" + std::to_string(id)) + Words({(uint32_t)bytes.size()}) + bytes;
        out += Words({(uint32_t)variables.size()});
        for (const auto& [name, sites] : variables) {
            out += Text(name) + Words({(uint32_t)sites.size()});
            for (uint32_t at : sites)
                out += Words({at});
        }
        out += Words({0, (uint32_t)strings.size()});
        for (const std::string& s : strings)
            out += Text(s);
        out += Words({(uint32_t)stringSites.size()});
        for (uint32_t at : stringSites)
            out += Words({at});
        return out;
    }
};

std::string WatchRequest(const std::vector<SWatch>& watches)
{
    std::string data = Words({(uint32_t)watches.size()});
    for (const SWatch& w : watches)
        data += w.Bytes();
    return DebugPacket(10, data);
}

// Instruction words.
std::vector<uint32_t> PushDouble(double d)
{
    uint64_t bits;
    memcpy(&bits, &d, 8);
    return {Word(0, 0, 0, 0, true), (uint32_t)bits, (uint32_t)(bits >> 32)};
}
constexpr uint32_t PUSHI(int v) { return Word(4, 15, 0, v, false); }
constexpr uint32_t RET(int type) { return Word(28, type, 0, 0, false); }
constexpr uint32_t I_TO_V = 0x07520000u;
// A watch-string push: any word at the site (the request patches it), then the string's index.
constexpr uint32_t STRING_SITE = 0;

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts)
{
    std::vector<uint32_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

using DebugWatchCheck = DebugLinkGame;

TEST_F(DebugWatchCheck, WatchesAreCheckedForTheKindsTheyActOn)
{
    Load(RoomGame({CAsm().Exit()}));
    Connect();
    const uint32_t ADD_DD = Word(12, 0, 0, 0, false);
    const char* const REFUSED = "Unable to evaluate";
    const struct {
        const char* name;
        SWatch watch;
        double number; // the answer when text is null
        const char* text;
    } cases[] = {
        {"a double returned as a double", {1, Join({PushDouble(1.5), {RET(0)}})}, 1.5, nullptr},
        {"a double returned as a string", {2, Join({PushDouble(1.5), {RET(6)}})}, 0, REFUSED},
        {"an int made a value", {3, {PUSHI(5), I_TO_V, RET(5)}}, 5, nullptr},
        {"an int returned as a value", {4, {PUSHI(5), RET(5)}}, 0, REFUSED},
        {"two doubles added", {5, Join({PushDouble(1.5), PushDouble(2), {ADD_DD, RET(0)}})}, 3.5, nullptr},
        {"a double and an int added as doubles", {6, Join({PushDouble(1.5), {PUSHI(2), ADD_DD, RET(0)}})}, 0, REFUSED},
        {"a string returned as a string", {7, {STRING_SITE, 0, RET(6)}, {}, {"text"}, {4}}, 0, "text"},
        {"a string returned as a double", {8, {STRING_SITE, 0, RET(0)}, {}, {"text"}, {4}}, 0, REFUSED},
        {"a double discarded as a value", {9, Join({PushDouble(1), {Word(30, 5, 0, 0, false), PUSHI(1), I_TO_V, RET(5)}})}, 0,
         REFUSED},
        {"a value duplicated as an int", {10, {PUSHI(1), I_TO_V, Word(6, 2, 0, 0, false), RET(5)}}, 0, REFUSED},
        {"a branch on a value", {11, {PUSHI(1), I_TO_V, bc::Jump(23, 2), Word(29, 0, 0, 0, false)}}, 0, REFUSED},
        {"paths that meet with different stacks",
         {12, Join({{PUSHI(1), bc::Jump(23, 4)}, PushDouble(2), {Word(29, 0, 0, 0, false)}})}, 0, REFUSED},
        {"paths that meet with the same stack",
         {13, Join({{PUSHI(0), bc::Jump(23, 5)}, PushDouble(2), {bc::Jump(22, 4)}, PushDouble(3), {RET(0)}})}, 2, nullptr},
        {"a call with an int argument", {14, {PUSHI(1), Word(25, 2, 0, 1, true), 0, RET(5)}}, 0, REFUSED},
        {"an instance computed at run time",
         {15, {PUSHI(1), PUSHI(1), Word(12, 2, 2, 0, false), Word(0, 5, 0, 0, true), SCOPE_FROM_STACK, RET(5)}}, 0, REFUSED},
        {"a with-environment", {16, {PUSHI(-1), bc::Jump(26, 2), bc::Jump(27, 0), Word(29, 0, 0, 0, false)}}, 0, REFUSED},
        {"a break word", {17, {0xFFFF0000u, RET(15)}}, 0, REFUSED},
    };
    std::vector<SWatch> watches;
    for (const auto& c : cases)
        watches.push_back(c.watch);
    ReplyReader r(Ask(WatchRequest(watches)), 12);
    ASSERT_EQ(r.U32(), (uint32_t)watches.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.U32(), c.watch.id);
        ReplyReader::Value v = r.ReadValue();
        if (c.text) {
            EXPECT_EQ(v.text, c.text);
        } else {
            EXPECT_EQ(v.kind & 0x0FFFFFFF, 0u);
            EXPECT_EQ(v.number, c.number);
        }
    }
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(DebugWatchCheck, AWatchThatLoopsEndsWithinItsBudget)
{
    Load(RoomGame({CAsm().Exit()}));
    Connect();
    // A branch to itself, then a sound watch in the same request.
    ReplyReader r(Ask(WatchRequest({{1, {bc::Jump(22, 0)}}, {2, Join({PushDouble(4), {RET(0)}})}})), 12);
    ASSERT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.ReadValue().text, "Unable to evaluate");
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.ReadValue().number, 4.0) << "the next watch has its own budget";
    EXPECT_EQ(g_VMStepBudget, VM_NO_BUDGET) << "the game's own code runs without one";
    EXPECT_EQ(Ping(7).size() > 0, true);
}

TEST_F(DebugWatchCheck, AWatchOnAVariableAnswersTheVariableTheCodeUses)
{
    // c0 runs into a breakpoint at byte 0 (its exit); the watches ask while it stands there.
    Load(RoomGame({CAsm().Exit()}));
    Connect();
    CInstance* self = Instance_Find(100001);
    ASSERT_NE(self, nullptr);
    self->i_x = 12;
    self->i_y = 34;
    CCode code(0, false);
    Tell(DebugPacket(9, Words({1}) + U64s(1ull << 32) + Words({1})));
    ASSERT_EQ(VM::BreakpointCount(), 1);
    const uint32_t PUSH_SELF = Word(0, 5, 0, -1, true);
    const uint32_t REF = bc::NO_INDEX | bc::SCOPE_IN_WORD;
    std::string reply;
    std::thread client([&] {
        reply = AskWaiting(WatchRequest({{1, {PUSH_SELF, REF, RET(5)}, {{"x", {0}}}},
                                         {2, {PUSH_SELF, REF, RET(5)}, {{"y", {0}}}},
                                         {3, {PUSH_SELF, REF, RET(5)}, {{"no_such_variable", {0}}}}}));
        m_peer.Send(DebugPacket(4));
    });
    KZRValue result;
    Code_Execute(self, self, &code, &result, 0);
    client.join();
    ReplyReader r(reply, 12);
    ASSERT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.ReadValue().number, 12.0);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.ReadValue().number, 34.0);
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.ReadValue().text, "Unable to evaluate");
}

} // namespace
