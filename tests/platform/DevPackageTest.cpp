// The development package on the fixed clock, through the HTTP client and a local server, in
// child processes: the settings written when empty, the download from them, a refused download
// retried a second later, a downloaded package expanded and run, and a host that would name
// another one refused.
#include "MakeZip.h"
#include "ShellRun.h"

#include "platform/DataFile.h"
#include "platform/HttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/WaitUntil.h"

#include <cerrno>
#include <cstdlib>

namespace {

class DevPackage : public ShellRun {
protected:
    void SetUp() override
    {
        ShellRun::SetUp();
        m_config = EmptyFolderBeside(m_save, ".config");
    }
    // In the child: the configuration folder of the test, and a launch without a game file.
    void LaunchWithoutGame()
    {
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        Launch({});
    }
    // The settings live in a folder named after the program (this test executable).
    std::string SettingsPath() const { return m_config + program_invocation_short_name + "/settings.ini"; }
    void WriteSettings(const std::string& host, const std::string& port)
    {
        std::filesystem::create_directories(m_config + program_invocation_short_name);
        std::ofstream(SettingsPath()) << "[Development]\nhost_ip_address_preference=\"" << host
                                      << "\"\nhost_port_preference=\"" << port << "\"\n";
    }
    // In the child: ticks on a clock that stands still while the download is in flight (state
    // 1); then one tick more on the moving clock.
    void TickWhileDownloading()
    {
        WaitUntil([] { return macRunnerDelegate->engineState != eEngineState_Downloading; }, [this] {
            Shell_Tick();
            Note();
        });
        Tick();
    }

    std::string m_config;
};

TEST_F(DevPackage, EmptySettingsAreFilledAndTheNextTickAsksTheLoopbackHost)
{
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick();
        fprintf(stderr, "| running %d ", HttpClient_Running());
        Tick();
        fprintf(stderr, "| running %d", HttpClient_Running());
    });
    EXPECT_EQ(r.err, "0@0 | running 0 1@2 | running 1");
    EXPECT_NE(r.out.find("Download: 127.0.0.1 port 51268"), std::string::npos) << r.out;
    const std::string settings = ReadWholeFile(SettingsPath());
    EXPECT_NE(settings.find("host_ip_address_preference=\"127.0.0.1\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("host_port_preference=\"51268\""), std::string::npos) << settings;
}

TEST_F(DevPackage, ARefusedDownloadIsTriedAgainASecondLater)
{
    RefusingPort port;
    WriteSettings("127.0.0.1", std::to_string(port.Port()));
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick();
        TickWhileDownloading();
        Tick(499);
        fprintf(stderr, "| running %d ", HttpClient_Running());
        Tick();
        fprintf(stderr, "| running %d", HttpClient_Running());
    });
    // (The failure's state 4 lasts until the same tick's timer returns to 0.)
    EXPECT_EQ(r.err, "0@0 1@0 0@2 | running 0 1@1002 | running 1");
    EXPECT_NE(r.out.find("Download Error : "), std::string::npos) << r.out;
}

TEST_F(DevPackage, ADownloadedPackageIsExpandedAndItsGameRuns)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(DataBuilder_Build(StepGame("Package").c_str(), ".", bytes, error)) << error;
    MakeZip(m_games + "package.zip", {{"assets/game.ios", std::string(bytes.begin(), bytes.end())}});
    const std::string package = ReadWholeFile(m_games + "package.zip");
    LocalHttpServer server([&](const LocalHttpServer::Request&) {
        LocalHttpServer::Response answer;
        answer.body = package;
        return answer;
    });
    WriteSettings("127.0.0.1", std::to_string(server.Port()));
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick();
        TickWhileDownloading();
        Tick(2);
        fprintf(stderr, "| %s", g_pGameName);
    });
    EXPECT_EQ(r.err, "0@0 1@0 3@2 5@2 6@4 | " + m_save + "game/assets/game.ios");
    const std::vector<LocalHttpServer::Request> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method + " " + seen[0].path, "GET /GameAssetsMac.zip");
}

TEST_F(DevPackage, AHostThatWouldNameAnotherOneIsRefused)
{
    WriteSettings("a@evil.example/x?", "51268");
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick(3);
        fprintf(stderr, "| running %d", HttpClient_Running());
    });
    EXPECT_EQ(r.err, "0@0 | running 0");
    EXPECT_NE(r.out.find("is no host name and port"), std::string::npos) << r.out;
}

} // namespace
