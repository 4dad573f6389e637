// WebSocket framing (RFC 6455, version 13): the accept key, the frame writer and the reader that
// turns a byte stream into whole messages, and the parsers of the two opening messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr char WS_ACCEPT_CONSTANT[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
constexpr uint8_t WS_FINAL = 0x80;
constexpr uint8_t WS_OP_CONTINUATION = 0, WS_OP_TEXT = 1, WS_OP_BINARY = 2, WS_OP_CLOSE = 8, WS_OP_PING = 9,
                  WS_OP_PONG = 10;
// The close status of a message over the size limit.
constexpr int32_t WS_STATUS_TOO_BIG = 1009;
// An opening request or answer longer than this is refused.
constexpr size_t WS_OPENING_LIMIT = 8192;

// base64(SHA-1(key + the accept constant)).
std::string WebSocket_AcceptKey(const std::string& key);

// Appends one frame to out: the first byte (final bit and opcode), the length in the shortest
// form, the masking key when one is given, then the payload (the 12-byte engine header in front of
// it when asked), masked with the key.
void WebSocket_BuildFrame(std::vector<uint8_t>& out, uint8_t first, const uint8_t* bytes, uint64_t n,
                          bool withHeader, const uint8_t* maskKey);

// What the reader found at the front of the stream.
struct WebSocketItem {
    enum Kind : int32_t {
        kWaiting,    // no whole frame yet (the bytes are kept)
        kMessage,    // data: a whole message (fragments joined)
        kPing,       // data: the ping's payload, to be answered with a pong
        kClose,      // code: the status, or -1 when the frame carried none
        kUnknown,    // opcode, header, inHand: an unknown opcode; every byte in hand was dropped
        kTooBig,     // a frame or message longer than the limit
        kUnmasked,   // a frame without a mask where masks are required
    };
    Kind kind = kWaiting;
    std::vector<uint8_t> data;
    int32_t code = -1;
    int32_t opcode = 0;
    int32_t header = 0;
    size_t inHand = 0;
};

class WebSocketReader {
public:
    void Feed(const uint8_t* bytes, size_t n);
    // The next item; pongs and partial fragments are consumed silently. requireMask: frames from
    // clients must be masked. limit caps a frame's and a message's length.
    void Next(WebSocketItem& item, bool requireMask, uint64_t limit);
    // Bytes kept (an incomplete frame, or the opening message being gathered).
    std::vector<uint8_t>& Kept() { return m_bytes; }
    void Clear();

private:
    std::vector<uint8_t> m_bytes;
    std::vector<uint8_t> m_message;   // a fragmented message being assembled
    bool m_assembling = false;
};

// The end of the header block ("\r\n\r\n") in the bytes: the offset just after it, or 0.
size_t WebSocket_HeaderEnd(const uint8_t* bytes, size_t n);

// The header lines of an opening message (after its first line): names compared without regard
// to case, value after ": ".
struct WebSocketHeaders {
    std::string key;          // Sec-WebSocket-Key
    std::string accept;       // Sec-WebSocket-Accept
    bool hasConnection = false, connectionUpgrade = false;
    bool hasUpgrade = false, upgradeWebsocket = false;
};
void WebSocket_ParseHeaders(const char* text, size_t n, WebSocketHeaders* out);
