// The runner's entry point: hands the compiled project's binding to the engine, then runs the
// shell's start-up, frames and end, again for every restart. The exit code is 1 when the game
// could not be started.
#include "gameloop/CodeBinding.h"
#include "gameloop/Run.h"
#include "gameloop/StartUp.h"
#include "platform/Shell.h"

#include "Project.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    CodeBinding_SetProject(InitLLVM);
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = 0;
    for (;;) {
        std::vector<const char*> words;
        for (const std::string& a : args)
            words.push_back(a.c_str());
        bool started = Mac_Startup((int)words.size(), words.data()) && BeginToEnd();
        code = started ? 0 : 1;
        while (started && Run_Running) {
            ProcessMessages();
            if (Run_Running)
                Mac_Process();
        }
        Mac_End();
        if (!g_ReStart)
            break;
        args.assign(g_pRestartArgV, g_pRestartArgV + g_nRestartArgC);
    }
    return code;
}
