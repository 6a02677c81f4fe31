// The runner's entry point: records the process arguments, hands the compiled project's binding
// to the engine and runs the shell until the application terminates.
#include "gameloop/CodeBinding.h"
#include "gameloop/CoreHooks.h"
#include "platform/AppDelegate.h"
#include "platform/Shell.h"

#include "Project.h"

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    // The lower layers reach the upper ones through hooks, in place before anything runs.
    CoreHooks_Install();
    CodeBinding_SetProject(InitLLVM);
    return Shell_Run();
}
