/*
 * Checks timelines at three levels: the moments inside one timeline, the global table of
 * timelines, and the loading of that table from a TMLN chunk. The fixture resets the table around
 * each test and binds a small code table, since both are global state. Tests of moments build
 * their timelines with Make, while loading tests build a file from JSON and hand its chunk to the
 * loader with the global file bounds set. The corruption test changes one field at a time in a
 * copy of a good file and expects the load to fail, leave a message and keep no timeline.
 */
#include "core/Code.h"
#include "core/CodeTables.h"
#include "core/Console.h"
#include "platform/DataFile.h"
#include "gameloop/Event.h"
#include "gameloop/TimeLine.h"
#include "tools/DataFileView.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Steps of a timeline, as text.
std::string Steps(const CTimeLine* t)
{
    std::string s;
    for (int i = 0; i < t->GetCount(); ++i)
        s += (i ? "," : "") + std::to_string(t->GetStep(i));
    return s;
}

// Eight entries without functions: the tests only look at which index a moment is bound to and
// never run the code. The 8 in s_binding has to match this size, and the JSON below may use codes
// 0 to 7.
SCodeBinding s_code[8] = {};
SLLVMVars s_binding = {nullptr, 0, 0, 0, 8, nullptr, nullptr, s_code, nullptr};

class TimeLines : public testing::Test {
protected:
    void SetUp() override
    {
        TimeLine_Init();
        g_pLLVMVars = &s_binding; // moments bind to entries of a code table
    }
    void TearDown() override
    {
        TimeLine_Init();
        // The file bytes belong to a vector inside the test, so these pointers would dangle once
        // it has ended.
        g_pWADBaseAddress = g_pWADEndAddress = nullptr;
        g_pLLVMVars = nullptr;
    }

    // A timeline with moments at the given steps, each with a placeholder event.
    CTimeLine* Make(std::initializer_list<int> steps)
    {
        CTimeLine* t = TimeLine_Data(TimeLine_Add());
        for (int s : steps)
            t->AddMoment(s);
        return t;
    }

    // Builds the file and loads its chunk. The caller owns the bytes and must keep them alive
    // while it uses the timelines, because the global file pointers lead into them.
    bool Load(const std::string& json, std::vector<uint8_t>& file, SDataBuilderLayout& layout)
    {
        std::string error;
        if (!DataBuilder_Build((R"({"header": {"projectName": "p"}, "timelines": )" + json + "}").c_str(), ".", file,
                               error, &layout)) {
            // A JSON or builder error is reported here, so that it is not taken for a refusal by
            // the loader.
            ADD_FAILURE() << error;
            return false;
        }
        return LoadChunk(file, layout);
    }
    static bool LoadChunk(std::vector<uint8_t>& file, const SDataBuilderLayout& layout)
    {
        const SDataBuilderChunk* c = DataBuilder_FindChunk(layout, "TMLN");
        g_pWADBaseAddress = file.data();
        g_pWADEndAddress = file.data() + file.size();
        // The loader gets the chunk's body, which starts 8 bytes after the chunk's offset, behind
        // the tag and the length. The last argument is the start of the file, the base for offsets
        // stored in it.
        return TimeLine_Load(file.data() + c->offset + 8, (int)c->size, file.data());
    }
};

TEST_F(TimeLines, ScriptMomentsGoToTheirSortedPlace)
{
    CTimeLine* t = Make({0, 10});
    // Kept to show that inserting step 5 moves this same event from index 1 to 2, instead of
    // making a new one.
    CEvent* at10 = t->GetEvent(1).m_pEvent;
    t->AddMomentScript(5, 7);
    EXPECT_EQ(Steps(t), "0,5,10");
    EXPECT_EQ(t->GetEvent(1).m_kind, STimeLineEntry::SCRIPT);
    EXPECT_EQ(t->GetEvent(1).m_script, 7);
    EXPECT_EQ(t->GetEvent(2).m_pEvent, at10);
    t->AddMomentScript(10, 8); // an existing step is left alone
    EXPECT_EQ(t->GetEvent(2).m_kind, STimeLineEntry::EVENT);
    t->MakeMomentScript(10, 8); // replaces it (its event is deleted)
    EXPECT_EQ(t->GetEvent(2).m_kind, STimeLineEntry::SCRIPT);
    EXPECT_EQ(t->GetEvent(2).m_script, 8);
    t->AddMomentScript(-3, 1);
    t->AddMomentScript(99, 2);
    EXPECT_EQ(Steps(t), "-3,0,5,10,99");
    // Five moments have indices 0 to 4, so 5 is one past the end. Reading outside the range gives
    // NONE or 0; a step of 0 therefore does not prove that the moment exists.
    EXPECT_EQ(t->GetEvent(5).m_kind, STimeLineEntry::NONE);
    EXPECT_EQ(t->GetStep(-1), 0);

    CTimeLine* empty = Make({});
    empty->AddMomentScript(4, 0);
    EXPECT_EQ(Steps(empty), "4");
}

TEST_F(TimeLines, LookupsByPosition)
{
    CTimeLine* t = Make({0, 10, 20});
    // FindLarger gives the first index whose step is at or after the position, or the count if
    // there is none. FindSmaller gives the last index at or before it, or -1. For 10.5 among 0,
    // 10, 20 these are 2 and 1; for exactly 10 both are 1; for 25 they are 3 and 2.
    struct {
        double position;
        int larger, smaller;
    } cases[] = {{10.5, 2, 1}, {-1, 0, -1}, {25, 3, 2}, {10, 1, 1}, {0, 0, 0}, {20, 2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(t->FindLarger(c.position), c.larger) << c.position;
        EXPECT_EQ(t->FindSmaller(c.position), c.smaller) << c.position;
    }
    // Find takes a step and wants an exact match: step 10 sits at index 1, and 11 has no moment.
    EXPECT_EQ(t->Find(10), 1);
    EXPECT_EQ(t->Find(11), -1);
    CTimeLine* empty = Make({});
    EXPECT_EQ(empty->FindLarger(3), 0);
    EXPECT_EQ(empty->FindSmaller(3), -1);
}

TEST_F(TimeLines, DeletingAMomentKeepsTheOthersActions)
{
    CTimeLine* t = Make({0, 10, 20});
    CEvent* at10 = t->GetEvent(1).m_pEvent;
    CEvent* at20 = t->GetEvent(2).m_pEvent;
    // The argument is a step, not an index. Steps and events must shift together, or step 10 would
    // run the actions of another moment.
    t->DeleteMoment(0);
    EXPECT_EQ(Steps(t), "10,20");
    EXPECT_EQ(t->GetEvent(0).m_pEvent, at10);
    EXPECT_EQ(t->GetEvent(1).m_pEvent, at20);
    t->DeleteMoment(15); // no such step
    t->DeleteMoment(99);
    EXPECT_EQ(Steps(t), "10,20");
    // A script moment has no event of its own to delete, but it goes the same way.
    t->AddMomentScript(15, 3);
    t->DeleteMoment(15);
    EXPECT_EQ(Steps(t), "10,20");
}

TEST_F(TimeLines, DeletingATimelineEmptiesOnlyItsSlot)
{
    CTimeLine* first = Make({1});
    Make({2});
    CTimeLine* third = Make({3});
    EXPECT_STREQ(TimeLine_Name(1), "__newtimeline1");
    EXPECT_TRUE(TimeLine_Delete(1));
    // The number counts slots, empty ones included, so ids held elsewhere stay valid after a
    // deletion.
    EXPECT_EQ(TimeLine_Number(), 3);
    EXPECT_FALSE(TimeLine_Exists(1));
    EXPECT_STREQ(TimeLine_Name(1), "<undefined>");
    // No two slots share a timeline or a name: each survivor is where it was.
    EXPECT_EQ(TimeLine_Data(0), first);
    EXPECT_EQ(TimeLine_Data(2), third);
    EXPECT_STREQ(TimeLine_Name(2), "__newtimeline2");
    EXPECT_EQ(TimeLine_Find("__newtimeline2"), 2);
    EXPECT_EQ(TimeLine_Find("__newtimeline1"), -1);
    // Deleting an empty slot fails, as do the first index past the end and a negative one.
    EXPECT_FALSE(TimeLine_Delete(1));
    EXPECT_FALSE(TimeLine_Delete(3));
    EXPECT_FALSE(TimeLine_Delete(-1));
    EXPECT_TRUE(TimeLine_Delete(2));
    EXPECT_TRUE(TimeLine_Delete(0));
    // Emptied slots are not used again: with all three deleted, the next timeline still gets index
    // 3.
    EXPECT_EQ(TimeLine_Add(), 3);
}

TEST_F(TimeLines, LoadsNamesMomentsAndEmptySlots)
{
    std::vector<uint8_t> file;
    SDataBuilderLayout layout;
    ASSERT_TRUE(Load(R"([{"name": "tl_walk", "moments": [{"step": 0, "code": 2}, {"step": 30, "code": 5}]}, null,
                        {"name": "tl_none", "moments": []}])",
                     file, layout));
    // The null in the JSON takes a slot without a timeline, which is why "tl_none" is found at 2
    // and not at 1.
    EXPECT_EQ(TimeLine_Number(), 3);
    EXPECT_STREQ(TimeLine_Name(0), "tl_walk");
    EXPECT_STREQ(TimeLine_Name(1), "<undefined>");
    EXPECT_EQ(TimeLine_Data(1), nullptr);
    EXPECT_EQ(TimeLine_Find("tl_none"), 2);
    CTimeLine* walk = TimeLine_Data(0);
    EXPECT_EQ(Steps(walk), "0,30");
    ASSERT_EQ(walk->GetEvent(1).m_kind, STimeLineEntry::EVENT);
    EXPECT_EQ(walk->GetEvent(1).m_pEvent->m_pCode->m_CodeIndex, 5);
    EXPECT_EQ(TimeLine_Data(2)->GetCount(), 0);
    EXPECT_TRUE(TimeLine_Prepare());
}

TEST_F(TimeLines, EveryCorruptCountOrOffsetFailsTheLoadByName)
{
    std::vector<uint8_t> good;
    SDataBuilderLayout layout;
    ASSERT_TRUE(Load(R"([{"name": "a", "moments": [{"step": 1, "code": 0}, {"step": 4, "code": 1}]}, null,
                        {"name": "b", "moments": [{"step": 2, "code": 0}]}])",
                     good, layout));
    int tried = 0;
    for (const SDataBuilderField& field : layout.fields) {
        // Only counts and offsets of this chunk are altered, because a wrong one would lead the
        // loader outside its data.
        if (field.name.rfind("TMLN", 0) != 0 || (field.kind != EDataField::Count && field.kind != EDataField::Offset))
            continue;
        // A value close to the largest signed number, where adding to it can overflow; the file's
        // size, the first offset past the end; and all bits set, which is -1 when read as signed.
        for (uint32_t bad : {0x7FFFFFF0u, (uint32_t)good.size(), 0xFFFFFFFFu}) {
            // A new copy each time, so that exactly one field is wrong.
            std::vector<uint8_t> file = good;
            memcpy(&file[field.offset], &bad, 4);
            TErrStreamConsole errors;
            tagIConsole* saved = rel_csol;
            rel_csol = &errors;
            EXPECT_FALSE(LoadChunk(file, layout)) << field.name << " = " << bad;
            // The console must be put back before errors goes out of scope.
            rel_csol = saved;
            EXPECT_NE(strstr(errors.m_pText, "ERROR: TMLN chunk"), nullptr) << field.name;
            // A failure in a later timeline also drops those read before it, so no half-loaded
            // table remains.
            EXPECT_EQ(TimeLine_Number(), 0) << field.name;
            ++tried;
        }
    }
    // Guards against a filter that matches nothing and passes without a single try. With three
    // values for each field, at least seven fields are needed.
    EXPECT_GT(tried, 20);

    // Steps that do not ascend break the binary searches: refused.
    std::vector<uint8_t> file = good;
    const SDataBuilderField* count = DataBuilder_FindField(layout, "TMLN[0].moments.count");
    ASSERT_NE(count, nullptr);
    uint32_t four = 1;
    // Past the 4-byte count come 8-byte records that begin with the step, so this is the step of
    // the second one. Its 4 becomes 1, which shows that equal steps are refused too.
    memcpy(&file[count->offset + 4 + 8], &four, 4); // moment 1 gets step 1, as moment 0 has
    TErrStreamConsole errors;
    tagIConsole* saved = rel_csol;
    rel_csol = &errors;
    EXPECT_FALSE(LoadChunk(file, layout));
    rel_csol = saved;
    EXPECT_STREQ(errors.m_pText, "ERROR: TMLN chunk: timeline 0: bad moment step order\n");
}

} // namespace
