// The network_* built-ins.
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Error.h"
#include "engine/Function/Function_Common.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Networking/Networking_Rely.h"
#include "engine/Networking/Networking_Server.h"
#include "engine/Networking/Networking_Socket.h"

#include <cstdio>
#include <string>

namespace {

void RuntimeError(const char* text)
{
    Error_ShowRuntime(text, false);
}

// The socket an entry sends from: its own, or a server's listening socket.
qvSocket* SendingSocket(int32_t index)
{
    if (qvSocket* socket = Network_GetSocket(index))
        return socket;
    if (qvServer* server = Network_GetServer(index))
        return server->listener;
    return nullptr;
}

// The first size bytes of a buffer argument, never past its end; false for a missing buffer.
bool BufferBytes(const DynValue* args, int32_t bufferArg, int32_t sizeArg, const uint8_t** bytes, size_t* n)
{
    IBuffer* buffer = Buffer_Get(QVGI32(args, bufferArg));
    const int32_t size = QVGI32(args, sizeArg);
    if (!buffer || size < 0)
        return false;
    *bytes = buffer->data;
    *n = size_t(size < buffer->size ? size : buffer->size);
    return true;
}

int32_t CreateSocket(int32_t type)
{
    if (type == NET_BLUETOOTH) {
        RuntimeError("Error: Bluetooth not yet implemented");
        return -1;
    }
    if (type < NET_TCP || type > NET_WEBSOCKET)
        return -1;
    const int32_t index = Network_AllocEntry();
    if (index < 0) {
        RuntimeError("Cannot allocate any more sockets");
        return -1;
    }
    qvSocket* socket = new qvSocket(type, 65536);
    socket->id = index;
    g_NetworkTable[index].socket = socket;
    return index;
}

BUILTIN(F_NetworkCreateSocket)
{
    const int32_t type = QVGI32(args, 0);
    const int32_t index = CreateSocket(type);
    if (index >= 0 && Net_IsDatagramType(type))
        g_NetworkTable[index].socket->CreateDescriptor();
    Result_SetReal(result, index);
}

BUILTIN(F_NetworkCreateSocketExt)
{
    const int32_t type = QVGI32(args, 0);
    const int32_t index = CreateSocket(type);
    if (index < 0) {
        Result_SetReal(result, -1);
        return;
    }
    qvSocket* socket = g_NetworkTable[index].socket;
    socket->CreateDescriptor();
    if (socket->ipv6 || type != NET_STREAM3) {
        // A bound port is a listening endpoint: it takes the servers' address.
        HostAddress where;
        if (socket->fd < 0 || !Network_ListenAddress(socket->ipv6, QVGI32(args, 1), &where) ||
            socket->Bind(where) != 0) {
            Network_Destroy(index);
            Result_SetReal(result, -1);
            return;
        }
    }
    Result_SetReal(result, index);
}

void CreateServer(DynValue* result, const DynValue* args, bool raw)
{
    const int32_t type = QVGI32(args, 0);
    const int32_t maximum = QVGI32(args, 2);
    if (type == NET_BLUETOOTH)
        RuntimeError("Error: Bluetooth not yet implemented");
    if (maximum >= NET_MAX_CLIENTS + 1) {
        char text[128];
        snprintf(text, sizeof text, "Maximum number of clients for server must be less than %d on this platform",
                 NET_MAX_CLIENTS);
        RuntimeError(text);
        Result_SetReal(result, -1);
        return;
    }
    if (maximum < 1) {
        RuntimeError("Maximum number of clients for server cannot be less than 1");
        Result_SetReal(result, -1);
        return;
    }
    const int32_t index = Network_AllocEntry();
    if (index < 0) {
        RuntimeError("Cannot allocate anymore sockets");
        Result_SetReal(result, -1);
        return;
    }
    qvServer* server = new qvServer;
    server->raw = raw;
    server->id = index;
    g_NetworkTable[index].server = server;
    if (server->Open(type, QVGI32(args, 1), maximum, false) != 0) {
        Network_Destroy(index);
        Result_SetReal(result, -1);
        return;
    }
    server->listener->id = index;
    Result_SetReal(result, index);
}

BUILTIN(F_NetworkCreateServer)
{
    CreateServer(result, args, false);
}

BUILTIN(F_NetworkCreateServerRaw)
{
    CreateServer(result, args, true);
}

// The socket of a connect built-in's first argument, or null after the runtime error.
qvSocket* ConnectTarget(const DynValue* args, int32_t argc, bool checkCount, int32_t* index)
{
    if (checkCount && argc != 3) {
        RuntimeError("Illegal argument count");
        return nullptr;
    }
    *index = QVGI32(args, 0);
    if (*index < 0) {
        RuntimeError("Illegal socket index");
        return nullptr;
    }
    return Network_GetSocket(*index);
}

int32_t ConnectRaw(qvSocket* socket, const char* text, int32_t port)
{
    if (socket->type == NET_WEBSOCKET)
        return socket->Connect(text, port, false);
    return socket->ConnectAddress(text, port);
}

BUILTIN(F_NetworkConnect)
{
    int32_t index = -1;
    qvSocket* socket = ConnectTarget(args, argc, true, &index);
    if (!socket) {
        Result_SetReal(result, -1);
        return;
    }
    NetSocketHold hold(socket);
    Result_SetReal(result, socket->Connect(QVGS(args, 1), QVGI32(args, 2), true));
}

BUILTIN(F_NetworkConnectRaw)
{
    int32_t index = -1;
    qvSocket* socket = ConnectTarget(args, argc, false, &index);
    if (!socket) {
        Result_SetReal(result, -1);
        return;
    }
    NetSocketHold hold(socket);
    Result_SetReal(result, ConnectRaw(socket, QVGS(args, 1), QVGI32(args, 2)));
}

// A connect that tells its outcome through the networking event: at once when it blocked, from
// the poll when the connection goes on without blocking.
void ConnectAsync(DynValue* result, const DynValue* args, int32_t argc, bool raw)
{
    int32_t index = -1;
    qvSocket* socket = ConnectTarget(args, argc, !raw, &index);
    if (!socket) {
        Result_SetReal(result, -1);
        return;
    }
    NetSocketHold hold(socket);
    const int32_t status = raw ? ConnectRaw(socket, QVGS(args, 1), QVGI32(args, 2))
                               : socket->Connect(QVGS(args, 1), QVGI32(args, 2), true);
    if (status < 0 || socket->doomed) {
        Result_SetReal(result, -1);
        return;
    }
    if (!socket->connectPending)
        Network_PostAsyncConnectEvent(socket, true);
    Result_SetReal(result, index);
}

BUILTIN(F_NetworkConnectAsync)
{
    ConnectAsync(result, args, argc, false);
}

BUILTIN(F_NetworkConnectRawAsync)
{
    ConnectAsync(result, args, argc, true);
}

void SendStream(DynValue* result, const DynValue* args, bool withHeader)
{
    qvSocket* socket = SendingSocket(QVGI32(args, 0));
    const uint8_t* bytes = nullptr;
    size_t n = 0;
    if (!socket || !BufferBytes(args, 1, 2, &bytes, &n)) {
        Result_SetReal(result, -1);
        return;
    }
    int64_t sent;
    if (socket->type == NET_WEBSOCKET)
        sent = socket->SendWebSocketFrame(bytes, n, withHeader);
    else
        sent = withHeader ? socket->SendPacket(bytes, n) : socket->Send(bytes, n);
    Result_SetReal(result, double(sent));
}

BUILTIN(F_NetworkSendPacket)
{
    SendStream(result, args, true);
}

BUILTIN(F_NetworkSendRaw)
{
    SendStream(result, args, false);
}

BUILTIN(F_NetworkSendBroadcast)
{
    IBuffer* buffer = Buffer_Get(QVGI32(args, 2));
    if (!buffer) {
        RuntimeError("Illegal Buffer ID");
        Result_SetReal(result, -1);
        return;
    }
    qvSocket* socket = SendingSocket(QVGI32(args, 0));
    const uint8_t* bytes = nullptr;
    size_t n = 0;
    if (!socket || !BufferBytes(args, 2, 3, &bytes, &n)) {
        Result_SetReal(result, -1);
        return;
    }
    const int32_t status = socket->Broadcast(QVGI32(args, 1), bytes, n);
    Result_SetReal(result, status == 0 ? double(n) : double(status));
}

void SendUdp(DynValue* result, const DynValue* args, bool withHeader)
{
    const int32_t index = QVGI32(args, 0);
    qvSocket* socket = SendingSocket(index);
    const uint8_t* bytes = nullptr;
    size_t n = 0;
    if (!socket || !BufferBytes(args, 3, 4, &bytes, &n)) {
        Result_SetReal(result, -1);
        return;
    }
    if (withHeader && socket->reliable && Network_GetSocket(index)) {
        Result_SetReal(result, Rely_Send(index, QVGS(args, 1), QVGI32(args, 2), QVGI32(args, 3), int32_t(n)));
        return;
    }
    Result_SetReal(result, double(socket->SendTo(QVGS(args, 1), QVGI32(args, 2), bytes, n, withHeader)));
}

BUILTIN(F_NetworkSendUdp)
{
    SendUdp(result, args, true);
}

BUILTIN(F_NetworkSendUdpRaw)
{
    SendUdp(result, args, false);
}

BUILTIN(F_NetworkResolve)
{
    const std::string text = qvSocketM_ResolveText(QVGS(args, 0));
    Value_SetString(*result, text.c_str());
}

BUILTIN(F_NetworkDestroy)
{
    Network_Destroy(QVGI32(args, 0));
}

BUILTIN(F_NetworkSetTimeout)
{
    qvSocket* socket = SendingSocket(QVGI32(args, 0));
    Result_SetReal(result, socket ? socket->SetTimeouts(QVGI32(args, 1), QVGI32(args, 2)) : 0);
}

BUILTIN(F_NetworkSetConfig)
{
    const int32_t parameter = QVGI32(args, 0);
    double answer = 0;
    switch (parameter) {
    case 0:
        g_NetworkConfig.connectTimeoutMs = QVGI32(args, 1);
        break;
    case 1:
        g_NetworkConfig.nonBlocking = QVGI32(args, 1) != 0;
        break;
    case 2:
    case 3:
        if (qvSocket* socket = Network_GetSocket(QVGI32(args, 1)))
            socket->reliable = parameter == 2;
        break;
    case 4:
        if (qvSocket* socket = Network_GetSocket(QVGI32(args, 1)))
            answer = socket->ResetLinger();
        break;
    default:
        RuntimeError("network_set_config : unknown parameter");
        answer = -1;
        break;
    }
    Result_SetReal(result, answer);
}

} // namespace

int64_t Network_SendUdp(int32_t index, const char* text, int32_t port, const uint8_t* bytes, size_t n, bool withHeader)
{
    qvSocket* socket = SendingSocket(index);
    return socket ? socket->SendTo(text, port, bytes, n, withHeader) : -1;
}

void Network_RegisterBuiltins()
{
    Network_DestroyAll();
    Code_Function_AddTable({{"network_create_socket", F_NetworkCreateSocket, 1},
                            {"network_create_socket_ext", F_NetworkCreateSocketExt, 2},
                            {"network_create_server", F_NetworkCreateServer, 3},
                            {"network_create_server_raw", F_NetworkCreateServerRaw, 3},
                            {"network_connect", F_NetworkConnect, 3},
                            {"network_connect_raw", F_NetworkConnectRaw, 3},
                            {"network_connect_async", F_NetworkConnectAsync, 3},
                            {"network_connect_raw_async", F_NetworkConnectRawAsync, 3},
                            {"network_send_packet", F_NetworkSendPacket, 3},
                            {"network_send_raw", F_NetworkSendRaw, 3},
                            {"network_send_broadcast", F_NetworkSendBroadcast, 4},
                            {"network_send_udp", F_NetworkSendUdp, 5},
                            {"network_send_udp_raw", F_NetworkSendUdpRaw, 5},
                            {"network_resolve", F_NetworkResolve, 1},
                            {"network_destroy", F_NetworkDestroy, 1},
                            {"network_set_timeout", F_NetworkSetTimeout, 3},
                            {"network_set_config", F_NetworkSetConfig, 2}});
}
