// The debug server over the engine's sockets: a loopback stream server whose one client must log
// in with the run's token, then sends debugger packets that are answered on the same connection.
#include "engine/Debug/Debug_Server.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Networking/Networking_Framing.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Networking/Networking_Server.h"
#include "engine/Support/Support_Console.h"

#include <string>

namespace {

qvServer* g_Server = nullptr;

void Packet(qvSocket* socket, const uint8_t* bytes, size_t n)
{
    if (n > size_t(DEBUG_PACKET_MAX))
        return;
    if (!socket->debuggerBuffer)
        socket->debuggerBuffer = new IBuffer(0, buffer_grow, 1);
    const int32_t length = ProcessDebugPacket(socket->debuggerBuffer, bytes, int32_t(n));
    if (length > 0)
        socket->Send(socket->debuggerBuffer->data, size_t(length));
}

void Connected(qvSocket*)
{
    Debug_SetConnected(true);
}

void Disconnected(qvSocket*)
{
    Debug_Disconnected();
}

bool Login(const uint8_t* bytes, size_t n)
{
    return Debug_CheckLogin(bytes, int32_t(n > size_t(DEBUG_LOGIN_BYTES) ? DEBUG_LOGIN_BYTES : n));
}

const NetworkDebuggerHooks kHooks = {Packet, Connected, Disconnected, Login};

void Poll(void*)
{
    // The network module's reset forgets the hooks: they are given again before every poll.
    Network_SetDebuggerHooks(&kHooks);
    if (g_Server)
        g_Server->Poll();
}

void Close(void*)
{
    Net_DeleteServer(g_Server);
    g_Server = nullptr;
    Network_SetDebuggerHooks(nullptr);
}

} // namespace

int32_t Debug_StartServer(int32_t port)
{
    auto* server = new qvServer;
    // One debugger at a time, on loopback whatever the game configured for its own servers.
    const std::string bindAddress = g_NetworkConfig.bindAddress;
    g_NetworkConfig.bindAddress = "127.0.0.1";
    const int32_t opened = server->Open(NET_TCP, port, 1, true);
    g_NetworkConfig.bindAddress = bindAddress;
    if (opened != 0) {
        delete server;
        g_DebugConsole.Output("Debug server could not listen on port %d\n", port);
        return -1;
    }
    if (!Debug_OpenServer(DebugServerTransport{Poll, Close, nullptr})) {
        delete server;
        return -1;
    }
    g_Server = server;
    Network_SetDebuggerHooks(&kHooks);
    g_DebugConsole.Output("Debug server on 127.0.0.1:%d, login token %s\n", server->port, Debug_LoginToken());
    return server->port;
}
