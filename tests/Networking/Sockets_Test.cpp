// Servers and clients over loopback through the network built-ins: the handshake, the events and
// their maps, refusals, limits, and handlers that destroy what they are told about.
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "tests/Networking/Networking_Harness.h"

#include <cstring>

namespace {

class NetworkSockets : public NetworkHarness {};

class NetworkSocketsBothFamilies : public NetworkHarness, public ::testing::WithParamInterface<int32_t> {};

// A listening descriptor on 127.0.0.1 that plays a server by hand; with a negative backlog the
// port is only bound, so that connections to it are refused (and no one else can take it).
struct HandListener {
    int fd = -1;
    int32_t port = 0;
    explicit HandListener(int32_t backlog)
    {
        fd = Host_SocketOpen(false, HOST_SOCKET_STREAM);
        HostAddress at;
        Host_AddressFromNumeric("127.0.0.1", false, &at);
        EXPECT_EQ(Host_SocketBind(fd, at), 0);
        if (backlog >= 0) {
            EXPECT_EQ(Host_SocketListen(fd, backlog), 0);
        }
        EXPECT_EQ(Host_SocketLocalAddress(fd, &at), 0);
        port = Host_AddressPort(at);
    }
    ~HandListener() { Host_SocketClose(fd); }
    // Whether a connection waits to be accepted, waiting a bounded time.
    bool Waiting(int32_t ms = 2000)
    {
        HostPollEntry e{fd, HOST_POLL_READ, 0};
        return Host_SocketPoll(&e, 1, ms) > 0;
    }
};

// A raw descriptor that speaks to a server by hand, or is a hand listener's accepted connection.
struct RawPeer {
    int fd = -1;
    explicit RawPeer(int32_t port)
    {
        fd = Host_SocketOpen(false, HOST_SOCKET_STREAM);
        HostAddress to;
        Host_AddressFromNumeric("127.0.0.1", false, &to);
        Host_AddressSetPort(&to, uint16_t(port));
        EXPECT_EQ(Host_SocketConnect(fd, to), HOST_CONNECT_DONE);
    }
    // Accepts from the listener, polling the engine meanwhile (bounded).
    explicit RawPeer(HandListener& listener)
    {
        for (int i = 0; i < 100 && fd < 0; ++i) {
            Network_Poll();
            if (listener.Waiting(20))
                fd = Host_SocketAccept(listener.fd, nullptr);
        }
        EXPECT_GE(fd, 0);
    }
    ~RawPeer() { Host_SocketClose(fd); }
    void Send(const std::string& bytes) { EXPECT_EQ(Host_SocketSend(fd, bytes.data(), bytes.size()), int64_t(bytes.size())); }
    // What has arrived, waiting up to a bounded time for at least n bytes.
    std::string Read(size_t n)
    {
        std::string got;
        for (int i = 0; i < 100 && got.size() < n; ++i) {
            HostPollEntry e{fd, HOST_POLL_READ, 0};
            Network_Poll();
            if (Host_SocketPoll(&e, 1, 20) > 0) {
                char buffer[4096];
                const int64_t r = Host_SocketReceive(fd, buffer, sizeof buffer);
                if (r <= 0)
                    break;
                got.append(buffer, size_t(r));
            }
        }
        return got;
    }
};

TEST_P(NetworkSocketsBothFamilies, ConnectSendAndDestroyGiveTheirEvents)
{
    g_NetworkConfig.family = GetParam();
    const double server = Real("network_create_server", {0, 0, 4});
    ASSERT_GE(server, 0);
    const int32_t port = ServerPort(server);
    ASSERT_GT(port, 0);
    const double client = Real("network_create_socket", {0});
    // The synchronous handshake polls the server of this process while it waits.
    EXPECT_EQ(Real("network_connect", {client, "localhost", port}), 0);
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    const Delivery connected = EventsOfType("1")[0];
    EXPECT_EQ(connected.event, 68);
    EXPECT_EQ(connected.values.at("id"), std::to_string(int(server)));
    const int32_t accepted = std::stoi(connected.values.at("socket"));
    EXPECT_NE(accepted, int32_t(client));
    EXPECT_EQ(connected.values.at("port"), std::to_string(port));
    EXPECT_EQ(connected.values.at("ip"), GetParam() == 6 ? "::ffff:127.0.0.1" : "127.0.0.1");

    // Payload bytes of every value, a zero byte included, arrive exactly.
    const std::string payload("game\0data\xff", 10);
    EXPECT_EQ(Real("network_send_packet", {client, Buffer(payload), int(payload.size())}), 22);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{payload});
    const Delivery data = EventsOfType("3")[0];
    EXPECT_EQ(data.values.at("id"), std::to_string(accepted));
    EXPECT_EQ(data.values.at("size"), "10");
    // The event's buffer is gone once the event is over.
    EXPECT_EQ(Buffer_Get(std::stoi(data.values.at("buffer"))), nullptr);

    // The server answers on the accepted socket; the client reads it in its own poll.
    ClearEvents();
    EXPECT_EQ(Real("network_send_packet", {accepted, Buffer("pong"), 4}), 16);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"pong"});
    EXPECT_EQ(EventsOfType("3")[0].values.at("id"), std::to_string(int(client)));

    ClearEvents();
    Call("network_destroy", {client});
    ASSERT_TRUE(PollUntil([] { return HasEvent("2"); }));
    const Delivery gone = EventsOfType("2")[0];
    EXPECT_EQ(gone.values.at("id"), std::to_string(int(server)));
    EXPECT_EQ(gone.values.at("socket"), std::to_string(accepted));
    EXPECT_EQ(Network_GetSocket(accepted), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Families, NetworkSocketsBothFamilies, ::testing::Values(4, 6));

TEST_F(NetworkSockets, NonBlockingConnectsReportThroughThePoll)
{
    const double server = Real("network_create_server", {0, 0, 4});
    const int32_t port = ServerPort(server);
    EXPECT_EQ(Real("network_set_config", {1, 1}), 0);
    const double client = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_async", {client, "127.0.0.1", port}), client);
    // Nothing is claimed before the connection and its handshake are done.
    EXPECT_FALSE(HasEvent("4"));
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    const Delivery done = EventsOfType("4")[0];
    EXPECT_EQ(done.values.at("succeeded"), "1");
    EXPECT_EQ(done.values.at("socket"), std::to_string(int(client)));
    EXPECT_EQ(EventsOfType("4").size(), 1u);

    // A port nobody listens on: the refusal is read from the socket's pending error.
    Call("network_destroy", {server});
    ClearEvents();
    HandListener bound(-1);
    const double lost = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_async", {lost, "127.0.0.1", bound.port}), lost);
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "0");
    EXPECT_EQ(Network_GetSocket(int32_t(lost))->fd, -1);

    // Blocking mode tells at once.
    EXPECT_EQ(Real("network_set_config", {1, 0}), 0);
    const double again = Real("network_create_server_raw", {0, 0, 4});
    ClearEvents();
    const double direct = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_raw_async", {direct, "127.0.0.1", ServerPort(again)}), direct);
    ASSERT_EQ(EventsOfType("4").size(), 1u);
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "1");
}

TEST_F(NetworkSockets, NonBlockingConnectGivesUpAfterTheConnectTimeOut)
{
    // A listener whose queue is full: the system drops further connection requests unanswered,
    // so a connect to it stays pending.
    HandListener full(0);
    RawPeer first(full.port);
    ASSERT_TRUE(full.Waiting());
    EXPECT_EQ(Real("network_set_config", {0, 2000}), 0);
    EXPECT_EQ(Real("network_set_config", {1, 1}), 0);
    const double client = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_async", {client, "127.0.0.1", full.port}), client);
    Wait(1999 * 1000);
    PollRounds(3);
    EXPECT_FALSE(HasEvent("4"));
    Wait(2 * 1000);
    Network_Poll();
    ASSERT_EQ(EventsOfType("4").size(), 1u);
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "0");
    EXPECT_EQ(EventsOfType("4")[0].values.at("ip"), "127.0.0.1");
    EXPECT_EQ(Network_GetSocket(int32_t(client))->fd, -1);
    PollRounds(2);
    EXPECT_EQ(EventsOfType("4").size(), 1u);
}

TEST_F(NetworkSockets, NonBlockingHandshakeStepByStep)
{
    Real("network_set_config", {1, 1});
    HandListener hand(4);
    const double client = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_async", {client, "127.0.0.1", hand.port}), client);
    RawPeer server(hand);
    // The greeting in two parts: the client waits for all 18 bytes.
    const std::string greeting(NET_GREETING, NET_GREETING_SIZE);
    server.Send(greeting.substr(0, 10));
    ASSERT_TRUE(PollUntil([] { return Logged("Waiting for handshake step 1 (have 10, need 18)"); }));
    server.Send(greeting.substr(10));
    uint8_t login[NET_LOGIN_SIZE], answer[NET_ANSWER_SIZE];
    Net_WriteLogin(login);
    Net_WriteAnswer(answer);
    EXPECT_EQ(server.Read(16), std::string(reinterpret_cast<char*>(login), 16));
    EXPECT_FALSE(HasEvent("4"));
    server.Send(std::string(reinterpret_cast<char*>(answer), 12));
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "1");

    // A peer that sends part of the greeting and goes away fails the handshake at once, not at the
    // time-out.
    ClearEvents();
    const double second = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_async", {second, "127.0.0.1", hand.port}), second);
    {
        RawPeer gone(hand);
        gone.Send(greeting.substr(0, 5));
    }
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "0");
    EXPECT_TRUE(Logged("Handshake step 1 failed (connection closed)"));
}

TEST_F(NetworkSockets, AServerOfOneClientRefusesTheSecond)
{
    const double server = Real("network_create_server", {0, 0, 1});
    const int32_t port = ServerPort(server);
    const double first = Real("network_create_socket", {0});
    ASSERT_EQ(Real("network_connect", {first, "127.0.0.1", port}), 0);
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    const double second = Real("network_create_socket", {0});
    ASSERT_EQ(Real("network_connect_raw", {second, "127.0.0.1", port}), 0);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"QX:BYE"});
    EXPECT_TRUE(Logged("Client Refused: 127.0.0.1"));
    // The first goes on being served.
    ClearEvents();
    Real("network_send_packet", {first, Buffer("still here"), 10});
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"still here"});

    // A refused client without blocking learns it from the refusal, with no time passing.
    ClearEvents();
    Real("network_set_config", {1, 1});
    const double third = Real("network_create_socket", {0});
    EXPECT_EQ(Real("network_connect_async", {third, "127.0.0.1", port}), third);
    ASSERT_TRUE(PollUntil([] { return HasEvent("4"); }));
    EXPECT_EQ(EventsOfType("4")[0].values.at("succeeded"), "0");
    EXPECT_TRUE(Logged("Handshake step 1 failed (refused)"));
    EXPECT_EQ(Network_GetServer(int32_t(server))->clientCount, 1);
}

TEST_F(NetworkSockets, OnePeerAddressHoldsALimitedNumberOfClients)
{
    g_NetworkConfig.perAddressLimit = 1;
    const double server = Real("network_create_server_raw", {0, 0, 8});
    RawPeer a(ServerPort(server));
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    RawPeer b(ServerPort(server));
    EXPECT_EQ(b.Read(6), "QX:BYE");
}

TEST_F(NetworkSockets, RawAndUnfinishedClients)
{
    // A raw server reports its client at once and delivers bytes as they came.
    const double raw = Real("network_create_server_raw", {0, 0, 4});
    {
        RawPeer peer(ServerPort(raw));
        ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
        peer.Send("7 bytes");
        ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
        EXPECT_EQ(s_Payloads, std::vector<std::string>{"7 bytes"});
    }
    ASSERT_TRUE(PollUntil([] { return HasEvent("2"); }));

    // A client of an engine server that never logs in: greeted, never reported, leaves unnoticed.
    ClearEvents();
    const double server = Real("network_create_server", {0, 0, 4});
    {
        RawPeer peer(ServerPort(server));
        EXPECT_EQ(peer.Read(18), std::string(NET_GREETING, NET_GREETING_SIZE));
        PollRounds(3);
    }
    ASSERT_TRUE(PollUntil([] { return Logged("Disconnected"); }));
    EXPECT_FALSE(HasEvent("1"));
    EXPECT_FALSE(HasEvent("2"));

    // A login of just its first twelve bytes is enough; a wrong one is turned away.
    {
        RawPeer good(ServerPort(server));
        good.Read(18);
        uint8_t login[NET_LOGIN_SIZE];
        Net_WriteLogin(login);
        good.Send(std::string(reinterpret_cast<char*>(login), 12));
        uint8_t answer[NET_ANSWER_SIZE];
        Net_WriteAnswer(answer);
        EXPECT_EQ(good.Read(12), std::string(reinterpret_cast<char*>(answer), 12));
        EXPECT_TRUE(HasEvent("1"));
        RawPeer bad(ServerPort(server));
        bad.Read(18);
        bad.Send("not a login at all");
        EXPECT_TRUE(PollUntil([] { return Logged("ERROR: login failed"); }));
    }
}

TEST_F(NetworkSockets, AcceptedClientsKeepTheirWholeAddress)
{
    // A peer from a loopback address of 15 characters.
    const double server = Real("network_create_server_raw", {0, 0, 4});
    const int fd = Host_SocketOpen(false, HOST_SOCKET_STREAM);
    HostAddress from, to;
    ASSERT_TRUE(Host_AddressFromNumeric("127.100.100.100", false, &from));
    ASSERT_EQ(Host_SocketBind(fd, from), 0);
    Host_AddressFromNumeric("127.0.0.1", false, &to);
    Host_AddressSetPort(&to, uint16_t(ServerPort(server)));
    ASSERT_EQ(Host_SocketConnect(fd, to), HOST_CONNECT_DONE);
    const bool connected = PollUntil([] { return HasEvent("1"); });
    Host_SocketClose(fd);
    ASSERT_TRUE(connected);
    EXPECT_EQ(EventsOfType("1")[0].values.at("ip"), "127.100.100.100");
    EXPECT_TRUE(Logged("Connected: 127.100.100.100"));
}

TEST_F(NetworkSockets, FramesAcrossReadsAndOverTheLimit)
{
    g_NetworkConfig.messageLimit = 1024;
    const double server = Real("network_create_server_raw", {0, 0, 4});
    RawPeer peer(ServerPort(server));
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    std::string a(12, '\0'), b(12, '\0');
    Net_WriteEngineHeader(reinterpret_cast<uint8_t*>(a.data()), 5);
    Net_WriteEngineHeader(reinterpret_cast<uint8_t*>(b.data()), 3);
    peer.Send(a);
    PollRounds(2);
    EXPECT_TRUE(s_Payloads.empty());
    peer.Send("first" + b + "two");
    ASSERT_TRUE(PollUntil([] { return s_Payloads.size() == 2; }));
    EXPECT_EQ(s_Payloads, (std::vector<std::string>{"first", "two"}));
    // A header announcing more than the limit cuts the peer off.
    std::string huge(12, '\0');
    Net_WriteEngineHeader(reinterpret_cast<uint8_t*>(huge.data()), 1u << 30);
    peer.Send(huge);
    ASSERT_TRUE(PollUntil([] { return HasEvent("2"); }));
    EXPECT_EQ(peer.Read(1), "");
}

TEST_F(NetworkSockets, HandlersMayDestroyWhatTheyAreToldAbout)
{
    const double server = Real("network_create_server_raw", {0, 0, 4});
    RawPeer peer(ServerPort(server));
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    const int32_t accepted = std::stoi(EventsOfType("1")[0].values.at("socket"));
    int32_t maps[2] = {-1, -1};
    int seen = 0;
    s_Handler = [&](const Delivery& d) {
        if (d.values.at("type") != "3")
            return;
        maps[seen++ & 1] = d.map;
        if (seen == 2) {
            // The second of two frames in one read: destroy the socket and its server mid-poll.
            Call("network_destroy", {accepted});
            Call("network_destroy", {server});
        }
    };
    std::string two(12, '\0');
    Net_WriteEngineHeader(reinterpret_cast<uint8_t*>(two.data()), 1);
    peer.Send(two + "a" + two + "b" + two + "c");
    ASSERT_TRUE(PollUntil([&] { return seen >= 2; }));
    PollRounds(3);
    EXPECT_EQ(seen, 2);
    // Both events used the same map.
    EXPECT_EQ(maps[0], maps[1]);
    EXPECT_EQ(g_NetworkEventMap, maps[0]);
    EXPECT_EQ(Network_GetServer(int32_t(server)), nullptr);
    // The data structures' shut-down takes the map with it.
    Ds_DestroyAll();
    EXPECT_EQ(g_NetworkEventMap, -1);
}

TEST_F(NetworkSockets, DestroyingAServerKeepsItsClientsAsSockets)
{
    const double server = Real("network_create_server", {0, 0, 4});
    const double client = Real("network_create_socket", {0});
    ASSERT_EQ(Real("network_connect", {client, "127.0.0.1", ServerPort(server)}), 0);
    ASSERT_TRUE(PollUntil([] { return HasEvent("1"); }));
    const int32_t accepted = std::stoi(EventsOfType("1")[0].values.at("socket"));
    Call("network_destroy", {server});
    ASSERT_NE(Network_GetSocket(accepted), nullptr);
    ClearEvents();
    Real("network_send_packet", {client, Buffer("after"), 5});
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"after"});
    EXPECT_EQ(EventsOfType("3")[0].values.at("id"), std::to_string(accepted));
}

TEST_F(NetworkSockets, DatagramServersAndSockets)
{
    const double server = Real("network_create_server", {1, 0, 4});
    ASSERT_GE(server, 0);
    const double sender = Real("network_create_socket", {1});
    EXPECT_EQ(Real("network_send_udp", {sender, "127.0.0.1", ServerPort(server), Buffer("hello"), 5}), 17);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"hello"});
    const Delivery d = EventsOfType("3")[0];
    EXPECT_EQ(d.values.at("id"), std::to_string(int(server)));
    EXPECT_EQ(d.values.at("ip"), "127.0.0.1");
    // Answer the sender where it was seen; raw datagrams carry no header.
    ClearEvents();
    EXPECT_EQ(Real("network_send_udp_raw", {server, "127.0.0.1", std::stoi(d.values.at("port")), Buffer("back"), 4}), 4);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"back"});
    EXPECT_EQ(EventsOfType("3")[0].values.at("id"), std::to_string(int(sender)));
}

TEST_F(NetworkSockets, BuiltinRefusals)
{
    EXPECT_EQ(Real("network_create_server", {0, 0, 1015}), -1);
    EXPECT_EQ(Real("network_create_server", {0, 0, 0}), -1);
    EXPECT_EQ(Real("network_create_socket", {2}), -1);
    EXPECT_EQ(Real("network_set_config", {7, 0}), -1);
    EXPECT_EQ(Real("network_connect", {-1, "127.0.0.1", 1}), -1);
    EXPECT_EQ(Real("network_send_broadcast", {0, 1, 99, 4}), -1);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{
                                 "Maximum number of clients for server must be less than 1014 on this platform",
                                 "Maximum number of clients for server cannot be less than 1",
                                 "Error: Bluetooth not yet implemented",
                                 "network_set_config : unknown parameter",
                                 "Illegal socket index",
                                 "Illegal Buffer ID",
                             }));
    // Sends on nothing fail quietly.
    EXPECT_EQ(Real("network_send_packet", {63, Buffer("x"), 1}), -1);
    EXPECT_EQ(Real("network_send_udp", {64, "127.0.0.1", 1, Buffer("x"), 1}), -1);
    EXPECT_EQ(Real("network_set_timeout", {5, 10, 10}), 0);
    EXPECT_EQ(BuiltinCallTest::Text("network_resolve", {"localhost"}), "127.0.0.1");
    // The table holds 64 entries.
    for (int i = 0; i < NET_TABLE_SIZE; ++i)
        EXPECT_EQ(Real("network_create_socket", {0}), i);
    EXPECT_EQ(Real("network_create_socket", {0}), -1);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"Cannot allocate any more sockets"});
}

} // namespace
