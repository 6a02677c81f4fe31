// Entry point of every test executable: a headless, reproducible environment, then GoogleTest.
// A test that links the whole engine has its hooks installed first, as the runner does at
// start; the core's and the containers' own tests link nothing above their layer.
#ifdef RUNNER_TEST_ENGINE
#include "gameloop/CoreHooks.h"
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    // Keep what the caller set on purpose; fill in the rest.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "120", 0);
    // The save area of tests lives in the build tree, never in the user's home.
    // It exists from the start: tests that write files there (a disk sound card's output)
    // must not depend on another test having made it first.
    setenv("XDG_DATA_HOME", RUNNER_TEST_DATA_HOME, 1);
    std::error_code ignored;
    std::filesystem::create_directories(RUNNER_TEST_DATA_HOME, ignored);
#ifdef RUNNER_TEST_ENGINE
    CoreHooks_Install();
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
