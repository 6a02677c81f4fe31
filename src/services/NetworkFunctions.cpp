// The network script functions: sockets and servers by pool id, connects, framed, raw, UDP,
// broadcast and reliable sends, name lookup, time-outs and the network settings. Errors are
// shown without ending the game; failures come back as negative numbers.

#include "services/Networking.h"

#include "containers/BufferTable.h"
#include "containers/functions/FunctionFamily.h"
#include "core/ArgReaders.h"
#include "core/Console.h"
#include "core/Errors.h"
#include "core/MemoryManager.h"
#include "gameloop/QSLFunctions.h"
#include "services/ReliableUDP.h"
#include "services/sockets/Server.h"

#include <cstdio>

namespace {

using R = RValue&;
using I = CInstance*;

constexpr int DEFAULT_RECEIVE_BUFFER = 65536;

// Scripts pass these numbers as the first argument of network_set_config, so a changed value
// changes what existing scripts set.
enum eNetworkConfig {
    CONFIG_CONNECT_TIMEOUT = 0,
    CONFIG_ASYNC_CONNECT = 1,
    CONFIG_RELIABLE_ON = 2,
    CONFIG_RELIABLE_OFF = 3,
};

// Booleans count as numbers; strings and every other kind do not. network_connect asks this before
// it reads its arguments.
bool IsNumber(const RValue* v)
{
    const uint32_t kind = RV_Kind(v);
    return kind == KIND_NUMBER || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

void Bluetooth() { Error_Show_Action("Error: Bluetooth not yet implemented", false); }

// The first free entry with a new socket of the type in it; -1 after the message when none is
// free. UDP sockets get their descriptor at once, TCP sockets when they connect.
int NewSocket(eSocketType type)
{
    // AllocSocket has already marked the entry in use with both pointers null, so from here on the
    // entry must be filled or freed, or its id stays taken.
    const int id = AllocSocket();
    if (id < 0) {
        Error_Show_Action("Cannot allocate any more sockets", false);
        return -1;
    }
    auto* socket = new kzSocket(type);
    // The frame step passes over a socket that has no receive buffer, so the buffer is made here,
    // before the id can reach a script.
    socket->AllocateBuffer(DEFAULT_RECEIVE_BUFFER);
    socket->m_PoolId = id;
    g_SocketPool[id].m_pSocket = socket;
    // Startup runs once, with the first socket made here, and before the callers ask for a
    // descriptor.
    if (!g_SocketInitDone) {
        kzSocket::Startup();
        g_SocketInitDone = true;
    }
    return id;
}

// The socket of an id that holds a socket (not a server); null otherwise.
kzSocket* PlainSocket(int id)
{
    // An entry that holds a server has a null m_pSocket, so a server id comes out null without a
    // test of its own. A client accepted by a server does have a socket and is returned.
    return id >= 0 && id < SOCKET_POOL_SIZE && g_SocketPool[id].m_inUse ? g_SocketPool[id].m_pSocket : nullptr;
}

// The data of buffer argument i when size fits it; null otherwise.
const uint8_t* SendData(RValue* args, int buffer, int size)
{
    // The pointer leads into the buffer's own memory, from its first byte. With a buffer of 100
    // bytes, sizes 0 to 100 pass, while 101 and -1 give null.
    IBuffer* b = GetIBuffer(KZGetInt32(args, buffer));
    return b && size >= 0 && size <= b->m_Size ? b->m_pData : nullptr;
}

// A port argument: its number when it lies in 0..65535, else -1, which every call refuses (a
// larger number must not wrap onto another port).
int Port(RValue* args, int i)
{
    // The range is tested on the double because converting one that does not fit an int is
    // undefined. 65535.9 passes and truncates to 65535; 65536, -0.5 and NaN all give -1.
    const double port = KZGetReal(args, i);
    return port >= 0.0 && port < 65536.0 ? (int)port : -1;
}

const char* Host(RValue* args, int i)
{
    // A null string becomes an empty one, so the socket calls are never handed a null host.
    const char* host = KZGetString(args, i);
    return host ? host : "";
}

// network_create_socket (bound false) and network_create_socket_ext (bound: the descriptor is
// made and bound to the port for either type; a failed bind frees the entry).
void CreateSocket(R r, RValue* a, bool bound)
{
    // Failure is stored first, so each early return below already reports -1; only the last line
    // replaces it with the id.
    Result_SetReal(r, -1);
    const int type = KZGetInt32(a, 0);
    if (type == eSocketType_Bluetooth)
        Bluetooth();
    const int id = NewSocket((eSocketType)type);
    if (id < 0)
        return;
    kzSocket* s = g_SocketPool[id].m_pSocket;
    // The order of the tests matters: the descriptor has to exist before it can be bound, and
    // BindAny is skipped when CreateSocket fails.
    if (bound && type != eSocketType_Bluetooth && (s->CreateSocket() < 0 || s->BindAny(Port(a, 1)) != 0)) {
        FreeSocket(id);
        return;
    }
    if (!bound && type == eSocketType_UDP)
        s->CreateSocket();
    Result_SetReal(r, id);
}

void F_NETWORK_Create_Socket(R r, I, I, int, RValue* a) { CreateSocket(r, a, false); }

void F_NETWORK_Create_Socket_Ext(R r, I, I, int, RValue* a) { CreateSocket(r, a, true); }

// Serves both the framed and the raw server; raw goes to the kzServer constructor and changes
// nothing else here.
void createServerHelper(R r, RValue* a, bool raw)
{
    Result_SetReal(r, -1);
    const int type = KZGetInt32(a, 0);
    const int port = Port(a, 1);
    const int clients = KZGetInt32(a, 2);
    // A count equal to SERVER_MAX_CLIENTS is accepted. Both count checks come before AllocSocket,
    // so a refused call takes no pool entry.
    if (clients > SERVER_MAX_CLIENTS) {
        char text[128];
        snprintf(text, sizeof text, "Maximum number of clients for server must be less than %d on this platform",
                 SERVER_MAX_CLIENTS);
        Error_Show_Action(text, false);
        return;
    }
    if (clients <= 0) {
        Error_Show_Action("Maximum number of clients for server cannot be less than 1", false);
        return;
    }
    if (type == eSocketType_Bluetooth)
        Bluetooth();
    const int id = AllocSocket();
    if (id < 0) {
        Error_Show_Action("Cannot allocate anymore sockets", false);
        return;
    }
    auto* server = new kzServer(raw);
    // The entry owns the server before Init runs, so that FreeSocket can close and delete it when
    // Init fails.
    g_SocketPool[id].m_pServer = server;
    if (port < 0 || port > 65535 || server->Init((eSocketType)type, port, clients, false) != 0) {
        FreeSocket(id);
        return;
    }
    // Only a server whose Init succeeded learns its pool id.
    server->SetSocketID(id);
    Result_SetReal(r, id);
}

void F_NETWORK_Create_Server(R r, I, I, int, RValue* a) { createServerHelper(r, a, false); }

void F_NETWORK_Create_Server_Raw(R r, I, I, int, RValue* a) { createServerHelper(r, a, true); }

void F_NETWORK_Connect(R r, I, I, int argc, RValue* a)
{
    Result_SetReal(r, 0);
    if (argc != 3) {
        Error_Show_Action("Illegal argument count", false);
        return;
    }
    // The kinds are checked before the pool lookup, so a wrong type is reported as such and not as
    // a bad socket index.
    if (!IsNumber(&a[0]) || RV_Kind(&a[1]) != KIND_STRING || !IsNumber(&a[2])) {
        Error_Show_Action("Illegal argument type", false);
        return;
    }
    kzSocket* s = PlainSocket(KZGetInt32(a, 0));
    if (!s) {
        Error_Show_Action("Illegal socket index", false);
        return;
    }
    Result_SetReal(r, s->ConnectWZV(Host(a, 1), Port(a, 2)));
}

// Differs from network_connect in calling Connect where that one calls ConnectWZV, and in leaving
// argument count and types unchecked.
void F_NETWORK_Connect_ex(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    kzSocket* s = PlainSocket(KZGetInt32(a, 0));
    if (!s) {
        Error_Show_Action("Illegal socket index", false);
        return;
    }
    Result_SetReal(r, s->Connect(Host(a, 1), Port(a, 2)));
}

// network_send_packet and network_send_raw: (socket, buffer, size) written framed or as it is.
void SendStream(R r, RValue* a, bool framed)
{
    Result_SetReal(r, -1);
    // A server id is accepted too and stands for the server's listening socket. An unknown id, an
    // unknown buffer or a size outside the buffer leaves -1 without a message.
    kzSocket* s = Network_GetSocket(KZGetInt32(a, 0));
    const int size = KZGetInt32(a, 2);
    if (const uint8_t* data = s ? SendData(a, 1, size) : nullptr)
        Result_SetReal(r, framed ? s->SendPacket(data, size) : s->Write(data, size));
}

void F_NETWORK_Send_Packet(R r, I, I, int, RValue* a) { SendStream(r, a, true); }

void F_NETWORK_Send_Raw(R r, I, I, int, RValue* a) { SendStream(r, a, false); }

void F_NETWORK_Send_Broadcast(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    // The buffer is looked up by itself first so that a bad buffer id shows a message; a bad
    // socket id or size only returns -1.
    if (!GetIBuffer(KZGetInt32(a, 2))) {
        Error_Show_Action("Illegal Buffer ID", false);
        return;
    }
    kzSocket* s = Network_GetSocket(KZGetInt32(a, 0));
    const int size = KZGetInt32(a, 3);
    const uint8_t* data = s ? SendData(a, 2, size) : nullptr;
    if (!data)
        return;
    // A negative result is passed on as it is; any other is reported as the full size asked for,
    // not as Broadcast's own number.
    const int sent = s->Broadcast(Port(a, 1), data, size);
    Result_SetReal(r, sent < 0 ? sent : size);
}

void F_NETWORK_Send_UDP(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, -1);
    const int id = KZGetInt32(a, 0);
    kzSocket* s = Network_GetSocket(id);
    const int size = KZGetInt32(a, 4);
    const uint8_t* data = s ? SendData(a, 3, size) : nullptr;
    if (!data)
        return;
    const char* host = Host(a, 1);
    const int port = Port(a, 2);
    // The reliable path is for plain sockets only, since a server id would yield its listening
    // socket. RelySendReliable takes the ids of socket and buffer instead of pointers, but the
    // size has already been checked against the buffer above.
    if (!g_SocketPool[id].m_pServer && s->m_Reliable)
        Result_SetReal(r, RelySendReliable(id, host, port, KZGetInt32(a, 3), size));
    else
        Result_SetReal(r, s->SendUDPPacket(host, port, data, size, true));
}

void F_NETWORK_Send_UDP_Raw(R r, I, I, int, RValue* a)
{
    // Network_SendUDPRaw does the checking of id, buffer and size, so none is repeated here.
    Result_SetReal(r, Network_SendUDPRaw(KZGetInt32(a, 0), Host(a, 1), Port(a, 2), KZGetInt32(a, 3),
                                         KZGetInt32(a, 4)));
}

void F_NETWORK_Resolve(R r, I, I, int, RValue* a)
{
    // The text belongs to this call and is released only after the result string has been made
    // from it. A null text gives the script an empty string.
    char* text = kzSocket::ResolveToString(Host(a, 0));
    KZCreateString(&r, text ? text : "");
    MemoryManager::Free(text);
}

// An id that names nothing is ignored. AllocSocket hands out the lowest free entry, so an id kept
// after this call may later name a different socket.
void F_NETWORK_Destroy_Socket(R, I, I, int, RValue* a) { FreeSocket(KZGetInt32(a, 0)); }

void F_NETWORK_Set_Timeout(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    // A server id sets the time-out of its listening socket; an id that names nothing returns 0.
    if (kzSocket* s = Network_GetSocket(KZGetInt32(a, 0)))
        Result_SetReal(r, s->SetTimeout(KZGetInt32(a, 1), KZGetInt32(a, 2)));
}

void F_NETWORK_Set_Config(R r, I, I, int, RValue* a)
{
    Result_SetReal(r, 0);
    switch (KZGetInt32(a, 0)) {
    case CONFIG_CONNECT_TIMEOUT:
        g_network_connect_timeout = KZGetInt32(a, 1);
        break;
    case CONFIG_ASYNC_CONNECT:
        g_network_async_connect = KZGetBool(a, 1);
        break;
    case CONFIG_RELIABLE_ON:
    case CONFIG_RELIABLE_OFF:
        // Here the second argument is a socket id, not a setting. The flag steers
        // network_send_udp; an id without a plain socket is skipped and the result stays 0.
        if (kzSocket* s = PlainSocket(KZGetInt32(a, 1)))
            s->m_Reliable = KZGetInt32(a, 0) == CONFIG_RELIABLE_ON;
        break;
    default:
        Error_Show_Action("network_set_config : unknown parameter", false);
        Result_SetReal(r, -1);
    }
}

// Each row holds the script name, the handler and the argument count. Except for F_NETWORK_Connect
// the handlers do not look at argc, so the count must cover the highest argument they read:
// network_send_udp reads a[4], hence 5.
const SFunctionEntry s_functions[] = {
    {"network_create_socket", F_NETWORK_Create_Socket, 1},
    {"network_create_socket_ext", F_NETWORK_Create_Socket_Ext, 2},
    {"network_create_server", F_NETWORK_Create_Server, 3},
    {"network_create_server_raw", F_NETWORK_Create_Server_Raw, 3},
    {"network_connect", F_NETWORK_Connect, 3},
    {"network_connect_raw", F_NETWORK_Connect_ex, 3},
    {"network_send_packet", F_NETWORK_Send_Packet, 3},
    {"network_send_raw", F_NETWORK_Send_Raw, 3},
    {"network_send_broadcast", F_NETWORK_Send_Broadcast, 4},
    {"network_send_udp", F_NETWORK_Send_UDP, 5},
    {"network_send_udp_raw", F_NETWORK_Send_UDP_Raw, 5},
    {"network_resolve", F_NETWORK_Resolve, 1},
    {"network_destroy", F_NETWORK_Destroy_Socket, 1},
    {"network_set_timeout", F_NETWORK_Set_Timeout, 3},
    {"network_set_config", F_NETWORK_Set_Config, 2},
};

} // namespace

void InitNetworkingFunctions()
{
    // This clears the pool without closing or deleting what it holds, so entries of an earlier run
    // must have gone through QuitNetworkingFunctions first.
    InitNetworking();
    Family_Register(s_functions, sizeof s_functions / sizeof s_functions[0]);
}

void QuitNetworkingFunctions()
{
    // Unused ids are skipped by FreeSocket itself. Any order works: a client freed before its
    // server leaves the server's table, and one that outlives its server becomes a plain socket,
    // freed when the loop reaches its id.
    for (int id = 0; id < SOCKET_POOL_SIZE; ++id)
        FreeSocket(id);
    // The map belonged to the run that ends (the container tables go with it).
    g_Network_DSMAP = -1;
}
