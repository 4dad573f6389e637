// The network table, the per-step poll and the networking events.
#include "engine/Networking/Networking_Main.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "engine/Networking/Networking_Rely.h"
#include "engine/Networking/Networking_Server.h"
#include "engine/Networking/Networking_Socket.h"

NetworkEntry g_NetworkTable[NET_TABLE_SIZE];
int32_t g_NetworkEventMap = -1;

namespace {

constexpr int32_t kNetworkingEvent = 68;
const NetworkDebuggerHooks* g_DebuggerHooks = nullptr;

// The one event map: made on first use, emptied before every later event (also when a handler
// destroyed it meanwhile, a new one is made).
int32_t PrepareEventMap()
{
    DsMutexGuard lock;
    if (CDsMap* map = DsMap_GetMap(g_NetworkEventMap)) {
        map->Clear();
        return g_NetworkEventMap;
    }
    g_NetworkEventMap = g_DsMapTable.Insert(CDsMap::CreateSized(8));
    return g_NetworkEventMap;
}

void Perform()
{
    g_AsyncLoad = g_NetworkEventMap;
    Async_PerformEvent(kNetworkingEvent);
    g_AsyncLoad = -1;
}

} // namespace

void Network_PostConnectEvent(int32_t serverId, int32_t socketId, int32_t port, int32_t otherPort, const char* ip,
                              bool connected)
{
    const int32_t map = PrepareEventMap();
    DsMap_AddRealUnchecked(map, "type", connected ? 1 : 2);
    DsMap_AddRealUnchecked(map, "id", serverId);
    DsMap_AddRealUnchecked(map, "socket", socketId);
    DsMap_AddRealUnchecked(map, "port", port);
    DsMap_AddRealUnchecked(map, "other_port", otherPort);
    DsMap_AddStringUnchecked(map, "ip", ip ? ip : "");
    Perform();
}

void Network_PostAsyncConnectEvent(const qvSocket* socket, bool succeeded)
{
    const int32_t map = PrepareEventMap();
    const std::string ip = socket->address;
    DsMap_AddRealUnchecked(map, "type", 4);
    DsMap_AddRealUnchecked(map, "socket", socket->id);
    DsMap_AddRealUnchecked(map, "id", socket->id);
    DsMap_AddRealUnchecked(map, "succeeded", succeeded ? 1 : 0);
    DsMap_AddStringUnchecked(map, "ip", ip.c_str());
    DsMap_AddRealUnchecked(map, "port", socket->port);
    Perform();
}

void Network_PostDataEvent(int32_t id, int32_t buffer, int32_t length, const char* ip, int32_t port)
{
    const int32_t map = PrepareEventMap();
    DsMap_AddRealUnchecked(map, "type", 3);
    DsMap_AddRealUnchecked(map, "id", id);
    DsMap_AddRealUnchecked(map, "buffer", buffer);
    DsMap_AddRealUnchecked(map, "size", length);
    DsMap_AddStringUnchecked(map, "ip", ip ? ip : "");
    DsMap_AddRealUnchecked(map, "port", port);
    Perform();
}

void Network_SetDebuggerHooks(const NetworkDebuggerHooks* hooks)
{
    g_DebuggerHooks = hooks;
}

const NetworkDebuggerHooks* Network_DebuggerHooks()
{
    return g_DebuggerHooks;
}

qvSocket* Network_GetSocket(int32_t index)
{
    return index >= 0 && index < NET_TABLE_SIZE && g_NetworkTable[index].used ? g_NetworkTable[index].socket : nullptr;
}

qvServer* Network_GetServer(int32_t index)
{
    return index >= 0 && index < NET_TABLE_SIZE && g_NetworkTable[index].used ? g_NetworkTable[index].server : nullptr;
}

int32_t Network_AllocEntry()
{
    for (int32_t i = 0; i < NET_TABLE_SIZE; ++i) {
        if (!g_NetworkTable[i].used) {
            g_NetworkTable[i] = NetworkEntry();
            g_NetworkTable[i].used = true;
            return i;
        }
    }
    return -1;
}

void Network_Destroy(int32_t index)
{
    if (index < 0 || index >= NET_TABLE_SIZE || !g_NetworkTable[index].used)
        return;
    NetworkEntry entry = g_NetworkTable[index];
    g_NetworkTable[index] = NetworkEntry();
    if (qvServer* server = entry.server) {
        // Its clients stay open as plain sockets under their own ids.
        for (NetworkEntry& other : g_NetworkTable) {
            if (other.serverClient && other.socket && server->RemoveClient(other.socket)) {
                other.serverClient = false;
                other.socket->server = nullptr;
            }
        }
        Net_DeleteServer(server);
    }
    if (qvSocket* socket = entry.socket) {
        for (NetworkEntry& other : g_NetworkTable) {
            if (other.used && other.server)
                other.server->RemoveClient(socket);
        }
        socket->Close();
        socket->state = NET_STATE_CLOSED;
        Net_DeleteSocket(socket);
    }
}

int32_t Network_DestroySocket(qvSocket* socket)
{
    for (int32_t i = 0; i < NET_TABLE_SIZE; ++i) {
        if (g_NetworkTable[i].used && g_NetworkTable[i].socket == socket) {
            Network_Destroy(i);
            return i;
        }
    }
    return -1;
}

void Network_DestroyAll()
{
    for (int32_t i = 0; i < NET_TABLE_SIZE; ++i)
        Network_Destroy(i);
}

void Network_PollServers()
{
    for (int32_t i = 0; i < NET_TABLE_SIZE; ++i) {
        if (g_NetworkTable[i].used && g_NetworkTable[i].server && !g_NetworkTable[i].server->polling)
            g_NetworkTable[i].server->Poll();
    }
}

void Network_Poll()
{
    for (int32_t i = 0; i < NET_TABLE_SIZE; ++i) {
        if (!g_NetworkTable[i].used)
            continue;
        if (qvSocket* socket = g_NetworkTable[i].socket) {
            NetSocketHold hold(socket);
            socket->PollConnect();
        }
        // Handlers may have changed the entry.
        const NetworkEntry& entry = g_NetworkTable[i];
        if (!entry.used)
            continue;
        if (entry.server) {
            entry.server->Poll();
            continue;
        }
        qvSocket* socket = entry.socket;
        if (!socket || socket->receive.empty() || entry.serverClient || socket->connectPending || socket->handshaking)
            continue;
        NetSocketHold hold(socket);
        if (Net_IsDatagramType(socket->type))
            socket->ReceiveDatagrams();
        else
            socket->ReceiveStream(nullptr);
    }
    Rely_Update();
}

void Network_Init()
{
    Network_DestroyAll();
    g_NetworkConfig = NetworkConfig();
    g_NetworkStatus = 0;
    g_NetworkEventMap = -1;
    g_DebuggerHooks = nullptr;
    Rely_Free();
}

void Network_Free()
{
    Network_DestroyAll();
    Rely_Free();
    g_NetworkConfig = NetworkConfig();
}
