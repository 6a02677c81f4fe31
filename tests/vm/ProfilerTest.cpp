// The frame profiler on a fake clock: its own cost left out, the call tree and the merged
// report, the debugger reply and the stream records, report intervals and an unwritable path.
#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/Timing.h"
#include "vm/Profiler.h"

#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The clock moves by hand, and by s_step after each of the next s_costly readings.
int64_t s_now = 0;
// A step shows only in the reading after the costly one. With s_now 1000, s_step 7 and s_costly 1,
// the first call returns 1000 and the second 1007.
int64_t s_step = 0;
int s_costly = 0;
int64_t FakeNow()
{
    const int64_t now = s_now;
    if (s_costly > 0) {
        --s_costly;
        s_now += s_step;
    }
    return now;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests share the global g_Profiler and the static clock, so state left by one would reach the
// next unless SetUp and TearDown reset both.
class Profiler : public testing::Test {
protected:
    void SetUp() override
    {
        s_now = 1000;
        s_step = 0;
        s_costly = 0;
        Timing_SetClock(FakeNow);
    }
    void TearDown() override
    {
        g_Profiler.Clean();
        Timing_SetClock(nullptr);
    }
    // One profiled frame with a step of stepUs microseconds.
    void Frame(int64_t stepUs = 0)
    {
        g_Profiler.BeginFrame();
        // BeginFrame decides whether the frame is profiled, so the flag is read after it. In an
        // unprofiled frame the step is skipped and the clock stands still.
        if (g_bProfile) {
            g_Profiler.BeginStep();
            s_now += stepUs;
            g_Profiler.EndStep();
        }
        g_Profiler.EndFrame();
    }
    // The buffer's words from the start.
    static std::vector<uint32_t> Words(const Buffer_Standard& b)
    {
        // The write position serves as the length. Rewinding the buffer before a new reply
        // therefore makes this return that reply alone, without the tail of a longer earlier one.
        std::vector<uint32_t> w((size_t)b.m_Position / 4);
        memcpy(w.data(), b.m_pData, w.size() * 4);
        return w;
    }
};

TEST_F(Profiler, PushLeavesItsOwnCostOut)
{
    g_Profiler.Init(nullptr, 0);
    g_Profiler.Enable(true);
    g_Profiler.BeginFrame();
    ASSERT_TRUE(g_bProfile);
    // Push's work between its two clock readings takes 7 microseconds.
    s_step = 7;
    // One costly reading is enough: Push's first reading returns 1000 and moves the clock to 1007,
    // so its second reading already sees the 7 microseconds.
    s_costly = 1;
    g_Profiler.Push(PROFILE_ENGINE, 4);
    s_now += 100;
    g_Profiler.Pop();
    g_Profiler.Pop(); // nothing open: nothing happens
    ASSERT_EQ(g_Profiler.NodeCount(), 2);
    EXPECT_EQ(g_Profiler.Nodes()[1].totalTime, 100u) << "the 7 microseconds of Push are not charged";
    EXPECT_EQ(g_Profiler.Nodes()[1].calls, 1u);
    s_now += 50;
    g_Profiler.EndFrame();
    // The stream is three header words plus three words for each node, here the root and one call.
    ASSERT_EQ(g_Profiler.StreamCount(), 3 + 3 * 2);
    // The clock went from 1000 to 1157 within the frame. Taking off the 7 microseconds of Push
    // leaves 150.
    EXPECT_EQ(g_Profiler.StreamWords()[0], 100u + 50u) << "nor is it charged to the frame";
}

TEST_F(Profiler, AFunctionFromTwoCallersMakesTwoNodesAndOneReportRow)
{
    const std::string root = UseTestSaveArea("profiler_");
    g_Profiler.Init("profile.txt", 0); // a bare name goes to the save area
    for (int caller : {4, 8}) {
        // Nothing calls Enable here: with a report file given to Init, the frames are profiled all
        // the same. The tree is kept from one frame to the next, so the second caller adds nodes
        // to those of the first.
        g_Profiler.BeginFrame();
        g_Profiler.Push(PROFILE_ENGINE, caller);
        g_Profiler.Push(PROFILE_ENGINE, 15);
        s_now += 1000;
        g_Profiler.Pop();
        g_Profiler.Pop();
        g_Profiler.EndFrame();
    }
    EXPECT_EQ(g_Profiler.NodeCount(), 5) << "root, both callers and the callee under each";
    g_Profiler.ProfileDump();
    const std::string report = ReadFile(root + "profile.txt");
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("Frame Count:                   2\n"), std::string::npos) << report;
    // Two frames of 1000 microseconds each average 1.00 ms.
    EXPECT_NE(report.find("Average frame time(ms):        1.00\n"), std::string::npos) << report;
    const size_t row = report.find("[SpriteDraw]");
    ASSERT_NE(row, std::string::npos) << report;
    EXPECT_EQ(report.find("[SpriteDraw]", row + 1), std::string::npos) << "one merged row";
    // The cut ends before the newline, so a changed column width or an extra column fails as well
    // as a wrong figure. The two callee nodes hold 2000 microseconds together, or 1.000 ms for
    // each of the two frames.
    EXPECT_EQ(report.substr(row, report.find('\n', row) - row),
              "[SpriteDraw]                                       1.000        1.000        1.000");
    EXPECT_LT(row, report.find("[HandleStep]")) << "the largest total first";
}

TEST_F(Profiler, TheDebuggerReplyAndStreamRecords)
{
    g_Profiler.Init(nullptr, 0);
    Buffer_Standard reply(0, eBuffer_Format_Grow, 1);
    g_Profiler.WriteProfileData(&reply);
    EXPECT_EQ(Words(reply), std::vector<uint32_t>{0}) << "before any frame";
    Frame();
    EXPECT_EQ(g_Profiler.FrameCount(), 0) << "disabled until the debugger enables it";

    g_Profiler.Enable(true);
    g_Profiler.BeginFrame();
    g_Profiler.Push(PROFILE_CODE, 7);
    g_Profiler.Push(PROFILE_FUNCTION, 3);
    // The time passes inside the inner call, so both open nodes are charged the same 20
    // microseconds.
    s_now += 20;
    g_Profiler.Pop();
    g_Profiler.Pop();
    reply.Seek(0, 0);
    g_Profiler.WriteProfileData(&reply);
    EXPECT_EQ(Words(reply), std::vector<uint32_t>{0}) << "inside a frame";
    g_Profiler.EndFrame();

    reply.Seek(0, 0);
    g_Profiler.WriteProfileData(&reply);
    const std::vector<uint32_t> w = Words(reply);
    const uint32_t NONE = 0xFFFFu;
    // Five words to a node, beginning with identifier, calls, total time and first child, where -1
    // means none. 100007 is type 1 with index 7, and 3 is type 0 with index 3.
    const std::vector<uint32_t> nodes = {0,      0, 0,  (uint32_t)-1, (uint32_t)-1, // unused root totals
                                         100007, 1, 20, 2,            (uint32_t)-1, //
                                         3,      1, 20, (uint32_t)-1, (uint32_t)-1};
    // 5 header words, 15 for the nodes, 1 flag word, 3 stream header words and 9 for the records
    // make 33.
    ASSERT_EQ(w.size(), 5 + nodes.size() + 1 + 3 + 3 * 3);
    EXPECT_EQ(w[0], 1u) << "frame count";
    EXPECT_EQ(w[4], 3u) << "node count";
    // The root's record carries its own (zero) counts and its first child.
    std::vector<uint32_t> got(w.begin() + 5, w.begin() + 5 + (long)nodes.size());
    std::vector<uint32_t> want = nodes;
    want[3] = 1;
    EXPECT_EQ(got, want);
    const size_t s = 5 + nodes.size();
    EXPECT_EQ(w[s], 1u) << "stream records follow";
    EXPECT_EQ(w[s + 3], 3u);
    const std::vector<uint32_t> record(w.begin() + (long)s + 4, w.end());
    // The shift binds tighter than the or, so the root's last word is 0xFFFF0001: no sibling in
    // the high half, node 1 as child in the low half.
    const std::vector<uint32_t> records = {0, 0, NONE << 16 | 1, 100007, 20, NONE << 16 | 2, 3, 20, NONE << 16 | NONE};
    EXPECT_EQ(record, records) << "identifiers as type x 100000 + index, sibling and child halves";
    EXPECT_EQ(g_Profiler.FrameCount(), 0) << "the reply starts afresh";
    // The root survives the reset, which is why the count falls to 1 and not to 0.
    EXPECT_EQ(g_Profiler.NodeCount(), 1);
    EXPECT_EQ(g_Profiler.StreamCount(), 0);

    // Profiling is still enabled from above, so this shows that a pause overrides it.
    g_Profiler.Pause(true);
    Frame();
    EXPECT_FALSE(g_bProfile);
    EXPECT_EQ(g_Profiler.FrameCount(), 0) << "paused";
}

TEST_F(Profiler, ReportsEveryIntervalAndAtTheEnd)
{
    const std::string root = UseTestSaveArea("profiler_");
    for (int interval : {0, 2}) {
        const std::string path = root + "every" + std::to_string(interval) + ".txt";
        g_Profiler.Init(path.c_str(), interval);
        for (int i = 0; i < 4; ++i)
            Frame(1500000);
        // Four frames make 6 seconds, well past an interval of 2. Interval 0 writes nothing until
        // ProfileDump is called.
        EXPECT_EQ(std::filesystem::exists(path), interval > 0) << interval;
        g_Profiler.ProfileDump();
        EXPECT_TRUE(std::filesystem::exists(path)) << interval;
        g_Profiler.Clean();
    }
}

TEST_F(Profiler, AnUnwritablePathIsReportedAndProfilingGoesOn)
{
    TErrStreamConsole output;
    tagIConsole* console = dbg_csol;
    // The console is a local object, so the global pointer must be put back before the test
    // returns.
    dbg_csol = &output;
    g_Profiler.Init("/nonexistent-folder/profile.txt", 1);
    // The second frame ends at 1.6 seconds and brings the interval report. The third ends 0.8
    // seconds later, too soon for another, so the second message comes from ProfileDump.
    for (int i = 0; i < 3; ++i)
        Frame(800000);
    g_Profiler.ProfileDump();
    dbg_csol = console;
    EXPECT_STREQ(output.m_pText, "Dumping profile data to /nonexistent-folder/profile.txt\n...FAILED to open file\n"
                                 "Dumping profile data to /nonexistent-folder/profile.txt\n...FAILED to open file\n");
    EXPECT_EQ(g_Profiler.FrameCount(), 3);
    EXPECT_TRUE(g_bProfile);
}

// In the stream 0xFFFF stands for no node, so 65534 is the highest index a sixteen-bit half can
// name.
TEST_F(Profiler, TheTreeStopsAt65535Nodes)
{
    g_Profiler.Init(nullptr, 0);
    g_Profiler.Enable(true);
    g_Profiler.BeginFrame();
    for (int caller = 0; caller < 300; ++caller) {
        g_Profiler.Push(PROFILE_CODE, caller);
        for (int callee = 0; callee < 256; ++callee) {
            g_Profiler.Push(PROFILE_FUNCTION, callee);
            s_now += 1;
            g_Profiler.Pop();
        }
        g_Profiler.Pop();
    }
    // Each caller needs 257 nodes. After the root, callers 0 to 253 fill indices 1 to 65278,
    // caller 254 gets 65279, and its callees 0 to 254 take the rest up to 65534.
    ASSERT_EQ(g_Profiler.NodeCount(), 65535);
    const SProfileTreeNode& last = g_Profiler.Nodes()[65534];
    EXPECT_EQ(last.id, 254u) << "the last path that fitted";
    const SProfileTreeNode& parent = g_Profiler.Nodes()[65535 - 256];
    EXPECT_EQ(parent.id, (uint32_t)PROFILE_CODE << 28 | 254u);
    EXPECT_EQ(parent.totalTime, 256u) << "its callee past the limit is charged to it";
    g_Profiler.EndFrame();
    EXPECT_EQ(g_Profiler.StreamCount(), 3 + 3 * 65535);
}

} // namespace
