// The HTTP client's downloads into files (the development package's road): the body written
// whole, no redirect followed, a burst to one host kept to a few connections, a refused
// connection reported, and a cancelled download silent.
#include "platform/HttpClient.h"

#include "support/LocalHttpServer.h"
#include "support/TestSaveArea.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct SDone {
    int calls = 0;
    bool finished = false;
    int status = 0;
    std::string error;
};

void OnDone(void* user, bool finished, int status, const char* error)
{
    auto* d = (SDone*)user;
    ++d->calls;
    d->finished = finished;
    d->status = status;
    d->error = error ? error : "";
}

// Polls the client until nothing runs.
void Drain()
{
    WaitUntil([] { return HttpClient_Running() == 0; }, [] { HttpClient_Wait(10); });
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

LocalHttpServer::Response Answer(const LocalHttpServer::Request& req)
{
    LocalHttpServer::Response r;
    if (req.path == "/GameAssetsMac.zip") {
        r.body = std::string(300000, 'z');
    } else {
        r.status = 302;
        r.headerLines = {"Location: /GameAssetsMac.zip"};
        r.body = "moved";
    }
    return r;
}

class HttpClient : public testing::Test {
protected:
    void SetUp() override { m_dir = UseTestSaveArea("httpclient_"); }
    LocalHttpServer m_server{Answer};
    std::string m_dir;
};

TEST_F(HttpClient, ADownloadWritesTheWholeBodyAndFollowsNoRedirect)
{
    const struct {
        const char* path;
        int status;
        size_t size;
    } cases[] = {{"/GameAssetsMac.zip", 200, 300000}, {"/old.zip", 302, 5}};
    for (const auto& c : cases) {
        SDone done;
        const std::string file = m_dir + "game" + std::to_string(c.status) + ".zip";
        ASSERT_GT(Platform_HttpDownload(m_server.Url(c.path).c_str(), file.c_str(), OnDone, &done), 0);
        Drain();
        EXPECT_EQ(done.calls, 1) << c.path;
        EXPECT_TRUE(done.finished) << c.path;
        EXPECT_EQ(done.status, c.status) << c.path;
        EXPECT_EQ(done.error, "") << c.path;
        EXPECT_EQ(Read(file).size(), c.size) << c.path;
    }
    EXPECT_EQ(m_server.Requests().size(), 2u) << "the redirect was not followed";
}

// A burst of requests to one host opens no more connections than a small server's listen queue
// holds (five, as the servers of scripting languages keep): the rest wait for one to come free
// and reuse it.
TEST_F(HttpClient, ABurstToOneHostOpensAtMostFourConnections)
{
    constexpr int kBurst = 12;
    SDone done[kBurst];
    for (int i = 0; i < kBurst; ++i) {
        const std::string file = m_dir + "burst" + std::to_string(i) + ".zip";
        ASSERT_GT(Platform_HttpDownload(m_server.Url("/GameAssetsMac.zip").c_str(), file.c_str(), OnDone, &done[i]), 0);
    }
    Drain();
    for (int i = 0; i < kBurst; ++i) {
        EXPECT_EQ(done[i].calls, 1) << i;
        EXPECT_EQ(done[i].status, 200) << i;
        EXPECT_EQ(Read(m_dir + "burst" + std::to_string(i) + ".zip").size(), 300000u) << i;
    }
    EXPECT_EQ(m_server.Requests().size(), (size_t)kBurst);
    EXPECT_LE(m_server.Connections(), 4);
}

TEST_F(HttpClient, ARefusedDownloadFailsAndACancelledOneIsSilent)
{
    RefusingPort closed;
    SDone refused, cancelled;
    const std::string file = m_dir + "none.zip";
    ASSERT_GT(Platform_HttpDownload(closed.Url("/x").c_str(), file.c_str(), OnDone, &refused), 0);
    const int request = Platform_HttpDownload(m_server.Url("/GameAssetsMac.zip").c_str(), file.c_str(), OnDone, &cancelled);
    Platform_HttpCancel(request);
    Drain();
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.finished);
    EXPECT_FALSE(refused.error.empty());
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Only http and https are spoken: another scheme fails as the transfer starts.
    EXPECT_GT(Platform_HttpDownload("ftp://127.0.0.1/x", file.c_str(), OnDone, &refused), 0);
    Drain();
    EXPECT_EQ(refused.calls, 2);
    EXPECT_FALSE(refused.finished);
}

} // namespace
