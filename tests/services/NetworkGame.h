// A builder-made game whose one object has the networking event: every event's map is kept
// (with the bytes of a data event's buffer, read while the event runs), the network script
// functions are called by name, and the engine clock is a fixed one that tests move.
#pragma once

#include "RawPeer.h"
#include "ServicesCall.h"

#include "containers/BufferTable.h"
#include "core/Timing.h"
#include "gameloop/Event.h"
#include "gameloop/InputGame.h"
#include "gameloop/Run.h"
#include "services/Networking.h"
#include "services/sockets/Server.h"
#include "support/ErrorLines.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One networking event as the handler saw it.
struct SNetEvent {
    std::map<std::string, std::string> keys; // "-" for an absent key
    std::string data;                         // a data event's buffer bytes
    std::string operator[](const char* key) const { return keys.at(key); }
};

inline std::vector<SNetEvent> g_netEvents;
// Runs inside each networking event after it was recorded.
inline std::function<void(const SNetEvent&)> g_netHook;
inline int64_t g_netNow = 1000000;

// A fixed buffer holding text; its id.
inline int TextBuffer(const std::string& text)
{
    const int id = CreateBuffer((int)text.size(), 0, 1);
    memcpy(GetIBuffer(id)->m_pData, text.data(), text.size());
    return id;
}

class NetworkGame : public RunningGame {
protected:
    void SetUp() override
    {
        g_netEvents.clear();
        g_netHook = nullptr;
        Timing_SetClock([] { return g_netNow; });
        Load(OneObjectGame(LoggingObject("obj_net", {{"other", 68}})));
        Begin();
        RoomsLog_Take();
        g_RoomsHook = [](CInstance*, int type, int sub) {
            if (type != EVENT_OTHER || sub != 68)
                return;
            SNetEvent e;
            for (const char* key : {"type", "id", "socket", "port", "ip", "buffer", "size", "succeeded"})
                e.keys[key] = MapEntry(g_HTTP_AsyncLoad, key);
            if (IBuffer* b = GetIBuffer(atoi(e.keys["buffer"].c_str())); b && e.keys["type"] == "3")
                e.data.assign((const char*)b->m_pData, (size_t)b->m_Size);
            g_netEvents.push_back(e);
            if (g_netHook)
                g_netHook(e);
        };
    }
    void TearDown() override
    {
        RunningGame::TearDown();
        g_netHook = nullptr;
        Timing_SetClock(nullptr);
    }

    // A network function's number.
    static double Net(const char* name, std::vector<KZRValue> args) { return NumberOf(CallBuiltin(name, args)); }
    // The descriptor behind a socket id (a server's: its listening socket).
    static int Descriptor(int id)
    {
        kzSocket* s = Network_GetSocket(id);
        return s ? s->m_Descriptor : -1;
    }
    // The local port of a socket id.
    static int PortOf(int id) { return LocalPort(Descriptor(id)); }
    // Runs one frame once the socket of id has something to read (or 2 s passed).
    void FrameWhenReadable(int id)
    {
        WaitReadable(Descriptor(id));
        Frames(1);
    }
    static void Advance(int64_t us) { g_netNow += us; }
    // The events seen so far as "type:size" words, then forgotten.
    static std::vector<SNetEvent> TakeEvents()
    {
        std::vector<SNetEvent> out;
        out.swap(g_netEvents);
        return out;
    }
};
