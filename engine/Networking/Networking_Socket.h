// qvSocket: one connection or datagram endpoint of the network table (or of the debugger link),
// with its buffers, its client-side handshake and its reading and sending paths. The calls into
// the operating system go through the host socket layer.
#pragma once

#include "engine/Networking/Networking_Framing.h"
#include "engine/Networking/Networking_WebSocket.h"
#include "platform/host/Host_Socket.h"

#include <cstdint>
#include <string>
#include <vector>

class IBuffer;
class qvServer;

// Socket types as game code gives them.
enum NetSocketType : int32_t {
    NET_TCP = 0,
    NET_UDP = 1,
    NET_BLUETOOTH = 2,
    NET_STREAM3 = 3,
    NET_DATAGRAM4 = 4,
    NET_DATAGRAM5 = 5,
    NET_WEBSOCKET = 6,
};
inline bool Net_IsDatagramType(int32_t type)
{
    return type == NET_UDP || type == NET_DATAGRAM4 || type == NET_DATAGRAM5;
}
inline bool Net_IsStreamType(int32_t type)
{
    return type == NET_TCP || type == NET_STREAM3 || type == NET_WEBSOCKET;
}

enum NetSocketState : int32_t {
    NET_STATE_NEW = 0,
    NET_STATE_AWAIT_LOGIN = 1,
    NET_STATE_CONNECTED = 2,
    NET_STATE_CLOSED = 3,
    NET_STATE_AWAIT_UPGRADE = 4,
};

// Process-wide settings of the layer.
struct NetworkConfig {
    int32_t connectTimeoutMs = 50000;
    bool nonBlocking = false;
    // The most bytes one frame or message may announce; a peer asking for more is cut off.
    uint64_t messageLimit = 16u << 20;
    // Where servers and bound sockets listen; empty: every interface.
    std::string bindAddress = "127.0.0.1";
    // Clients one peer address may hold on one server.
    int32_t perAddressLimit = 32;
    // Tests pin the address family: 4 or 6; 0 lets the configured name servers decide.
    int32_t family = 0;
};
extern NetworkConfig g_NetworkConfig;
// The result of the latest resolver call or connect.
extern int32_t g_NetworkStatus;

// The platform part: the address family and the resolver.
bool qvSocketM_IsIPv6Network();
// Resolves the text ("localhost" is 127.0.0.1) for a socket of the family; false when it cannot.
bool qvSocketM_Resolve(const char* text, bool ipv6, HostAddress* out);
// The address as text, or empty when it cannot be resolved.
std::string qvSocketM_ResolveText(const char* text);
// Where servers and bound sockets listen: the configured address (loopback unless changed) or,
// when none is set, the any-address of the family; false when the address does not resolve.
bool Network_ListenAddress(bool ipv6, int32_t port, HostAddress* out);

class qvSocket {
public:
    qvSocket(int32_t type, int32_t receiveCapacity);
    ~qvSocket();
    qvSocket(const qvSocket&) = delete;
    qvSocket& operator=(const qvSocket&) = delete;

    // Descriptors.
    int32_t Init();                 // a configured descriptor for a server
    int32_t CreateDescriptor();     // a plain descriptor for a created socket
    int32_t Bind(const HostAddress& address);
    int32_t Listen(int32_t backlog);
    int Accept(HostAddress* peer);
    void ReadPeerAddress(const HostAddress& peer);
    int32_t Available() const;
    int32_t SetTimeouts(int32_t readMs, int32_t writeMs);
    int32_t ResetLinger();
    void Close();

    // Connecting.
    int32_t ConnectAddress(const char* text, int32_t port);
    int32_t Connect(const char* text, int32_t port, bool handshake);
    void PollConnect();
    int32_t HandshakeStep();
    // Why a handshake waiting for more bytes cannot go on (the server's refusal, when it may come
    // now, or the peer gone), or null.
    const char* HandshakeEnded(bool refusalPossible);

    // Sending.
    int64_t Send(const uint8_t* bytes, size_t n);
    int64_t SendPacket(const uint8_t* bytes, size_t n);
    int64_t SendTo(const char* text, int32_t port, const uint8_t* bytes, size_t n, bool withHeader);
    int32_t SendToAddress(const char* text, int32_t port, const uint8_t* bytes, size_t n);
    int32_t Broadcast(int32_t port, const uint8_t* bytes, size_t n);
    int64_t SendWebSocketFrame(const uint8_t* bytes, size_t n, bool withHeader);
    int64_t SendWebSocketControl(uint8_t opcode, const uint8_t* bytes, size_t n);
    int64_t SendWebSocketRequest(const char* host);
    // One WebSocket frame built into `frame` and sent.
    int64_t SendFrame(std::vector<uint8_t>& frame, uint8_t first, const uint8_t* bytes, size_t n, bool withHeader);

    // Receiving.
    int64_t Receive(uint8_t* bytes, size_t room);
    int32_t ReceiveStream(qvServer* server);
    void ReceiveDatagrams();
    void Deliver(const uint8_t* bytes, size_t n);
    // Reads up to count bytes (for a WebSocket past its opening: the next message), waiting up to
    // the time-out; the bytes stay valid until the next read.
    int32_t ReadSync(int32_t timeoutMs, int32_t count, const uint8_t** bytes);
    int32_t ReadWebSocketAnswer(int32_t timeoutMs, bool engineHandshake);
    bool IsWebSocketOpen() const { return type == NET_WEBSOCKET && !awaitingAnswer && state != NET_STATE_AWAIT_UPGRADE; }

    // Acts on one WebSocket item (pings, closes, errors); true when it holds a message.
    bool HandleWebSocketItem(WebSocketItem& item);
    // Cuts the connection after a protocol error.
    void Fail(const char* why);

    int fd = -1;
    int broadcastFd = -1;
    int32_t type;
    int32_t state = NET_STATE_NEW;
    bool debugger = false;
    bool connectPending = false;
    bool handshakeAfterConnect = false;
    bool engineHandshake = false;       // the kind that follows a connect
    bool handshaking = false;
    bool reliable = false;
    bool awaitingAnswer = false;        // a WebSocket client before the server's answer
    bool closeSent = false;
    int32_t handshakeStep = 0;
    int64_t stepStart = 0;
    int64_t connectStart = 0;
    IBuffer* debuggerBuffer = nullptr;
    std::vector<uint8_t> receive;       // empty: none
    std::vector<uint8_t> sendBuffer;
    NetFrameSplitter frames;
    WebSocketReader webSocket;
    std::string webSocketKey;           // the key of our opening request
    int32_t id = -1;
    std::string address;
    int32_t port = 0;
    int32_t otherPort = 0;
    int32_t readTimeout = 120;
    int32_t writeTimeout = 120;
    bool ipv6;
    qvServer* server = nullptr;
    // Taken in by a server: its WebSocket frames go out bare and must come in masked, also after
    // the server is gone.
    bool accepted = false;

    // Handlers run inside the polls may destroy the socket they are told about: a held socket is
    // only closed then, and deleted when the last hold ends.
    int32_t holds = 0;
    bool doomed = false;

private:
    void ReadInto(size_t at, size_t count);
    void Deliver(const std::vector<uint8_t>& piece) { Deliver(piece.data(), piece.size()); }
};

// Keeps a socket alive across calls that run game code.
class NetSocketHold {
public:
    explicit NetSocketHold(qvSocket* socket) : m_socket(socket) { ++socket->holds; }
    ~NetSocketHold();
    NetSocketHold(const NetSocketHold&) = delete;
    NetSocketHold& operator=(const NetSocketHold&) = delete;

private:
    qvSocket* m_socket;
};
// Deletes the socket, or closes it and leaves the deletion to its last hold.
void Net_DeleteSocket(qvSocket* socket);
