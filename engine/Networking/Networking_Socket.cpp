// qvSocket: descriptors, connecting and the client handshake, sending and receiving.
#include "engine/Networking/Networking_Socket.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Networking/Networking_Rely.h"
#include "engine/Networking/Networking_Server.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Runner/Runner_Main.h"
#include "engine/Support/Support_Base64.h"
#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

NetworkConfig g_NetworkConfig;
int32_t g_NetworkStatus = 0;

namespace {

// The most bytes one stream read takes; what is left waits for the next poll.
constexpr size_t kReadChunk = 1u << 20;
// Slices of a bounded wait, so that servers in this process get polled meanwhile.
constexpr int32_t kWaitSliceMs = 5;
// Datagrams read from one socket in one poll.
constexpr int32_t kDatagramsPerPoll = 1024;

bool Expired(int64_t start)
{
    return Timing_Time() - start > int64_t(g_NetworkConfig.connectTimeoutMs) * 1000;
}

// Waits up to ms for the descriptor to become readable (or fail).
void WaitReadable(int fd, int32_t ms)
{
    if (fd < 0 || ms <= 0)
        return;
    HostPollEntry entry{fd, HOST_POLL_READ, 0};
    Host_SocketPoll(&entry, 1, ms);
}

// Readable with nothing waiting: the peer has closed the connection.
bool PeerClosed(int fd)
{
    HostPollEntry entry{fd, HOST_POLL_READ, 0};
    return fd < 0 || (Host_SocketPoll(&entry, 1, 0) > 0 && Host_SocketAvailable(fd) <= 0);
}

// The bytes a WebSocket frame of a payload this long needs in front of it.
int32_t FrameHeadSize(int32_t count)
{
    return count < 126 ? 2 : count < 65536 ? 4 : 10;
}

} // namespace

bool qvSocketM_IsIPv6Network()
{
    const bool ipv6 = g_NetworkConfig.family ? g_NetworkConfig.family == 6 : Host_NameServerFamily() == 6;
    g_DebugConsole.Output(ipv6 ? "Network is IPv6" : "Network is IPv4");
    return ipv6;
}

bool qvSocketM_Resolve(const char* text, bool ipv6, HostAddress* out)
{
    if (!text)
        return false;
    if (strcmp(text, "localhost") == 0)
        text = "127.0.0.1";
    HostAddress answers[16];
    int32_t count = 0;
    if (!ipv6 && Host_AddressFromNumeric(text, false, out)) {
        g_NetworkStatus = 0;
        return true;
    }
    // Names resolve for both families; an IPv6 socket reaches IPv4 hosts through mapped addresses.
    int32_t status = Host_AddressResolve(text, ipv6 ? 0 : 4, false, answers, 16, &count);
    if (status == 0 && count == 0)
        status = -1;
    g_NetworkStatus = status;
    if (status != 0)
        return false;
    if (!ipv6) {
        *out = answers[0];
        return true;
    }
    const HostAddress* v6 = nullptr;
    const HostAddress* v4 = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        if (Host_AddressIsIPv6(answers[i]))
            v6 = &answers[i];
        else if (!v4)
            v4 = &answers[i];
    }
    if (v6) {
        *out = *v6;
        return true;
    }
    uint8_t b[4];
    if (!v4 || !Host_AddressIPv4Bytes(*v4, b)) {
        g_NetworkStatus = -1;
        return false;
    }
    char mapped[64];
    snprintf(mapped, sizeof mapped, "0000:0000:0000:0000:0000:FFFF:%04x:%04x", b[0] << 8 | b[1], b[2] << 8 | b[3]);
    if (!Host_AddressFromNumeric(mapped, true, out)) {
        g_NetworkStatus = -1;
        return false;
    }
    return true;
}

std::string qvSocketM_ResolveText(const char* text)
{
    HostAddress address;
    if (!qvSocketM_Resolve(text, qvSocketM_IsIPv6Network(), &address))
        return std::string();
    char out[64];
    return Host_AddressText(address, out, sizeof out) ? std::string(out) : std::string();
}

bool Network_ListenAddress(bool ipv6, int32_t port, HostAddress* out)
{
    if (g_NetworkConfig.bindAddress.empty())
        Host_AddressAny(ipv6, out);
    else if (!qvSocketM_Resolve(g_NetworkConfig.bindAddress.c_str(), ipv6, out))
        return false;
    Host_AddressSetPort(out, uint16_t(port));
    return true;
}

qvSocket::qvSocket(int32_t socketType, int32_t receiveCapacity) : type(socketType), ipv6(qvSocketM_IsIPv6Network())
{
    if (receiveCapacity > 0)
        receive.resize(size_t(receiveCapacity));
    g_NetworkStatus = 0;
}

qvSocket::~qvSocket()
{
    Host_SocketClose(fd);
    Host_SocketClose(broadcastFd);
    delete debuggerBuffer;
}

NetSocketHold::~NetSocketHold()
{
    if (--m_socket->holds == 0 && m_socket->doomed)
        delete m_socket;
}

void Net_DeleteSocket(qvSocket* socket)
{
    if (!socket)
        return;
    if (socket->holds > 0) {
        socket->Close();
        socket->state = NET_STATE_CLOSED;
        socket->doomed = true;
        return;
    }
    delete socket;
}

int32_t qvSocket::Init()
{
    if (fd >= 0)
        return 0;
    // Every type the polls serve gets its descriptor: datagram types as UDP, the others as TCP.
    if (type < 0 || type > NET_WEBSOCKET || type == NET_BLUETOOTH)
        return -1;
    const bool datagram = Net_IsDatagramType(type);
    fd = Host_SocketOpen(ipv6, datagram ? HOST_SOCKET_DATAGRAM : HOST_SOCKET_STREAM);
    if (fd < 0) {
        g_DebugConsole.Output("Error: Can't create socket\n");
        return -1;
    }
    int32_t result = 0;
    if (!datagram) {
        if ((result = Host_SocketSetNoDelay(fd, true)) != 0 ||
            (debugger && (result = Host_SocketSetLinger(fd, true, 0)) != 0)) {
            Close();
            return result;
        }
    }
    if (ipv6) {
        if ((result = Host_SocketSetV6Only(fd, false)) != 0) {
            Close();
            return result;
        }
        // Hosts without a multicast route still serve unicast datagrams.
        if (datagram && Host_SocketJoinAllNodes(fd, 0) != 0)
            g_DebugConsole.Output("Error: Could not set socket option f\n");
    }
    if ((result = Host_SocketSetTimeouts(fd, readTimeout, writeTimeout)) != 0) {
        Close();
        return result;
    }
    return 0;
}

int32_t qvSocket::CreateDescriptor()
{
    if (fd < 0)
        fd = Host_SocketOpen(ipv6, Net_IsDatagramType(type) ? HOST_SOCKET_DATAGRAM : HOST_SOCKET_STREAM);
    if (fd >= 0 && ipv6)
        Host_SocketSetV6Only(fd, false);
    return fd;
}

int32_t qvSocket::Bind(const HostAddress& where)
{
    const int32_t result = Host_SocketBind(fd, where);
    if (result != 0)
        g_DebugConsole.Output("Error: Socket %d Can't bind port %d -- %d\n", fd, result, Host_SocketError());
    return result;
}

int32_t qvSocket::Listen(int32_t backlog)
{
    const int32_t result = Host_SocketListen(fd, backlog);
    if (result != 0)
        g_DebugConsole.Output("Error: Can't listen to socket\n");
    return result;
}

int qvSocket::Accept(HostAddress* peer)
{
    return Host_SocketAccept(fd, peer);
}

void qvSocket::ReadPeerAddress(const HostAddress& peer)
{
    char text[64];
    address = Host_AddressText(peer, text, sizeof text) ? text : "";
    otherPort = Host_AddressPort(peer);
}

int32_t qvSocket::Available() const
{
    return fd < 0 ? -1 : Host_SocketAvailable(fd);
}

int32_t qvSocket::SetTimeouts(int32_t readMs, int32_t writeMs)
{
    readTimeout = readMs;
    writeTimeout = writeMs;
    return fd < 0 ? 0 : Host_SocketSetTimeouts(fd, readMs, writeMs);
}

int32_t qvSocket::ResetLinger()
{
    return Host_SocketSetLinger(fd, false, 0);
}

void qvSocket::Close()
{
    Host_SocketClose(fd);
    fd = -1;
}

void qvSocket::Fail(const char* why)
{
    g_DebugConsole.Output("Socket(%d): %s, closing the connection.\n", id, why);
    // A server's client is closed by the server's poll, which also reports the departure.
    if (!server) {
        Close();
        state = NET_STATE_CLOSED;
    }
}

int32_t qvSocket::ConnectAddress(const char* text, int32_t connectPort)
{
    port = connectPort;
    HostAddress where;
    if (!qvSocketM_Resolve(text, ipv6, &where))
        return g_NetworkStatus;
    Host_AddressSetPort(&where, uint16_t(connectPort));
    char numeric[64];
    address = Host_AddressText(where, numeric, sizeof numeric) ? numeric : "";
    if (ipv6)
        g_DebugConsole.Output("Client address is %s\n", address.c_str());
    if (fd < 0) {
        fd = Host_SocketOpen(ipv6, HOST_SOCKET_STREAM);
        if (fd < 0) {
            g_DebugConsole.Output("socket error connecting %d\n", Host_SocketError());
            return g_NetworkStatus = -1;
        }
        if (ipv6)
            Host_SocketSetV6Only(fd, false);
    }
    Host_SocketSetNonBlocking(fd, true);
    const HostConnectResult result = Host_SocketConnect(fd, where);
    if (result == HOST_CONNECT_FAILED) {
        g_DebugConsole.Output("socket error connecting %d\n", Host_SocketError());
        Close();
        return g_NetworkStatus = -1;
    }
    if (g_NetworkConfig.nonBlocking) {
        connectPending = true;
        connectStart = Timing_Time();
        return g_NetworkStatus = 0;
    }
    HostPollEntry entry{fd, HOST_POLL_WRITE, 0};
    const int ready = result == HOST_CONNECT_DONE ? 1 : Host_SocketPoll(&entry, 1, g_NetworkConfig.connectTimeoutMs);
    if (ready < 0) {
        g_DebugConsole.Output("Socket error selecting %d\n", Host_SocketError());
        Close();
        return g_NetworkStatus = -6;
    }
    if (ready == 0) {
        g_DebugConsole.Output("Socket timeout connecting\n");
        Close();
        return g_NetworkStatus = -5;
    }
    // Writable with a pending error is a refused or failed connection, not a success.
    if (const int error = Host_SocketPendingError(fd)) {
        g_DebugConsole.Output("socket error connecting %d\n", error);
        Close();
        return g_NetworkStatus = -1;
    }
    Host_SocketSetNonBlocking(fd, false);
    return g_NetworkStatus = 0;
}

int32_t qvSocket::Connect(const char* text, int32_t connectPort, bool handshake)
{
    const int32_t status = ConnectAddress(text, connectPort);
    if (status != 0)
        return status;
    if (g_NetworkConfig.nonBlocking) {
        handshakeAfterConnect = true;
        engineHandshake = handshake;
        return 0;
    }
    bool greeted = false;
    if (type == NET_WEBSOCKET) {
        awaitingAnswer = true;
        SendWebSocketRequest(text);
        const int32_t answer = ReadWebSocketAnswer(5000, handshake);
        if (answer <= 0) {
            g_DebugConsole.Output("Socket(%d): synchronous WebSocket handshake failed.\n", id);
            return -1;
        }
        g_DebugConsole.Output("Socket(%d): synchronous WebSocket handshake completed.\n", id);
        greeted = answer == 2;
    }
    if (!handshake)
        return 0;
    const uint8_t* bytes = nullptr;
    if (!greeted) {
        const int32_t n = ReadSync(5000, int32_t(NET_GREETING_SIZE), &bytes);
        if (fd < 0 || !Net_IsGreeting(bytes, size_t(n))) {
            g_DebugConsole.Output("Socket(%d): synchronous handshake step 1 failed.\n", id);
            Close();
            return -1;
        }
        uint8_t login[NET_LOGIN_SIZE];
        Net_WriteLogin(login);
        if (type == NET_WEBSOCKET)
            SendWebSocketFrame(login, sizeof login, false);
        else
            Send(login, sizeof login);
    }
    g_DebugConsole.Output("Socket(%d): synchronous handshake step 1 completed.\n", id);
    const int32_t n = ReadSync(5000, int32_t(NET_ANSWER_SIZE), &bytes);
    if (fd >= 0 && Net_IsAnswer(bytes, size_t(n))) {
        g_DebugConsole.Output("Socket(%d): synchronous handshake step 2 completed.\n", id);
        return 0;
    }
    g_DebugConsole.Output("Socket(%d): synchronous handshake step 2 failed.\n", id);
    Close();
    return -1;
}

void qvSocket::PollConnect()
{
    if (connectPending) {
        HostPollEntry entry{fd, HOST_POLL_WRITE, 0};
        const int ready = fd < 0 ? 0 : Host_SocketPoll(&entry, 1, 0);
        if (ready > 0) {
            connectPending = false;
            if (Host_SocketPendingError(fd) != 0) {
                Close();
                Network_PostAsyncConnectEvent(this, false);
                return;
            }
            if (!handshakeAfterConnect) {
                Network_PostAsyncConnectEvent(this, true);
                return;
            }
            handshakeAfterConnect = false;
            handshakeStep = 0;
            handshaking = true;
        } else {
            if (fd < 0 || Expired(connectStart)) {
                connectPending = false;
                Close();
                Network_PostAsyncConnectEvent(this, false);
            }
            return;
        }
    }
    if (handshaking) {
        const int32_t result = HandshakeStep();
        if (result == 1)
            return;
        handshaking = false;
        Network_PostAsyncConnectEvent(this, result == 2);
    }
}

int32_t qvSocket::HandshakeStep()
{
    const int64_t now = Timing_Time();
    const uint8_t* bytes = nullptr;
    switch (handshakeStep) {
    case 0:
        stepStart = now;
        if (type == NET_WEBSOCKET) {
            g_DebugConsole.Output("Starting WebSocket handshake for socket(%d) at t=%lld\n", id, (long long)now);
            awaitingAnswer = true;
            SendWebSocketRequest(address.c_str());
            handshakeStep = 4;
            return 1;
        }
        if (!engineHandshake)
            return 2;
        g_DebugConsole.Output("Starting QXA handshake for socket(%d) at t=%lld\n", id, (long long)now);
        handshakeStep = 1;
        return 1;
    case 1:
    case 3: {
        const bool greeting = handshakeStep == 1;
        const int32_t need = int32_t(greeting ? NET_GREETING_SIZE : NET_ANSWER_SIZE);
        const int32_t step = greeting ? 1 : 2;
        const int32_t have = std::max(Available(), 0) + int32_t(type == NET_WEBSOCKET ? webSocket.Kept().size() : 0);
        g_DebugConsole.Output("Socket(%d): Waiting for handshake step %d (have %d, need %d)\n", id, step, have, need);
        if (have < need) {
            // A server that refuses us, or a peer that is gone, will send nothing more.
            if (const char* why = HandshakeEnded(greeting && type != NET_WEBSOCKET)) {
                g_DebugConsole.Output("Socket(%d): Handshake step %d failed (%s).\n", id, step, why);
                Close();
                return 0;
            }
            if (!Expired(stepStart))
                return 1;
            g_DebugConsole.Output("Socket(%d): Handshake step %d timed out (start=%lld, now=%lld).\n", id, step,
                                  (long long)stepStart, (long long)now);
            Close();
            return 0;
        }
        const int32_t n = ReadSync(0, need, &bytes);
        // A WebSocket frame may not be whole yet: its bytes wait in the reader.
        if (fd >= 0 && n == 0 && type == NET_WEBSOCKET && !Expired(stepStart))
            return 1;
        if (greeting) {
            if (fd < 0 || !Net_IsGreeting(bytes, size_t(n))) {
                g_DebugConsole.Output("Socket(%d): Handshake step 1 failed (format mismatch).\n", id);
                Close();
                return 0;
            }
            uint8_t login[NET_LOGIN_SIZE];
            Net_WriteLogin(login);
            if (type == NET_WEBSOCKET)
                SendWebSocketFrame(login, sizeof login, false);
            else
                Send(login, sizeof login);
            g_DebugConsole.Output("Socket(%d): Handshake step 1 completed.\n", id);
            stepStart = Timing_Time();
            handshakeStep = 3;
            return 1;
        }
        if (fd >= 0 && n == need && Net_IsAnswer(bytes, size_t(n))) {
            g_DebugConsole.Output("Socket(%d): Handshake completed.\n", id);
            return 2;
        }
        g_DebugConsole.Output("Socket(%d): Handshake step 2 failed (format mismatch).\n", id);
        Close();
        return 0;
    }
    case 4: {
        const int32_t have = std::max(Available(), 0) + int32_t(webSocket.Kept().size());
        g_DebugConsole.Output("Socket(%d): Waiting for websocket handshake (have %d, need %d)\n", id, have, 13);
        const int32_t answer = have < 13 ? -1 : ReadWebSocketAnswer(0, engineHandshake);
        if (answer == 0)
            return 0;
        if (answer < 0) {
            if (const char* why = HandshakeEnded(false)) {
                g_DebugConsole.Output("Socket(%d): WebSocket handshake failed (%s).\n", id, why);
                Close();
                return 0;
            }
            if (!Expired(stepStart))
                return 1;
            g_DebugConsole.Output("Socket(%d): WebSocket handshake expired (start=%lld, now=%lld).\n", id,
                                  (long long)stepStart, (long long)now);
            Close();
            return 0;
        }
        g_DebugConsole.Output("Socket(%d): WebSocket handshake completed.\n", id);
        if (!engineHandshake)
            return 2;
        stepStart = Timing_Time();
        if (answer == 2) {
            g_DebugConsole.Output("Socket(%d): Handshake step 1 completed (was after WS handshake).\n", id);
            handshakeStep = 3;
        } else {
            handshakeStep = 1;
        }
        return 1;
    }
    default:
        return 0;
    }
}

const char* qvSocket::HandshakeEnded(bool refusalPossible)
{
    if (refusalPossible && fd >= 0) {
        char first[NET_REFUSAL_SIZE];
        if (Host_SocketPeek(fd, first, sizeof first) == int64_t(NET_REFUSAL_SIZE) &&
            memcmp(first, NET_REFUSAL, NET_REFUSAL_SIZE) == 0)
            return "refused";
    }
    // Once the peer has sent all it will send, what is missing never comes.
    HostPollEntry entry{fd, HOST_POLL_READ, 0};
    if (fd < 0 || (Host_SocketPoll(&entry, 1, 0) > 0 && (entry.ready & (HOST_POLL_HANGUP | HOST_POLL_ERROR))))
        return "connection closed";
    return nullptr;
}

int64_t qvSocket::Send(const uint8_t* bytes, size_t n)
{
    return fd < 0 ? -1 : Host_SocketSend(fd, bytes, n);
}

int64_t qvSocket::SendPacket(const uint8_t* bytes, size_t n)
{
    sendBuffer.resize(NET_HEADER_SIZE + n);
    Net_WriteEngineHeader(sendBuffer.data(), uint32_t(n));
    if (n)
        memcpy(sendBuffer.data() + NET_HEADER_SIZE, bytes, n);
    return Send(sendBuffer.data(), sendBuffer.size());
}

int64_t qvSocket::SendTo(const char* text, int32_t toPort, const uint8_t* bytes, size_t n, bool withHeader)
{
    const size_t total = n + (withHeader ? NET_HEADER_SIZE : 0);
    sendBuffer.resize(total);
    if (withHeader)
        Net_WriteEngineHeader(sendBuffer.data(), uint32_t(n));
    if (n)
        memcpy(sendBuffer.data() + (withHeader ? NET_HEADER_SIZE : 0), bytes, n);
    const int32_t result = SendToAddress(text, toPort, sendBuffer.data(), total);
    return result == 0 ? int64_t(total) : result;
}

int32_t qvSocket::SendToAddress(const char* text, int32_t toPort, const uint8_t* bytes, size_t n)
{
    HostAddress to;
    if (!qvSocketM_Resolve(text, ipv6, &to))
        return g_NetworkStatus;
    Host_AddressSetPort(&to, uint16_t(toPort));
    if (fd < 0)
        return -2;
    const int64_t sent = Host_SocketSendTo(fd, bytes, n, to);
    return sent < 0 ? -2 : size_t(sent) < n ? -3 : 0;
}

int32_t qvSocket::Broadcast(int32_t toPort, const uint8_t* bytes, size_t n)
{
    HostAddress to;
    if (ipv6) {
        // The default interface: there is no fixed interface name on this host.
        const uint32_t interfaceIndex = 0;
        if (broadcastFd < 0) {
            broadcastFd = Host_SocketOpen(true, HOST_SOCKET_DATAGRAM);
            if (broadcastFd < 0)
                return -1;
            if (Host_SocketSetV6Only(broadcastFd, false) != 0)
                g_DebugConsole.Output("Error setting IPV6_V6ONLY - %d\n", Host_SocketError());
            if (Host_SocketJoinAllNodes(broadcastFd, interfaceIndex) != 0)
                g_DebugConsole.Output("Error setting IPV6_JOIN_GROUP - %d\n", Host_SocketError());
            if (Host_SocketSetMulticastInterface(broadcastFd, interfaceIndex) != 0)
                g_DebugConsole.Output("Error setting IPV6_MULTICAST_IF - %d\n", Host_SocketError());
        }
        Host_AddressFromNumeric("ff02::1", true, &to);
        Host_AddressSetScope(&to, interfaceIndex);
    } else {
        if (broadcastFd < 0) {
            broadcastFd = Host_SocketOpen(false, HOST_SOCKET_DATAGRAM);
            if (broadcastFd < 0)
                return -1;
            if (Host_SocketSetBroadcast(broadcastFd, true) != 0)
                g_DebugConsole.Output("Error setting SO_BROADCAST\n");
        }
        Host_AddressFromNumeric("255.255.255.255", false, &to);
    }
    Host_AddressSetPort(&to, uint16_t(toPort));
    const int64_t sent = Host_SocketSendTo(broadcastFd, bytes, n, to);
    return sent < 0 ? -2 : size_t(sent) < n ? -3 : 0;
}

int64_t qvSocket::SendWebSocketFrame(const uint8_t* bytes, size_t n, bool withHeader)
{
    if (g_RunnerSettings.networkDebug)
        Network_HexDump("WRI : ", bytes, n);
    return SendFrame(sendBuffer, WS_FINAL | WS_OP_BINARY, bytes, n, withHeader);
}

int64_t qvSocket::SendWebSocketControl(uint8_t opcode, const uint8_t* bytes, size_t n)
{
    std::vector<uint8_t> frame;
    return SendFrame(frame, uint8_t(WS_FINAL | opcode), bytes, n, false);
}

int64_t qvSocket::SendFrame(std::vector<uint8_t>& frame, uint8_t first, const uint8_t* bytes, size_t n, bool withHeader)
{
    // The connecting side masks every frame with an unpredictable key (and sends nothing without
    // one); the accepting side sends its frames bare.
    uint8_t key[4];
    if (!accepted && !Host_RandomBytes(key, sizeof key))
        return -1;
    frame.clear();
    WebSocket_BuildFrame(frame, first, bytes, n, withHeader, accepted ? nullptr : key);
    return Send(frame.data(), frame.size());
}

int64_t qvSocket::SendWebSocketRequest(const char* host)
{
    uint8_t nonce[16];
    if (!Host_RandomBytes(nonce, sizeof nonce))
        return -1;
    char key[32];
    Base64_Encode(nonce, sizeof nonce, key);
    webSocketKey = key;
    std::string request = "GET / HTTP/1.1\r\nHost: ";
    request += host ? host : "";
    request += ":" + std::to_string(port) + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
    request += webSocketKey + "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    return Send(reinterpret_cast<const uint8_t*>(request.data()), request.size());
}

int64_t qvSocket::Receive(uint8_t* bytes, size_t room)
{
    return fd < 0 ? -1 : Host_SocketReceive(fd, bytes, room);
}

void qvSocket::ReadInto(size_t at, size_t count)
{
    if (receive.size() < at + count)
        receive.resize(at + count + 16384);
}

bool qvSocket::HandleWebSocketItem(WebSocketItem& item)
{
    switch (item.kind) {
    case WebSocketItem::kMessage:
        return true;
    case WebSocketItem::kPing:
        SendWebSocketControl(WS_OP_PONG, item.data.data(), item.data.size());
        return false;
    case WebSocketItem::kClose:
        if (item.code < 0)
            g_DebugConsole.Output("Socket(%d): Connection closed, no error.\n", id);
        else
            g_DebugConsole.Output("Socket(%d): Connection closed, error code %d.\n", id, item.code);
        // The closing handshake: answer once with the peer's status.
        if (!closeSent) {
            closeSent = true;
            uint8_t status[2] = {uint8_t(item.code >> 8), uint8_t(item.code)};
            SendWebSocketControl(WS_OP_CLOSE, status, item.code < 0 ? 0 : 2);
        }
        return false;
    case WebSocketItem::kUnknown:
        g_DebugConsole.Output("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", id, item.opcode,
                              item.header, int32_t(item.inHand));
        return false;
    case WebSocketItem::kTooBig:
    case WebSocketItem::kUnmasked: {
        const bool tooBig = item.kind == WebSocketItem::kTooBig;
        const int32_t code = tooBig ? WS_STATUS_TOO_BIG : 1002;
        uint8_t status[2] = {uint8_t(code >> 8), uint8_t(code)};
        if (!closeSent) {
            closeSent = true;
            SendWebSocketControl(WS_OP_CLOSE, status, 2);
        }
        Fail(tooBig ? "WebSocket message over the size limit" : "unmasked WebSocket frame from a client");
        return false;
    }
    default:
        return false;
    }
}

int32_t qvSocket::ReceiveStream(qvServer* owner)
{
    if (receive.empty() || fd < 0)
        return 0;
    const int32_t waiting = Available();
    if (waiting <= 0)
        return 0;
    const size_t want = std::min<size_t>(size_t(waiting), kReadChunk);
    ReadInto(0, want);
    const int64_t got = Receive(receive.data(), want);
    if (got <= 0)
        return 0;
    NetSocketHold hold(this);
    const uint64_t limit = g_NetworkConfig.messageLimit;
    std::vector<uint8_t> chunk(receive.data(), receive.data() + got);
    if (owner && state == NET_STATE_AWAIT_UPGRADE) {
        // The opening request is gathered whole before it is read.
        std::vector<uint8_t>& opening = webSocket.Kept();
        opening.insert(opening.end(), chunk.begin(), chunk.end());
        const size_t end = WebSocket_HeaderEnd(opening.data(), opening.size());
        const bool notHttp = opening.size() >= 4 && memcmp(opening.data(), "GET", 3) != 0;
        const bool tooLong = end > WS_OPENING_LIMIT || (end == 0 && opening.size() > WS_OPENING_LIMIT);
        if (end == 0 && !notHttp && !tooLong)
            return 1;
        if (tooLong && !notHttp) {
            const std::vector<uint8_t> start(opening.begin(), opening.begin() + 64);
            opening.clear();
            owner->FailUpgrade(this, "request header over 8192 bytes", start.data(), start.size());
            return 1;
        }
        std::vector<uint8_t> request(opening.begin(), opening.begin() + ptrdiff_t(end ? end : opening.size()));
        std::vector<uint8_t> rest(opening.begin() + ptrdiff_t(request.size()), opening.end());
        opening.clear();
        owner->HandleData(this, request.data(), request.size());
        if (doomed || fd < 0 || state == NET_STATE_AWAIT_UPGRADE)
            return 1;
        chunk.swap(rest);
    }
    auto drainFrames = [&]() -> int32_t {
        std::vector<uint8_t> piece;
        for (;;) {
            const NetFrameSplitter::Result r = frames.Next(piece, limit);
            if (r == NetFrameSplitter::kWaiting)
                return 1;
            if (r == NetFrameSplitter::kError) {
                frames.Clear();
                Fail("frame over the size limit");
                return 0;
            }
            if (owner)
                owner->HandleData(this, piece.data(), piece.size());
            else
                Deliver(piece);
            if (doomed || fd < 0)
                return 1;
        }
    };
    if (!IsWebSocketOpen()) {
        frames.Feed(chunk.data(), chunk.size());
        return drainFrames();
    }
    webSocket.Feed(chunk.data(), chunk.size());
    WebSocketItem item;
    for (;;) {
        webSocket.Next(item, accepted, limit);
        if (item.kind == WebSocketItem::kWaiting)
            return 1;
        if (item.kind == WebSocketItem::kTooBig || item.kind == WebSocketItem::kUnmasked) {
            HandleWebSocketItem(item);
            return 0;
        }
        if (HandleWebSocketItem(item)) {
            frames.Feed(item.data.data(), item.data.size());
            if (drainFrames() == 0)
                return 0;
        }
        if (doomed || fd < 0)
            return 1;
    }
}

void qvSocket::ReceiveDatagrams()
{
    if (receive.empty() || fd < 0)
        return;
    NetSocketHold hold(this);
    for (int32_t i = 0; i < kDatagramsPerPoll && !doomed && fd >= 0; ++i) {
        const int32_t waiting = Available();
        if (waiting < 0)
            break;
        if (size_t(waiting) > receive.size())
            receive.resize(size_t(waiting) + 32768);
        HostAddress from;
        const int64_t got = Host_SocketReceiveFrom(fd, receive.data(), receive.size(), &from);
        if (got < 1)
            break;
        char text[64];
        address = Host_AddressText(from, text, sizeof text) ? text : "";
        port = Host_AddressPort(from);
        std::vector<uint8_t> datagram(receive.data(), receive.data() + got);
        if (reliable) {
            size_t length = 0;
            const uint8_t* payload = Rely_Receive(id, datagram.data(), datagram.size(), address.c_str(), port, &length);
            if (payload)
                Deliver(payload, length);
        } else {
            Deliver(datagram);
        }
    }
}

void qvSocket::Deliver(const uint8_t* bytes, size_t n)
{
    if (g_RunnerSettings.networkDebug)
        Network_HexDump("RCV : ", bytes, n);
    const uint8_t* payload = nullptr;
    size_t length = 0;
    Net_Payload(bytes, n, &payload, &length);
    const int32_t index = Buffer_Create(int32_t(length), buffer_fixed, 1);
    if (IBuffer* buffer = Buffer_Get(index)) {
        if (length)
            memcpy(buffer->data, payload, length);
        buffer->usedSize = int32_t(length);
    }
    const std::string ip = address;
    Network_PostDataEvent(id, index, int32_t(length), ip.c_str(), port);
    Buffer_Release(index);
}

int32_t qvSocket::ReadSync(int32_t timeoutMs, int32_t count, const uint8_t** bytes)
{
    *bytes = receive.data();
    if (count <= 0)
        return 0;
    const int64_t deadline = Host_MonotonicMilliseconds() + std::max(timeoutMs, 0);
    const bool frames = IsWebSocketOpen();
    size_t got = 0;
    for (;;) {
        if (frames) {
            WebSocketItem item;
            for (;;) {
                webSocket.Next(item, accepted, g_NetworkConfig.messageLimit);
                if (item.kind == WebSocketItem::kWaiting)
                    break;
                if (HandleWebSocketItem(item)) {
                    const size_t size = item.data.size();
                    ReadInto(0, size);
                    if (size)
                        memcpy(receive.data(), item.data.data(), size);
                    *bytes = receive.data();
                    return int32_t(size);
                }
                if (fd < 0)
                    return 0;
            }
        }
        const int32_t waiting = Available();
        if (waiting < 0)
            return 0;
        if (waiting > 0) {
            if (frames) {
                // Only what one frame of this size takes, so later frames stay in the socket.
                const size_t want = std::min<size_t>(size_t(waiting), size_t(count + FrameHeadSize(count)));
                std::vector<uint8_t> chunk(want);
                const int64_t n = Receive(chunk.data(), want);
                if (n > 0)
                    webSocket.Feed(chunk.data(), size_t(n));
                continue;
            }
            const size_t want = std::min<size_t>(size_t(waiting), size_t(count) - got);
            ReadInto(got, want);
            const int64_t n = Receive(receive.data() + got, want);
            if (n > 0)
                got += size_t(n);
            *bytes = receive.data();
            if (got >= size_t(count))
                return int32_t(got);
            continue;
        }
        if (timeoutMs <= 0 || PeerClosed(fd))
            return int32_t(got);
        Network_PollServers();
        const int64_t left = deadline - Host_MonotonicMilliseconds();
        if (left <= 0) {
            g_DebugConsole.Output("Socket(%d): Synchronous read timed out.\n", id);
            return int32_t(got);
        }
        WaitReadable(fd, int32_t(std::min<int64_t>(left, kWaitSliceMs)));
    }
}

int32_t qvSocket::ReadWebSocketAnswer(int32_t timeoutMs, bool handshake)
{
    const int64_t deadline = Host_MonotonicMilliseconds() + std::max(timeoutMs, 0);
    std::vector<uint8_t>& opening = webSocket.Kept();
    static const char kStatus[] = "HTTP/1.1 101";
    size_t end = 0;
    for (;;) {
        const int32_t waiting = Available();
        if (waiting < 0)
            break;
        if (waiting > 0) {
            const size_t want = std::min<size_t>(size_t(waiting), WS_OPENING_LIMIT + 1 - std::min(opening.size(), WS_OPENING_LIMIT));
            const size_t at = opening.size();
            opening.resize(at + want);
            const int64_t n = Receive(opening.data() + at, want);
            opening.resize(at + size_t(std::max<int64_t>(n, 0)));
        }
        const size_t check = std::min(opening.size(), sizeof kStatus - 1);
        if (check && memcmp(opening.data(), kStatus, check) != 0)
            break;
        end = WebSocket_HeaderEnd(opening.data(), opening.size());
        if (end || opening.size() > WS_OPENING_LIMIT)
            break;
        if (waiting > 0)
            continue;
        if (PeerClosed(fd))
            break;
        if (timeoutMs <= 0)
            return -1;
        Network_PollServers();
        const int64_t left = deadline - Host_MonotonicMilliseconds();
        if (left <= 0)
            break;
        WaitReadable(fd, int32_t(std::min<int64_t>(left, kWaitSliceMs)));
    }
    WebSocketHeaders headers;
    if (end)
        WebSocket_ParseHeaders(reinterpret_cast<const char*>(opening.data()), end, &headers);
    // The answer must prove the server read our key.
    if (!end || headers.accept != WebSocket_AcceptKey(webSocketKey)) {
        if (end)
            g_DebugConsole.Output("Socket(%d): WebSocket answer does not accept our key.\n", id);
        opening.clear();
        Close();
        return 0;
    }
    awaitingAnswer = false;
    opening.erase(opening.begin(), opening.begin() + ptrdiff_t(end));
    NetSocketHold hold(this);
    int32_t result = 1;
    WebSocketItem item;
    for (;;) {
        webSocket.Next(item, false, g_NetworkConfig.messageLimit);
        if (item.kind == WebSocketItem::kWaiting || doomed || fd < 0)
            break;
        if (!HandleWebSocketItem(item))
            continue;
        if (handshake) {
            if (Net_IsGreeting(item.data.data(), item.data.size())) {
                uint8_t login[NET_LOGIN_SIZE];
                Net_WriteLogin(login);
                SendWebSocketFrame(login, sizeof login, false);
                result = 2;
            }
            break;
        }
        frames.Feed(item.data.data(), item.data.size());
        std::vector<uint8_t> piece;
        while (!doomed && fd >= 0 && frames.Next(piece, g_NetworkConfig.messageLimit) == NetFrameSplitter::kPiece)
            Deliver(piece);
    }
    return fd < 0 ? 0 : result;
}
