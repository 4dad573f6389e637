// A debugger session over loopback: the greeting, a login with and without the run's token, and
// the first commands of an IDE on the same connection.
#include "engine/Code/Code_Function.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Server.h"
#include "engine/Networking/Networking_Framing.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The IDE's end: a plain blocking socket; the game's end is served by Debug_Update in between.
class Client {
public:
    explicit Client(int32_t port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(uint16_t(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~Client()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool Connected() const { return m_connected; }
    void Send(const std::vector<uint8_t>& bytes) { ASSERT_EQ(send(m_fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
    // Serves the game until n bytes have come (or the peer closed); a bounded number of rounds.
    std::vector<uint8_t> Receive(size_t n)
    {
        std::vector<uint8_t> got;
        for (int round = 0; round < 500 && got.size() < n; ++round) {
            Debug_Update();
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            uint8_t chunk[65536];
            const ssize_t r = recv(m_fd, chunk, std::min(sizeof chunk, n - got.size()), 0);
            if (r <= 0)
                break;
            got.insert(got.end(), chunk, chunk + r);
        }
        return got;
    }
    // Serves the game until the peer has closed the connection.
    bool ClosedByPeer()
    {
        for (int round = 0; round < 500; ++round) {
            Debug_Update();
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0)
                continue;
            uint8_t chunk[256];
            if (recv(m_fd, chunk, sizeof chunk, 0) <= 0)
                return true;
        }
        return false;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

std::vector<uint8_t> Packet(uint32_t command, std::vector<uint32_t> words = {})
{
    std::vector<uint32_t> all = {DEBUG_PACKET_MARKER, DEBUG_PACKET_TAG, 0, command};
    all.insert(all.end(), words.begin(), words.end());
    all[2] = uint32_t(all.size() * 4);
    std::vector<uint8_t> bytes(all.size() * 4);
    std::memcpy(bytes.data(), all.data(), bytes.size());
    return bytes;
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

std::vector<uint8_t> TokenBytes()
{
    const std::string text = Debug_LoginToken();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(uint8_t(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<uint8_t> Login(std::vector<uint8_t> token)
{
    std::vector<uint8_t> login(DEBUG_LOGIN_BYTES);
    Debug_MakeLogin(login.data(), token.data());
    return login;
}

void Noop(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}

class DebugServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        Network_Init();
        Code_Function_Clear();
        Code_Function_Add("show_debug_message", Noop, 1);
        Run_ResetFrameState();
        Run_FrameState.gameRunning = true;
        m_layer = LayerGameFlag;
        LayerGameFlag = true;
        s_log.clear();
        Console_SetCaptureHook([](const char* text) { s_log.emplace_back(text); });
        m_port = Debug_StartServer(0);
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        Debug_CloseServer();
        Network_Free();
        Code_Function_Clear();
        LayerGameFlag = m_layer;
        Run_ResetFrameState();
    }
    static bool Logged(const std::string& text)
    {
        for (const std::string& line : s_log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    int32_t m_port = -1;
    bool m_layer = false;
    static inline std::vector<std::string> s_log;
};

} // namespace

TEST_F(DebugServerTest, ASessionWithTheTokenIsServedOnLoopback)
{
    ASSERT_GT(m_port, 0);
    EXPECT_TRUE(Logged("Debug server on 127.0.0.1:" + std::to_string(m_port) + ", login token " +
                       std::string(Debug_LoginToken())));
    Client ide(m_port);
    ASSERT_TRUE(ide.Connected());
    const std::vector<uint8_t> greeting = ide.Receive(NET_GREETING_SIZE);
    ASSERT_EQ(greeting.size(), NET_GREETING_SIZE);
    EXPECT_STREQ(reinterpret_cast<const char*>(greeting.data()), "QX:Vellum-Connect");
    ide.Send(Login(TokenBytes()));
    const std::vector<uint8_t> answer = ide.Receive(NET_ANSWER_SIZE);
    ASSERT_EQ(answer.size(), NET_ANSWER_SIZE);
    EXPECT_EQ(Word(answer, 0), NET_ANSWER_A);
    EXPECT_TRUE(Debug_IsConnected());

    // Command 15: exactly 16 bytes.
    ide.Send(Packet(15));
    std::vector<uint8_t> reply = ide.Receive(16);
    ASSERT_EQ(reply.size(), 16u);
    EXPECT_EQ(Word(reply, 4), 16u);
    EXPECT_EQ(Word(reply, 8), 15u);
    EXPECT_EQ(Word(reply, 12), 0xFFFFFFFFu);

    // Pause, then a status request sees it; resume.
    ide.Send(Packet(3));
    ide.Send(Packet(1, {5, 0}));
    reply = ide.Receive(12);
    ASSERT_EQ(reply.size(), 12u);
    const uint32_t length = Word(reply, 4);
    std::vector<uint8_t> rest = ide.Receive(length - 12);
    reply.insert(reply.end(), rest.begin(), rest.end());
    ASSERT_EQ(reply.size(), length);
    EXPECT_EQ(Word(reply, 8), 1u);
    EXPECT_EQ(Word(reply, 12), 1u);   // paused
    EXPECT_EQ(Word(reply, 16), 5u);
    EXPECT_TRUE(Run_FrameState.pausedByDebugger);
    ide.Send(Packet(4));
    ide.Send(Packet(15));
    EXPECT_EQ(ide.Receive(16).size(), 16u);
    EXPECT_FALSE(Run_FrameState.pausedByDebugger);

    // The game structure, its tags in order at their places.
    ide.Send(Packet(2));
    reply = ide.Receive(12);
    ASSERT_EQ(reply.size(), 12u);
    rest = ide.Receive(Word(reply, 4) - 12);
    reply.insert(reply.end(), rest.begin(), rest.end());
    ASSERT_EQ(reply.size(), Word(reply, 4));
    EXPECT_EQ(Word(reply, 12), 0x5645525Fu);
    EXPECT_EQ(Word(reply, 24), 0x434F4445u);
    EXPECT_EQ(Word(reply, 32), 0x4F424A5Fu);
    EXPECT_EQ(Word(reply, 40), 0x53435254u);
    EXPECT_EQ(Word(reply, 48), 0x46554E43u);
}

TEST_F(DebugServerTest, ALoginWithoutTheTokenIsRefused)
{
    ASSERT_GT(m_port, 0);
    // Another token, and the plain engine login that carries none.
    std::vector<uint8_t> plain(16);
    const uint32_t words[4] = {NET_LOGIN_A, NET_LOGIN_B, uint32_t(NET_LOGIN_SIZE), 0};
    std::memcpy(plain.data(), words, sizeof words);
    const std::vector<std::vector<uint8_t>> logins = {Login(std::vector<uint8_t>(DEBUG_TOKEN_BYTES, 0)), plain};
    for (const std::vector<uint8_t>& login : logins) {
        Client ide(m_port);
        ASSERT_TRUE(ide.Connected());
        ASSERT_EQ(ide.Receive(NET_GREETING_SIZE).size(), NET_GREETING_SIZE);
        ide.Send(login);
        EXPECT_TRUE(ide.ClosedByPeer());
        EXPECT_FALSE(Debug_IsConnected());
        EXPECT_TRUE(Logged("ERROR: login failed"));
    }
}
