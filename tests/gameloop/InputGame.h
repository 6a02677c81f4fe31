// A builder-made game run tick by tick with input pushed as SDL events between ticks: each tick
// pumps the events into the view, updates its pointer record and runs one frame. Positions are
// pushed without a window, so they arrive as device pixels.
#pragma once

#include "RunningGame.h"

#include "containers/DsHelpers.h"
#include "containers/DsMap.h"
#include "containers/DsTables.h"
#include "gameloop/Gestures.h"
#include "gameloop/Object.h"
#include "platform/IO.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "support/TestSprites.h"
#include "support/Values.h"

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>

class InputGame : public RunningGame {
protected:
    void SetUp() override
    {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        ResetInput();
    }
    void TearDown() override
    {
        CleanGestures();
        RunningGame::TearDown();
        IO_Quit();
        ResetInput();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Loads the description, then (before the first room) runs prepare, starts the input and
    // the run; the log starts empty.
    void Start(const std::string& json, const std::function<void()>& prepare = {})
    {
        Load(json);
        if (prepare)
            prepare();
        IO_Init();
        Begin();
        RoomsLog_Take();
    }
    // One tick as the shell runs it (events, the view's pointer record, a frame); what the frame
    // logged.
    std::string Step()
    {
        Platform_PumpEvents();
        g_GLView.updateEvents();
        Frames(1);
        return RoomsLog_Take();
    }

    // Gives an object a w x h sprite with its origin at the top left (call before Begin).
    static void GiveSprite(int object, int w, int h) { Object_Data(object)->m_spriteindex = TestSprite_Box(w, h); }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Key(SDL_Scancode scancode, bool down, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        Push(e);
    }
    static void Text(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        strncpy(e.text.text, text, sizeof e.text.text - 1);
        Push(e);
    }
    // A key pressed and released, typing text.
    static void Type(SDL_Scancode scancode, const char* text)
    {
        Key(scancode, true);
        Text(text);
        Key(scancode, false);
    }
    static void Button(Uint8 button, bool down, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Move(int x, int y, Uint32 buttons = 0)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = buttons;
        Push(e);
    }
    static void Wheel(int dy)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = dy;
        Push(e);
    }
    static void Window(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }

    // The view's record and the input state as at program start.
    static void ResetInput()
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The backend keeps the modifier keys it saw go down.
        for (SDL_Scancode m : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,
                               SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI})
            Key(m, false);
        Platform_PumpEvents();
        g_GLView.clearKeys();
        g_GLView.bNewMouseDown = false;
        g_mac_curkey = g_mac_lastkey = g_mac_lastchar = 0;
        g_mac_buttonsDownEdge = g_mac_buttonsUpEdge = 0;
        memset(g_DoMouseButton, 0, sizeof g_DoMouseButton);
        g_DoMouseButton_Last = 0;
        g_MouseWheelUp = g_MouseWheelDown = 0;
        g_MouseX = g_MouseY = 0;
        g_Visible = true;
        IO_Clear();
        IO_Keymap_Clear();
    }
};

// A one-object game in the new format (or the older one) with one instance at (x, y).
inline std::string OneObjectGame(const std::string& object, bool newFormat = true, int x = 0, int y = 0)
{
    return R"({"header": {"projectName": "Input", "newFormat": )" + std::string(newFormat ? "true" : "false") +
           R"(}, "objects": [)" + object + R"(], "rooms": [{"name": "room0", "instances": [{"x": )" +
           std::to_string(x) + ", \"y\": " + std::to_string(y) + R"(, "object": 0}]}]})";
}

// The entry of a ds map as text: a string's text, a number's integer, "-" when absent.
inline std::string MapEntry(int map, const char* key)
{
    DS_AutoMutex lock;
    CDS_Map* m = GetDsMap(map);
    KZRValue k = Str(key);
    MapStore* e = m ? m->Find(&k) : nullptr;
    if (!e)
        return "-";
    const char* text = RV_Text(&e->m_value);
    return text ? text : std::to_string((int)REAL_RValue(&e->m_value));
}
