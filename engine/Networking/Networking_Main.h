// The network table that game code's socket and server ids index, the per-step poll, and the
// networking events (other event 68) it performs at once.
#pragma once

#include <cstddef>
#include <cstdint>

class qvSocket;
class qvServer;

constexpr int32_t NET_TABLE_SIZE = 64;

struct NetworkEntry {
    bool used = false;
    bool serverClient = false;   // accepted by a server of this table and read by its poll
    qvSocket* socket = nullptr;
    qvServer* server = nullptr;
};
extern NetworkEntry g_NetworkTable[NET_TABLE_SIZE];

// The reusable map of the networking events; -1 until the first event (and after Ds_DestroyAll).
extern int32_t g_NetworkEventMap;

void Network_Poll();
int32_t Network_AllocEntry();
void Network_Destroy(int32_t index);
int32_t Network_DestroySocket(qvSocket* socket);
void Network_DestroyAll();
void Network_PollServers();
// The entry's socket or server, or null (index outside the table, unused entry).
qvSocket* Network_GetSocket(int32_t index);
qvServer* Network_GetServer(int32_t index);

// One datagram from the entry (a server entry sends from its listening socket), with or without
// the engine header: the bytes handed over, or negative (-1 for an entry that holds neither).
int64_t Network_SendUdp(int32_t index, const char* text, int32_t port, const uint8_t* bytes, size_t n, bool withHeader);

// The event performers.
void Network_PostConnectEvent(int32_t serverId, int32_t socketId, int32_t port, int32_t otherPort, const char* ip,
                              bool connected);
void Network_PostAsyncConnectEvent(const qvSocket* socket, bool succeeded);
void Network_PostDataEvent(int32_t id, int32_t buffer, int32_t length, const char* ip, int32_t port);

// What the remote-debugger link installs: it is told of its clients' packets, logins and departures.
struct NetworkDebuggerHooks {
    void (*packet)(qvSocket* socket, const uint8_t* bytes, size_t n);
    void (*connected)(qvSocket* socket);
    void (*disconnected)(qvSocket* socket);
    // Checks a debugger client's login in place of the plain one (it carries the link's token).
    bool (*login)(const uint8_t* bytes, size_t n);
};
void Network_SetDebuggerHooks(const NetworkDebuggerHooks* hooks);
const NetworkDebuggerHooks* Network_DebuggerHooks();

// Registers the network built-ins (clearing the table first).
void Network_RegisterBuiltins();
// Module start and full reset: every entry destroyed, settings back to their start values.
void Network_Init();
void Network_Free();
