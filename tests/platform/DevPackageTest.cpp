// The development package on the fixed clock, through the HTTP double, in child processes: the
// settings written when empty, the download from them, a failure retried a second later, a
// downloaded package expanded and run, and a host that would name another one refused.
#include "MakeZip.h"
#include "ShellRun.h"

#include "gameloop/DataFile.h"
#include "platform/headless/HttpDouble.h"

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
    std::string SettingsPath() const { return m_config + "test_platform/settings.ini"; }

    std::string m_config;
};

TEST_F(DevPackage, EmptySettingsAreFilledAndTheNextTickAsksTheLoopbackHost)
{
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick();
        fprintf(stderr, "| requests %d ", HttpDouble_RequestCount());
        Tick();
        fprintf(stderr, "| %s %s ", HttpDouble_LastUrl().c_str(), HttpDouble_LastDestination().c_str());
        // No answer: the transfer fails, and the next attempt waits a second.
        Tick();
        Tick(490);
        fprintf(stderr, "| requests %d ", HttpDouble_RequestCount());
        Tick(20);
        fprintf(stderr, "| requests %d", HttpDouble_RequestCount());
    });
    // (The failure's state 4 lasts until the same tick's timer returns to 0.)
    EXPECT_EQ(r.err, "0@0 | requests 0 1@2 | http://127.0.0.1:51268/GameAssetsMac.zip " + m_save +
                         "game/GameAssetsMac.zip 0@4 | requests 1 1@1004 0@1006 | requests 2");
    const std::string settings = ReadWholeFile(SettingsPath());
    EXPECT_NE(settings.find("host_ip_address_preference=\"127.0.0.1\""), std::string::npos) << settings;
    EXPECT_NE(settings.find("host_port_preference=\"51268\""), std::string::npos) << settings;
}

TEST_F(DevPackage, ADownloadedPackageIsExpandedAndItsGameRuns)
{
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(DataBuilder_Build(StepGame("Package").c_str(), ".", bytes, error)) << error;
    MakeZip(m_games + "package.zip", {{"assets/game.ios", std::string(bytes.begin(), bytes.end())}});
    const std::string package = ReadWholeFile(m_games + "package.zip");
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick(2);
        HttpDouble_Finish(200, package);
        Tick(2);
        fprintf(stderr, "| %s", g_pGameName);
    });
    EXPECT_EQ(r.err, "0@0 1@2 3@4 5@6 | " + m_save + "game/assets/game.ios");
}

TEST_F(DevPackage, AHostThatWouldNameAnotherOneIsRefused)
{
    std::filesystem::create_directories(m_config + "test_platform");
    std::ofstream(SettingsPath()) << "[Development]\nhost_ip_address_preference=\"a@evil.example/x?\"\n"
                                     "host_port_preference=\"51268\"\n";
    ChildResult r = RunInChild([&] {
        LaunchWithoutGame();
        Tick(3);
        fprintf(stderr, "| requests %d", HttpDouble_RequestCount());
    });
    EXPECT_EQ(r.err, "0@0 | requests 0");
    EXPECT_NE(r.out.find("is no host name and port"), std::string::npos) << r.out;
}

} // namespace
