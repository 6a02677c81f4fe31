// The cloud save functions without a cloud service, the cloud completion's async map, and the
// virtual key functions over the input layer's table.
#include "ServicesCall.h"
#include "platform/FileLayer.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "core/Console.h"
#include "platform/HttpRequest.h"
#include "platform/VirtualKeys.h"
#include "services/Cloud.h"
#include "support/ErrorLines.h"
#include "support/Values.h"

namespace {

// Each test gets the service functions registered and an empty table of 128 virtual keys; both are
// released before the file layer is torn down.
class CloudKeys : public FileLayer {
protected:
    void SetUp() override
    {
        FileLayer::SetUp();
        RegisterServiceFamilies();
        VirtualKeys_Create(VIRTUAL_KEY_MAX);
    }
    void TearDown() override
    {
        VirtualKeys_Free();
        FINALIZE_Code_Function();
        FileLayer::TearDown();
    }
};

// A map's value under key as text ("<missing>" when absent).
std::string MapValue(int map, const char* key)
{
    // Held until the function returns, because the map and the entry found in it are read in
    // place. The text is copied into the result before the lock is released.
    DS_AutoMutex lock;
    CDS_Map* m = GetDsMap(map);
    if (!m)
        return "<no map>";
    KZRValue k = Str(key);
    const MapStore* e = m->Find(&k);
    return e ? TextOf(e->m_value) : "<missing>";
}

} // namespace

// A handle is the table index plus one. The arguments are position and size while the table keeps
// edges: x 10 and width 30 give right 40, y 20 and height 40 give bottom 60. Flags are 1 for a key
// in use and 3 once it is shown.
TEST_F(CloudKeys, VirtualKeysAreHandedOutShownHiddenAndFreed)
{
    for (int i = 1; i <= VIRTUAL_KEY_MAX; ++i)
        ASSERT_EQ(NumberOf(CallBuiltin("virtual_key_add", {Num(10), Num(20), Num(30), Num(40), Num(65)})), i);
    // The loop has filled all 128 places, so one more key gets -1.
    EXPECT_EQ(NumberOf(CallBuiltin("virtual_key_add", {Num(0), Num(0), Num(1), Num(1), Num(66)})), -1.0);
    // A reference into the live table, so the flag checks below see what each call changed.
    const SVirtualKeyDef& k = g_pVirtualKeys[0];
    EXPECT_EQ(k.flags, 1);
    EXPECT_EQ(k.right, 40);
    EXPECT_EQ(k.bottom, 60);
    EXPECT_EQ(k.key, 65);

    CallBuiltin("virtual_key_show", {Num(1)});
    EXPECT_EQ(k.flags, 3);
    CallBuiltin("Zumo_HideVirtualKey", {Num(1)});
    EXPECT_EQ(k.flags, 1);

    // Handles outside 1 to 128 change nothing.
    CallBuiltin("virtual_key_show", {Num(128)});
    for (const char* name : {"virtual_key_show", "virtual_key_hide", "virtual_key_delete"}) {
        for (double handle : {0.0, 129.0, -1.0}) {
            KZErrorCapture errors;
            CallBuiltin(name, {Num(handle)});
            EXPECT_NE(std::string(errors.Text()).find("Illegal virtual key handle"), std::string::npos)
                << name << " " << handle;
        }
    }
    // Key 128 was shown before the bad handles were tried and still is; it is the one visible key,
    // as key 1 was hidden again.
    EXPECT_EQ(g_pVirtualKeys[127].flags, 3);
    EXPECT_EQ(VirtualKeys_VisibleCount(), 1);

    CallBuiltin("virtual_key_delete", {Num(5)});
    EXPECT_EQ(g_pVirtualKeys[4].flags, 0);
    // Place 5 is the only free one, so the new key must receive that handle.
    EXPECT_EQ(NumberOf(CallBuiltin("virtual_key_add", {Num(0), Num(0), Num(1), Num(1), Num(66)})), 5.0);
}

TEST_F(CloudKeys, CloudSavesReturnTheNextRequestIdAndNoEventFollows)
{
    // Read before the calls, since each save must return this number and leave the counter where
    // it was.
    const int id = g_HTTP_ID;
    EXPECT_EQ(NumberOf(CallBuiltin("cloud_string_save", {Str("data"), Str("d")})), id);
    EXPECT_EQ(NumberOf(CallBuiltin("cloud_string_save", {Str("data"), Str("d")})), id);
    EXPECT_EQ(NumberOf(CallBuiltin("cloud_synchronise", {})), id);
    EXPECT_EQ(g_HTTP_ID, id);

    // The file is put in the bundle folder and not in the save folder, and the save still has to
    // find it.
    Put(m_bundle + "shipped.txt", "b");
    EXPECT_EQ(NumberOf(CallBuiltin("cloud_file_save", {Str("shipped.txt"), Str("d")})), id);
    ErrorLines debug(dbg_csol);
    EXPECT_EQ(NumberOf(CallBuiltin("cloud_file_save", {Str("missing.txt"), Str("d")})), 0.0);
    EXPECT_EQ(debug.Text(), "ERROR!!! :: Failed to open file: missing.txt\n");

    const struct {
        std::vector<KZRValue> args;
        const char* error;
    } bad[] = {
        {{Str("a")}, "Illegal argument count"},
        {{Str("a"), Num(1)}, "Illegal argument type"},
        {{Num(1), Str("d")}, "Illegal argument type"},
    };
    for (const char* name : {"cloud_string_save", "cloud_file_save"}) {
        for (const auto& c : bad)
            ExpectZeroWithError(name, c.args, c.error);
    }
}

// The status decides where the body goes. At 0 it is split at its first zero byte: "d" becomes the
// description and "r" the result, and without a zero byte the result is empty. At -1 it is the
// error text, at 2 the result. Fields without a text of their own read "0".
TEST_F(CloudKeys, CompletionMapsTheBodyByStatus)
{
    const struct {
        int status;
        std::string body;
        const char *errorString, *resultString, *description;
    } cases[] = {
        {0, std::string("d\0r", 3), "0", "r", "d"},
        {0, "only", "0", "", "only"},
        {-1, "failed", "failed", "0", "0"},
        {2, "result", "0", "result", "0"},
        {1, "", "0", "", "0"},
    };
    for (const auto& c : cases) {
        // The buffer is one byte larger than the body, so the empty body also gets a buffer of at
        // least one byte.
        auto* ctx = new HTTP_REQ_CONTEXT(nullptr, (int)c.body.size() + 1, CloudFuncAsync, nullptr, nullptr, false);
        memcpy(ctx->m_pBuffer, c.body.data(), c.body.size());
        ctx->m_BytesReceived = (int)c.body.size();
        ctx->m_HttpStatus = c.status;
        int map = -1;
        // The return value is the same for each status; the difference shows in the map, whose
        // handle comes back through the last argument.
        EXPECT_EQ(CloudFuncAsync(ctx, nullptr, &map), 67);
        EXPECT_EQ(MapValue(map, "id"), std::to_string(ctx->m_ID));
        EXPECT_EQ(MapValue(map, "status"), std::to_string(c.status));
        EXPECT_EQ(MapValue(map, "errorString"), c.errorString) << c.status << " " << c.body;
        EXPECT_EQ(MapValue(map, "resultString"), c.resultString) << c.status << " " << c.body;
        EXPECT_EQ(MapValue(map, "description"), c.description) << c.status << " " << c.body;
        // The map and the request are released at the end of each row, after the request's id has
        // been compared, so that no row leaves anything for the next.
        DestroyDsMap(map);
        HttpRequests_Free();
    }
}
