// The buffer script functions through the function table: ids, checks and messages, files,
// asynchronous saves and loads (completed by a stand-in for the step's async pass), and the
// vertex-buffer copies.
#include "ContainerTestSupport.h"
#include "MathCall.h"
#include "containers/BufferTable.h"
#include "containers/DsHelpers.h"
#include "containers/functions/BufferFunctions.h"
#include "core/Errors.h"
#include "platform/BufferAsync.h"
#include "platform/Whitelist.h"
#include "render/VertexBuffer.h"
#include "support/TestSaveArea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test an empty set of buffers, which is why the tests can count on ids starting at 0.
class BufferFunctions : public testing::Test {
protected:
    void SetUp() override { InitBufferFunctions(); }
    void TearDown() override
    {
        FINALIZE_Code_Function();
        // Requests still queued are completed before the buffers go, so a test may end with saves
        // or loads pending and leave none of them to the next one.
        RunAsyncPass();
        for (int i = 0; i < g_BufferCount; ++i)
            FreeIBuffer(i);
        DestroyAllContainers();
    }

    // The values of one event, copied out because its map is destroyed right after the result
    // callback. A key that was not in the map shows as -999.
    struct SEvent {
        int subtype;
        double id, status, error;
    };

    // Returns the numeric field without looking at the value's kind, so it suits number entries
    // only. The map must exist, as the lookup result is used unchecked.
    static double Entry(int map, const char* key)
    {
        KZRValue k = Str(key);
        MapStore* e = GetDsMap(map)->Find(&k);
        return e ? e->m_value.val : -999;
    }

    // What the step's async pass does with the request list: runs each record's per-step
    // callback and, once complete, unlinks it, raises its event and destroys it.
    static std::vector<SEvent> RunAsyncPass()
    {
        std::vector<SEvent> events;
        // Held for the whole pass, callbacks included, since the list is walked and changed here.
        DS_AutoMutex lock;
        HTTP_REQ_CONTEXT* prev = nullptr;
        for (HTTP_REQ_CONTEXT* r = g_pHttpHead; r;) {
            // Read before the callbacks run and before the request can be deleted.
            HTTP_REQ_CONTEXT* next = r->m_pNext;
            if (r->m_Active && r->m_pProcessCallback)
                r->m_pProcessCallback(r);
            // Tested after the process callback, so a request that completes in its callback
            // raises its event in this same pass. That is how one pass is enough for the tests
            // below.
            if (r->m_Active && r->m_State == HTTP_STATE_COMPLETE) {
                (prev ? prev->m_pNext : g_pHttpHead) = next;
                int map = -1;
                // The callback returns the event subtype and hands over its map through the last
                // argument. The request is already out of the list by now, so the list never holds
                // a deleted record.
                int subtype = r->m_pResultCallback(r, r->m_pUserData, &map);
                events.push_back({subtype, Entry(map, "id"), Entry(map, "status"), Entry(map, "error")});
                DestroyDsMap(map);
                delete r;
                prev = nullptr;
                // Starts over from the head, because prev and next may be out of date once a
                // callback has run. Requests further up that are still incomplete therefore get
                // their process callback again in the same pass.
                r = g_pHttpHead;
                continue;
            }
            prev = r;
            r = next;
        }
        return events;
    }

    // Creates the buffer through the function table, as a script would, and returns its id, or -1
    // when refused. Kind 0 is a fixed buffer and kind 1 one that grows.
    static int Create(int size, int kind = 0, int alignment = 1)
    {
        return (int)Call("buffer_create", {Num(size), Num(kind), Num(alignment)}).val;
    }
};

// The bundle folder a test process starts with.
std::string DefaultBundle()
{
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    return exe.substr(0, exe.rfind('/') + 1) + "assets/";
}

// Text is asked for only when something was captured, otherwise the message is empty.
std::string Message(const KZErrorCapture& errors) { return errors.Count() ? errors.Text() : ""; }
// Looks for a part of the message, so expected texts may leave out whatever stands around them.
bool Says(const KZErrorCapture& errors, const char* text) { return Message(errors).find(text) != std::string::npos; }

} // namespace

TEST_F(BufferFunctions, TheFamilyIsRegisteredInOrder)
{
    // The indices must be 36 apart, so a function added to or removed from the family between
    // these two makes the check fail.
    EXPECT_EQ(IndexOf("buffer_copy_from_vertex_buffer") - IndexOf("buffer_create"), 36);
    EXPECT_EQ(Function_GetArguments(IndexOf("buffer_async_group_end")), 0);
    EXPECT_EQ(Function_GetArguments(IndexOf("buffer_load_partial")), 5);
}

TEST_F(BufferFunctions, IdsAreReusedLowestFirst)
{
    EXPECT_EQ(Create(8), 0);
    EXPECT_EQ(Create(8), 1);
    Call("buffer_delete", {Num(0)});
    // Ids 0 and 1 were in use and 0 was deleted, so the next buffer takes 0 and not 2.
    EXPECT_EQ(Create(8), 0);
    // The alignment 3 is accepted and rounded up to the next power of two, 4.
    EXPECT_EQ(Call("buffer_get_alignment", {Num(Create(16, 0, 3))}).val, 4);
    EXPECT_EQ(Call("buffer_get_type", {Num(Create(16, 2, 1))}).val, 2);
}

TEST_F(BufferFunctions, CreationChecks)
{
    // Arguments that must be refused with -1 and a message. INT32_MAX is paired with alignment
    // 1024, which is itself accepted, so the size message is the one expected.
    struct Case {
        int size, alignment;
        const char* message;
    } cases[] = {
        {16, 0, "buffer_create: Illegal alignment size"},
        {16, 1025, "buffer_create: Illegal alignment size"},
        {0, 1, "buffer_create: Illegal size"},
        {INT32_MAX, 1024, "buffer_create: Illegal size"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the message of one case cannot satisfy the next.
        KZErrorCapture errors;
        EXPECT_EQ(Create(c.size, 0, c.alignment), -1) << c.message;
        EXPECT_TRUE(Says(errors, c.message)) << Message(errors);
    }
    KZErrorCapture errors;
    EXPECT_EQ(Create(4, 9, 1), -1);
    EXPECT_TRUE(Says(errors, "Unknown buffer type, should be one of buffer_fixed")) << Message(errors);
}

TEST_F(BufferFunctions, ReadsWritesAndTheirMessages)
{
    int id = Create(4);
    EXPECT_EQ(Call("buffer_write", {Num(id), Num(eBuffer_U16), Num(513)}).val, 0);
    // The position is 2 after the U16, and four more bytes do not fit in a fixed buffer of 4. The
    // write gives -2 and the position stays, as buffer_tell confirms.
    EXPECT_EQ(Call("buffer_write", {Num(id), Num(eBuffer_S32), Num(1)}).val, -2);
    EXPECT_EQ(Call("buffer_tell", {Num(id)}).val, 2);
    EXPECT_EQ(Call("buffer_seek", {Num(id), Num(0), Num(0)}).val, 0);
    EXPECT_EQ(Call("buffer_read", {Num(id), Num(eBuffer_U16)}).val, 513);
    // 513 is 2 * 256 + 1, stored low byte first, so offset 1 holds 2. Peek leaves the position at
    // 2, which the failing read below depends on.
    EXPECT_EQ(Call("buffer_peek", {Num(id), Num(1), Num(eBuffer_U8)}).val, 2);
    {
        KZErrorCapture errors;
        KZRValue r = Call("buffer_read", {Num(id), Num(eBuffer_S32)});
        // IBuffer::Read puts -3 in the value in this situation, but the script function returns 0
        // and reports the error.
        EXPECT_EQ(r.val, 0);
        EXPECT_TRUE(Says(errors, "Attempting to read from outside the buffer, returning 0")) << Message(errors);
    }
    {
        KZErrorCapture errors;
        // Goes back to the start so that the two bytes are in range and the 0 can only come from
        // the type.
        Call("buffer_seek", {Num(id), Num(0), Num(0)});
        EXPECT_EQ(Call("buffer_read", {Num(id), Num(eBuffer_F16)}).val, 0);
        EXPECT_EQ(errors.Count(), 0) << "f16 reads 0 without a message";
    }
    KZRValue v = Num(7);
    EXPECT_EQ(KZQSL_BUFFER_Write(id, eBuffer_U8, &v), 0);
    Call("buffer_delete", {Num(id)});
    KZErrorCapture errors;
    // Both getters return -1 for a deleted id, but only buffer_get_size reports it. The count is
    // therefore checked between the two calls.
    EXPECT_EQ(Call("buffer_get_type", {Num(id)}).val, -1);
    EXPECT_EQ(errors.Count(), 0) << "no message for buffer_get_type";
    EXPECT_EQ(Call("buffer_get_size", {Num(id)}).val, -1);
    EXPECT_TRUE(Says(errors, "Illegal Buffer Index"));
    // The direct entry point tells a missing buffer by its result: -1 here, 0 for the same write
    // before the delete.
    EXPECT_EQ(KZQSL_BUFFER_Write(id, eBuffer_U8, &v), -1);
}

TEST_F(BufferFunctions, CopyExistsAndEncodings)
{
    int a = Create(4), b = Create(4, 1);
    Call("buffer_fill", {Num(a), Num(0), Num(eBuffer_U8), Num(97), Num(-1)});
    // Two bytes at offset 3 need 5, one more than the target has.
    Call("buffer_copy", {Num(a), Num(1), Num(2), Num(b), Num(3)});
    EXPECT_EQ(Call("buffer_get_size", {Num(b)}).val, 5) << "a grow target grows";
    EXPECT_EQ(TextResult(Call("buffer_base64_encode", {Num(a), Num(0), Num(2)})), "YWE=");
    EXPECT_EQ(TextResult(Call("buffer_md5", {Num(a), Num(0), Num(3)})), "47bce5c74f589f4867dbd57e9ca9f808");
    {
        KZErrorCapture errors;
        // The script function refuses a copy within one buffer, although IBuffer::Copy can do it.
        Call("buffer_copy", {Num(a), Num(0), Num(1), Num(a), Num(0)});
        EXPECT_TRUE(Says(errors, "Source and Destination buffers can't be the same"));
        Call("buffer_copy", {Num(a), Num(0), Num(1), Num(99), Num(0)});
        EXPECT_TRUE(Says(errors, "Illegal Source Buffer Index"));
    }
    // Ids are accepted as numeric text and as 64-bit integers too. An undefined value is no id and
    // gives false instead of being taken as 0, which does exist here.
    EXPECT_TRUE(Call("buffer_exists", {Str("0")}).val);
    EXPECT_TRUE(Call("buffer_exists", {Int64(1)}).val);
    EXPECT_FALSE(Call("buffer_exists", {OfKind(KIND_UNDEFINED)}).val);
    EXPECT_FALSE(Call("buffer_exists", {Num(7)}).val);

    int decoded = (int)Call("buffer_base64_decode", {Str("YWJj")}).val;
    EXPECT_EQ(Call("buffer_get_size", {Num(decoded)}).val, 3) << "only the decoded bytes";
    EXPECT_EQ(Call("buffer_get_type", {Num(decoded)}).val, eBuffer_Format_Grow);
    EXPECT_EQ(Call("buffer_sizeof", {Num(eBuffer_F64)}).val, 8);
    EXPECT_EQ(Call("buffer_get_address", {Num(decoded)}).kind, KIND_PTR);
}

TEST_F(BufferFunctions, FilesSavedAndLoaded)
{
    UseTestSaveArea("bufferfn_");
    int id = Create(3);
    Call("buffer_fill", {Num(id), Num(0), Num(eBuffer_U8), Num(120), Num(-1)});
    Call("buffer_save", {Num(id), Str("x.bin")});
    int loaded = (int)Call("buffer_load", {Str("x.bin")}).val;
    EXPECT_EQ(Call("buffer_get_size", {Num(loaded)}).val, 3);
    EXPECT_EQ(Call("buffer_peek", {Num(loaded), Num(2), Num(eBuffer_U8)}).val, 120);
    Call("buffer_load_partial", {Num(id), Str("x.bin"), Num(0), Num(1), Num(0)});

    KZErrorCapture errors;
    EXPECT_EQ(Call("buffer_load", {Str("missing.bin")}).val, -1);
    EXPECT_TRUE(Says(errors, "Cannot load buffer file"));
    // Ids are handed out lowest first, so loaded + 1 is the one the failed load would have used.
    // If it still existed, each failed load would leave a buffer behind.
    EXPECT_EQ(Call("buffer_exists", {Num(loaded + 1)}).val, 0) << "the failed load freed its buffer";
}

TEST_F(BufferFunctions, AsyncSaveCompletesInTheNextPass)
{
    std::string root = UseTestSaveArea("bufferfn_");
    int id = Create(2);
    Call("buffer_fill", {Num(id), Num(0), Num(eBuffer_U8), Num(65), Num(-1)});
    // The result is the id of the request, not of a buffer. The event carries the same id, which
    // is how a script matches the two.
    int request = (int)Call("buffer_save_async", {Num(id), Str("a.bin"), Num(0), Num(-1)}).val;
    EXPECT_GE(request, 0);
    // A save outside any group goes to the folder "default", which the path here and the group
    // below both rely on.
    EXPECT_FALSE(std::filesystem::exists(root + "default/a.bin")) << "nothing is written before the pass";
    std::vector<SEvent> events = RunAsyncPass();
    // Has to stop the test on failure, as events[0] is read next.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subtype, 72);
    EXPECT_EQ(events[0].id, request);
    EXPECT_EQ(events[0].status, 1);
    EXPECT_EQ(events[0].error, 0);
    EXPECT_TRUE(std::filesystem::exists(root + "default/a.bin"));

    // A named group loads its files back from the group's folder.
    int target = Create(1, 1);
    // Uses the name of the folder the ungrouped save wrote to, so the load finds a.bin there.
    Call("buffer_async_group_begin", {Str("default")});
    // Inside a group a load only joins it and returns -1. The request id comes from
    // buffer_async_group_end, and the group raises a single event.
    EXPECT_EQ(Call("buffer_load_async", {Num(target), Str("a.bin"), Num(1), Num(-1)}).val, -1);
    testing::internal::CaptureStdout();
    int group = (int)Call("buffer_async_group_end", {}).val;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "LOAD: checking file a.bin\nLOAD: numFiles 1, numBundleFiles 0\n");
    events = RunAsyncPass();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, group);
    EXPECT_EQ(events[0].status, 1);
    // The file has 2 bytes and goes to offset 1, so the 1-byte target must grow to 3.
    EXPECT_EQ(Call("buffer_get_size", {Num(target)}).val, 3) << "grown to fit at the offset";
    EXPECT_EQ(Call("buffer_peek", {Num(target), Num(2), Num(eBuffer_U8)}).val, 65);
}

TEST_F(BufferFunctions, AsyncLoadHoldsItsBuffer)
{
    UseTestSaveArea("bufferfn_");
    int id = Create(2);
    Call("buffer_save", {Num(id), Str("h.bin")});
    // Queued loads print lines about their files. This capture stays open over both loads and ends
    // further down, where its text is dropped.
    testing::internal::CaptureStdout();
    Call("buffer_load_async", {Num(id), Str("h.bin"), Num(0), Num(-1)});
    {
        KZErrorCapture errors;
        // The queued load holds a use of the buffer, so the delete is refused with a message and
        // the buffer stays.
        Call("buffer_delete", {Num(id)});
        EXPECT_TRUE(Says(errors, "Cannot delete buffer, it's in use"));
        EXPECT_TRUE(Call("buffer_exists", {Num(id)}).val);
    }
    RunAsyncPass();
    Call("buffer_delete", {Num(id)});
    EXPECT_FALSE(Call("buffer_exists", {Num(id)}).val) << "released once its load completed";

    // A buffer the engine frees while a load is queued is never written.
    id = Create(2);
    Call("buffer_load_async", {Num(id), Str("h.bin"), Num(0), Num(-1)});
    // FreeIBuffer does not stop at the use count that made buffer_delete refuse.
    FreeIBuffer(id);
    testing::internal::GetCapturedStdout();
    std::vector<SEvent> events = RunAsyncPass();
    ASSERT_EQ(events.size(), 1u);
    // The event is still raised, but with status 0 where a completed load has 1.
    EXPECT_EQ(events[0].status, 0);
}

TEST_F(BufferFunctions, GroupMisuseIsFatal)
{
    std::string root = UseTestSaveArea("bufferfn_");
    int id = Create(2);
    // A short script of group calls and the message it must cause. The steps run one after another
    // on the same buffer, so each has to leave no group open and no request queued.
    struct Step {
        const char* what;
        std::vector<const char*> calls; // "begin NAME", "save", "load", "end"
        const char* message;
    } steps[] = {
        {"two groups", {"begin g", "begin h"}, "only one buffer group at a time"},
        {"bad name", {"begin a/b"}, "Group name should not contain whitespace or slash characters."},
        {"bad name", {"begin a b"}, "Group name should not contain whitespace or slash characters."},
        {"no group", {"end"}, "no matching buffer_group_begin"},
        {"empty group", {"begin g", "end"}, "no content in group to save"},
        {"save after load", {"begin g", "load", "save"}, "mixing async save and loads in the same group"},
        {"load after save", {"begin g", "save", "load"}, "mixing async save and loads in the same group"},
    };
    for (const Step& s : steps) {
        // Collects the errors of all calls in the step, so it does not matter which of them
        // reports the message.
        KZErrorCapture errors;
        for (const char* c : s.calls) {
            // Everything after the 6 characters of "begin " is the name, blanks included: "begin a
            // b" gives the group "a b".
            if (strncmp(c, "begin ", 6) == 0)
                Call("buffer_async_group_begin", {Str(c + 6)});
            else if (strcmp(c, "save") == 0)
                Call("buffer_save_async", {Num(id), Str("f.bin"), Num(0), Num(-1)});
            else if (strcmp(c, "load") == 0)
                Call("buffer_load_async", {Num(id), Str("f.bin"), Num(0), Num(-1)});
            else
                Call("buffer_async_group_end", {});
        }
        EXPECT_TRUE(Says(errors, s.message)) << s.what << ": " << Message(errors);
        // Close whatever the step left open.
        if (g_pAsyncGroup) {
            testing::internal::CaptureStdout();
            // Closing can itself report an error, for instance when the group is empty after "two
            // groups". It goes to the capture of this step, whose message was checked before.
            Call("buffer_async_group_end", {});
            testing::internal::GetCapturedStdout();
        }
        // Completes the requests of the step, so that its loads no longer hold the buffer when the
        // next step starts.
        RunAsyncPass();
    }

    // Loads from the bundle and from the save area may not share a group.
    std::string bundle = root + "bundle/";
    std::filesystem::create_directories(bundle);
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before any load looks for it.
    std::ofstream(bundle + "b.bin") << "b";
    LoadSave::SetBundleRoot(bundle.c_str());
    KZErrorCapture errors;
    testing::internal::CaptureStdout();
    Call("buffer_async_group_begin", {Str("g")});
    Call("buffer_load_async", {Num(id), Str("b.bin"), Num(0), Num(-1)});
    // There is no s.bin in the bundle folder, so this load counts as one from the save area.
    Call("buffer_load_async", {Num(id), Str("s.bin"), Num(0), Num(-1)});
    // The refused group gives -1 in place of a request id.
    EXPECT_EQ(Call("buffer_async_group_end", {}).val, -1);
    testing::internal::GetCapturedStdout();
    // The bundle root is global, so without this later tests would look in this test's folder.
    LoadSave::SetBundleRoot(DefaultBundle().c_str());
    EXPECT_TRUE(Says(errors, "Do not mix buffer loads from bundle and savedata in one group."));
    // Both loads took a use of the same buffer. One not given back would keep buffer_delete
    // refusing it for good.
    EXPECT_EQ(GetIBuffer(id)->m_UseCount, 0) << "the refused loads gave their buffer back";
}

TEST_F(BufferFunctions, GroupOptions)
{
    UseTestSaveArea("bufferfn_");
    EXPECT_EQ(Call("buffer_async_group_option", {Str("subtitle"), Str("sub")}).val, 1);
    EXPECT_STREQ(g_SaveSubTitle, "sub");
    EXPECT_EQ(Call("buffer_async_group_option", {Str("showdialog"), Num(1)}).val, 1);
    EXPECT_TRUE(g_ShowSaveDialogs);
    // The option is stored although the result is 0. Unknown names give 0 as well, so the result
    // alone does not tell whether an option was taken.
    EXPECT_EQ(Call("buffer_async_group_option", {Str("saveslotsize"), Num(12)}).val, 0);
    EXPECT_EQ(g_SaveSlotSize, 12);

    // Only names inside the save area reach the whitelist.
    Call("buffer_async_group_option", {Str("temprloc"), Str("/etc/")});
    Call("buffer_async_group_option", {Str("temprloc"), Str("../outside")});
    EXPECT_FALSE(IsFilenameInWhiteList(g_pSaveWhitelist, "/etc/passwd"));
    EXPECT_FALSE(IsFilenameInWhiteList(g_pSaveWhitelist, "../outside/x"));
    // Ending in a slash, the entry covers the files below that folder, so temp/x is found.
    Call("buffer_async_group_option", {Str("temprloc"), Str("temp/")});
    EXPECT_TRUE(IsFilenameInWhiteList(g_pSaveWhitelist, "temp/x"));

    testing::internal::CaptureStdout();
    EXPECT_EQ(Call("buffer_async_group_option", {Str("colour"), Num(1)}).val, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unknown option colour passed to F_BUFFER_Async_Group_Option\n");
}

TEST_F(BufferFunctions, VertexBufferCopies)
{
    // Three vertices of 4 bytes. Each byte has its own value, so a peeked value shows which vertex
    // was copied.
    const uint8_t vertices[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The calls below pass 0 as the vertex buffer, so the test stops if another index comes back.
    ASSERT_EQ(AllocBufferVertex(12), 0);
    Buffer_Vertex& vb = *GetBufferVertex(0);
    memcpy(vb.m_pData, vertices, sizeof vertices);
    // The bytes were copied in directly, so the vertex count has to be set by hand.
    vb.m_NumVerts = 3;
    VertexFormat* format = AddVertexFormat(new VertexFormat);
    // The format gives the size of a vertex: a single colour, 4 bytes.
    format->Add(kzVertexType_Colour, kzVertexUsage_Colour, 1);
    vb.m_Format = format->m_ID;

    int all = (int)Call("buffer_create_from_vertex_buffer", {Num(0), Num(0), Num(1)}).val;
    EXPECT_EQ(Call("buffer_get_size", {Num(all)}).val, 12);
    // Starts at vertex 1 and asks for 9. Only 2 of the 3 vertices are left, so 2 * 4 = 8 bytes are
    // copied, beginning with the value 5.
    int part = (int)Call("buffer_create_from_vertex_buffer_ext", {Num(0), Num(1), Num(1), Num(1), Num(9)}).val;
    EXPECT_EQ(Call("buffer_get_size", {Num(part)}).val, 8) << "the count is cut at the last vertex";
    EXPECT_EQ(Call("buffer_peek", {Num(part), Num(0), Num(eBuffer_U8)}).val, 5);
    int target = Create(2, 1);
    // Vertex 2 holds 9 to 12 and goes to offset 1, so the 2-byte target grows to 5 and its last
    // byte is 12.
    Call("buffer_copy_from_vertex_buffer", {Num(0), Num(2), Num(1), Num(target), Num(1)});
    EXPECT_EQ(Call("buffer_get_size", {Num(target)}).val, 5);
    EXPECT_EQ(Call("buffer_peek", {Num(target), Num(4), Num(eBuffer_U8)}).val, 12);

    // A call with one bad argument and its message. The start vertex 3 is just out of range, as
    // the buffer has vertices 0 to 2.
    struct Case {
        const char* function;
        std::vector<KZRValue> args;
        const char* message;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {Num(5), Num(0), Num(1)},
         "buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {Num(0), Num(0), Num(2048)},
         "buffer_create_from_vertex_buffer: Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {Num(0), Num(0), Num(1), Num(0), Num(0)},
         "buffer_create_from_vertex_buffer_ext: Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {Num(0), Num(0), Num(1), Num(3), Num(1)},
         "buffer_create_from_vertex_buffer_ext: Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {Num(0), Num(0), Num(1), Num(77), Num(0)},
         "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index"},
        {"buffer_copy_from_vertex_buffer", {Num(3), Num(0), Num(1), Num(target), Num(0)},
         "buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index"},
    };
    for (const Case& c : cases) {
        KZErrorCapture errors;
        Call(c.function, c.args);
        EXPECT_TRUE(Says(errors, c.message)) << c.message << " / " << Message(errors);
    }
    {
        // Vertices counted past the data (a release writer's short values) are not read.
        vb.m_NumVerts = 5;
        // Five vertices would be 20 bytes, but the copy is limited to the 12 bytes of data.
        int whole = (int)Call("buffer_create_from_vertex_buffer", {Num(0), Num(0), Num(1)}).val;
        EXPECT_EQ(Call("buffer_get_size", {Num(whole)}).val, 12);
    }
    vb.m_Frozen = true;
    KZErrorCapture errors;
    // The arguments are otherwise valid, so the frozen flag is the only reason to refuse.
    Call("buffer_copy_from_vertex_buffer", {Num(0), Num(0), Num(1), Num(target), Num(0)});
    EXPECT_TRUE(Says(errors, "buffer_copy_from_vertex_buffer: Can't copy from frozen vertex buffer."));
    // The vertex buffer refers to the format by its id, so it is freed first.
    EXPECT_TRUE(FreeBufferVertex(0));
    DeleteVertexFormat(format);
}
