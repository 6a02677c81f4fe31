// The asynchronous request list: response headers taken from a header text, ready-made events
// raised at the next step in the order they were made, their maps and buffers freed after them,
// and the list emptied when the run ends.
#include "HttpGame.h"

#include "containers/BufferTable.h"
#include "platform/AsyncMapEvent.h"
#include "support/LocalHttpServer.h"

namespace {

// Checks the asynchronous request records, first alone and then in a running game. A new
// HTTP_REQ_CONTEXT links itself at the head of the global g_pHttpHead list, so the first two tests
// unlink it by hand before deleting it. The fixture tests queue finished events, a transfer and
// dialogs, then either tick once to have the events raised or end the run, and check that the
// shared lists are empty afterwards.
TEST(HttpRequestRecord, HeaderLinesWithoutASeparatorAreSkipped)
{
    auto* r = new HTTP_REQ_CONTEXT("http://a", 0, nullptr, nullptr, nullptr, false);
    // The line without a colon adds nothing, and the second A, after the blank line, leaves the
    // first value 1 in place.
    r->SetResponseHeaders("A: 1\r\nB: 2\r\nno colon here\r\n\r\nA: 3\r\n");
    EXPECT_EQ(MapText(r->m_ResponseHeaders), (std::map<std::string, std::string>{{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(r->m_ContentLength, -1);
    EXPECT_EQ(r->m_HttpStatus, 200);
    const int headers = r->m_ResponseHeaders;
    g_pHttpHead = r->m_pNext;
    delete r;
    EXPECT_EQ(GetDsMap(headers), nullptr) << "the header map goes with the record";
}

TEST(HttpRequestRecord, ResultsGrowTheBufferAndGoToEveryRecordOfTheId)
{
    auto* r = new HTTP_REQ_CONTEXT("http://a", 4, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(r->m_pBuffer[3], 0xFF);
    // Three bytes of an announced nine: the state and the length change before any result is
    // there.
    HttpBytesReceived(r->m_ID, 3, 9);
    EXPECT_EQ(r->m_State, HTTP_STATE_RECEIVING);
    EXPECT_EQ(r->m_ContentLength, 9);
    const std::string body = "0123456789";
    // Ten bytes go into a buffer made for four, so it must grow, and the address is replaced by
    // the one the response came from.
    httpResult((const uint8_t*)body.data(), 201, "X: y\r\n", r->m_ID, 10, "http://b");
    EXPECT_EQ(r->m_State, HTTP_STATE_COMPLETE);
    EXPECT_EQ(std::string((const char*)r->m_pBuffer, 10), body);
    EXPECT_EQ(r->m_BufferSize, 10);
    EXPECT_EQ(r->m_BytesReceived, 10);
    EXPECT_STREQ(r->m_pURL, "http://b");
    EXPECT_EQ(MapText(r->m_ResponseHeaders).at("X"), "y");
    g_pHttpHead = r->m_pNext;
    delete r;
}

class ReadyMadeEvents : public HttpGame {};

TEST_F(ReadyMadeEvents, AreRaisedAtTheNextStepInOrderAndFreedAfter)
{
    // A null string makes the entry's value the number, seen as "1" in the log.
    const int first = CreateDsMap(1, "n", 1.0, (const char*)nullptr);
    const int second = CreateDsMap(1, "n", 2.0, (const char*)nullptr);
    const int buffer = CreateBuffer(16, 0, 1);
    CreateAsynEventWithDSMap(first, 75);
    CreateAsynEventWithDSMapAndBuffer(second, buffer, 75);
    EXPECT_TRUE(g_asyncSeen.empty());
    Tick();
    ASSERT_EQ(g_asyncSeen.size(), 2u);
    EXPECT_EQ(g_asyncSeen[0].map, first);
    EXPECT_EQ(g_asyncSeen[0].entries.at("n"), "1");
    EXPECT_EQ(g_asyncSeen[1].map, second);
    EXPECT_EQ(g_asyncSeen[1].entries.at("n"), "2");
    EXPECT_EQ(GetDsMap(first), nullptr);
    EXPECT_EQ(GetDsMap(second), nullptr);
    // The event takes over its maps and the buffer, so the test frees none of them.
    EXPECT_EQ(GetIBuffer(buffer), nullptr);
    EXPECT_EQ(g_pHttpHead, nullptr);
}

TEST_F(ReadyMadeEvents, TheRunsEndFreesEveryRecordAndStopsItsTransfer)
{
    LocalHttpServer server([](const LocalHttpServer::Request&) {
        LocalHttpServer::Response r;
        r.body = std::string(1000, 'x');
        // Holding the body after 10 of 1000 bytes guarantees that the transfer is still running
        // when the run ends.
        r.holdAfter = 10;
        return r;
    });
    const int map = CreateDsMap(1, "n", 1.0, (const char*)nullptr);
    const int buffer = CreateBuffer(16, 0, 1);
    CreateAsynEventWithDSMapAndBuffer(map, buffer, 75);
    Call("http_get", {Str(server.Url("/held").c_str())});
    Call("get_string_async", {Str("First"), Str("d1")});
    Call("get_string_async", {Str("Second"), Str("d2")});
    ASSERT_NE(g_idDialog, -1);
    ASSERT_EQ(HttpClient_Running(), 1);
    // No tick has run since the requests were made, so the ready-made event, the transfer and the
    // dialogs are all still pending here.
    End();
    EXPECT_EQ(g_pHttpHead, nullptr);
    EXPECT_EQ(g_pFirstDialog, nullptr);
    EXPECT_EQ(g_idDialog, -1);
    EXPECT_EQ(HttpClient_Running(), 0);
}

} // namespace
