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
#include "support/InputEvents.h"
#include "support/TestSprites.h"
#include "support/Values.h"

#include <functional>
#include <string>

class InputGame : public RunningGame, protected TestInputEvents {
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
