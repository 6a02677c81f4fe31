// The HTTP script functions against a server on 127.0.0.1 in a running game: the refused
// addresses, the event map of a response, large and slow bodies, request headers, bodies into
// byte buffers and files, and failed connections.
#include "HttpGame.h"

#include "containers/Buffer.h"
#include "containers/BufferTable.h"
#include "core/Errors.h"
#include "support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using Response = LocalHttpServer::Response;
using Request = LocalHttpServer::Request;

// A body of n bytes that shows where a piece went missing.
std::string Pattern(size_t n)
{
    std::string s(n, 0);
    // Because 7 and 26 share no factor, 26 neighbouring bytes are all different letters, and i /
    // 26 shifts each following row by one. Byte 0 is 'a' and byte 26 is 'b' (183 % 26 = 1), so
    // losing exactly one row shows as well.
    for (size_t i = 0; i < n; ++i)
        s[i] = (char)('a' + (i * 7 + i / 26) % 26);
    return s;
}

// Chooses the reply by path, with 404 for a path not listed. The /echo reply separates its fields
// with bars, so a header that was not sent shows as an empty field between two bars.
Response Answer(const Request& req)
{
    Response r;
    if (req.path == "/hello") {
        r.headerLines = {"A: 1", "B: 2"};
        r.body = "hello";
    } else if (req.path == "/big") {
        r.body = Pattern(200000);
    } else if (req.path == "/echo") {
        r.body = req.method + " " + req.Header("Accept") + "|" + req.Header("X-Bad") + "|" + req.Header("Content-Type") +
                 "|" + req.body;
    } else if (req.path == "/slow") {
        r.body = Pattern(1000);
        // The server sends 100 of the 1000 bytes and then waits for Release, which keeps the
        // transfer open for as long as a test needs.
        r.holdAfter = 100;
    } else if (req.path == "/moved") {
        r.status = 302;
        r.headerLines = {"Location: /hello"};
    } else {
        r.status = 404;
        r.body = "none";
    }
    return r;
}

class HttpFunctions : public HttpGame {
protected:
    // As a fixture member the server outlives TearDown, which still waits for running transfers to
    // end.
    LocalHttpServer m_server{Answer};

    // The id a function answers.
    static int Start(const char* name, const std::vector<KZRValue>& args)
    {
        // This Start hides the inherited one that begins the game; HttpGame::SetUp still calls its
        // own. A result of -1 means the function refused the request.
        KZRValue r = Call(name, args);
        return (int)REAL_RValue(&r);
    }
    // The first event seen for request id.
    static const SAsyncSeen* Event(int id)
    {
        // The object also logs events 63 and 75, so the sub number is checked as well as the id.
        // The returned pointer reaches into g_asyncSeen and may dangle once another tick adds an
        // event, so fetch it after the ticking is done.
        for (const SAsyncSeen& s : g_asyncSeen)
            if (s.sub == 62 && s.entries.count("id") && atoi(s.entries.at("id").c_str()) == id)
                return &s;
        return nullptr;
    }
    // Comparing the whole key set also catches entries that should not be in the map.
    static std::set<std::string> Keys(const SAsyncSeen& s)
    {
        std::set<std::string> keys;
        for (const auto& [k, v] : s.entries)
            keys.insert(k);
        return keys;
    }
};

TEST_F(HttpFunctions, AddressesOtherThanHttpAndHttpsAreRefused)
{
    // Without a listening server the addresses built below would be no proof of anything.
    ASSERT_GT(m_server.Port(), 0);
    const std::string ok = m_server.Url("/hello");
    const struct {
        const char* name;
        std::vector<KZRValue> args;
    } cases[] = {
        {"http_get", {Str("ftp://127.0.0.1/x")}},
        {"http_get", {Str(("HTTP://" + ok.substr(7)).c_str())}},
        {"http_post_string", {Str("file:///etc/passwd"), Str("a=1")}},
        {"http_get_file", {Str("Https://127.0.0.1/x"), Str("x.txt")}},
        {"http_request", {Str("gopher://127.0.0.1/"), Str("GET"), Num(-1), Str("")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Start(c.name, c.args), -1) << c.name;
    // A request started by mistake would get these ticks to raise its event or reach the server.
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_TRUE(g_asyncSeen.empty());
    EXPECT_EQ(g_pHttpHead, nullptr) << "no request was made";
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(HttpFunctions, AResponseRaisesTheHttpEventWithItsMap)
{
    const std::string url = m_server.Url("/hello");
    const int id = Start("http_get", {Str(url.c_str())});
    // Zero is a valid id; only a negative answer means refusal.
    ASSERT_GE(id, 0);
    TickUntilSeen(1);
    const SAsyncSeen* e = Event(id);
    ASSERT_NE(e, nullptr);
    // The final event of a plain request carries no contentLength or sizeDownloaded, unlike the
    // progress events of a slow body.
    EXPECT_EQ(Keys(*e), (std::set<std::string>{"id", "url", "result", "http_status", "response_headers", "status"}));
    EXPECT_EQ(e->entries.at("status"), "0");
    EXPECT_EQ(e->entries.at("result"), "hello");
    EXPECT_EQ(e->entries.at("http_status"), "200");
    EXPECT_EQ(e->entries.at("url"), url);
    EXPECT_EQ(e->headers.at("A"), "1");
    EXPECT_EQ(e->headers.at("B"), "2");
    EXPECT_EQ(GetDsMap(e->map), nullptr) << "the event's map is destroyed after it";
    EXPECT_EQ(GetDsMap(atoi(e->entries.at("response_headers").c_str())), nullptr) << "and so is the header map";
    EXPECT_EQ(g_pHttpHead, nullptr);
}

TEST_F(HttpFunctions, RedirectsAreFollowedAndTheFinalAddressReported)
{
    const int id = Start("http_get", {Str(m_server.Url("/moved").c_str())});
    TickUntilSeen(1);
    const SAsyncSeen* e = Event(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->entries.at("url"), m_server.Url("/hello"));
    EXPECT_EQ(e->entries.at("result"), "hello");
    EXPECT_EQ(e->headers.count("Location"), 0u) << "only the last response's headers";
}

TEST_F(HttpFunctions, ABodyLargerThanTheFirstBufferArrivesWhole)
{
    const int id = Start("http_get", {Str(m_server.Url("/big").c_str())});
    TickUntilSeen(1);
    const SAsyncSeen* e = Event(id);
    ASSERT_NE(e, nullptr);
    // The size is asserted first, and the contents are compared as a bool so that a mismatch does
    // not print two strings of 200000 characters.
    ASSERT_EQ(e->entries.at("result").size(), 200000u);
    EXPECT_TRUE(e->entries.at("result") == Pattern(200000));
}

TEST_F(HttpFunctions, RequestHeadersFromAMapAreSentAndLineBreaksRefused)
{
    // Entries come as key, number, string, and the string is the value when it is not null. The
    // line break in the X-Bad value would otherwise start a second header line of its own.
    const int map = CreateDsMap(2, "Accept", 0.0, "text/plain", "X-Bad", 0.0, "1\r\nX-Injected: yes");
    const int id = Start("http_request", {Str(m_server.Url("/echo").c_str()), Str("PUT"), Num(map), Str("body!")});
    TickUntilSeen(1);
    const SAsyncSeen* e = Event(id);
    ASSERT_NE(e, nullptr);
    // Read between the bars: the method and Accept, an empty X-Bad, an empty Content-Type, then
    // the body. The header with the line break is dropped whole, not cut at the break.
    EXPECT_EQ(e->entries.at("result"), "PUT text/plain|||body!");
    ASSERT_EQ(m_server.Requests().size(), 1u);
    EXPECT_EQ(m_server.Requests()[0].Header("X-Injected"), "");
    // The request does not take over the header map, so the caller still has to destroy it.
    DestroyDsMap(map);
}

TEST_F(HttpFunctions, PostStringSendsAForm)
{
    const int id = Start("http_post_string", {Str(m_server.Url("/echo").c_str()), Str("a=1&b=2")});
    TickUntilSeen(1);
    ASSERT_NE(Event(id), nullptr);
    EXPECT_EQ(Event(id)->entries.at("result"), "POST */*||application/x-www-form-urlencoded|a=1&b=2");
}

TEST_F(HttpFunctions, AnEmptyBufferReceivesTheResponseFromPositionZero)
{
    // The five bytes of "hello" do not fit into the four the buffer starts with, so it has to grow
    // on arrival.
    const int buffer = CreateBuffer(4, 1, 1);
    const int id = Start("http_request", {Str(m_server.Url("/hello").c_str()), Str("GET"), Num(-1), Num(buffer)});
    {
        // The capture covers only the refused delete; its scope closes before the request is
        // driven on.
        KZErrorCapture errors;
        Call("buffer_delete", {Num(buffer)});
        EXPECT_THAT(errors.Text(), testing::HasSubstr("Cannot delete buffer, it's in use"));
    }
    ASSERT_NE(GetIBuffer(buffer), nullptr) << "the buffer is held while the request runs";
    TickUntilSeen(1);
    const SAsyncSeen* e = Event(id);
    ASSERT_NE(e, nullptr);
    // With a buffer as target, result holds the byte count in place of the body text.
    EXPECT_EQ(e->entries.at("result"), "5");
    EXPECT_EQ(e->entries.at("sizeDownloaded"), "5");
    EXPECT_EQ(e->entries.at("status"), "0");
    // The buffer is looked up again after the transfer, and m_pData is read only now because
    // growing may have moved the data.
    IBuffer* b = GetIBuffer(buffer);
    EXPECT_EQ(std::string((const char*)b->m_pData, 5), "hello");
    EXPECT_EQ(b->m_Position, 5);
    // The hold taken for the request must be released by now, or a script could never delete the
    // buffer.
    EXPECT_EQ(b->m_UseCount, 0);
    FreeIBuffer(buffer);
}

TEST_F(HttpFunctions, AWrittenBufferIsSentAsTextUpToItsFirstZero)
{
    const int buffer = CreateBuffer(64, 0, 1);
    IBuffer* b = GetIBuffer(buffer);
    memset(b->m_pData, 'x', 64); // bytes past what was written are never sent
    Call("buffer_write", {Num(buffer), Num(11), Str("k=v")});
    const int id = Start("http_request", {Str(m_server.Url("/echo").c_str()), Str("POST"), Num(-1), Num(buffer)});
    TickUntilSeen(1);
    ASSERT_NE(Event(id), nullptr);
    // The empty field before the body is the content type: http_request adds none of its own,
    // unlike http_post_string.
    EXPECT_EQ(Event(id)->entries.at("result"), "POST */*|||k=v");
    FreeIBuffer(buffer);
}

TEST_F(HttpFunctions, GetFileWritesIntoTheSaveArea)
{
    // The test does not make the downloads folder itself; that is left to the function.
    const int id = Start("http_get_file", {Str(m_server.Url("/hello").c_str()), Str("downloads/hello.txt")});
    TickUntilSeen(1);
    const SAsyncSeen* e = Event(id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->entries.at("status"), "0");
    EXPECT_EQ(e->entries.at("result"), m_save + "downloads/hello.txt");
    std::ifstream in(m_save + "downloads/hello.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "hello");
}

TEST_F(HttpFunctions, ARefusedConnectionReportsStatusMinusOneAndWritesNothing)
{
    RefusingPort closed;
    const std::string url = closed.Url("/x");
    const int get = Start("http_get", {Str(url.c_str())});
    const int file = Start("http_get_file", {Str(url.c_str()), Str("never.txt")});
    // Both requests run at once and may finish in either order, so each event is found by its id.
    TickUntilSeen(2);
    for (int id : {get, file}) {
        const SAsyncSeen* e = Event(id);
        ASSERT_NE(e, nullptr) << id;
        EXPECT_EQ(e->entries.at("status"), "-1") << id;
    }
    // For a failed request, result carries the client's error message instead of a body.
    EXPECT_FALSE(Event(get)->entries.at("result").empty()) << "the error text";
    EXPECT_FALSE(std::filesystem::exists(m_save + "never.txt"));
}

TEST_F(HttpFunctions, ASlowBodyRaisesProgressEachStep)
{
    const std::string url = m_server.Url("/slow");
    const int id = Start("http_get", {Str(url.c_str())});
    TickUntilSeen(1);
    // More than one event may have been seen by now, so the count is taken here rather than
    // assumed to be 1.
    const size_t before = g_asyncSeen.size();
    // No new bytes arrive during these ticks, so the events come from the steps themselves and not
    // from arriving data.
    for (int i = 0; i < 3; ++i)
        Tick();
    EXPECT_EQ(g_asyncSeen.size(), before + 3) << "one progress event per step";
    for (const SAsyncSeen& s : g_asyncSeen) {
        EXPECT_EQ(Keys(s), (std::set<std::string>{"id", "status", "url", "contentLength", "sizeDownloaded"}));
        EXPECT_EQ(s.entries.at("id"), std::to_string(id));
        EXPECT_EQ(s.entries.at("status"), "1");
        EXPECT_EQ(s.entries.at("url"), url);
        EXPECT_EQ(s.entries.at("contentLength"), "1000");
        EXPECT_EQ(s.entries.at("sizeDownloaded"), "100");
    }
    m_server.Release();
    const size_t progress = g_asyncSeen.size();
    // More progress events with status 1 may come before the end, so the wait looks at the last
    // event instead of a count. Calling back() is valid because the list already holds events.
    WaitUntil([] { return g_asyncSeen.back().entries.at("status") != "1"; }, [this] { Tick(); });
    ASSERT_GT(g_asyncSeen.size(), progress);
    EXPECT_EQ(g_asyncSeen.back().entries.at("status"), "0");
    EXPECT_EQ(g_asyncSeen.back().entries.at("result"), Pattern(1000));
}

} // namespace

namespace {

// A server that never answers holds no connection for good: a request whose connect is not
// made, and one that hears nothing once connected, each end with their status and the client's
// error text once their time-out has passed.
TEST_F(HttpFunctions, RequestsToAServerThatNeverAnswersTimeOut)
{
    // The time-outs are shared by the whole process, and a destructor puts them back even when an
    // ASSERT leaves the test early.
    struct Restore {
        ~Restore() { HttpClient_SetTimeouts(30000, 60); }
    } restore;
    HttpClient_SetTimeouts(300, 1);
    SilentPort queueFull(true), silent;
    const int connect = Start("http_get", {Str(queueFull.Url("/x").c_str())});
    const int idle = Start("http_get", {Str(silent.Url("/x").c_str())});
    TickUntilSeen(2);
    // The texts stop at the opening bracket, so whatever the message gives after it is not
    // compared.
    const std::pair<int, const char*> cases[] = {{connect, "Timed out: no connection in time ("},
                                                 {idle, "Timed out: nothing arrived in time ("}};
    for (const auto& [id, text] : cases) {
        const SAsyncSeen* e = Event(id);
        ASSERT_NE(e, nullptr) << text;
        EXPECT_EQ(e->entries.at("http_status"), "0") << text;
        EXPECT_EQ(e->entries.at("status"), "-1") << text;
        EXPECT_THAT(e->entries.at("result"), testing::HasSubstr(text));
    }
    EXPECT_EQ(HttpClient_Running(), 0);
}

} // namespace
