/*
 * Finds and clicks windows over one Xlib connection, opened by the constructor and closed by the
 * destructor. While that connection is null, the queries give empty results or 0 and a click gives
 * false, without reaching Xlib. The title search walks the shown windows in ascending id order, so
 * the lowest id wins when titles repeat.
 */
#include "XScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

CXScreen::CXScreen(const std::string& display) : m_display(XOpenDisplay(display.c_str()))
{
    int event = 0, error = 0, major = 0, minor = 0;
    // A server lacking the extension is treated as one not reached, so one null check covers both.
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

CXScreen::~CXScreen()
{
    if (m_display)
        XCloseDisplay(m_display);
}

std::set<CXScreen::WindowId> CXScreen::Shown()
{
    std::set<WindowId> shown;
    if (!m_display)
        return shown;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &n))
        return shown;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(m_display, children[i], &a) && a.map_state == IsViewable)
            shown.insert(children[i]);
    }
    if (children)
        XFree(children);
    return shown;
}

std::string CXScreen::Title(WindowId w)
{
    char* name = nullptr;
    std::string title;
    if (m_display && XFetchName(m_display, w, &name) && name)
        title = name;
    if (name)
        XFree(name);
    return title;
}

CXScreen::WindowId CXScreen::ShownTitled(const std::string& title)
{
    for (WindowId w : Shown())
        if (Title(w) == title)
            return w;
    return 0;
}

bool CXScreen::Click(WindowId w, int x, int y, int width, int height)
{
    XWindowAttributes a;
    if (!m_display || width <= 0 || height <= 0 || !XGetWindowAttributes(m_display, w, &a))
        return false;
    // Multiplying before dividing keeps the fraction: x 50 of width 100 in a window 300 wide gives
    // 50 * 300 / 100 = 150.
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), x * a.width / width,
                               y * a.height / height, &rootX, &rootY, &child))
        return false;
    // The button events carry no position, so the pointer has to move first.
    XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
    return true;
}
