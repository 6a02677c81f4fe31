// Message boxes through SDL. A headless video driver (offscreen, dummy) has none; without an
// open video system SDL would reach for the X server on its own, so no box is tried then either.
//
// The window system's box is modal: SDL runs it in a process of its own and waits for it, so a
// request to end the game (SIGTERM, SIGINT, the window's close) would wait for a click. The box
// is shown from a thread of its own instead, while the main thread keeps taking the window's
// events; such a request closes the box, answered as a box closed by the user, and stays queued
// for the shell, which ends the game once the script that showed the box has finished its step.

#include "platform/MessageBox.h"
#include "platform/Platform.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

PFN_PLATFORM_BUTTON_BOX s_standIn = nullptr;

// How often the main thread looks for a request to end the game while a box shows. SDL's
// signal handler only notes a signal; the window's events are read only when pumped.
constexpr std::chrono::milliseconds kRequestCheck{50};

// A box shown from its own thread: what it shows (kept alive by the thread as long as it runs),
// and its answer once SDL returns.
struct SBoxRun {
    std::string title, text;
    std::vector<std::string> labels;
    std::vector<SDL_MessageBoxButtonData> buttons;
    SDL_MessageBoxData data{};

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    pid_t thread = 0; // the showing thread's id, once it runs
    int result = -1;  // SDL_ShowMessageBox's result
    int pressed = -1;
};

void Show(const std::shared_ptr<SBoxRun>& run)
{
    {
        const std::lock_guard<std::mutex> lock(run->mutex);
        run->thread = gettid();
    }
    int pressed = -1;
    const int result = SDL_ShowMessageBox(&run->data, &pressed);
    const std::lock_guard<std::mutex> lock(run->mutex);
    run->result = result;
    run->pressed = pressed;
    run->done = true;
    run->finished.notify_all();
}

// Whether a request to end the game waits in SDL's queue: a signal and the last window's close
// each become a quit event there. The event stays for the shell to answer.
bool EndRequested()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
        return true;
    SDL_Event events[256];
    const int n = SDL_PeepEvents(events, 256, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; ++i)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
    return false;
}

// The processes the showing thread has started (SDL shows the box in one), at most max of them:
// how many. Read without allocating: see ShowUntilAnsweredOrEnded.
int BoxProcesses(pid_t thread, pid_t* pids, int max)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/children", (int)thread);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[256];
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    int n = 0;
    long pid = 0;
    for (ssize_t i = 0; i < got && n < max; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            pid = pid * 10 + (text[i] - '0');
        } else if (pid > 0) {
            pids[n++] = (pid_t)pid;
            pid = 0;
        }
    }
    if (pid > 0 && n < max)
        pids[n++] = (pid_t)pid;
    return n;
}

// Shows the box and waits for its answer: SDL_ShowMessageBox's result, with the button pressed in
// *pressed; where a request to end the game closed the box or came before it, 0 with -1 in
// *pressed (no button).
int ShowUntilAnsweredOrEnded(const std::shared_ptr<SBoxRun>& run, int* pressed)
{
    // A request that came before the box (or closed an earlier one in the same step) shows none.
    if (EndRequested()) {
        *pressed = -1;
        return 0;
    }
    std::thread shower;
    try {
        shower = std::thread(Show, run);
    } catch (const std::system_error&) {
        return SDL_ShowMessageBox(&run->data, pressed);
    }
    bool ending = false;
    std::unique_lock<std::mutex> lock(run->mutex);
    while (!run->done) {
        if (run->finished.wait_for(lock, kRequestCheck, [&] { return run->done; }))
            break;
        const pid_t thread = run->thread;
        lock.unlock();
        // NOTE: SDL starts the box's process with fork from the showing thread. Until it has, this
        // thread keeps out of SDL and the allocator: the new process would copy their locks held.
        pid_t pids[4];
        const int n = thread > 0 ? BoxProcesses(thread, pids, 4) : 0;
        if (n > 0) {
            ending = ending || EndRequested();
            // SDL waits for the box's process and returns when it ends.
            for (int i = 0; ending && i < n; ++i)
                kill(pids[i], SIGKILL);
        }
        lock.lock();
    }
    lock.unlock();
    shower.join();
    // An answer given before the box could be ended stands.
    if (ending && run->result != 0) {
        *pressed = -1;
        return 0;
    }
    *pressed = run->pressed;
    return run->result;
}

// The box with its buttons (left to right; the first the default, the last the answer to
// Escape) over the window: the index of the button pressed, the last one when the box was
// closed, -1 when the window system showed none.
int ShowBox(SDL_Window* window, const char* title, const char* text, const char* const* buttons, int count)
{
    if (count <= 0)
        return -1;
    auto run = std::make_shared<SBoxRun>();
    run->title = title ? title : "";
    run->text = text ? text : "";
    for (int i = 0; i < count; ++i)
        run->labels.push_back(buttons[i] ? buttons[i] : "");
    run->buttons.resize((size_t)count);
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == 0)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i == count - 1)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        run->buttons[(size_t)i].flags = flags;
        run->buttons[(size_t)i].buttonid = i;
        run->buttons[(size_t)i].text = run->labels[(size_t)i].c_str();
    }
    run->data.flags = SDL_MESSAGEBOX_INFORMATION;
    run->data.window = window;
    run->data.title = run->title.c_str();
    run->data.message = run->text.c_str();
    run->data.numbuttons = count;
    run->data.buttons = run->buttons.data();
    int pressed = -1;
    if (ShowUntilAnsweredOrEnded(run, &pressed) != 0)
        return -1;
    // Closing the box counts as its last button.
    return pressed >= 0 && pressed < count ? pressed : count - 1;
}

} // namespace

void Platform_SetButtonBoxStandIn(PFN_PLATFORM_BUTTON_BOX standIn) { s_standIn = standIn; }

int Platform_ShowButtonBox(const char* title, const char* text, const char* const* buttons, int count)
{
    if (s_standIn)
        return s_standIn(title, text, buttons, count);
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)
        return -1;
    return ShowBox(SDL_GL_GetCurrentWindow(), title, text, buttons, count);
}

bool Platform_ShowMessageBox(const char* title, const char* text)
{
    SDL_Window* parent = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr;
    const char* const ok[] = {"OK"};
    return ShowBox(parent, title, text, ok, 1) >= 0;
}
