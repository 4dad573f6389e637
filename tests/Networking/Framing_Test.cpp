// The frame splitter and the WebSocket frames on raw bytes.
#include "engine/Networking/Networking_Framing.h"
#include "engine/Networking/Networking_WebSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Frame(const std::string& payload)
{
    std::string bytes(NET_HEADER_SIZE, '\0');
    Net_WriteEngineHeader(reinterpret_cast<uint8_t*>(bytes.data()), uint32_t(payload.size()));
    return bytes + payload;
}

// Feeds the chunks in order and collects every piece; "!" marks an error.
std::vector<std::string> Split(const std::vector<std::string>& chunks, uint64_t limit = 1u << 20)
{
    NetFrameSplitter splitter;
    std::vector<std::string> pieces;
    std::vector<uint8_t> piece;
    for (const std::string& chunk : chunks) {
        splitter.Feed(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size());
        for (;;) {
            const NetFrameSplitter::Result r = splitter.Next(piece, limit);
            if (r == NetFrameSplitter::kWaiting)
                break;
            if (r == NetFrameSplitter::kError) {
                pieces.push_back("!");
                break;
            }
            pieces.emplace_back(piece.begin(), piece.end());
        }
    }
    return pieces;
}

TEST(NetFrameSplitter, CutsStreamsIntoFrames)
{
    const std::string a = Frame("hello"), b = Frame("second frame");
    std::string debug(12, '\0');
    Net_WriteWord(reinterpret_cast<uint8_t*>(debug.data()), NET_DEBUG_MARKER);
    Net_WriteWord(reinterpret_cast<uint8_t*>(debug.data()) + 4, NET_DEBUG_HEADER_SIZE);
    std::string shortDebug = debug;
    Net_WriteWord(reinterpret_cast<uint8_t*>(debug.data()) + 8, 14);
    Net_WriteWord(reinterpret_cast<uint8_t*>(shortDebug.data()) + 8, 8);
    std::string huge = Frame("");
    Net_WriteWord(reinterpret_cast<uint8_t*>(huge.data()) + 8, 0xFFFFFFF0u);
    const struct {
        const char* what;
        std::vector<std::string> chunks;
        std::vector<std::string> pieces;
    } cases[] = {
        {"header, then payload", {a.substr(0, 12), a.substr(12)}, {a}},
        {"header split inside", {a.substr(0, 5), a.substr(5, 4), a.substr(9)}, {a}},
        {"two frames in one chunk", {a + b}, {a, b}},
        {"a frame and the start of the next", {a + b.substr(0, 14), b.substr(14)}, {a, b}},
        {"seven bytes without a header", {"garbage"}, {"garbage"}},
        {"bytes without a header stay one piece", {"no header here" + a}, {"no header here" + a}},
        {"debugger frame by its total length", {debug + "xy"}, {debug + "xy"}},
        {"debugger frame shorter than its header", {shortDebug}, {"!"}},
        {"announced length over the limit", {huge}, {"!"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.chunks), c.pieces) << c.what;
    // The limit is on the payload: exactly at it passes.
    EXPECT_EQ(Split({Frame("12345")}, 5), std::vector<std::string>{Frame("12345")});
    EXPECT_EQ(Split({Frame("123456")}, 5), std::vector<std::string>{"!"});
}

TEST(NetFrameSplitter, PayloadNeverPassesWhatArrived)
{
    std::string datagram = Frame("abcdef");
    Net_WriteWord(reinterpret_cast<uint8_t*>(datagram.data()) + 8, 1000);
    const uint8_t* payload = nullptr;
    size_t n = 0;
    Net_Payload(reinterpret_cast<const uint8_t*>(datagram.data()), datagram.size(), &payload, &n);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload), n), "abcdef");
    const std::string plain = "plain";
    Net_Payload(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), &payload, &n);
    EXPECT_EQ(n, 5u);
}

TEST(NetHandshake, LoginIsCheckedOnItsFirstTwelveBytes)
{
    uint8_t login[NET_LOGIN_SIZE];
    Net_WriteLogin(login);
    EXPECT_TRUE(Net_IsLogin(login, 16));
    EXPECT_TRUE(Net_IsLogin(login, 12));
    EXPECT_FALSE(Net_IsLogin(login, 11));
    login[8] = 17;
    EXPECT_FALSE(Net_IsLogin(login, 16));
    const uint8_t* greeting = reinterpret_cast<const uint8_t*>(NET_GREETING);
    EXPECT_TRUE(Net_IsGreeting(greeting, 18));
    EXPECT_FALSE(Net_IsGreeting(greeting, 17));
}

TEST(WebSocket, AcceptKeyOfTheStandardsExample)
{
    EXPECT_EQ(WebSocket_AcceptKey("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

std::vector<uint8_t> Bytes(std::initializer_list<int> list)
{
    std::vector<uint8_t> out;
    for (int b : list)
        out.push_back(uint8_t(b));
    return out;
}

// The example frames of the WebSocket standard, read as they stand.
TEST(WebSocket, StandardsExampleFrames)
{
    std::vector<uint8_t> binary256 = Bytes({0x82, 0x7E, 0x01, 0x00});
    binary256.resize(4 + 256, 0x42);
    std::vector<uint8_t> binary64k = Bytes({0x82, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0});
    binary64k.resize(10 + 65536, 0x43);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool requireMask;
        WebSocketItem::Kind kind;
        std::string data;
    } cases[] = {
        {"unmasked text", Bytes({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), false, WebSocketItem::kMessage, "Hello"},
        {"masked text", Bytes({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), true,
         WebSocketItem::kMessage, "Hello"},
        {"fragmented text", Bytes({0x01, 0x03, 0x48, 0x65, 0x6c, 0x80, 0x02, 0x6c, 0x6f}), false,
         WebSocketItem::kMessage, "Hello"},
        {"unmasked ping", Bytes({0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), false, WebSocketItem::kPing, "Hello"},
        // A masked pong answers our ping: it is consumed and nothing comes of it.
        {"masked pong", Bytes({0x8a, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), true,
         WebSocketItem::kWaiting, ""},
        {"256 bytes binary", binary256, false, WebSocketItem::kMessage, std::string(256, 0x42)},
        {"64 KiB binary", binary64k, false, WebSocketItem::kMessage, std::string(65536, 0x43)},
    };
    for (const auto& c : cases) {
        WebSocketReader reader;
        reader.Feed(c.bytes.data(), c.bytes.size());
        WebSocketItem item;
        reader.Next(item, c.requireMask, 1u << 20);
        EXPECT_EQ(item.kind, c.kind) << c.what;
        EXPECT_EQ(std::string(item.data.begin(), item.data.end()), c.data) << c.what;
        EXPECT_TRUE(reader.Kept().empty()) << c.what;
    }
    // The writer makes the masked example from its key.
    const uint8_t key[4] = {0x37, 0xfa, 0x21, 0x3d};
    std::vector<uint8_t> frame;
    WebSocket_BuildFrame(frame, 0x81, reinterpret_cast<const uint8_t*>("Hello"), 5, false, key);
    EXPECT_EQ(frame, cases[1].bytes);
}

// Frames that arrive one byte at a time, masked or not, at every length form: nothing comes until
// the last byte, then the whole payload once.
TEST(WebSocket, FramesFedOneByteAtATime)
{
    const uint8_t key[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    for (const size_t n : {size_t(0), size_t(5), size_t(125), size_t(126), size_t(300), size_t(65536)}) {
        for (const bool mask : {false, true}) {
            std::vector<uint8_t> payload(n);
            for (size_t i = 0; i < n; ++i)
                payload[i] = uint8_t(i * 13 + 1);
            std::vector<uint8_t> frame;
            WebSocket_BuildFrame(frame, 0x82, payload.data(), n, false, mask ? key : nullptr);
            WebSocketReader reader;
            WebSocketItem item;
            size_t early = 0;
            for (size_t i = 0; i + 1 < frame.size(); ++i) {
                reader.Feed(&frame[i], 1);
                reader.Next(item, mask, 1u << 20);
                early += item.kind != WebSocketItem::kWaiting;
            }
            EXPECT_EQ(early, 0u) << n << " masked " << mask;
            reader.Feed(&frame.back(), 1);
            reader.Next(item, mask, 1u << 20);
            ASSERT_EQ(item.kind, WebSocketItem::kMessage) << n << " masked " << mask;
            EXPECT_EQ(item.data, payload) << n << " masked " << mask;
        }
    }
}

TEST(WebSocket, LengthEncodingsAndMaskedRoundTrip)
{
    const uint8_t key[4] = {0x11, 0x22, 0x33, 0x44};
    const struct {
        uint64_t n;
        std::vector<uint8_t> head;   // bytes 1 onwards up to the payload, unmasked frame
    } cases[] = {
        {125, {125}},
        {126, {126, 0, 126}},
        {65535, {126, 0xFF, 0xFF}},
        {65536, {127, 0, 0, 0, 0, 0, 1, 0, 0}},
        {70000, {127, 0, 0, 0, 0, 0, 1, 17, 112}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> payload(c.n);
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = uint8_t(i * 7);
        std::vector<uint8_t> plain;
        WebSocket_BuildFrame(plain, 0x82, payload.data(), c.n, false, nullptr);
        ASSERT_EQ(plain.size(), 1 + c.head.size() + c.n) << c.n;
        EXPECT_EQ(plain[0], 0x82);
        EXPECT_EQ(std::vector<uint8_t>(plain.begin() + 1, plain.begin() + 1 + ptrdiff_t(c.head.size())), c.head) << c.n;

        std::vector<uint8_t> masked;
        WebSocket_BuildFrame(masked, 0x82, payload.data(), c.n, false, key);
        EXPECT_EQ(masked[1], c.head[0] | 0x80) << c.n;
        WebSocketReader reader;
        WebSocketItem item;
        // In two parts: nothing until the frame is whole.
        reader.Feed(masked.data(), masked.size() / 2);
        reader.Next(item, true, 1u << 20);
        EXPECT_EQ(item.kind, WebSocketItem::kWaiting);
        reader.Feed(masked.data() + masked.size() / 2, masked.size() - masked.size() / 2);
        reader.Next(item, true, 1u << 20);
        ASSERT_EQ(item.kind, WebSocketItem::kMessage) << c.n;
        EXPECT_EQ(item.data, payload) << c.n;
    }
}

TEST(WebSocket, EngineHeaderTravelsInsideThePayload)
{
    std::vector<uint8_t> frame;
    const uint8_t data[3] = {1, 2, 3};
    WebSocket_BuildFrame(frame, 0x82, data, 3, true, nullptr);
    ASSERT_EQ(frame.size(), 2u + 15u);
    EXPECT_EQ(frame[1], 15);
    EXPECT_TRUE(Net_HasEngineHeader(frame.data() + 2, 15));
    EXPECT_EQ(Net_ReadWord(frame.data() + 10), 3u);
}

std::vector<uint8_t> Build(uint8_t first, const std::string& payload, bool mask = false)
{
    const uint8_t key[4] = {9, 8, 7, 6};
    std::vector<uint8_t> out;
    WebSocket_BuildFrame(out, first, reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), false,
                         mask ? key : nullptr);
    return out;
}

TEST(WebSocket, ReaderJoinsFragmentsAndReportsControlFrames)
{
    std::vector<uint8_t> stream;
    auto add = [&](const std::vector<uint8_t>& f) { stream.insert(stream.end(), f.begin(), f.end()); };
    add(Build(0x02, "one "));          // binary, not final
    add(Build(0x89, "are you there")); // a ping between fragments
    add(Build(0x00, "two "));          // continuation
    add(Build(0x8A, "pong"));          // a pong is consumed silently
    add(Build(0x80, "three"));         // final continuation
    add(Build(0x88, std::string("\x03\xE8", 2)));
    add(Build(0x88, ""));
    WebSocketReader reader;
    reader.Feed(stream.data(), stream.size());
    std::vector<std::pair<int, std::string>> items;
    WebSocketItem item;
    for (int guard = 0; guard < 10; ++guard) {
        reader.Next(item, false, 1u << 20);
        if (item.kind == WebSocketItem::kWaiting)
            break;
        items.emplace_back(item.kind, item.kind == WebSocketItem::kClose ? std::to_string(item.code)
                                                                          : std::string(item.data.begin(), item.data.end()));
    }
    const std::vector<std::pair<int, std::string>> expected = {
        {WebSocketItem::kPing, "are you there"},
        {WebSocketItem::kMessage, "one two three"},
        {WebSocketItem::kClose, "1000"},
        {WebSocketItem::kClose, "-1"},
    };
    EXPECT_EQ(items, expected);
}

TEST(WebSocket, ReaderRefusals)
{
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool requireMask;
        uint64_t limit;
        WebSocketItem::Kind kind;
    } cases[] = {
        {"unmasked frame from a client", Build(0x82, "data"), true, 100, WebSocketItem::kUnmasked},
        {"masked frame from a client", Build(0x82, "data", true), true, 100, WebSocketItem::kMessage},
        {"frame over the limit", Build(0x82, std::string(101, 'x')), false, 100, WebSocketItem::kTooBig},
        {"unknown opcode", Build(0x83, "data"), false, 100, WebSocketItem::kUnknown},
    };
    for (const auto& c : cases) {
        WebSocketReader reader;
        reader.Feed(c.bytes.data(), c.bytes.size());
        WebSocketItem item;
        reader.Next(item, c.requireMask, c.limit);
        EXPECT_EQ(item.kind, c.kind) << c.what;
    }
    // Fragments that together pass the limit.
    WebSocketReader reader;
    std::vector<uint8_t> a = Build(0x02, std::string(60, 'a')), b = Build(0x80, std::string(60, 'b'));
    reader.Feed(a.data(), a.size());
    reader.Feed(b.data(), b.size());
    WebSocketItem item;
    reader.Next(item, false, 100);
    EXPECT_EQ(item.kind, WebSocketItem::kTooBig);
}

TEST(WebSocket, HeaderNamesMatchWithoutRegardToCase)
{
    const std::string request = "GET / HTTP/1.1\r\nhost: x\r\nconnection: keep-alive, Upgrade\r\nUPGRADE: WebSocket\r\n"
                                "sec-websocket-key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
    WebSocketHeaders h;
    WebSocket_ParseHeaders(request.data(), request.size(), &h);
    EXPECT_EQ(h.key, "dGhlIHNhbXBsZSBub25jZQ==");
    EXPECT_TRUE(h.hasConnection && h.connectionUpgrade);
    EXPECT_TRUE(h.hasUpgrade && h.upgradeWebsocket);
    EXPECT_EQ(WebSocket_HeaderEnd(reinterpret_cast<const uint8_t*>(request.data()), request.size()), request.size());
    EXPECT_EQ(WebSocket_HeaderEnd(reinterpret_cast<const uint8_t*>(request.data()), request.size() - 1), 0u);
}

} // namespace
