// The OpenGL view's input side: the window system's mouse and key events become a pointer
// position in device pixels, a two-bit button mask, wheel flags, the view's keyboard arrays
// (held, went down, went up) and the typed-text buffer. The input module copies them into the
// engine's input arrays at the start of each step (IO_UpdateM); the shell calls updateEvents
// once per tick. Frame bracketing and the render size belong to the shell.
#pragma once

#include <cstdint>
#include <mutex>

// Units of a typed-text buffer: 1,024 characters and the terminator.
constexpr int IO_STRING_UNITS = 1025;

// The view's keyboard record, indexed by key value 0 to 255.
extern uint8_t g_mac_keysDown[256];
extern uint8_t g_mac_keysDownEdge[256];
extern uint8_t g_mac_keysUpEdge[256];
// Key value held now (0: none), last key value that went down, last character accepted by the
// typed text (0 after a rejected one).
extern int g_mac_curkey;
extern int g_mac_lastkey;
extern int g_mac_lastchar;
// The typed text, zero-terminated; its character count is g_IO_String_Curr (IO.h).
extern uint16_t g_mac_IO_String[IO_STRING_UNITS];
// Mouse buttons that went down and up since the last copy (bit 0 left, bit 1 right), so that a
// click between two steps is seen as a press and a release.
extern int g_mac_buttonsDownEdge;
extern int g_mac_buttonsUpEdge;

// Modifier groups of flagsChanged.
enum : unsigned { MODIFIER_SHIFT = 1, MODIFIER_CONTROL = 2, MODIFIER_OPTION = 4, MODIFIER_COMMAND = 8 };

class KZGLView {
public:
    // The space pointer positions arrive in: the view's size in points and the device (drawable)
    // size in pixels. A size of 0 passes positions through unscaled.
    void setPointerSpace(float boundsWidth, float boundsHeight, int deviceWidth, int deviceHeight);

    // Pointer events at (x, y) in view points, origin at the top left. A left-button event with
    // control held is handled as the right button's.
    void mouseDown(float x, float y, bool control);
    void mouseUp(float x, float y, bool control);
    void mouseDragged(float x, float y, bool control);
    void mouseMoved(float x, float y);
    void rightMouseDown(float x, float y);
    void rightMouseUp(float x, float y);
    void rightMouseDragged(float x, float y);
    // A vertical wheel delta: above 0 up, below 0 down.
    void scrollWheel(float deltaY);
    // The pointer position in device pixels from a point in view points (not clamped).
    void updateMousePos(float x, float y);

    // A key went down (repeat: an auto-repeat of a held key). typed is the character the key
    // types by itself (0x7F for backspace), or 0 when its text, if any, follows in keyText.
    void keyDown(int keyValue, bool repeat, uint16_t typed);
    // The text of the key that went last: its first unit is typed when that key went down.
    void keyText(uint16_t unit);
    // A key went up.
    void keyUp(int keyValue);
    // A modifier key (160 to 165, 91, 92) went down or up; flags are the MODIFIER_ groups held
    // after the change.
    void flagsChanged(unsigned flags, int keyValue, bool down);

    // Per tick: writes the pointer event record (record 0 of g_InputEvents).
    void updateEvents();
    void updateMouseEvents();
    void updateKeyEvents() {}
    // Zeroes the three key arrays.
    void clearKeys();
    // Simulated key presses (keyboard_key_press and keyboard_key_release).
    void fakeKeyDown(int key);
    void fakeKeyUp(int key);
    // Adds one unit to the typed text (see the .cpp for the rules).
    void appendToIOString(uint16_t c);

    bool bNewMouseDown = false; // a button went down since the last updateMouseEvents

private:
    void setMousePos(float x, float y) { updateMousePos(x, y); }
    void setButton(int bit, bool down);
    void pressKey(int key);
    void releaseKey(int key);

    std::recursive_mutex m_lock;
    float m_boundsWidth = 0, m_boundsHeight = 0;
    int m_deviceWidth = 0, m_deviceHeight = 0;
    int m_textKey = -1; // the key whose press may still type its text
};

// The main window's view.
extern KZGLView g_GLView;

// Plain entry points: simulated key presses through the view.
void FakeKeyDown(int key);
void FakeKeyUp(int key);
