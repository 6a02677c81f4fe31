// What the rest of the runner needs of the remote debugger link.
#pragma once

#include <cstdint>

class IBuffer;
class kzSocket;

// The connection handed to the debugger's packet handlers.
struct DbgSocket {
    kzSocket* m_pSocket;
    bool m_flag;
};

// Serves one request packet of a connected debugger; the reply buffer is rewound.
void ProcessDebugPacket(DbgSocket* connection, IBuffer* reply, const uint8_t* packet, int size);
// The connected flag.
void DebuggerSetConnected(bool connected);
// Stops the UDP announcement.
void DebuggerDestroyIPSocket();
// Deletes every breakpoint.
void Debug_DeleteALLBreakPoints();
// Pauses (true) or resumes the game.
void Debug_StartStopTarget(bool pause);

// Appends console text to the debugger's output buffer.
void Debug_BufferOutput(const char* text);
// The debugger server port of the header (default 6502).
extern int g_DebuggerServerPort;
// While set, the game waits for a debugger before its first room.
extern bool g_bWaitForDebuggerConnect;

// True while a remote debugger is connected.
bool DebuggerIsConnected();
// While a modal dialog blocks the main thread: serves the debugger link from a thread of its
// own (once; nothing when it runs already), and stops that thread again.
void DebuggerRunBackgroundMessageLoop();
void DebuggerStopBackgroundMessageLoop();

// Starts the remote interface (nothing on this platform).
void Debug_InitRemoteInterface();

// Per frame debugger service.
void TickDebugger();
