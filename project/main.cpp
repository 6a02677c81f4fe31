// The runner's entry point: records the process arguments, hands the compiled project's binding
// to the engine and runs the shell until the application terminates.
#include "gameloop/CodeBinding.h"
#include "gameloop/CoreHooks.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"

#include "Project.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // The console is the runner's log: each line reaches a file or pipe as it is written, so that
    // a log read while the runner runs, or after it crashed, holds everything said so far.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    g_argc = argc;
    g_argv = argv;
    // The lower layers reach the upper ones through hooks, in place before anything runs.
    CoreHooks_Install();
    CodeBinding_SetProject(InitLLVM);
    return Shell_Run();
}
