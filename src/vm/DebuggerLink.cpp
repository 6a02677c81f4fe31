// The debugger link's server, its packet dispatch, the per-frame service, the loop at a
// breakpoint, the background loop around modal dialogs, the console output buffer and the UDP
// announcement. The data commands are answered in DebugCommands.cpp, the game structure in
// GameStructure.cpp.

#include "vm/DebuggerLink.h"

#include "containers/Buffer.h"
#include "core/Console.h"
#include "core/MemoryManager.h"
#include "core/Mutex.h"
#include "core/Timing.h"
#include "gameloop/Command.h"
#include "gameloop/MainLoop.h"
#include "gameloop/Run.h"
#include "render/GraphicsPerf.h"
#include "render/Surface.h"
#include "render/TextureTable.h"
#include "rooms/RoomTable.h"
#include "services/Networking.h"
#include "services/sockets/Server.h"
#include "vm/DebugWrite.h"
#include "vm/Profiler.h"
#include "vm/VM.h"
#include "vm/VMDebug.h"

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstring>
#include <vector>

// Carries the game's side of a remote debugging session: requests are dispatched by command
// number, and replies go out through the socket's send queue. The server in g_pServer is polled
// from the frame tick, from the loop at a breakpoint and from a background thread while a dialog
// blocks the game. Commands steer the game mainly through shared flags such as Run_Paused and
// g_DebugStepType, which the loops read after each poll. The loops test g_pServer before they use
// it, so a null pointer means the link is off.
DbgServer* g_pServer = nullptr;
int g_DebuggerServerPort = 6502;
bool g_bWaitForDebuggerConnect = false;
char* g_pszDebuggerIP = nullptr;
int g_DebuggerIPPort = 0;
char* g_pszDebuggerErrorMsg = nullptr;
int64_t g_DbgLastTickTime = 0;

namespace {

// Commands of the request packets.
enum eNetworkCommand : int {
    CMD_PING = 1,
    CMD_GAME_STRUCTURE = 2,
    CMD_PAUSE = 3,
    CMD_RUN = 4,
    CMD_STEP = 6,
    CMD_BREAKPOINTS = 9,
    CMD_RESTART = 14,
    CMD_SELECTED_INSTANCE = 15,
};

constexpr int OUTPUT_BUFFER_SIZE = 32768;
// A text is kept only while the buffer's fill stays within this.
constexpr int OUTPUT_FILL_LIMIT = 32766;
constexpr int64_t PING_INTERVAL_US = 500000;
constexpr int BACKGROUND_POLL_MS = 16;
// The loop at a breakpoint waits this long for the connection between polls.
constexpr int BREAK_WAIT_MS = 16;

bool s_connected = false;
char* s_pOutput = nullptr;
// Index of the terminator in the output buffer, which is also where the next text goes.
int s_outputPos = 0;
int g_DebuggerOutputBufferSize = 0;
// Slot in g_SocketPool of the announcement's socket, -1 while there is none.
int g_IPSocket = -1;
bool g_bDoPing = false;
int64_t s_lastPing = 0;
bool s_pinged = false;
float s_fpsSum = 0.0f;
int s_fpsCount = 0;
CThread* s_pBackground = nullptr;

void ClearStepState()
{
    g_SingleStepCurrentLine = -1;
    g_SingleStepCurrentScript = nullptr;
    g_DoLineSingleStep = false;
}

// Waits up to ms for any socket of the server to have something to read, or room for the
// replies it has queued.
void WaitForServer(int ms)
{
    if (!g_pServer || !g_pServer->m_pServer)
        return;
    std::vector<pollfd> fds;
    // A socket with queued replies is watched for room to write instead of for input, so a new
    // request does not end the wait until the queue has drained. The result of poll is not needed:
    // the caller polls the server itself on its next turn.
    for (kzSocket* s : g_pServer->m_pServer->m_pClients->m_pSockets)
        if (s && s->m_Descriptor >= 0)
            fds.push_back({s->m_Descriptor, (short)(s->QueuedBytes() > 0 ? POLLOUT : POLLIN), 0});
    if (!fds.empty())
        poll(fds.data(), fds.size(), ms);
}

// One service of the link with the break words out of the code, so that everything a command
// reads, runs or changes sees the real instructions, and no breakpoint it clears (or a
// disconnect deletes) leaves its word behind.
void ServeWithoutBreakWords()
{
    // g_pServer is used unchecked here, so a caller has to test it first, as TickDebugger and
    // BackgroundLoop do.
    VM::ClearBreakpointsFromMemory();
    g_pServer->Process();
    VM::WriteBreakpointsToMemory();
}

// Serves first and looks at the quit flag afterwards, so a stop request waits for the current
// service and at most one sleep of 16 ms. The argument is used as the CThread itself, for its lock
// and flag.
void* BackgroundLoop(void* arg)
{
    auto* thread = (CThread*)arg;
    for (;;) {
        if (g_pServer)
            ServeWithoutBreakWords();
        thread->m_pLock->Lock();
        bool stop = thread->m_bQuitRequested;
        thread->m_pLock->Unlock();
        if (stop)
            break;
        CThread::Sleep(BACKGROUND_POLL_MS);
    }
    return nullptr;
}

} // namespace

// ---- Connection and server ----

int DbgSocket::Write(const void* data, int size) { return m_pSocket ? m_pSocket->Write(data, size) : -1; }

IBuffer* DbgSocket::GetUserData() { return m_pSocket ? m_pSocket->m_pReplyBuffer : nullptr; }

DbgServer::DbgServer(bool flag) : m_pServer(new kzServer(false)), m_flag(flag) {}

DbgServer::~DbgServer()
{
    // Only the installed server takes the break words out. This has to come before
    // ResetBreakpoints, which forgets the breakpoints and with them where the words stand.
    if (g_pServer == this) {
        VM::ClearBreakpointsFromMemory();
        g_pServer = nullptr;
    }
    VM::ResetBreakpoints();
    // Joins the background thread before the sockets and the server are freed, as its loop polls
    // them.
    DebuggerStopBackgroundMessageLoop();
    // The client is not in the socket pool: it goes with the server.
    for (kzSocket*& s : m_pServer->m_pClients->m_pSockets) {
        // The listening socket is passed over here. A freed slot is set to null so that deleting
        // the server below meets no dangling pointer.
        if (s && s != m_pServer->m_pListenSocket) {
            delete s;
            s = nullptr;
        }
    }
    delete m_pServer;
    Debug_ClearHandles();
    s_connected = false;
}

bool DbgServer::Init()
{
    dbg_csol->Output("Creating Debugger server port:%d\n", g_DebuggerServerPort);
    // kzServer::Init reports success as 0, which becomes true here.
    return m_pServer->Init(eSocketType_TCP, g_DebuggerServerPort, 1, true) == 0;
}

void DbgServer::Process() { m_pServer->Process(); }

int DbgServer::GetBufferSize() const { return m_pServer->m_ReceiveBufferSize; }

// Read from the listening socket and not from g_DebuggerServerPort, which stays 0 when the system
// picks the port.
int DbgServer::Port() const { return m_pServer->m_pListenSocket ? m_pServer->m_pListenSocket->m_PeerPort : 0; }

// ---- Dispatch ----

void ProcessDebugPacket(DbgSocket* connection, IBuffer* reply, const uint8_t* packet, int size)
{
    // A request starts with a 16-byte header, with the declared size at offset 8 and the command
    // at offset 12; arguments follow at offset 16. Anything shorter is dropped without an answer.
    if (!packet || size < 16 || !reply)
        return;
    uint32_t declared;
    // The declared size can only shorten the packet: 40 bytes received with 28 declared are read
    // as 28, while 100 declared leaves 40, so no read is led past the received bytes.
    memcpy(&declared, packet + 8, 4);
    if (declared < (uint32_t)size)
        size = (int)declared;
    int32_t command;
    memcpy(&command, packet + 12, 4);
    switch (command) {
    case CMD_GAME_STRUCTURE:
        Debug_SendGameStructure(connection, reply);
        break;
    case CMD_PAUSE:
        Debug_StartStopTarget(true);
        break;
    case CMD_RUN:
        Debug_StartStopTarget(false);
        break;
    case CMD_STEP: {
        DbgReader in(packet, size, 16);
        uint32_t type = in.U32();
        if (in.Failed())
            rel_csol->Output("Debugger: a step request without its type was dropped\n");
        else
            Debug_DoSingleStep((int)type);
        break;
    }
    case CMD_BREAKPOINTS: {
        DbgReader in(packet, size, 16);
        uint32_t count = in.U32();
        // One item is 12 bytes, an 8-byte address and a 4-byte flag, so 10 items need 120 bytes.
        // The check comes before the loop, so a request with a false count changes no breakpoint
        // at all.
        if (!in.Fits(count, 12)) {
            rel_csol->Output("Debugger: a breakpoint request of %u items does not fit its packet\n", count);
            break;
        }
        for (uint32_t i = 0; i < count; ++i) {
            // Read into a variable first: C++ does not fix the order in which call arguments are
            // evaluated, and the address precedes the flag in the packet.
            uint64_t address = in.U64();
            Debug_SetBreakPoint(address, in.U32() != 0);
        }
        break;
    }
    case CMD_RESTART:
        Debug_RestartTarget();
        break;
    case CMD_SELECTED_INSTANCE:
        Debug_GetSelectedInstance(connection);
        break;
    case 1:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
        Debug_GetData(command, connection, packet, size);
        break;
    default:
        rel_csol->Output("ProcessDebugPacket called with unknown command %d\n", command);
        break;
    }
}

void Debug_SendReply(DbgSocket* connection, IBuffer* reply, uint32_t command)
{
    // The write position is the reply's length, whatever the buffer's capacity. A reply of 40
    // bytes gets 40 patched in at offset 4.
    uint32_t size = (uint32_t)reply->m_Position;
    if (Dbg_ReplyTooLarge()) {
        rel_csol->Output("Debugger: the reply to request %u would pass %d bytes: answered with the over-size marker\n",
                         command, DEBUG_REPLY_LIMIT);
        const uint32_t marker[4] = {DEBUG_PACKET_MAGIC, 16, command, DEBUG_REPLY_TOO_LARGE};
        // Rewinds over the partial reply, so that the four marker words replace its start and only
        // those 16 bytes are sent.
        reply->Seek(0, 0);
        Dbg_Put(reply, marker, sizeof marker);
        size = sizeof marker;
    } else {
        memcpy(reply->m_pData + 4, &size, 4);
    }
    if (connection->Write(reply->m_pData, (int)size) != (int)size)
        rel_csol->Output("Debugger: a reply of %u bytes could not be sent\n", size);
    // One large reply must not hold its memory for good: the queue has its own copy.
    if (reply->m_Size > DEBUG_REPLY_KEEP)
        reply->Resize(DEBUG_REPLY_KEEP);
}

// ---- Game control ----

void Debug_StartStopTarget(bool pause)
{
    g_Profiler.Pause(pause);
    Run_Paused = pause;
    ClearStepState();
    // Handles are dropped on resuming only; a second pause request leaves those already given out
    // usable.
    if (!pause)
        Debug_ClearHandles();
}

void Debug_DeleteALLBreakPoints() { VM::ResetBreakpoints(); }

void Debug_SetBreakPoint(uint64_t address, bool set)
{
    uint8_t* at = VM::InstructionAt(address);
    if (!at)
        return;
    if (set)
        VM::SetBreakpoint(at);
    else
        VM::ClearBreakpoint(at);
}

void Debug_DoSingleStep(int type)
{
    // Records line, script and call depth as the point the step starts from. With no code running,
    // line -1 and a null script stand for no starting point.
    VMExec* exec = g_pCurrentExec;
    if (exec) {
        const VMDebugInfo* info = VM::DebugInfo(exec->pDebugInfo, exec->pos);
        g_SingleStepCurrentLine = VM::DebugLineNumber(info, exec->pSource, nullptr);
        g_SingleStepCurrentScript = exec->pSource;
        g_SingleStepRetCount = exec->callDepth;
    } else {
        g_SingleStepCurrentLine = -1;
        g_SingleStepCurrentScript = nullptr;
        g_SingleStepRetCount = 0;
    }
    Run_Paused = false;
    Debug_ClearHandles();
    g_DebugStepType = type;
}

void Debug_GetSelectedInstance(DbgSocket* connection)
{
    // Written straight to the socket without the reply buffer: 16 bytes in all, command 15, and
    // all bits set for no instance.
    const uint32_t answer[4] = {DEBUG_PACKET_MAGIC, 16, 15, 0xFFFFFFFFu};
    connection->Write(answer, sizeof answer);
}

void Debug_RestartTarget() { Command_RestartGame(); }

void Debug_SetRoomSpeedWait(bool wait) { g_bRoomSpeedSync = wait; }

void Debug_GetGameStructure(bool pause)
{
    Run_Paused = pause;
    ClearStepState();
}

uint32_t endian_swap(uint32_t value) { return value; }

uint32_t Debug_QueryHeapMem()
{
    struct mallinfo2 info = mallinfo2();
    // glibc counts large blocks that were mapped on their own in hblkhd and not in uordblks, so
    // both are needed. The sum is signed because taking off the link's buffers could carry it
    // below zero.
    int64_t used = (int64_t)info.uordblks + (int64_t)info.hblkhd;
    if (g_pServer) {
        used -= g_pServer->GetBufferSize();
        used -= g_pServer->m_pServer->m_ReplyBufferSize;
    }
    used -= g_DebuggerOutputBufferSize;
    // Clamped to what the reply's 32-bit word can hold: a negative result gives 0, and 5 GiB in
    // use gives 4294967295.
    return used > 0 ? (uint32_t)(used > UINT32_MAX ? UINT32_MAX : used) : 0;
}

void DebuggerSetConnected(bool connected)
{
    s_connected = connected;
    if (connected) {
        rel_csol->Output("Debugger connected\n");
        return;
    }
    rel_csol->Output("Debugger disconnected\n");
    // Undoes what a debugger may have switched during its session, so that the game left behind
    // keeps its room speed and carries no profiling cost.
    g_bRoomSpeedSync = true;
    g_Profiler.Enable(false);
    Debug_ClearHandles();
}

bool DebuggerIsConnected() { return s_connected; }

// ---- Serving the link ----

bool DebuggerMessageLoop()
{
    g_DoSingleStep = false;
    Run_Paused = true;
    while (g_pServer) {
        g_DbgLastTickTime = Timing_Time();
        g_pServer->Process();
        // Tested before Run_Paused because Debug_DoSingleStep clears the pause too; in the other
        // order a step would be reported as a plain run.
        if (g_DebugStepType >= 0)
            return true;
        if (!Run_Paused)
            return false;
        WaitForServer(BREAK_WAIT_MS);
    }
    // Reached when the server has gone. No debugger is left to resume the game, so the pause is
    // lifted here.
    Run_Paused = false;
    return false;
}

void DebuggerMessageLoopTick()
{
    if (g_pServer && g_pServer->m_active)
        g_pServer->Process();
}

void TickDebugger()
{
    if (!g_pServer)
        return;
    g_DbgLastTickTime = Timing_Time();
    // Handles given out while the game ran name what the frame left; the frame has moved on.
    if (!Run_Paused)
        Debug_ClearHandles();
    ServeWithoutBreakWords();
    // The wait ends at the first service that leaves the game unpaused. The flag is cleared before
    // the room starts, so this happens once.
    if (g_bWaitForDebuggerConnect && !Run_Paused) {
        g_bWaitForDebuggerConnect = false;
        StartRoom(Room_First(), true);
        Run_Paused = false;
    }
    if (g_bDoPing)
        DebuggerPingIP();
    if (!Run_Paused) {
        // Paused frames are not sampled, so a long stop does not drag down the average that
        // Debug_TakeFrameRate returns.
        s_fpsSum += g_curRoomFPS;
        ++s_fpsCount;
    }
}

void DebuggerRunBackgroundMessageLoop()
{
    g_Profiler.Pause(true);
    if (s_pBackground)
        return;
    g_DoSingleStep = false;
    s_pBackground = new CThread();
    // The lock and the flag must be in place before Start, because the loop uses both without a
    // check.
    s_pBackground->m_pLock = new Mutex("DebuggerBackground");
    s_pBackground->m_bQuitRequested = false;
    // A failed start undoes everything, so that s_pBackground is non-null only while there is a
    // thread to stop.
    if (!s_pBackground->Start(BackgroundLoop, nullptr, 0)) {
        delete s_pBackground->m_pLock;
        s_pBackground->m_pLock = nullptr;
        delete s_pBackground;
        s_pBackground = nullptr;
    }
}

void DebuggerStopBackgroundMessageLoop()
{
    g_Profiler.Pause(false);
    if (!s_pBackground)
        return;
    s_pBackground->m_pLock->Lock();
    s_pBackground->m_bQuitRequested = true;
    s_pBackground->m_pLock->Unlock();
    // The loop takes the lock on every turn, so the lock may be deleted only after the thread has
    // ended.
    s_pBackground->WaitForExit();
    Mutex* lock = s_pBackground->m_pLock;
    s_pBackground->m_pLock = nullptr;
    delete s_pBackground;
    delete lock;
    s_pBackground = nullptr;
}

// ---- The announcement ----

void DebuggerCreateIPSocket()
{
    if (!g_pszDebuggerIP)
        return;
    rel_csol->Output("DebuggerCreateIPSocket\n");
    int id = AllocSocket();
    if (id < 0)
        return;
    auto* socket = new kzSocket(eSocketType_UDP);
    socket->CreateSocket();
    // Socket and pool slot refer to each other. DebuggerDestroyIPSocket later releases the socket
    // through its slot number alone.
    socket->m_PoolId = id;
    g_SocketPool[id].m_pSocket = socket;
    g_IPSocket = id;
    g_bDoPing = true;
}

void DebuggerDestroyIPSocket()
{
    if (g_IPSocket >= 0) {
        rel_csol->Output("DebuggerDestroyIPSocket %d\n", g_IPSocket);
        FreeSocket(g_IPSocket);
        g_IPSocket = -1;
    }
    g_bDoPing = false;
}

void DebuggerPingIP()
{
    int64_t now = Timing_Time();
    // s_pinged lets the first announcement out whatever the clock says: at 200000 microseconds, a
    // last time of 0 would otherwise hold it back. The time is stored before the socket is
    // checked, so attempts without a socket keep to the same interval.
    if (s_pinged && now - s_lastPing <= PING_INTERVAL_US)
        return;
    s_pinged = true;
    s_lastPing = now;
    rel_csol->Output("PingIP %s Port:%d\n", g_pszDebuggerIP ? g_pszDebuggerIP : "", g_DebuggerIPPort);
    kzSocket* socket = g_IPSocket >= 0 ? Network_GetSocket(g_IPSocket) : nullptr;
    if (!socket || !g_pszDebuggerIP)
        return;
    int sent = socket->SendUDPPacket(g_pszDebuggerIP, g_DebuggerIPPort, "WZV:Ping", 8, true);
    dbg_csol->Output("---sent= %d\n", sent);
}

// ---- Console output and the reply pieces ----

void Debug_BufferOutput(const char* text)
{
    if (!text)
        return;
    // Allocated at the first text and then kept. Its size is published so that Debug_QueryHeapMem
    // can leave it out.
    if (!s_pOutput) {
        s_pOutput = (char*)MemoryManager::Alloc(OUTPUT_BUFFER_SIZE, __FILE__, __LINE__, true);
        if (!s_pOutput)
            return;
        s_outputPos = 0;
        g_DebuggerOutputBufferSize = OUTPUT_BUFFER_SIZE;
    }
    size_t n = strlen(text);
    // With 32760 characters held, a text of 6 still fits and puts its terminator at index 32766,
    // while one of 7 is dropped. A shorter text may still be taken after that.
    if ((size_t)s_outputPos + n > (size_t)OUTPUT_FILL_LIMIT)
        return;
    // Copies the terminator too but advances by n only, so the next text overwrites it and the
    // buffer remains one string.
    memcpy(s_pOutput + s_outputPos, text, n + 1);
    s_outputPos += (int)n;
}

void Debug_WriteOutput(IBuffer* reply)
{
    if (!s_pOutput) {
        WriteString(reply, "");
        return;
    }
    s_pOutput[s_outputPos] = 0;
    WriteString(reply, s_pOutput);
    s_outputPos = 0;
    s_pOutput[0] = 0;
}

void Debug_WriteErrorMessage(IBuffer* reply)
{
    WriteString(reply, g_pszDebuggerErrorMsg ? g_pszDebuggerErrorMsg : "");
    // The message is released here, so whoever sets it must allocate it with MemoryManager and
    // give it up.
    MemoryManager::Free(g_pszDebuggerErrorMsg);
    g_pszDebuggerErrorMsg = nullptr;
}

void Debug_WriteSurfaceIds(IBuffer* reply, bool all)
{
    if (!all) {
        Dbg_U32(reply, 0);
        return;
    }
    Dbg_S32(reply, tex_numb);
    // With no textures the reply ends after this count, so a reader must not expect the
    // application surface or the list of ids.
    if (tex_numb <= 0)
        return;
    Dbg_S32(reply, g_ApplicationSurface);
    DbgCount count(reply);
    std::vector<int> ids = GR_Surface_AllIds();
    for (int id : ids)
        Dbg_S32(reply, id);
    count.End((uint32_t)ids.size());
}

void Debug_WriteProfileData(IBuffer* reply)
{
    // Replies are always standard buffers (the server makes them).
    if (auto* standard = dynamic_cast<Buffer_Standard*>(reply))
        g_Profiler.WriteProfileData(standard);
    else
        Dbg_U32(reply, 0);
}

// Ping replies: the frame rate averaged since the last ping (both counters then reset).
int32_t Debug_TakeFrameRate()
{
    // The fraction is cut off: frames at 59 and 60 average 59.5 and are reported as 59.
    int32_t fps = s_fpsCount > 0 ? (int32_t)(s_fpsSum / (float)s_fpsCount) : 0;
    s_fpsSum = 0.0f;
    s_fpsCount = 0;
    return fps;
}

void Debug_InitRemoteInterface() {}
