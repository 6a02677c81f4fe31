// A builder game whose object logs the asynchronous events (HTTP, dialogs, system), run tick by tick as the shell runs
// it (events pumped, HTTP transfers driven, one frame), with the script functions called by
// name. Every async event's map is kept as text, with the response-header map it names.
#pragma once

#include "gameloop/InputGame.h"

#include "containers/MathCall.h"
#include "containers/DsMapHash.h"
#include "gameloop/Event.h"
#include "platform/HttpClient.h"
#include "platform/Dialogs.h"
#include "platform/HttpRequest.h"
#include "support/TestSaveArea.h"
#include "support/WaitUntil.h"

#include <map>
#include <string>
#include <vector>

// The text form of a map's entries: strings as they are, numbers with %g.
inline std::map<std::string, std::string> MapText(int id)
{
    std::map<std::string, std::string> out;
    DS_AutoMutex lock;
    CDS_Map* map = GetDsMap(id);
    for (MapStore* e = map ? map->First() : nullptr; e; e = map->Next(e)) {
        const char* value = RV_Text(&e->m_value);
        char number[64];
        snprintf(number, sizeof number, "%g", REAL_RValue(&e->m_value));
        out[RV_Text(&e->m_key) ? RV_Text(&e->m_key) : "?"] = value ? value : number;
    }
    return out;
}

// One async event as the handler saw it.
struct SAsyncSeen {
    int sub;
    int map;
    std::map<std::string, std::string> entries;
    std::map<std::string, std::string> headers; // the map "response_headers" names
};

inline std::vector<SAsyncSeen> g_asyncSeen;

class HttpGame : public InputGame {
protected:
    void SetUp() override
    {
        InputGame::SetUp();
        g_asyncSeen.clear();
        Start(OneObjectGame(LoggingObject("obj_a", {{"other", 62}, {"other", 63}, {"other", 75}})));
        m_save = UseTestSaveArea("http_");
        g_RoomsHook = [](CInstance*, int type, int sub) {
            if (type != EVENT_OTHER)
                return;
            SAsyncSeen seen{sub, g_HTTP_AsyncLoad, MapText(g_HTTP_AsyncLoad), {}};
            auto h = seen.entries.find("response_headers");
            if (h != seen.entries.end())
                seen.headers = MapText(atoi(h->second.c_str()));
            g_asyncSeen.push_back(seen);
        };
    }
    void TearDown() override
    {
        // Transfers still running end first, then the records left over.
        WaitUntil([] { return HttpClient_Running() == 0; }, [] { HttpClient_Wait(10); });
        while (HTTP_REQ_CONTEXT* r = g_pHttpHead) {
            g_pHttpHead = r->m_pNext;
            if (r->m_pCleanupCallback)
                r->m_pCleanupCallback(r);
            delete r;
        }
        g_pFirstDialog = nullptr;
        g_idDialog = -1;
        Dialog_ClearAnswers();
        InputGame::TearDown();
    }

    // One shell tick: events, transfers, one frame.
    void Tick()
    {
        Platform_PumpEvents();
        Platform_HttpPoll();
        g_GLView.updateEvents();
        Frames(1);
    }
    // Ticks until n async events were seen; between ticks it waits for the transfers (a
    // millisecond at most).
    void TickUntilSeen(size_t n)
    {
        WaitUntil([&] { return g_asyncSeen.size() >= n; }, [&] {
            Tick();
            HttpClient_Wait(1);
        });
        ASSERT_GE(g_asyncSeen.size(), n) << "async events missing";
    }

    std::string m_save;
};
