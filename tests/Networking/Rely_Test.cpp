// Reliable datagrams between two sockets of this process, with packets dropped in transit by
// taking them off the receiver's descriptor, on the fake engine clock.
#include "engine/Support/Support_Digest.h"
#include "tests/Networking/Networking_Harness.h"

namespace {

class NetworkRely : public NetworkHarness {
protected:
    void SetUp() override
    {
        NetworkHarness::SetUp();
        sender = Real("network_create_socket", {1});
        receiver = Real("network_create_socket_ext", {1, 0});
        ASSERT_GE(receiver, 0);
        HostAddress bound;
        ASSERT_EQ(Host_SocketLocalAddress(Network_GetSocket(int32_t(receiver))->fd, &bound), 0);
        port = Host_AddressPort(bound);
        Real("network_set_config", {2, sender});
        Real("network_set_config", {2, receiver});
    }
    // Takes the datagrams on their way to the receiver off its descriptor: waits (a bounded time)
    // until `expected` have come, then takes whatever else is there at once; how many there were.
    int Drop(int expected = 1)
    {
        const int fd = Network_GetSocket(int32_t(receiver))->fd;
        int n = 0;
        for (int i = 0; i < 64; ++i) {
            HostPollEntry e{fd, HOST_POLL_READ, 0};
            if (Host_SocketPoll(&e, 1, n < expected ? 2000 : 0) <= 0)
                break;
            char bytes[2048];
            if (Host_SocketReceive(fd, bytes, sizeof bytes) < 0)
                break;
            ++n;
        }
        return n;
    }
    void Advance(double seconds) { s_Now += int64_t(seconds * 1e6); }
    // A data packet as the layer writes it.
    static std::string Packet(uint32_t number, const std::string& payload)
    {
        std::string p(RELY_HEADER_SIZE, '\0');
        uint8_t* b = reinterpret_cast<uint8_t*>(p.data());
        Net_WriteWord(b + 4, RELY_DATA);
        Net_WriteWord(b + 8, number);
        p += payload;
        Net_WriteWord(reinterpret_cast<uint8_t*>(p.data()), CRC32_Compute(p.data() + 4, int64_t(p.size() - 4)));
        return p;
    }

    double sender = -1, receiver = -1;
    int32_t port = 0;
};

TEST_F(NetworkRely, ADroppedPacketIsResentAfterThreeSecondsAndDeliveredOnce)
{
    EXPECT_EQ(Real("network_send_udp", {sender, "127.0.0.1", port, Buffer("reliable"), 8}), 8);
    ASSERT_EQ(Drop(), 1);
    Advance(2.9);
    PollRounds(2);
    EXPECT_EQ(Drop(0), 0);
    Advance(0.2);
    ASSERT_TRUE(PollUntil([] { return !s_Payloads.empty(); }));
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"reliable"});
    EXPECT_EQ(Rely_PendingCount(), 1);
    // The receiver acknowledges within a second; the sender then forgets the packet.
    Advance(1.1);
    ASSERT_TRUE(PollUntil([] { return Rely_PendingCount() == 0; }));
    Advance(3.1);
    PollRounds(3);
    EXPECT_EQ(s_Payloads.size(), 1u);
    EXPECT_EQ(Drop(0), 0);
}

TEST_F(NetworkRely, DuplicatesAndDamagedPacketsAreDropped)
{
    const std::string packet = Packet(77, "once");
    std::string damaged = Packet(78, "bent");
    damaged.back() ^= 1;
    for (const std::string& p : {packet, packet, damaged})
        Real("network_send_udp_raw", {sender, "127.0.0.1", port, Buffer(p), int(p.size())});
    ASSERT_TRUE(PollUntil([] { return Logged("does not match"); }));
    PollRounds(2);
    EXPECT_EQ(s_Payloads, std::vector<std::string>{"once"});
    EXPECT_TRUE(Logged("Already received packet 77 from 127.0.0.1:"));
    EXPECT_TRUE(Logged("RELY: crc on incoming packet from 127.0.0.1:"));
}

TEST_F(NetworkRely, OnePollResendsOneOverduePacket)
{
    Real("network_send_udp", {sender, "127.0.0.1", port, Buffer("first"), 5});
    Real("network_send_udp", {sender, "127.0.0.1", port, Buffer("second"), 6});
    ASSERT_EQ(Drop(2), 2);
    Advance(3.1);
    Network_Poll();
    EXPECT_EQ(Drop(), 1);
    Network_Poll();
    EXPECT_EQ(Drop(), 1);
    EXPECT_EQ(Rely_PendingCount(), 2);
}

TEST_F(NetworkRely, ResendsEndAfterTheirLimit)
{
    Real("network_send_udp", {sender, "127.0.0.1", port, Buffer("lost"), 4});
    ASSERT_EQ(Drop(), 1);
    for (int i = 0; i < RELY_MAX_RESENDS; ++i) {
        Advance(3.1);
        Network_Poll();
        ASSERT_EQ(Drop(), 1) << i;
    }
    Advance(3.1);
    Network_Poll();
    EXPECT_EQ(Drop(0), 0);
    EXPECT_EQ(Rely_PendingCount(), 0);
    EXPECT_TRUE(Logged("was never acknowledged"));
}

TEST_F(NetworkRely, TheOldestSenderIsForgottenBeyondThePeerLimit)
{
    // Senders through an entry that holds no socket: their acknowledgements go nowhere.
    const int32_t none = 50;
    const char* host = "192.0.2.1";
    EXPECT_TRUE(Rely_NoteReceived(none, host, 1, 5));
    EXPECT_FALSE(Rely_NoteReceived(none, host, 1, 5));
    for (int32_t p = 2; p <= RELY_MAX_PEERS; ++p)
        EXPECT_TRUE(Rely_NoteReceived(none, host, p, 5));
    // The table is full and the first sender still known; one more makes it forget the first.
    EXPECT_FALSE(Rely_NoteReceived(none, host, 1, 5));
    EXPECT_TRUE(Rely_NoteReceived(none, host, RELY_MAX_PEERS + 1, 5));
    EXPECT_TRUE(Rely_NoteReceived(none, host, 1, 5));
    EXPECT_FALSE(Rely_NoteReceived(none, host, RELY_MAX_PEERS + 1, 5));
}

} // namespace
