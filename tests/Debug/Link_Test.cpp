// The debugger link without a socket: the login token, the commands and the replies' layouts, the
// message queue, and packets that lie about their sizes.
#include "engine/Buffer/Buffer_Binary.h"
#include "engine/Buffer/Buffer_Table.h"
#include "engine/Code/Code_Function.h"
#include "engine/Code/Code_VM.h"
#include "engine/Debug/Debug_Link.h"
#include "engine/Debug/Debug_Profiler.h"
#include "engine/Function/Function_Data_Structures/Ds_Grid.h"
#include "engine/Function/Function_Data_Structures/Ds_List.h"
#include "engine/Function/Function_Data_Structures/Ds_Sequence.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/Run/Run_Frame.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Noop(DynValue*, CGameInstance*, CGameInstance*, int32_t, DynValue*) {}

int g_Polls = 0;
int g_Closes = 0;
const DebugServerTransport kTransport = {[](void*) { ++g_Polls; }, [](void*) { ++g_Closes; }, nullptr};

// A packet of the IDE: header, command, then the words.
std::vector<uint8_t> Packet(uint32_t command, std::vector<uint32_t> words = {})
{
    std::vector<uint32_t> all = {DEBUG_PACKET_MARKER, DEBUG_PACKET_TAG, 0, command};
    all.insert(all.end(), words.begin(), words.end());
    all[2] = uint32_t(all.size() * 4);
    std::vector<uint8_t> bytes(all.size() * 4);
    std::memcpy(bytes.data(), all.data(), bytes.size());
    return bytes;
}

// Reads a reply word by word.
struct Reply {
    std::vector<uint8_t> bytes;
    size_t at = 0;

    uint32_t U32()
    {
        uint32_t v = 0;
        EXPECT_LE(at + 4, bytes.size());
        if (at + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return v;
    }
    uint16_t U16()
    {
        uint16_t v = 0;
        if (at + 2 <= bytes.size())
            std::memcpy(&v, bytes.data() + at, 2);
        at += 2;
        return v;
    }
    std::string String()
    {
        const uint32_t n = U32();
        std::string text;
        if (n > 0 && at + n <= bytes.size())
            text.assign(reinterpret_cast<const char*>(bytes.data() + at), n - 1);
        at += n;
        return text;
    }
    bool AtEnd() const { return at == bytes.size(); }
};

class DebugLinkTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_Polls = g_Closes = 0;
        m_layer = LayerGameFlag;
        Code_Function_Clear();
        Code_Function_Add("show_debug_message", Noop, 1);
        Code_Function_Add("debug_event", Noop, 1);
        s_log.clear();
        Console_SetCaptureHook([](const char* text) { s_log.emplace_back(text); });
        Run_ResetFrameState();
        Run_FrameState.gameRunning = true;
    }
    void TearDown() override
    {
        Console_SetCaptureHook(nullptr);
        Debug_CloseServer();
        Code_Function_Clear();
        LayerGameFlag = m_layer;
        Run_ResetFrameState();
        g_Profiler.Free();
    }
    Reply Send(const std::vector<uint8_t>& packet)
    {
        const int32_t n = ProcessDebugPacket(&m_reply, packet.data(), int32_t(packet.size()));
        Reply r;
        r.bytes.assign(m_reply.data, m_reply.data + n);
        return r;
    }
    static bool Logged(const std::string& text)
    {
        for (const std::string& line : s_log)
            if (line == text)
                return true;
        return false;
    }

    IBuffer m_reply{0, buffer_grow, 1};
    bool m_layer = false;
    static inline std::vector<std::string> s_log;
};

} // namespace

TEST_F(DebugLinkTest, WithoutAServerNothingRunsAndNothingIsQueued)
{
    EXPECT_FALSE(Debug_ServerExists());
    Debug_Update();
    EXPECT_FALSE(Debug_IsConnected());
    Debug_QueueMessage(1, "%s", "lost");
    EXPECT_EQ(Debug_QueuedMessageCount(), 0);
    EXPECT_STREQ(Debug_LoginToken(), "");
    uint8_t login[DEBUG_LOGIN_BYTES] = {};
    EXPECT_FALSE(Debug_CheckLogin(login, sizeof login));
    EXPECT_EQ(g_Polls, 0);
}

TEST_F(DebugLinkTest, OnlyALoginWithThisRunsTokenIsAccepted)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    const std::string token = Debug_LoginToken();
    ASSERT_EQ(token.size(), 32u);
    uint8_t bytes[DEBUG_TOKEN_BYTES];
    for (int i = 0; i < DEBUG_TOKEN_BYTES; ++i)
        bytes[i] = uint8_t(std::stoi(token.substr(2 * i, 2), nullptr, 16));
    uint8_t login[DEBUG_LOGIN_BYTES];
    Debug_MakeLogin(login, bytes);
    EXPECT_TRUE(Debug_CheckLogin(login, sizeof login));
    // Short, another token, other protocol words: refused.
    EXPECT_FALSE(Debug_CheckLogin(login, 16));
    for (int at : {0, 8, 16, 31}) {
        uint8_t wrong[DEBUG_LOGIN_BYTES];
        std::memcpy(wrong, login, sizeof wrong);
        wrong[at] ^= 1;
        EXPECT_FALSE(Debug_CheckLogin(wrong, sizeof wrong)) << at;
    }
    // A new server has a new token: the old login no longer opens it.
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    EXPECT_EQ(g_Closes, 1);
    EXPECT_NE(Debug_LoginToken(), token);
    EXPECT_FALSE(Debug_CheckLogin(login, sizeof login));
}

TEST_F(DebugLinkTest, CommandFifteenAnswersSixteenBytesAndUnknownOnesAreLogged)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    Reply r = Send(Packet(15));
    ASSERT_EQ(r.bytes.size(), 16u);
    EXPECT_EQ(r.U32(), DEBUG_PACKET_MARKER);
    EXPECT_EQ(r.U32(), 16u);
    EXPECT_EQ(r.U32(), 15u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_EQ(Send(Packet(5)).bytes.size(), 0u);
    EXPECT_TRUE(Logged("ProcessDebugPacket called with unknown command 5\n"));
}

TEST_F(DebugLinkTest, PauseResumeAndTheStatusLayoutWithMessages)
{
    LayerGameFlag = true;
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    Debug_SetConnected(true);
    EXPECT_TRUE(Logged("Debugger connected\n"));
    Debug_QueueMessage(1, "%s", "hello");
    Debug_QueueMessage(4, "Resize surface to %ix%i (id %i)", 64, 32, 3);
    Debug_Update();
    Debug_Update();
    EXPECT_EQ(g_Polls, 2);

    Send(Packet(3));
    EXPECT_TRUE(Run_FrameState.pausedByDebugger);
    // A batch of two status requests: two whole answers in order; the second finds the queue empty.
    Reply r = Send(Packet(19, {2, 1, 7, 0, 1, 8, 0}));
    EXPECT_EQ(r.U32(), DEBUG_PACKET_MARKER);
    EXPECT_EQ(r.U32(), r.bytes.size());
    EXPECT_EQ(r.U32(), 19u);
    EXPECT_EQ(r.U32(), 2u);
    for (uint32_t a : {7u, 8u}) {
        EXPECT_EQ(r.U32(), 1u);        // request number
        EXPECT_EQ(r.U32(), 1u);        // paused
        EXPECT_EQ(r.U32(), a);         // the echoed word
        const uint32_t samples = r.U32();
        EXPECT_EQ(samples, a == 7 ? 2u : 0u);
        r.at += samples * 4;
        EXPECT_EQ(r.U32(), uint32_t(Run_FrameState.speedUsed));
        r.U32();                       // memory in use
        EXPECT_EQ(r.U32(), 0u);
        EXPECT_EQ(r.U32(), 0u);        // long 0
        const uint16_t messages = r.U16();
        ASSERT_EQ(messages, a == 7 ? 2 : 0);
        if (a == 7) {
            EXPECT_EQ(r.U16(), 1);
            EXPECT_EQ(r.String(), "hello");
            EXPECT_EQ(r.U16(), 4);
            EXPECT_EQ(r.String(), "Resize surface to 64x32 (id 3)");
        }
        EXPECT_EQ(r.String(), "");     // console text
        EXPECT_EQ(r.U32(), 0u);        // the profiler has no frames
    }
    EXPECT_TRUE(r.AtEnd());

    Send(Packet(4));
    EXPECT_FALSE(Run_FrameState.pausedByDebugger);
    // A disconnection resumes a paused game and switches the profiler off.
    Send(Packet(3));
    Debug_Disconnected();
    EXPECT_FALSE(Run_FrameState.pausedByDebugger);
    EXPECT_TRUE(Logged("Debugger disconnected\n"));
    // Quit with no debugger attached ends the server at the next update.
    Send(Packet(20));
    EXPECT_TRUE(Logged("Got Debugger quit command\n"));
    Debug_Update();
    EXPECT_TRUE(Logged("Killing debug server\n"));
    EXPECT_FALSE(Debug_ServerExists());
}

TEST_F(DebugLinkTest, TheGameStructureCarriesItsTagsInOrder)
{
    LayerGameFlag = true;
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    Reply r = Send(Packet(2));
    EXPECT_EQ(r.U32(), DEBUG_PACKET_MARKER);
    EXPECT_EQ(r.U32(), r.bytes.size());
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), 0x5645525Fu);
    EXPECT_EQ(r.U32(), 9u);
    EXPECT_EQ(r.U32(), 3u);   // iOS
    EXPECT_EQ(r.U32(), 0x434F4445u);
    EXPECT_EQ(r.U32(), 0u);   // no code
    EXPECT_EQ(r.U32(), 0x4F424A5Fu);
    EXPECT_EQ(r.U32(), 0u);   // no objects
    EXPECT_EQ(r.U32(), 0x53435254u);
    EXPECT_EQ(r.U32(), 0u);   // no scripts
    EXPECT_EQ(r.U32(), 0x46554E43u);
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.String(), "show_debug_message");
    EXPECT_EQ(r.String(), "debug_event");
    const uint32_t instanceNames = r.U32();
    for (uint32_t i = 0; i < instanceNames; ++i)
        r.U32(), r.String();
    const uint32_t globalNames = r.U32();
    for (uint32_t i = 0; i < globalNames; ++i)
        r.U32(), r.String();
    const uint32_t groups = r.U32();
    for (uint32_t g = 0; g < groups; ++g) {
        r.String();
        const uint32_t n = r.U32();
        for (uint32_t i = 0; i < n; ++i)
            r.U32(), r.String();
    }
    EXPECT_EQ(r.U32(), 0x43434F44u);
    const uint32_t rooms = r.U32();
    for (uint32_t i = 0; i < rooms; ++i) {
        r.String();
        if (r.U32() != 0xFFFFFFFFu)
            r.at += 8;
        const uint32_t n = r.U32();
        for (uint32_t k = 0; k < n; ++k)
            r.at += 12, r.String(), r.U32();
    }
    EXPECT_EQ(r.U32(), 0x544D4C4Eu);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(Logged("Debug_SendGameStructure: packet size " + std::to_string(r.bytes.size()) + "\n"));
}

TEST_F(DebugLinkTest, TheQueueHoldsAtMost4096Messages)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    for (int i = 0; i < DEBUG_MESSAGE_MAX; ++i)
        Debug_QueueMessage(1, "%d", i);
    EXPECT_FALSE(Debug_QueueOverflowed());
    Debug_QueueMessage(1, "%s", std::string(2000, 'x').c_str());
    EXPECT_EQ(Debug_QueuedMessageCount(), DEBUG_MESSAGE_MAX);
    EXPECT_TRUE(Debug_QueueOverflowed());
}

TEST_F(DebugLinkTest, ABufferRequestSendsAWholeKilobyteWindow)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    const int32_t index = Buffer_Create(3000, buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    for (int i = 0; i < 3000; ++i)
        buffer->data[i] = uint8_t(i * 7);
    Reply r = Send(Packet(16, {2, uint32_t(index), 5, 999, 0}));
    r.at = 12;
    EXPECT_EQ(r.U32(), 2u);
    EXPECT_EQ(r.U32(), uint32_t(index));
    EXPECT_EQ(r.U32(), 3000u);
    EXPECT_EQ(r.U32(), uint32_t(buffer_fixed));
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_EQ(r.U32(), 2048u);
    EXPECT_EQ(r.U32(), 952u);
    EXPECT_EQ(std::memcmp(r.bytes.data() + r.at, buffer->data + 2048, 952), 0);
    r.at += 952;
    EXPECT_EQ(r.U32(), 999u);
    EXPECT_EQ(r.U32(), 0xFFFFFFFFu);
    EXPECT_TRUE(r.AtEnd());
    Buffer_Release(index);
}

TEST_F(DebugLinkTest, PacketsThatLieAboutTheirSizesAreDropped)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    std::vector<uint8_t> wrongLength = Packet(15);
    wrongLength[8] = 200;
    const std::vector<std::vector<uint8_t>> bad = {
        wrongLength,
        {0xDE, 0xC0, 0x11, 0xBE},
        Packet(7, {0x7FFFFFFF}),          // more instances than the packet holds
        Packet(16, {3, 1, 0}),            // a buffer entry cut short
        Packet(19, {2, 19, 0}),           // a batch inside a batch
        Packet(9, {1000, 0, 0, 1}),       // more breakpoints than allowed
        Packet(10, {1, 1, 0xFFFFFFF0}),   // a watch text longer than the packet
    };
    for (const auto& packet : bad)
        EXPECT_EQ(Send(packet).bytes.size(), 0u);
    // An instance that does not exist is answered with 0.
    Reply r = Send(Packet(7, {1, 100123}));
    r.at = 12;
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_EQ(r.U32(), 100123u);
    EXPECT_EQ(r.U32(), 0u);
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(DebugLinkTest, BreakpointsOnlyLandOnInstructionsOfLoadedCode)
{
    VM_ClearBreakpoints();
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    // No code with index 4 is loaded: the breakpoint is dropped, nothing is patched.
    const uint64_t handle = (uint64_t(5) << 32) | 8;
    Send(Packet(9, {1, uint32_t(handle), uint32_t(handle >> 32), 1}));
    for (const BreakpointSlot& slot : VM_Breakpoints)
        EXPECT_EQ(slot.address, 0xFFFFFFFFu);
}

TEST_F(DebugLinkTest, EngineNoticesNeedALayerGameThatLeavesTheDebuggerOn)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    const bool off = g_DataFile.debuggerOff;
    struct Case {
        bool layer;
        bool debuggerOff;
        int queued;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
        LayerGameFlag = c.layer;
        g_DataFile.debuggerOff = c.debuggerOff;
        const int before = Debug_QueuedMessageCount();
        Command_GameRestart();
        EXPECT_EQ(Debug_QueuedMessageCount() - before, c.queued) << c.layer << c.debuggerOff;
    }
    Run_RoomRequest = ROOM_REQUEST_NONE;
    g_DataFile.debuggerOff = off;
    LayerGameFlag = true;
    Reply r = Send(Packet(1, {0, 0}));
    r.at = 12 + 8;
    const uint32_t samples = r.U32();
    r.at += 4 * samples + 4 + 4 + 8;   // the frame times, the frame rate, memory, long 0
    ASSERT_EQ(r.U16(), 1);
    EXPECT_EQ(r.U16(), 2);
    EXPECT_EQ(r.String(), "Game restarted");
}

namespace {

// Structures made straight into the handle tables, filled with reals 0, 1, 2 ...
template <typename T>
int32_t Insert(DsTable<T>& table, T* structure)
{
    return table.Insert(structure);
}

} // namespace

TEST_F(DebugLinkTest, DataStructureWindowsSendAtMostFiftyElements)
{
    ASSERT_TRUE(Debug_OpenServer(kTransport));
    auto* list = new CDsList;
    for (int i = 0; i < 60; ++i)
        list->Add(DynValue_Real(i));
    const int32_t l = Insert(g_DsListTable, list);
    auto* stack = new CDsStack;
    for (int i = 0; i < 3; ++i)
        stack->Push(DynValue_Real(i));
    const int32_t s = Insert(g_DsStackTable, stack);
    auto* small = new CDsGrid(20, 20);
    auto* wide = new CDsGrid(21, 20);
    small->Cell(3, 7) = DynValue_Real(37);
    const int32_t g1 = Insert(g_DsGridTable, small);
    const int32_t g2 = Insert(g_DsGridTable, wide);

    // Per entry: kind, handle, start as sent, then the window's size and count (or columns).
    struct Case {
        uint32_t kind;
        int32_t handle;
        int32_t start;
        std::vector<uint32_t> head;   // the window's first words
        uint32_t values;              // value records that follow
    };
    const std::vector<Case> cases = {
        {0, l, -1, {60, 0}, 0},
        {0, l, 5, {60, 50}, 50},
        {0, l, 58, {60, 2}, 2},
        {0, l, 70, {60, uint32_t(-10)}, 0},
        {2, s, 0, {3, 3}, 3},
        {5, g1, -1, {20, 20, 20}, 400},
        {5, g2, -1, {21, 20, 0}, 0},
        {5, g1, 3, {20, 20, 1}, 20},
        {0, 999, 0, {0xFFFFFFFF}, 0},
        {4, -1, 0, {0xFFFFFFFF}, 0},
    };
    for (const Case& c : cases) {
        Reply r = Send(Packet(13, {1, c.kind, uint32_t(c.handle), uint32_t(c.start)}));
        r.at = 12;
        EXPECT_EQ(r.U32(), 1u);
        EXPECT_EQ(r.U32(), c.kind);
        EXPECT_EQ(r.U32(), uint32_t(c.handle));
        EXPECT_EQ(r.U32(), uint32_t(std::max(c.start, 0)));
        for (uint32_t word : c.head)
            EXPECT_EQ(r.U32(), word) << c.kind << " " << c.start;
        std::vector<double> reals;
        for (uint32_t i = 0; i < c.values; ++i) {
            EXPECT_EQ(r.U32(), uint32_t(KIND_REAL));
            double d = 0;
            std::memcpy(&d, r.bytes.data() + r.at, 8);
            r.at += 8;
            reals.push_back(d);
        }
        EXPECT_TRUE(r.AtEnd()) << c.kind << " " << c.start;
        if (c.kind == 0 && c.start == 5) {
            EXPECT_EQ(reals.front(), 5);
            EXPECT_EQ(reals.back(), 54);
        }
        if (c.kind == 2)
            EXPECT_EQ(reals, (std::vector<double>{2, 1, 0}));   // from the top
        if (c.kind == 5 && c.start == 3)
            EXPECT_EQ(reals[7], 37);
    }

    // Setters: a string into the stack's second element from the top, and out-of-range items.
    auto set = [&](uint32_t kind, int32_t handle, int32_t item, int32_t row, double value) {
        std::vector<uint32_t> words = {kind, uint32_t(handle), uint32_t(item), uint32_t(row), 0, 0, 0};
        std::memcpy(&words[5], &value, 8);
        Reply r = Send(Packet(17, words));
        r.at = 12;
        return r.U32();
    };
    EXPECT_EQ(set(2, s, 1, 0, 42), 1u);
    EXPECT_EQ(stack->m_elements[1].real, 42);
    EXPECT_EQ(set(2, s, 3, 0, 1), 0u);
    EXPECT_EQ(set(5, g1, 19, 19, 9), 1u);
    EXPECT_EQ(small->Cell(19, 19).real, 9);
    EXPECT_EQ(set(5, g1, 20, 0, 9), 0u);
    EXPECT_EQ(set(0, l, 60, 0, 9), 0u);
    EXPECT_EQ(set(0, 999, 0, 0, 9), 0u);
    const std::string text = "hi";
    std::vector<uint32_t> words = {0, uint32_t(l), 2, 0, 1, 2, 0};
    std::memcpy(&words[6], text.data(), 2);
    Reply r = Send(Packet(17, words));
    r.at = 12;
    EXPECT_EQ(r.U32(), 1u);
    EXPECT_STREQ(list->m_elements[2].str->text, "hi");

    Ds_DestroyAll();
}
