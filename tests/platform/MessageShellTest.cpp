// The in-window message inside a real shell run: the message loop takes the window system's
// events through the shell's pump (a press and a release on the button close it), and a quit
// request while a message shows ends the message, the run ending at the next tick, after the
// script call has returned. The modal string input waits in the same loop for its typed answer,
// while an asynchronous input shown in the same step steps aside and is answered afterwards
// between the shell's ticks.
#include "ShellRun.h"

#include "core/MemoryManager.h"
#include "gameloop/Run.h"
#include "platform/Dialogs.h"
#include "platform/MessageWindow.h"
#include "platform/OpenGLViewRender.h"
#include "support/InputEvents.h"
#include "support/MessageClicker.h"

#include <SDL.h>

namespace {

class MessageShell : public ShellRun {};

void PushKey(SDL_Scancode key)
{
    TestInputEvents::Key(key, true);
    TestInputEvents::Key(key, false);
}


TEST_F(MessageShell, TheLoopTakesTheWindowsEventsAndAQuitIsAnsweredAtTheNextTick)
{
    const std::string game = WriteGame("message.ios", R"({"header": {"projectName": "Message",
        "windowWidth": 1024, "windowHeight": 768},
        "objects": [{"name": "obj", "events": [{"type": "step", "code": 0}]}],
        "rooms": [{"name": "room0", "width": 1024, "height": 768, "instances": [{"x": 0, "y": 0, "object": 0}]}]})");
    ChildResult r = RunInChild([&] {
        static int steps = 0;
        g_FileProjectStep = [](CInstance*) {
            if (++steps == 1) {
                // The one button's middle: (512, 546) at 1024 x 768, clicked from another thread
                // while the message shows.
                CMessageClicker clicker((int)g_GLViewRender.renderWidth() / 2,
                                        (int)g_GLViewRender.renderHeight() * 3 / 4 - 30);
                const int answer = Message_ShowMessage("Hello", "", "OK", "");
                clicker.Done();
                fprintf(stderr, "| clicked %d paused %d ", answer, Run_Paused);
            } else if (steps == 2) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                const int answer = Message_ShowMessage("Bye", "", "OK", "");
                fprintf(stderr, "| closed %d running %d at %lld ", answer, Run_Running,
                        (long long)(FixedClock_Now() / 1000));
            }
        };
        Launch({"-game", game});
        const bool ended = Tick(5000);
        fprintf(stderr, "| ended %d steps %d", ended, steps);
    });
    // The quit is answered at the tick after the step that showed the message.
    long long at = -1;
    const size_t closed = r.err.find("| closed 0 running 1 at ");
    ASSERT_NE(closed, std::string::npos) << r.err;
    at = atoll(r.err.c_str() + closed + 24);
    EXPECT_EQ(r.err, "5@0 6@0 7@200 8@400 9@3400 11@3402 | clicked 0 paused 0 | closed 0 running 1 at " +
                         std::to_string(at) + " 13@" + std::to_string(at + 2) + " | ended 1 steps 2");
}

TEST_F(MessageShell, TheModalInputWaitsForItsTypedAnswerAndTheAsynchronousOneFollows)
{
    const std::string game = WriteGame("input.ios", StepGame("Input"));
    ChildResult r = RunInChild([&] {
        static int steps = 0;
        g_FileProjectStep = [](CInstance*) {
            if (++steps == 1) {
                InputQuery::InputAsync("Input", "First", "d");
                // Queued before the modal input shows: its loop pumps them.
                PushKey(SDL_SCANCODE_BACKSPACE);
                TestInputEvents::Text("Ann");
                PushKey(SDL_SCANCODE_BACKSPACE);
                TestInputEvents::Text("e");
                PushKey(SDL_SCANCODE_RETURN);
                char* answer = nullptr;
                InputQuery::Input("Input", "Name?", "x", &answer);
                fprintf(stderr, "| modal [%s] entry %d [%s] paused %d ", answer ? answer : "(null)",
                        Message_EntryActive(), g_windowMessage.message.c_str(), Run_Paused);
                MemoryManager::Free(answer);
            } else if (steps == 3) {
                // The answer's event was raised at the step before.
                fprintf(stderr, "| step 3 dialogs %d %d ", g_pFirstDialog != nullptr, g_idDialog);
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        };
        Launch({"-game", game});
        TickUntil(eEngineState_Running);
        for (int i = 0; i < 20; ++i)
            Tick();
        fprintf(stderr, "| steps %d entry %d ", steps, Message_EntryActive());
        PushKey(SDL_SCANCODE_ESCAPE);
        const bool ended = Tick(100);
        fprintf(stderr, "| ended %d steps %d", ended, steps);
    });
    EXPECT_NE(r.err.find("| modal [Ane] entry 1 [First] paused 1 | steps 1 entry 1 | step 3 dialogs 0 -1 "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("| ended 1 steps 3"), std::string::npos) << r.err;
}

} // namespace
