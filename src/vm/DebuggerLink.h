// The remote debugger link: a debugger on this machine connects over TCP (after the connect
// handshake of the socket layer), sends request packets and gets replies; the game pauses,
// runs, single-steps, stops at breakpoints, shows its state and restarts on request. Nothing
// in the runner starts the link: whoever wants it makes a DbgServer, initialises it and stores
// it in g_pServer. The server listens on 127.0.0.1 only.
#pragma once

#include <cstdint>

class IBuffer;
class kzServer;
class kzSocket;

// Instructions a watch may run (the scripts it calls included).
constexpr int64_t DEBUG_WATCH_BUDGET = 1000000;

// The connection handed to the debugger's packet handlers.
struct DbgSocket {
    kzSocket* m_pSocket;
    bool m_flag;

    // Writes bytes on the socket.
    int Write(const void* data, int size);
    // The socket's reply buffer.
    IBuffer* GetUserData();
};

// The debugger's listening server (one client at a time).
class DbgServer {
public:
    // A server with the connect handshake; nothing listens before Init.
    explicit DbgServer(bool flag);
    // Takes the breakpoints out of the code and forgets them, then closes the server.
    ~DbgServer();
    DbgServer(const DbgServer&) = delete;
    DbgServer& operator=(const DbgServer&) = delete;

    // Listens on 127.0.0.1 at g_DebuggerServerPort (0: a port the system picks); true on success.
    bool Init();
    // One poll of the server.
    void Process();
    // The server's receive buffer size.
    int GetBufferSize() const;
    // The port listened on (0 before Init).
    int Port() const;

    kzServer* m_pServer;
    bool m_active = true;
    bool m_flag;
};

// The link's server, null while it is off.
extern DbgServer* g_pServer;
// The debugger server port of the header (default 6502).
extern int g_DebuggerServerPort;
// While set, the game waits for a debugger before its first room.
extern bool g_bWaitForDebuggerConnect;
// The debugger's address for the UDP announcement (null: none) and its port.
extern char* g_pszDebuggerIP;
extern int g_DebuggerIPPort;
// The error text shown in the error window while a debugger is connected (null otherwise).
extern char* g_pszDebuggerErrorMsg;
// Microseconds of the link's last service.
extern int64_t g_DbgLastTickTime;

// The answer to a request whose reply would pass DEBUG_REPLY_LIMIT (or whose batch holds more
// than DEBUG_BATCH_LIMIT items): {magic, 16, command, DEBUG_REPLY_TOO_LARGE}.
constexpr uint32_t DEBUG_REPLY_TOO_LARGE = 0xFFFFFFFFu;
constexpr int DEBUG_BATCH_LIMIT = 1024;
// The size a reply buffer returns to after a larger reply went out.
constexpr int DEBUG_REPLY_KEEP = 131072;

// Serves one request packet of a connected debugger; the reply buffer is rewound.
void ProcessDebugPacket(DbgSocket* connection, IBuffer* reply, const uint8_t* packet, int size);
// Sends the reply begun with Dbg_BeginReply: its size patched in, or the over-size marker in its
// place; the reply goes through the socket's send queue whole, and the buffer is brought back
// to DEBUG_REPLY_KEEP bytes.
void Debug_SendReply(DbgSocket* connection, IBuffer* reply, uint32_t command);
// Answers a data command (a batch included) and writes the reply on the connection.
void Debug_GetData(int command, DbgSocket* connection, const uint8_t* packet, int size);
// The connected flag; disconnecting also turns room-speed sync back on and the profiler off.
void DebuggerSetConnected(bool connected);
bool DebuggerIsConnected();
// Deletes every breakpoint.
void Debug_DeleteALLBreakPoints();
// Pauses (true) or resumes the game; the single-step state is cleared.
void Debug_StartStopTarget(bool pause);
// Sets or clears the breakpoint at a code address (ignored unless it is an instruction start
// of a loaded block).
void Debug_SetBreakPoint(uint64_t address, bool set);
// Starts a single step of a type (0 into, 1 over, 2 out) from where the game stands.
void Debug_DoSingleStep(int type);
// Answers the selected-instance request: no instance is ever selected here.
void Debug_GetSelectedInstance(DbgSocket* connection);
// Restarts the game.
void Debug_RestartTarget();
// Room-speed sync on or off.
void Debug_SetRoomSpeedWait(bool wait);
// Pauses (or not) and clears the single-step state.
void Debug_GetGameStructure(bool pause);
// The frame rate averaged over the frames since the last call (0 without any).
int32_t Debug_TakeFrameRate();
// The heap bytes in use less the link's own buffers.
uint32_t Debug_QueryHeapMem();
// A packet word in the link's byte order: the same as the machine's here, so unchanged.
uint32_t endian_swap(uint32_t value);

// The loop at a breakpoint: serves the link until the game runs (false) or steps (true).
bool DebuggerMessageLoop();
// One service of the link when a server is active.
void DebuggerMessageLoopTick();
// While a modal dialog blocks the main thread: serves the debugger link from a thread of its
// own (once; nothing when it runs already), and stops that thread again.
void DebuggerRunBackgroundMessageLoop();
void DebuggerStopBackgroundMessageLoop();
// Per frame debugger service.
void TickDebugger();

// The UDP announcement "WZV:Ping" to the debugger's address, at most twice a second.
void DebuggerCreateIPSocket();
void DebuggerDestroyIPSocket();
void DebuggerPingIP();

// Appends console text to the debugger's output buffer (dropped whole when it does not fit).
void Debug_BufferOutput(const char* text);
// Pieces of the runtime-state reply: the buffered console text (then emptied), the pending
// error message (then cleared), the surface ids, the profiler's records.
void Debug_WriteOutput(IBuffer* reply);
void Debug_WriteErrorMessage(IBuffer* reply);
void Debug_WriteSurfaceIds(IBuffer* reply, bool all);
void Debug_WriteProfileData(IBuffer* reply);

// Runs watch bytecode with the stopped frame's self, other and locals (or a dummy instance),
// at most DEBUG_WATCH_BUDGET instructions; result gets "Unable to evaluate" when the run raised
// an error or ran out of its budget.
void ExecuteDebugScript(const char* name, const uint8_t* code, int size, struct RValue* result);

// Writes the game-structure packet into the reply buffer and on the connection.
void Debug_SendGameStructure(DbgSocket* connection, IBuffer* reply);

// Starts the remote interface (nothing on this platform).
void Debug_InitRemoteInterface();
