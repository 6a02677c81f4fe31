// SDL2 events to the OpenGL view. Positions arrive in window points and are scaled to device
// pixels with the event's window; without a window (tests push events with window 0) they are
// taken as device pixels. The sided modifier keys held are tracked here from their own key
// events, so the view gets the modifier groups as the window system would report them, and a
// left click with control held counts as the right button. Text is credited to the key that
// went down just before it, once per press. While the in-window text entry shows, typed text
// and the keys that go down go to it instead (and so do those keys' releases).

#include "platform/sdl2/SDLInput.h"

#include "core/Utf8.h"
#include "platform/MessageWindow.h"
#include "platform/OpenGLView.h"
#include "platform/Platform.h"

namespace {

constexpr uint16_t CHAR_DELETE = 0x7F;

// Modifier keys held, by key value (160 to 165, 91, 92).
bool s_modifierHeld[256];
// Keys that went down into the text entry: their releases are the entry's too.
bool s_entryKey[256];

bool IsModifier(int key) { return (key >= 160 && key <= 165) || key == 91 || key == 92; }

unsigned ModifierGroups()
{
    unsigned groups = 0;
    if (s_modifierHeld[160] || s_modifierHeld[161])
        groups |= MODIFIER_SHIFT;
    if (s_modifierHeld[162] || s_modifierHeld[163])
        groups |= MODIFIER_CONTROL;
    if (s_modifierHeld[164] || s_modifierHeld[165])
        groups |= MODIFIER_OPTION;
    if (s_modifierHeld[91] || s_modifierHeld[92])
        groups |= MODIFIER_COMMAND;
    return groups;
}

bool ControlHeld() { return (ModifierGroups() & MODIFIER_CONTROL) != 0; }

// Tells the view the size of the event's window in points and in pixels.
void PointerSpace(Uint32 windowID)
{
    SDL_Window* window = SDL_GetWindowFromID(windowID);
    if (!window) {
        g_GLView.setPointerSpace(0, 0, 0, 0);
        return;
    }
    int w, h, dw, dh;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    g_GLView.setPointerSpace((float)w, (float)h, dw, dh);
}

void OnKey(const SDL_KeyboardEvent& e)
{
    const int key = SDLInput_KeyValue(e.keysym.scancode);
    if (!key)
        return;
    const bool down = e.type == SDL_KEYDOWN;
    if (!IsModifier(key)) {
        if (down && Message_EntryKey(key)) {
            s_entryKey[key] = true;
            return;
        }
        if (!down && s_entryKey[key]) {
            s_entryKey[key] = false;
            return;
        }
    }
    if (IsModifier(key)) {
        // The window system reports modifier changes, never repeats.
        if (e.repeat)
            return;
        s_modifierHeld[key] = down;
        g_GLView.flagsChanged(ModifierGroups(), key, down);
    } else if (down) {
        g_GLView.keyDown(key, e.repeat != 0, e.keysym.scancode == SDL_SCANCODE_BACKSPACE ? CHAR_DELETE : 0);
    } else {
        g_GLView.keyUp(key);
    }
}

void OnText(const SDL_TextInputEvent& e)
{
    if (Message_EntryText(e.text))
        return;
    // The view keeps units 32 to 255 only; a character beyond 16 bits is no such unit.
    const uint32_t c = utf8_get_char(e.text);
    if (c)
        g_GLView.keyText(c > 0xFFFF ? 0xFFFF : (uint16_t)c);
}

void OnButton(const SDL_MouseButtonEvent& e)
{
    PointerSpace(e.windowID);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const float x = (float)e.x, y = (float)e.y;
    // The view has no other buttons: the middle one never reaches the engine.
    if (e.button == SDL_BUTTON_LEFT)
        down ? g_GLView.mouseDown(x, y, ControlHeld()) : g_GLView.mouseUp(x, y, ControlHeld());
    else if (e.button == SDL_BUTTON_RIGHT)
        down ? g_GLView.rightMouseDown(x, y) : g_GLView.rightMouseUp(x, y);
}

void OnMotion(const SDL_MouseMotionEvent& e)
{
    PointerSpace(e.windowID);
    const float x = (float)e.x, y = (float)e.y;
    if (e.state & SDL_BUTTON_LMASK)
        g_GLView.mouseDragged(x, y, ControlHeld());
    else if (e.state & SDL_BUTTON_RMASK)
        g_GLView.rightMouseDragged(x, y);
    else
        g_GLView.mouseMoved(x, y);
}

void OnWheel(const SDL_MouseWheelEvent& e)
{
    const int dy = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    g_GLView.scrollWheel((float)dy);
}

void OnWindow(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        g_Visible = true;
        break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
        g_Visible = false;
        break;
    default:
        break;
    }
}

} // namespace

bool SDLInput_HandleEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(e.key);
        return true;
    case SDL_TEXTINPUT:
        OnText(e.text);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnButton(e.button);
        return true;
    case SDL_MOUSEMOTION:
        OnMotion(e.motion);
        return true;
    case SDL_MOUSEWHEEL:
        OnWheel(e.wheel);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        SDLGamepads_Added(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        SDLGamepads_Removed(e.cdevice.which);
        return true;
    case SDL_WINDOWEVENT:
        OnWindow(e.window);
        return false;
    default:
        return false;
    }
}

bool Platform_SetTextInput(bool on)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    const bool was = SDL_IsTextInputActive() == SDL_TRUE;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
    return was;
}
