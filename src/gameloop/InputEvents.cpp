// The keyboard and mouse passes. Each event runs over the per-event object lists and the
// objects' own instances with a fresh pass stamp, so an instance made by an event of the pass
// gets none of that pass. Mouse enter and leave keep each instance's pointer-over state in its
// mouse state word: bits 0 and 1 the state (1 over, 2 not over), bits 2 and 3 the change at
// the last update.

#include "gameloop/InputEvents.h"

#include "core/GameFlags.h"
#include "gameloop/Event.h"
#include "gameloop/EventWalk.h"
#include "gameloop/Gestures.h"
#include "platform/IO.h"
#include "platform/Platform.h"
#include "rooms/GraphicsWindow.h"
#include "vm/Profiler.h"

#include <algorithm>

int mousex = 0;
int mousey = 0;

namespace {

constexpr int MOUSE_NO_BUTTON = 3;
constexpr int MOUSE_PRESSED = 4;      // + button - 1
constexpr int MOUSE_RELEASED = 7;     // + button - 1
constexpr int MOUSE_ENTER = 10;
constexpr int MOUSE_LEAVE = 11;
constexpr int MOUSE_GLOBAL_PRESS = 12;
constexpr int MOUSE_GLOBAL_RELEASE = 13;
constexpr int MOUSE_GLOBAL_HELD = 50;     // + button - 1
constexpr int MOUSE_GLOBAL_PRESSED = 53;  // + button - 1
constexpr int MOUSE_GLOBAL_RELEASED = 56; // + button - 1
constexpr int MOUSE_WHEEL_UP = 60;
constexpr int MOUSE_WHEEL_DOWN = 61;
constexpr int KEY_NONE = 0;
constexpr int KEY_ANY = 1;
constexpr int FIRST_KEY = 8;

constexpr int STATE_OVER = 1;
constexpr int STATE_NOT_OVER = 2;
constexpr int CHANGE_SHIFT = 2;

void RunOnAll(int type, int sub)
{
    Event_Walk(type, sub, [](CInstance* inst, const SFoundEvent& found) { Perform_Event_Found(found, inst); });
}

bool PointerOver(CInstance* inst) { return inst->Collision_Point((float)mousex, (float)mousey, true); }

// The held-button events: each button down or pressed, or the no-button event.
void HandleHeldButtons()
{
    bool any = false;
    for (int button = 1; button <= IO_MAX_BUTTONS; ++button) {
        if (!IO_Button_Down(button, 0) && !IO_Button_Pressed(button, 0))
            continue;
        HandleButton(button - 1);
        HandleMouseGlobal(MOUSE_GLOBAL_HELD + button - 1);
        any = true;
    }
    if (!any)
        HandleButton(MOUSE_NO_BUTTON);
}

// The update pass of enter and leave: every instance of the objects listed for either event is
// tested once (its stamp marks it done) and its state word updated.
void UpdateMouseStates()
{
    const int64_t pass = CInstance::ms_CurrentCreateCounter++;
    const int32_t enterCount = obj_numb_event[EVENT_MOUSE][MOUSE_ENTER];
    const int32_t* enterObjects = obj_has_event[EVENT_MOUSE][MOUSE_ENTER].m_pIndices;
    for (int sub : {MOUSE_ENTER, MOUSE_LEAVE}) {
        const int32_t count = obj_numb_event[EVENT_MOUSE][sub];
        const int32_t* objects = obj_has_event[EVENT_MOUSE][sub].m_pIndices;
        for (int32_t i = 0; i < count; ++i) {
            // An object of both lists had all its instances updated in the first.
            const int32_t* enterEnd = enterObjects + enterCount;
            if (sub == MOUSE_LEAVE && std::find(enterObjects, enterEnd, objects[i]) != enterEnd)
                continue;
            CObjectWZ* obj = Object_Data(objects[i]);
            if (!obj)
                continue;
            for (SInstanceList::Node* node = obj->m_Instances.m_pFirst; node; node = node->m_pNext) {
                CInstance* inst = node->m_pInstance;
                if (!Instance_IsLive(inst) || inst->i_createcounter >= pass)
                    continue;
                inst->i_createcounter = pass;
                const int now = PointerOver(inst) ? STATE_OVER : STATE_NOT_OVER;
                const int old = inst->i_mousestate & 3;
                inst->i_mousestate = now | ((old ^ now) << CHANGE_SHIFT);
            }
        }
    }
}

} // namespace

void HandleKey(int key) { RunOnAll(EVENT_KEYBOARD, key); }
void HandleKeyPress(int key) { RunOnAll(EVENT_KEYPRESS, key); }
void HandleKeyRelease(int key) { RunOnAll(EVENT_KEYRELEASE, key); }
void HandleMouseGlobal(int sub) { RunOnAll(EVENT_MOUSE, sub); }
void HandleJoy(int sub) { HandleMouseGlobal(sub); }

void HandleButton(int sub)
{
    Event_Walk(EVENT_MOUSE, sub, [](CInstance* inst, const SFoundEvent& found) {
        if (PointerOver(inst))
            Perform_Event_Found(found, inst);
    });
}

void HandleEnter()
{
    UpdateMouseStates();
    // Over now and changed: entered; not over now and changed: left.
    const struct {
        int sub, bits;
    } passes[] = {{MOUSE_ENTER, STATE_OVER | (STATE_OVER << CHANGE_SHIFT)},
                  {MOUSE_LEAVE, STATE_NOT_OVER | (STATE_NOT_OVER << CHANGE_SHIFT)}};
    for (const auto& p : passes)
        Event_Walk(EVENT_MOUSE, p.sub, [&p](CInstance* inst, const SFoundEvent& found) {
            if ((inst->i_mousestate & p.bits) == p.bits)
                Perform_Event_Found(found, inst);
        });
}

void HandleKeyboard()
{
    bool held = false, pressed = false, released = false;
    for (int key = FIRST_KEY; key < 256; ++key) {
        if (_IO_KeyDown[key] || _IO_KeyPressed[key]) {
            HandleKey(key);
            held = true;
            if (_IO_KeyPressed[key]) {
                HandleKeyPress(key);
                pressed = true;
            }
        }
        if (_IO_KeyReleased[key]) {
            HandleKeyRelease(key);
            released = true;
        }
    }
    HandleKey(held ? KEY_ANY : KEY_NONE);
    HandleKeyPress(pressed ? KEY_ANY : KEY_NONE);
    HandleKeyRelease(released ? KEY_ANY : KEY_NONE);
}

// Joystick sub-types are never raised on this platform.
void HandleJoystick() {}

void HandleMouse()
{
    if (!g_Visible)
        return;
    if (g_bProfile)
        g_Profiler.Push(6, 9);
    HandleGestures();
    mousex = GR_Window_Views_Mouse_Get_X(0);
    mousey = GR_Window_Views_Mouse_Get_Y(0);
    // NOTE: the held-button events come before the pressed ones in the older format, after
    // them in the new one.
    if (!g_isTolvar)
        HandleHeldButtons();
    for (int button = 1; button <= IO_MAX_BUTTONS; ++button) {
        if (!IO_Button_Pressed(button, 0))
            continue;
        HandleButton(MOUSE_PRESSED + button - 1);
        HandleMouseGlobal(MOUSE_GLOBAL_PRESS);
        HandleMouseGlobal(MOUSE_GLOBAL_PRESSED + button - 1);
    }
    if (g_isTolvar)
        HandleHeldButtons();
    for (int button = 1; button <= IO_MAX_BUTTONS; ++button) {
        if (!IO_Button_Released(button, 0))
            continue;
        HandleButton(MOUSE_RELEASED + button - 1);
        HandleMouseGlobal(MOUSE_GLOBAL_RELEASE);
        HandleMouseGlobal(MOUSE_GLOBAL_RELEASED + button - 1);
    }
    HandleEnter();
    if (IO_Wheel_Up(0))
        HandleMouseGlobal(MOUSE_WHEEL_UP);
    if (IO_Wheel_Down(0))
        HandleMouseGlobal(MOUSE_WHEEL_DOWN);
    if (g_bProfile)
        g_Profiler.Pop();
}
