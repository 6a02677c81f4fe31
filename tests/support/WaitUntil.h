// Waiting in tests. A test decides from what the program did (a state reached, an event queued, a
// line written, a reply received), never from how long something took, so every wait here is for
// a condition. The bound only turns a hang into a failure: no passing run comes near it, however
// loaded the machine.
#pragma once

#include <chrono>
#include <thread>

// How long a wait may last before the test fails.
constexpr std::chrono::seconds kWaitBound{300};
// The same in milliseconds, for calls that take them (poll).
constexpr int kWaitBoundMs = (int)std::chrono::milliseconds(kWaitBound).count();

// Runs step until done answers true; false when the bound passed first. The step drives the
// program (a frame, a poll of its transfers) or, for a program that runs by itself, pauses.
template <typename Done, typename Step> bool WaitUntil(Done done, Step step)
{
    const auto until = std::chrono::steady_clock::now() + kWaitBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until)
            return done();
        step();
    }
    return true;
}

// For a state another thread or process changes: checks done again each time this thread is
// scheduled (no pause of any length); false when the bound passed first.
template <typename Done> bool WaitUntil(Done done)
{
    return WaitUntil(done, [] { std::this_thread::yield(); });
}
