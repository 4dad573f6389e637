// WebSocket sockets and servers over loopback: the opening on both sides, the engine handshake
// inside frames, and a hand-written peer that fragments, pings, closes and breaks the rules.
#include "tests/Networking/Networking_Harness.h"

namespace {

class NetworkWebSocket : public NetworkHarness {};

// A plain TCP peer that speaks WebSocket by hand, as a browser would.
struct HandPeer {
    int fd = -1;
    std::string kept;
    explicit HandPeer(int32_t port)
    {
        fd = Host_SocketOpen(false, HOST_SOCKET_STREAM);
        HostAddress to;
        Host_AddressFromNumeric("127.0.0.1", false, &to);
        Host_AddressSetPort(&to, uint16_t(port));
        EXPECT_EQ(Host_SocketConnect(fd, to), HOST_CONNECT_DONE);
    }
    ~HandPeer() { Host_SocketClose(fd); }
    void Send(const std::string& bytes) { Host_SocketSend(fd, bytes.data(), bytes.size()); }
    void SendFrame(uint8_t first, const std::string& payload, bool mask = true)
    {
        const uint8_t key[4] = {0xA1, 0xB2, 0xC3, 0xD4};
        std::vector<uint8_t> frame;
        WebSocket_BuildFrame(frame, first, reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), false,
                             mask ? key : nullptr);
        Send(std::string(frame.begin(), frame.end()));
    }
    // Polls the engine and reads until n bytes are kept (bounded); answers the first n.
    std::string Read(size_t n)
    {
        for (int i = 0; i < 100 && kept.size() < n; ++i) {
            Network_Poll();
            HostPollEntry e{fd, HOST_POLL_READ, 0};
            if (Host_SocketPoll(&e, 1, 20) > 0) {
                char buffer[4096];
                const int64_t r = Host_SocketReceive(fd, buffer, sizeof buffer);
                if (r <= 0)
                    break;
                kept.append(buffer, size_t(r));
            }
        }
        std::string front = kept.substr(0, n);
        kept.erase(0, front.size());
        return front;
    }
    // The next frame from the server (unmasked): its first byte and payload.
    std::pair<int, std::string> ReadFrame()
    {
        const std::string head = Read(2);
        if (head.size() < 2)
            return {-1, ""};
        // The accepting side never masks.
        EXPECT_EQ(uint8_t(head[1]) & 0x80, 0);
        size_t length = uint8_t(head[1]) & 0x7F;
        if (length == 126) {
            const std::string ext = Read(2);
            length = size_t(uint8_t(ext[0])) << 8 | uint8_t(ext[1]);
        }
        return {uint8_t(head[0]), Read(length)};
    }
    // The opening request with header names in lower case; answers the server's reply header block.
    std::string Open()
    {
        Send("GET /chat HTTP/1.1\r\nhost: localhost\r\nupgrade: websocket\r\nconnection: Upgrade\r\n"
             "sec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\nsec-websocket-version: 13\r\n\r\n");
        std::string answer;
        for (int i = 0; i < 1000 && answer.find("\r\n\r\n") == std::string::npos; ++i) {
            const std::string more = Read(1);
            if (more.empty())
                break;
            answer += more;
        }
        return answer;
    }
};

TEST_F(NetworkWebSocket, EngineClientAndServerTalkThroughFrames)
{
    const double server = Real("network_create_server", {6, 0, 4});
    ASSERT_GE(server, 0);
    const double client = Real("network_create_socket", {6});
    ASSERT_EQ(Real("network_connect", {client, "127.0.0.1", ServerPort(server)}), 0);
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    const int32_t accepted = std::stoi(EventsOfType("1")[0].values.at("socket"));
    // One frame: 2 bytes of frame header, 4 of mask, 12 of engine header, 5 of data.
    EXPECT_EQ(Real("network_send_packet", {client, Buffer("hello"), 5}), 23);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"hello"});
    ClearEvents();
    EXPECT_EQ(Real("network_send_packet", {accepted, Buffer("world!"), 6}), 20);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"world!"});
    EXPECT_EQ(EventsOfType("3")[0].values.at("id"), std::to_string(int(client)));
}

TEST_F(NetworkWebSocket, NonBlockingClientRunsTheHandshakeInThePoll)
{
    const double server = Real("network_create_server", {6, 0, 4});
    Real("network_set_config", {1, 1});
    const double client = Real("network_create_socket", {6});
    EXPECT_EQ(Real("network_connect_async", {client, "127.0.0.1", ServerPort(server)}), client);
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "1");
    EXPECT_TRUE(HasEvent("1"));
    Real("network_send_packet", {client, Buffer("late"), 4});
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"late"});
}

TEST_F(NetworkWebSocket, HandWrittenPeerOfARawServer)
{
    const double server = Real("network_create_server_raw", {6, 0, 4});
    HandPeer peer(ServerPort(server));
    const std::string answer = peer.Open();
    EXPECT_EQ(answer.rfind("HTTP/1.1 101 Switching Protocols\r\n", 0), 0u);
    EXPECT_NE(answer.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"), std::string::npos);
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));

    // Three fragments make one message; a ping between them is answered with its payload.
    peer.SendFrame(0x02, "one,");
    peer.SendFrame(0x89, "ping!");
    peer.SendFrame(0x00, "two,");
    peer.SendFrame(0x80, "three");
    EXPECT_EQ(peer.ReadFrame(), (std::pair<int, std::string>{0x8A, "ping!"}));
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"one,two,three"});

    // A close is answered with a close carrying the same status.
    peer.SendFrame(0x88, std::string("\x03\xE8", 2));
    EXPECT_EQ(peer.ReadFrame(), (std::pair<int, std::string>{0x88, std::string("\x03\xE8", 2)}));
    EXPECT_TRUE(Logged("Connection closed, error code 1000."));

    // A client's frame without a mask breaks the protocol: the connection is cut.
    peer.SendFrame(0x82, "bare", false);
    ASSERT_TRUE(PollUntil([] { return HasEvent("2"); }));
}

TEST_F(NetworkWebSocket, MessagesOverTheLimitCloseWithTooBig)
{
    g_NetworkConfig.messageLimit = 64;
    const double server = Real("network_create_server_raw", {6, 0, 4});
    HandPeer peer(ServerPort(server));
    peer.Open();
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    peer.SendFrame(0x82, std::string(65, 'x'));
    EXPECT_EQ(peer.ReadFrame(), (std::pair<int, std::string>{0x88, std::string("\x03\xF1", 2)}));
    ASSERT_TRUE(PollUntil([] { return HasEvent("2"); }));
    EXPECT_TRUE(s_Payloads.empty());
}

TEST_F(NetworkWebSocket, OpeningRequestsThatFail)
{
    const struct {
        const char* request;
        const char* log;
    } cases[] = {
        {"POST / HTTP/1.1\r\n\r\n", "WS handshake failed (first packet isn't a HTTP request)"},
        {"GET / HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n", "'Sec-WebSocket-Key' was not sent"},
        {"GET / HTTP/1.1\r\nSec-WebSocket-Key: x\r\nUpgrade: websocket\r\n\r\n", "'Connection' was not sent"},
        {"GET / HTTP/1.1\r\nSec-WebSocket-Key: x\r\nConnection: keep-alive\r\n\r\n",
         "'Connection' does not contain 'Upgrade'"},
        {"GET / HTTP/1.1\r\nSec-WebSocket-Key: x\r\nConnection: Upgrade\r\nUpgrade: h2c\r\n\r\n",
         "'Upgrade' is not 'websocket'"},
    };
    const double server = Real("network_create_server_raw", {6, 0, 4});
    for (const auto& c : cases) {
        HandPeer peer(ServerPort(server));
        // Sent in two parts: the request is gathered up to its blank line.
        const std::string request = c.request;
        peer.Send(request.substr(0, 3));
        PollRounds(2);
        peer.Send(request.substr(3));
        EXPECT_EQ(peer.Read(1), "") << c.request;
        EXPECT_TRUE(Logged(c.log)) << c.log;
    }
    EXPECT_FALSE(HasEvent("1"));
    EXPECT_EQ(Network_GetServer(int32_t(server))->clientCount, 0);
}

TEST_F(NetworkWebSocket, AcceptedClientsKeepTheirSideWhenTheirServerGoes)
{
    const double server = Real("network_create_server_raw", {6, 0, 4});
    HandPeer peer(ServerPort(server));
    peer.Open();
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    const int32_t accepted = std::stoi(EventsOfType("1")[0].values.at("socket"));
    Call("network_destroy", {server});
    // Still bare frames out (2 bytes of frame header, no mask) and masked ones in.
    EXPECT_EQ(Real("network_send_raw", {accepted, Buffer("bare"), 4}), 6);
    EXPECT_EQ(peer.ReadFrame(), (std::pair<int, std::string>{0x82, "bare"}));
    peer.SendFrame(0x82, "masked");
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"masked"});
    EXPECT_EQ(EventsOfType("3")[0].values.at("id"), std::to_string(accepted));
    peer.SendFrame(0x82, "unmasked", false);
    ASSERT_TRUE(PollUntil([] { return Logged("unmasked WebSocket frame from a client"); }));
    EXPECT_EQ(Network_GetSocket(accepted)->fd, -1);
}

TEST_F(NetworkWebSocket, AnOpeningRequestOverItsLimitIsTurnedAway)
{
    const double server = Real("network_create_server_raw", {6, 0, 4});
    // Without its blank line, and with it but too long: both are refused once past 8 KiB.
    for (const std::string& tail : {std::string(), std::string("\r\n\r\n")}) {
        HandPeer peer(ServerPort(server));
        peer.Send("GET / HTTP/1.1\r\nX-Filler: " + std::string(9000, 'x') + tail);
        EXPECT_EQ(peer.Read(1), "");
    }
    EXPECT_TRUE(Logged("WS handshake failed (request header over 8192 bytes)"));
    EXPECT_FALSE(HasEvent("1"));
    EXPECT_EQ(Network_GetServer(int32_t(server))->clientCount, 0);
}

TEST_F(NetworkWebSocket, ClientRefusesAnAnswerThatDoesNotAcceptItsKey)
{
    // A raw stream server that answers any request with a fixed, wrong accept value.
    const double server = Real("network_create_server_raw", {0, 0, 4});
    s_Handler = [](const Delivery& d) {
        if (d.values.at("type") == "3") {
            const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                       "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";
            Call("network_send_raw", {std::stoi(d.values.at("id")), BufferWith(answer), int(answer.size())});
        }
    };
    Real("network_set_config", {1, 1});
    const double client = Real("network_create_socket", {6});
    Real("network_connect_raw_async", {client, "127.0.0.1", ServerPort(server)});
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "0");
    EXPECT_TRUE(Logged("WebSocket answer does not accept our key"));
}

} // namespace
