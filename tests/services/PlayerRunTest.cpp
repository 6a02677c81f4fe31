// kzg_player_run in a running game, through the shell's steps in a child process: the game
// ends after the step that asked, and the runner starts again on the saved game file.
#include "ServicesCall.h"
#include "gameloop/GameLoader.h"
#include "support/ChildProcess.h"

#include "core/Errors.h"
#include "gameloop/Header.h"
#include "gameloop/MainLoop.h"
#include "gameloop/StartUp.h"
#include "platform/AppDelegate.h"
#include "platform/LoadSave.h"
#include "platform/Shell.h"
#include "services/Player.h"
#include "support/Values.h"

#include <cstring>
#include <fstream>

namespace {

// Builds two small game files and drives the runner through start, request, frames, end and
// restart inside a child process, which reports its state as lines on stderr. The parent removes
// the first game's folder and then compares the exit code and the whole stderr text, so a changed
// value or a stray line fails the test.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (long)bytes.size());
}

} // namespace

TEST(PlayerRun, ASavedGameRestartsTheRunnerOnItAfterTheStep)
{
    // mkdtemp fills in the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/runner-player-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string first = std::string(dir) + "/first.ios";
    WriteBytes(first, BuildGame(R"({"header": {"projectName": "First"}, "rooms": [{"name": "room0"}]})"));
    const std::vector<uint8_t> second = BuildGame(R"({"header": {"projectName": "Second"}, "rooms": [{"name": "r"}]})");

    ChildResult r = RunInChild([&] {
        // g_argv keeps pointing at this local array; that holds because the lambda ends in _exit
        // and does not return.
        const char* args[] = {"runner", "-game", first.c_str()};
        g_argc = 3;
        g_argv = (char**)args;
        g_PackageBuild = false;
        g_bRoomSpeedSync = false;
        bool started = Mac_Startup() && BeginToEnd();
        // No error may wait for a click.
        g_fNoErrorWindow = true;
        // The file is written under its bare name but compared by full path, since the request is
        // expected to resolve the name to the save area.
        const std::string saved = std::string(GetSavePrePend()) + "second.ios";
        LoadSave::WriteFile("second.ios", (const char*)second.data(), (int)second.size());
        fprintf(stderr, "started %s: %d restarted %g\n", g_pGameProjectName, started,
                NumberOf(CallBuiltin("kzg_player_restarted", {})));

        {
            // A game file in neither place is refused.
            KZErrorCapture errors;
            CallBuiltin("kzg_player_run", {Str("nowhere.ios"), Str("s"), Num(0), Num(0)});
            fprintf(stderr, "refused %d; next %s\n", strstr(errors.Text(), "kzg_player_run: game file not found") != nullptr,
                    g_pExecuteGame ? g_pExecuteGame : "none");
        }
        CallBuiltin("kzg_player_run", {Str("second.ios"), Str("next"), Num(0), Num(0)});
        fprintf(stderr, "next %d, save folder %d\n", g_pExecuteGame == saved,
                g_pNextSaveDirectory == std::string(GetSavePrePend()) + "next");
        int frames = 0;
        // The bound of 10 keeps a request that fails to stop the loop from hanging the child; the
        // expected count is 1.
        while (Run_Running && frames < 10) {
            Mac_Process();
            ++frames;
        }
        fprintf(stderr, "frames %d, room code %d\n", frames, New_Room);
        Mac_End();
        // The path differs between machines, so a match is printed as the fixed word "saved".
        fprintf(stderr, "restart %d with %s [%s], from player %d\n", g_ReStart, g_pRestartArgV[0],
                g_pRestartArgV[1] == saved ? "saved" : g_pRestartArgV[1], g_bLaunchedFromPlayer);
        // As the shell's state machine does before a restart.
        g_FirstRun = false;
        started = Mac_Restart() && BeginToEnd();
        fprintf(stderr, "started %s: %d restarted %g\n", g_pGameProjectName, started,
                NumberOf(CallBuiltin("kzg_player_restarted", {})));
        // _exit does not flush stdio buffers, so the report is flushed first.
        fflush(stderr);
        _exit(0);
    });
    unlink(first.c_str());
    rmdir(dir);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.err, "started First: 1 restarted 0\n"
                     "refused 1; next none\n"
                     "next 1, save folder 1\n"
                     "frames 1, room code -400\n"
                     "restart 1 with -game [saved], from player 1\n"
                     "started Second: 1 restarted 1\n");
}
