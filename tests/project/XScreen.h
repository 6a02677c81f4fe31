// A test's own connection to a virtual X server: the top-level windows it shows, and the pointer
// driven through the server's test extension, so that a program receives real input. Xlib stays
// in XScreen.cpp: its macros (None, True, Status ...) clash with GoogleTest's names.
#pragma once

#include <set>
#include <string>

struct _XDisplay;

class CXScreen {
public:
    // An X window's id.
    using WindowId = unsigned long;

    explicit CXScreen(const std::string& display);
    ~CXScreen();
    CXScreen(const CXScreen&) = delete;
    CXScreen& operator=(const CXScreen&) = delete;

    // Whether the server is reached and has the test extension.
    bool Open() const { return m_display != nullptr; }
    // The top-level windows shown now (mapped and viewable).
    std::set<WindowId> Shown();
    // The window's title; empty when it has none.
    std::string Title(WindowId w);
    // The shown window with the title; 0 when none.
    WindowId ShownTitled(const std::string& title);
    // A left click at (x, y) of the window, given for a window of width x height and scaled to
    // its size: the pointer moves there, the button goes down and up. Returns once the server
    // has sent the events; false when the window is gone.
    bool Click(WindowId w, int x, int y, int width, int height);

private:
    _XDisplay* m_display = nullptr;
};
