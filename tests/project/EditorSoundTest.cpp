// The editor started on a machine without an audio device, its audio driver left to SDL's
// choice: one plain line says that sound is off and why, and nothing comes from the audio
// libraries under SDL, from the start to the end of the run; the game runs on, silent, until it
// is asked to quit.
#include "support/ChildProcess.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(EditorSound, WithoutAnAudioDeviceOneLineSaysSoundIsOff)
{
    char dirName[] = "/tmp/editor_sound_XXXXXX";
    ASSERT_NE(mkdtemp(dirName), nullptr);
    const std::string dir = dirName;
    const std::string out = dir + "/out.txt", err = dir + "/err.txt";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        // SDL tries each of its drivers. None finds a device on any machine: no card of that
        // name for ALSA, no sound server where these point.
        unsetenv("SDL_AUDIODRIVER");
        setenv("ALSA_CARD", "NoSuchCard", 1);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + dir + "/no-pulse").c_str(), 1);
        setenv("PIPEWIRE_REMOTE", (dir + "/no-pipewire").c_str(), 1);
        setenv("AUDIODEVICE", "snd/9", 1);
        setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        execl(RUNNER_EXE, RUNNER_EXE, "-headless", (char*)nullptr);
        _exit(127);
    }
    // Once the runner has said that sound is off it is asked to quit (its window system takes
    // the signal as a quit, which it handles when its start is over): the whole start and the
    // end are in what it printed.
    int status = 0;
    bool ended = false;
    WaitUntil([&] {
        ended = waitpid(child, &status, WNOHANG) == child;
        return ended || ReadWholeFile(out).find("Sound is off") != std::string::npos;
    });
    if (!ended) {
        kill(child, SIGTERM);
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    const std::string text = ReadWholeFile(out) + ReadWholeFile(err);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;

    // A line is about sound when it names it or a sound library outside the run's own paths.
    std::string sound;
    int lines = 0;
    const std::regex aboutSound("sound|audio|alsa|pulse|pipewire|sndio|openal|alut", std::regex::icase);
    const std::string exeFolder = std::filesystem::path(RUNNER_EXE).parent_path().string();
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::string words = line;
        for (const std::string& path : {dir, exeFolder})
            for (size_t at; (at = words.find(path)) != std::string::npos;)
                words.erase(at, path.size());
        if (std::regex_search(words, aboutSound)) {
            sound += line + "\n";
            ++lines;
        }
    }
    EXPECT_EQ(lines, 1) << sound;
    EXPECT_EQ(sound.rfind("Sound is off: ", 0), 0u) << sound;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace
