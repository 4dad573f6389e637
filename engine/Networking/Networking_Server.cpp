// qvServer: opening, the stream and datagram polls, accepting and refusing clients, the server
// side of the handshake and of the WebSocket opening.
#include "engine/Networking/Networking_Server.h"

#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Support/Support_Console.h"

#include <cstring>
#include <string>

qvServer::~qvServer()
{
    // Debugger clients have no table entry: they go with their server.
    for (size_t i = 1; i < clients.size(); ++i) {
        if (clients[i] && clients[i]->debugger)
            Net_DeleteSocket(clients[i]);
        else if (clients[i])
            clients[i]->server = nullptr;
    }
    Net_DeleteSocket(listener);
}

NetServerHold::~NetServerHold()
{
    if (--m_server->holds == 0 && m_server->doomed)
        delete m_server;
}

void Net_DeleteServer(qvServer* server)
{
    if (!server)
        return;
    if (server->holds > 0) {
        server->CloseListener();
        server->doomed = true;
        return;
    }
    delete server;
}

void qvServer::CloseListener()
{
    if (listener)
        listener->Close();
}

int32_t qvServer::Open(int32_t serverType, int32_t serverPort, int32_t maximum, bool debugger)
{
    type = serverType;
    maxClients = maximum;
    if (serverType > NET_WEBSOCKET || serverType < 0 || serverType == NET_BLUETOOTH)
        return -1;
    Net_DeleteSocket(listener);
    listener = new qvSocket(serverType, 0);
    listener->debugger = debugger;
    listener->server = this;
    if (listener->Init() != 0 || listener->fd < 0) {
        g_DebugConsole.Output("Error: Can't open main server socket\n");
        return -1;
    }
    // Servers listen where the configuration says: loopback unless an address is given.
    HostAddress where;
    if (!Network_ListenAddress(listener->ipv6, serverPort, &where)) {
        g_DebugConsole.Output("cannot bind port ");
        return -1;
    }
    int32_t result = listener->Bind(where);
    if (result != 0) {
        g_DebugConsole.Output("cannot bind port ");
        return result < 0 ? result : -1;
    }
    if (Net_IsDatagramType(serverType)) {
        receive.resize(65536);
    } else if ((result = listener->Listen(5)) != 0) {
        g_DebugConsole.Output("cannot listen on selected port");
        return result < 0 ? result : -1;
    }
    // Port 0 asks the system for a free port: read back which.
    HostAddress bound;
    port = Host_SocketLocalAddress(listener->fd, &bound) == 0 ? Host_AddressPort(bound) : serverPort;
    listener->port = port;
    clients.assign(NET_CLIENT_SLOTS, nullptr);
    clients[0] = listener;
    clientCount = 0;
    return 0;
}

void qvServer::Poll()
{
    if (Net_IsStreamType(type))
        PollStream();
    else
        PollDatagram();
}

bool qvServer::RemoveClient(qvSocket* socket)
{
    for (size_t i = 1; i < clients.size(); ++i) {
        if (clients[i] == socket) {
            clients[i] = nullptr;
            --clientCount;
            return true;
        }
    }
    return false;
}

void qvServer::PollStream()
{
    if (polling || doomed || !listener || listener->fd < 0)
        return;
    NetServerHold hold(this);
    polling = true;
    // poll has no descriptor limit: every slot's descriptor is watched whatever its number.
    std::vector<HostPollEntry> entries;
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < int32_t(clients.size()); ++i) {
        if (clients[i] && clients[i]->fd >= 0) {
            entries.push_back(HostPollEntry{clients[i]->fd, HOST_POLL_READ, 0});
            slots.push_back(i);
        }
    }
    const int ready = Host_SocketPoll(entries.data(), entries.size(), 0);
    for (size_t k = 0; ready > 0 && k < entries.size() && !doomed; ++k) {
        if (!entries[k].ready)
            continue;
        const int32_t slot = slots[k];
        qvSocket* socket = clients[slot];
        // A handler earlier in this poll may have changed the table.
        if (!socket || socket->fd != entries[k].fd)
            continue;
        if (socket == listener) {
            Accept();
            continue;
        }
        NetSocketHold clientHold(socket);
        if (socket->ReceiveStream(this) == 0 && !socket->doomed && clients[slot] == socket)
            Disconnect(slot, socket);
    }
    polling = false;
}

void qvServer::Disconnect(int32_t slot, qvSocket* client)
{
    g_DebugConsole.Output("Client(%d) Disconnected: %s\n", client->id, client->address.c_str());
    const int32_t clientPort = client->port, clientOtherPort = client->otherPort;
    const std::string ip = client->address;
    const NetworkDebuggerHooks* hooks = Network_DebuggerHooks();
    if (client->debugger && hooks && hooks->disconnected)
        hooks->disconnected(client);
    --clientCount;
    clients[size_t(slot)] = nullptr;
    const int32_t before = client->state;
    client->Close();
    client->state = NET_STATE_CLOSED;
    if (client->debugger) {
        Net_DeleteSocket(client);
        return;
    }
    const int32_t index = Network_DestroySocket(client);
    // A client that never logged in leaves without an event.
    if (before >= NET_STATE_CONNECTED)
        Network_PostConnectEvent(id, index, clientPort, clientOtherPort, ip.c_str(), false);
}

void qvServer::Refuse(qvSocket* client, const HostAddress& peer)
{
    client->ReadPeerAddress(peer);
    g_DebugConsole.Output("Client Refused: %s\n", client->address.c_str());
    if (client->Send(reinterpret_cast<const uint8_t*>(NET_REFUSAL), NET_REFUSAL_SIZE) < int64_t(NET_REFUSAL_SIZE))
        g_DebugConsole.Output("send error");
    client->Close();
    delete client;
}

void qvServer::Accept()
{
    HostAddress peer;
    const int descriptor = listener->Accept(&peer);
    if (descriptor < 0)
        return;
    qvSocket* client = new qvSocket(type, 4096);
    client->fd = descriptor;
    client->ipv6 = listener->ipv6;
    client->server = this;
    client->accepted = true;
    if (clientCount >= maxClients) {
        Refuse(client, peer);
        return;
    }
    // One peer may not take every client slot (or every network table entry).
    client->ReadPeerAddress(peer);
    int32_t fromPeer = 0;
    for (size_t i = 1; i < clients.size(); ++i)
        fromPeer += clients[i] && clients[i]->address == client->address ? 1 : 0;
    if (fromPeer >= g_NetworkConfig.perAddressLimit) {
        Refuse(client, peer);
        return;
    }
    int32_t index = -1;
    if (listener->debugger) {
        client->debugger = true;
        client->id = -1;
    } else {
        index = Network_AllocEntry();
        if (index < 0) {
            Refuse(client, peer);
            return;
        }
        g_NetworkTable[index].serverClient = true;
        g_NetworkTable[index].socket = client;
    }
    size_t slot = 1;
    while (slot < clients.size() && clients[slot])
        ++slot;
    if (slot == clients.size()) {
        if (index >= 0)
            g_NetworkTable[index] = NetworkEntry();
        Refuse(client, peer);
        return;
    }
    ++clientCount;
    clients[slot] = client;
    g_DebugConsole.Output("Client(%d) Connected: %s\n", index, client->address.c_str());
    client->port = port;
    client->id = index;
    if (!raw && type != NET_WEBSOCKET) {
        client->state = NET_STATE_AWAIT_LOGIN;
        if (client->Send(reinterpret_cast<const uint8_t*>(NET_GREETING), NET_GREETING_SIZE) < int64_t(NET_GREETING_SIZE)) {
            RemoveClient(client);
            g_DebugConsole.Output("send error");
            if (client->debugger)
                Net_DeleteSocket(client);
            else
                Network_DestroySocket(client);
            return;
        }
    }
    if (client->debugger)
        client->debuggerBuffer = new IBuffer(131072, buffer_grow, 1);
    if (type == NET_WEBSOCKET) {
        client->state = NET_STATE_AWAIT_UPGRADE;
    } else if (raw) {
        client->state = NET_STATE_CONNECTED;
        Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->address.c_str(), true);
    }
}

void qvServer::PollDatagram()
{
    if (doomed || !listener || listener->fd < 0)
        return;
    HostPollEntry entry{listener->fd, HOST_POLL_READ, 0};
    if (Host_SocketPoll(&entry, 1, 0) <= 0)
        return;
    NetServerHold hold(this);
    qvSocket* socket = listener;
    NetSocketHold socketHold(socket);
    for (int32_t i = 0; i < 1024 && !doomed && socket->fd >= 0; ++i) {
        const int32_t waiting = socket->Available();
        if (waiting < 0)
            break;
        if (size_t(waiting) > receive.size())
            receive.resize(size_t(waiting) + 32768);
        HostAddress from;
        const int64_t got = Host_SocketReceiveFrom(socket->fd, receive.data(), receive.size(), &from);
        if (got < 1)
            break;
        char text[64];
        socket->address = Host_AddressText(from, text, sizeof text) ? text : "";
        socket->port = socket->otherPort = Host_AddressPort(from);
        std::vector<uint8_t> datagram(receive.data(), receive.data() + got);
        HandleData(socket, datagram.data(), datagram.size());
    }
}

void qvServer::HandleData(qvSocket* socket, const uint8_t* bytes, size_t n)
{
    const int32_t state = Net_IsDatagramType(type) ? NET_STATE_CONNECTED : socket->state;
    const NetworkDebuggerHooks* hooks = Network_DebuggerHooks();
    switch (state) {
    case NET_STATE_AWAIT_LOGIN: {
        const bool accepted = socket->debugger ? (hooks && hooks->login && hooks->login(bytes, n)) : Net_IsLogin(bytes, n);
        if (!accepted) {
            g_DebugConsole.Output("ERROR: login failed\n");
            RemoveClient(socket);
            if (socket->debugger)
                Net_DeleteSocket(socket);
            else
                Network_DestroySocket(socket);
            return;
        }
        uint8_t answer[NET_ANSWER_SIZE];
        Net_WriteAnswer(answer);
        if (type == NET_WEBSOCKET)
            socket->SendWebSocketFrame(answer, sizeof answer, false);
        else
            socket->Send(answer, sizeof answer);
        socket->state = NET_STATE_CONNECTED;
        if (socket->debugger) {
            if (hooks && hooks->connected)
                hooks->connected(socket);
        } else {
            Network_PostConnectEvent(id, socket->id, socket->port, socket->otherPort, socket->address.c_str(), true);
        }
        return;
    }
    case NET_STATE_AWAIT_UPGRADE:
        WebSocketUpgrade(socket, bytes, n);
        return;
    case NET_STATE_CONNECTED:
        if (socket->debugger && n >= 8 && Net_ReadWord(bytes) == NET_DEBUG_MARKER &&
            Net_ReadWord(bytes + 4) == NET_DEBUG_HEADER_SIZE) {
            if (hooks && hooks->packet)
                hooks->packet(socket, bytes, n);
            return;
        }
        socket->Deliver(bytes, n);
        return;
    default:
        return;
    }
}

void qvServer::FailUpgrade(qvSocket* socket, const char* why, const uint8_t* bytes, size_t n)
{
    g_DebugConsole.Output("Socket(%d): WS handshake failed (%s).\n", socket->id, why);
    std::string dump = "Request data:";
    char part[8];
    for (size_t i = 0; i < n; ++i) {
        if (bytes[i] >= 0x20 && bytes[i] <= 0x7F)
            snprintf(part, sizeof part, " %c", bytes[i]);
        else
            snprintf(part, sizeof part, " %02x", bytes[i]);
        dump += part;
    }
    dump += "\n";
    g_DebugConsole.Output("%s", dump.c_str());
    RemoveClient(socket);
    Network_DestroySocket(socket);
}

void qvServer::WebSocketUpgrade(qvSocket* socket, const uint8_t* bytes, size_t n)
{
    if (n < 4 || memcmp(bytes, "GET", 3) != 0) {
        FailUpgrade(socket, "first packet isn't a HTTP request", bytes, n);
        return;
    }
    WebSocketHeaders headers;
    WebSocket_ParseHeaders(reinterpret_cast<const char*>(bytes), n, &headers);
    const char* failure = nullptr;
    if (headers.hasConnection && !headers.connectionUpgrade)
        failure = "'Connection' does not contain 'Upgrade'";
    else if (headers.hasUpgrade && !headers.upgradeWebsocket)
        failure = "'Upgrade' is not 'websocket'";
    else if (headers.key.empty())
        failure = "'Sec-WebSocket-Key' was not sent";
    else if (!headers.hasConnection)
        failure = "'Connection' was not sent";
    else if (!headers.hasUpgrade)
        failure = "'Upgrade' was not sent";
    if (failure) {
        FailUpgrade(socket, failure, bytes, n);
        return;
    }
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Accept: " +
                               WebSocket_AcceptKey(headers.key) + "\r\n\r\n";
    socket->Send(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
    g_DebugConsole.Output("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", socket->id);
    if (raw) {
        socket->state = NET_STATE_CONNECTED;
        Network_PostConnectEvent(id, socket->id, socket->port, socket->otherPort, socket->address.c_str(), true);
    } else {
        socket->state = NET_STATE_AWAIT_LOGIN;
        socket->SendWebSocketFrame(reinterpret_cast<const uint8_t*>(NET_GREETING), NET_GREETING_SIZE, false);
    }
}
