// A click on a button of the in-window message from another thread, while the message loop runs
// on the main thread inside a script call: the press, then the release once the loop has taken
// the press, so that a message frame sees the button held down. A click that is missed ends the
// message by a quit, so that a test fails instead of waiting for ever.
#pragma once

#include "support/WaitUntil.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

// Pushes a left-button event at (x, y) (no test assertion: it runs on the clicking thread).
inline void PushLeftButton(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Starts clicking at (x, y) when made; Done (or the end of its life) says the message has
// closed and waits for the clicking thread.
class CMessageClicker {
public:
    CMessageClicker(int x, int y)
        : m_thread([this, x, y] {
              PushLeftButton(SDL_MOUSEBUTTONDOWN, x, y);
              WaitUntil([] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONDOWN) == 0; });
              PushLeftButton(SDL_MOUSEBUTTONUP, x, y);
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_closed.wait_for(lock, kWaitBound, [this] { return !m_shown; })) {
                  SDL_Event quit{};
                  quit.type = SDL_QUIT;
                  SDL_PushEvent(&quit);
              }
          })
    {
    }
    ~CMessageClicker() { Done(); }
    CMessageClicker(const CMessageClicker&) = delete;
    CMessageClicker& operator=(const CMessageClicker&) = delete;
    void Done()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_shown = false;
        }
        m_closed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_closed;
    bool m_shown = true;
    std::thread m_thread;
};
