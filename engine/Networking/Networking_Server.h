// qvServer: a listening endpoint and its clients. Stream servers accept, greet and log in their
// clients and read them; datagram servers read their one socket.
#pragma once

#include "engine/Networking/Networking_Socket.h"

#include <cstdint>
#include <vector>

constexpr int32_t NET_CLIENT_SLOTS = 1024;
constexpr int32_t NET_MAX_CLIENTS = 1014;

class qvServer {
public:
    qvServer() = default;
    ~qvServer();
    qvServer(const qvServer&) = delete;
    qvServer& operator=(const qvServer&) = delete;

    // 0 on success, negative on failure.
    int32_t Open(int32_t type, int32_t port, int32_t maxClients, bool debugger);
    void Poll();
    void PollStream();
    void PollDatagram();
    bool RemoveClient(qvSocket* socket);
    void HandleData(qvSocket* socket, const uint8_t* bytes, size_t n);
    void WebSocketUpgrade(qvSocket* socket, const uint8_t* bytes, size_t n);
    // Turns away a client whose opening request failed (the reason and the request's bytes are logged).
    void FailUpgrade(qvSocket* socket, const char* why, const uint8_t* bytes, size_t n);
    // Closes the listening socket now (the server is being destroyed inside a poll).
    void CloseListener();

    qvSocket* listener = nullptr;
    std::vector<qvSocket*> clients = std::vector<qvSocket*>(NET_CLIENT_SLOTS, nullptr);   // slot 0: the listener
    std::vector<uint8_t> receive;
    int32_t id = -1;
    bool raw = false;
    int32_t type = 0;
    int32_t maxClients = NET_MAX_CLIENTS;
    int32_t clientCount = 0;
    int32_t port = 0;

    int32_t holds = 0;
    bool doomed = false;
    bool polling = false;

private:
    void Accept();
    void Refuse(qvSocket* client, const HostAddress& peer);
    void Disconnect(int32_t slot, qvSocket* client);
};

class NetServerHold {
public:
    explicit NetServerHold(qvServer* server) : m_server(server) { ++server->holds; }
    ~NetServerHold();
    NetServerHold(const NetServerHold&) = delete;
    NetServerHold& operator=(const NetServerHold&) = delete;

private:
    qvServer* m_server;
};
void Net_DeleteServer(qvServer* server);
