// The OpenGL view's input side. The backend's event handler calls the view's handlers as the
// window system delivers events, between steps and on the main thread; the view only records:
// the input module copies and clears the record at the start of each step. Key handlers and
// the per-tick update hold the view's lock (it never waits: everything runs on one thread).

#include "platform/OpenGLView.h"

#include "platform/IO.h"
#include "platform/Platform.h"

#include <cstring>

uint8_t g_mac_keysDown[256];
uint8_t g_mac_keysDownEdge[256];
uint8_t g_mac_keysUpEdge[256];
int g_mac_curkey = 0;
int g_mac_lastkey = 0;
int g_mac_lastchar = 0;
uint16_t g_mac_IO_String[IO_STRING_UNITS];
int g_mac_buttonsDownEdge = 0;
int g_mac_buttonsUpEdge = 0;

bool g_Visible = true;

KZGLView g_GLView;

namespace {

constexpr int BUTTON_LEFT = 1;
constexpr int BUTTON_RIGHT = 2;
constexpr uint32_t POINTER_HELD = 0x80000002u;
constexpr uint32_t POINTER_NEW_PRESS = 0x80000003u;
// The typed text restarts when it holds this many characters.
constexpr int IO_STRING_FULL = 1023;
constexpr uint16_t CHAR_DELETE = 0x7F;

// The key value as an index into the 256-entry arrays; -1 when a keymap or a caller gives a
// value outside them.
int KeyIndex(int key) { return key >= 0 && key < 256 ? key : -1; }

struct SModifierGroup {
    unsigned flag;
    int generic; // 0: none
    int left, right;
};
// In the order they are handled.
constexpr SModifierGroup MODIFIER_GROUPS[] = {
    {MODIFIER_SHIFT, 16, 160, 161},
    {MODIFIER_CONTROL, 17, 162, 163},
    {MODIFIER_OPTION, 18, 164, 165},
    {MODIFIER_COMMAND, 0, 91, 92},
};

} // namespace

void KZGLView::setPointerSpace(float boundsWidth, float boundsHeight, int deviceWidth, int deviceHeight)
{
    m_boundsWidth = boundsWidth;
    m_boundsHeight = boundsHeight;
    m_deviceWidth = deviceWidth;
    m_deviceHeight = deviceHeight;
}

void KZGLView::updateMousePos(float x, float y)
{
    // NOTE: multiplication first, in floats, truncated toward zero; a point beyond the view's
    // edges gives positions below 0 or beyond the device size.
    if (m_boundsWidth > 0 && m_boundsHeight > 0) {
        g_MouseX = (int)((float)m_deviceWidth * x / m_boundsWidth);
        g_MouseY = (int)((float)m_deviceHeight * y / m_boundsHeight);
    } else {
        g_MouseX = (int)x;
        g_MouseY = (int)y;
    }
}

void KZGLView::setButton(int bit, bool down)
{
    const int mask = g_DoMouseButton[0];
    const bool was = (mask & bit) != 0;
    // Only the low byte belongs to the view's handlers.
    const int low = down ? (mask | bit) & 0xFF : mask & ~bit & 0xFF;
    g_DoMouseButton[0] = (mask & ~0xFF) | low;
    if (down && !was)
        g_mac_buttonsDownEdge |= bit;
    if (!down && was)
        g_mac_buttonsUpEdge |= bit;
}

void KZGLView::mouseDown(float x, float y, bool control)
{
    if (control)
        return rightMouseDown(x, y);
    setMousePos(x, y);
    setButton(BUTTON_LEFT, true);
    bNewMouseDown = true;
}

void KZGLView::mouseUp(float x, float y, bool control)
{
    if (control)
        return rightMouseUp(x, y);
    setMousePos(x, y);
    setButton(BUTTON_LEFT, false);
    bNewMouseDown = false;
}

void KZGLView::mouseDragged(float x, float y, bool control)
{
    if (control)
        return rightMouseDragged(x, y);
    setMousePos(x, y);
    setButton(BUTTON_LEFT, true);
}

void KZGLView::mouseMoved(float x, float y) { setMousePos(x, y); }

void KZGLView::rightMouseDown(float x, float y)
{
    setMousePos(x, y);
    setButton(BUTTON_RIGHT, true);
    bNewMouseDown = true;
}

void KZGLView::rightMouseUp(float x, float y)
{
    setMousePos(x, y);
    setButton(BUTTON_RIGHT, false);
    bNewMouseDown = false;
}

void KZGLView::rightMouseDragged(float x, float y)
{
    setMousePos(x, y);
    setButton(BUTTON_RIGHT, true);
}

void KZGLView::scrollWheel(float deltaY)
{
    if (deltaY > 0)
        g_MouseWheelUp = 1;
    else if (deltaY < 0)
        g_MouseWheelDown = 1;
}

void KZGLView::keyDown(int keyValue, bool repeat, uint16_t typed)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_textKey = -1;
    const int k = KeyIndex(cIO_Keymap_Get(keyValue));
    if (k < 0)
        return;
    g_mac_lastkey = g_mac_curkey = k;
    // A held key types once per press: a repeat adds no text and no edge.
    if (!g_mac_keysDown[k]) {
        g_mac_keysDownEdge[k] = 1;
        if (!repeat && typed) {
            appendToIOString(typed);
        } else if (!repeat) {
            // A key without text of its own leaves no last character, as a rejected one does;
            // a key with text sets it when its text arrives.
            g_mac_lastchar = 0;
            m_textKey = k;
        }
    }
    g_mac_keysDown[k] = 1;
}

void KZGLView::keyText(uint16_t unit)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_textKey < 0)
        return;
    m_textKey = -1;
    appendToIOString(unit);
}

void KZGLView::keyUp(int keyValue)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_textKey = -1;
    const int k = KeyIndex(cIO_Keymap_Get(keyValue));
    if (k < 0)
        return;
    g_mac_keysUpEdge[k] = 1;
    g_mac_keysDown[k] = 0;
    if (g_mac_curkey == k)
        g_mac_curkey = 0;
}

void KZGLView::pressKey(int key)
{
    g_mac_lastkey = g_mac_curkey = key;
    if (!g_mac_keysDown[key])
        g_mac_keysDownEdge[key] = 1;
    g_mac_keysDown[key] = 1;
}

void KZGLView::releaseKey(int key)
{
    if (g_mac_keysDown[key])
        g_mac_keysUpEdge[key] = 1;
    g_mac_keysDown[key] = 0;
    if (g_mac_curkey == key)
        g_mac_curkey = 0;
}

void KZGLView::flagsChanged(unsigned flags, int keyValue, bool down)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_textKey = -1;
    // NOTE: every modifier event presses again the generic keys of the groups still held
    // (without new edges), which moves the current and last key to them.
    for (const SModifierGroup& g : MODIFIER_GROUPS) {
        const bool own = keyValue == g.left || keyValue == g.right;
        if (flags & g.flag) {
            if (g.generic)
                pressKey(g.generic);
            // Releasing one side while the other is held releases that side only.
            if (own)
                down ? pressKey(keyValue) : releaseKey(keyValue);
        } else {
            if (g.generic)
                releaseKey(g.generic);
            if (own)
                releaseKey(keyValue);
        }
    }
}

void KZGLView::appendToIOString(uint16_t c)
{
    if (c < 32 || c > 255) {
        g_mac_lastchar = 0;
        return;
    }
    g_mac_lastchar = c;
    // A full buffer starts again from its last character.
    if (g_IO_String_Curr >= IO_STRING_FULL) {
        const uint16_t last = g_mac_IO_String[g_IO_String_Curr - 1];
        memset(g_mac_IO_String, 0, sizeof g_mac_IO_String);
        g_mac_IO_String[0] = last;
        g_IO_String_Curr = 1;
    }
    if (c == CHAR_DELETE) {
        // NOTE: a delete on an empty text adds nothing.
        if (g_IO_String_Curr > 0)
            g_mac_IO_String[--g_IO_String_Curr] = 0;
        return;
    }
    g_mac_IO_String[g_IO_String_Curr++] = c;
    g_mac_IO_String[g_IO_String_Curr] = 0;
}

void KZGLView::updateEvents()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    updateMouseEvents();
    updateKeyEvents();
}

void KZGLView::updateMouseEvents()
{
    const bool held = (g_DoMouseButton[0] & (BUTTON_LEFT | BUTTON_RIGHT)) != 0;
    SInputEvent& e = g_InputEvents[0];
    e.kind = !held ? 0 : bNewMouseDown ? POINTER_NEW_PRESS : POINTER_HELD;
    e.x = g_MouseX;
    e.y = g_MouseY;
    bNewMouseDown = false;
}

void KZGLView::clearKeys()
{
    memset(g_mac_keysDown, 0, sizeof g_mac_keysDown);
    memset(g_mac_keysDownEdge, 0, sizeof g_mac_keysDownEdge);
    memset(g_mac_keysUpEdge, 0, sizeof g_mac_keysUpEdge);
}

void KZGLView::fakeKeyDown(int key)
{
    const int k = KeyIndex(cIO_Keymap_Get(key));
    if (k >= 0)
        pressKey(k);
}

void KZGLView::fakeKeyUp(int key)
{
    // The current key stays as it is.
    const int k = KeyIndex(cIO_Keymap_Get(key));
    if (k < 0)
        return;
    g_mac_keysUpEdge[k] = 1;
    g_mac_keysDown[k] = 0;
}

void FakeKeyDown(int key) { g_GLView.fakeKeyDown(key); }

void FakeKeyUp(int key) { g_GLView.fakeKeyUp(key); }
