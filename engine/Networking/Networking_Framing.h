// The engine's own protocol bytes: the 12-byte header in front of a payload, the debugger marker,
// the connection handshake's greeting, login, answer and refusal, and the splitter that cuts a
// byte stream into frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t NET_HEADER_MAGIC = 0xDEADC0DE;
constexpr uint32_t NET_HEADER_SIZE = 12;
constexpr uint32_t NET_DEBUG_MARKER = 0xBE11C0DE;
constexpr uint32_t NET_DEBUG_HEADER_SIZE = 44;

// The handshake. The login and answer words are fixed values of the protocol.
constexpr char NET_GREETING[] = "QX:Vellum-Connect";   // sent with its zero byte: 18 bytes
constexpr size_t NET_GREETING_SIZE = 18;
constexpr char NET_REFUSAL[] = "QX:BYE";                // sent without its zero byte: 6 bytes
constexpr size_t NET_REFUSAL_SIZE = 6;
constexpr uint32_t NET_LOGIN_A = 0x4C4F4751;
constexpr uint32_t NET_LOGIN_B = 0x00010002;
constexpr uint32_t NET_ANSWER_A = 0x4B4F4151;
constexpr uint32_t NET_ANSWER_B = 0x00010002;
constexpr size_t NET_LOGIN_SIZE = 16;
constexpr size_t NET_ANSWER_SIZE = 12;

inline uint32_t Net_ReadWord(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void Net_WriteWord(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Whether the bytes begin with the engine header (magic and 12).
bool Net_HasEngineHeader(const uint8_t* bytes, size_t n);
// Writes the engine header for a payload of n bytes.
void Net_WriteEngineHeader(uint8_t* out, uint32_t n);
// The login, the answer (as their senders write them) and their checks.
void Net_WriteLogin(uint8_t out[NET_LOGIN_SIZE]);
void Net_WriteAnswer(uint8_t out[NET_ANSWER_SIZE]);
// The receiving server checks only the first three words of the login.
bool Net_IsLogin(const uint8_t* bytes, size_t n);
bool Net_IsAnswer(const uint8_t* bytes, size_t n);
bool Net_IsGreeting(const uint8_t* bytes, size_t n);

// The payload of a received piece: after a valid engine header its announced length, cut to what
// arrived; otherwise the whole piece.
void Net_Payload(const uint8_t* bytes, size_t n, const uint8_t** payload, size_t* length);

// Cuts a byte stream into frames: a piece that starts with the engine header ends after the length
// it announces, one that starts with the debugger marker after its total length; bytes without a
// known header are one piece as they came. An incomplete frame, or the first bytes of a header,
// wait for the next bytes.
class NetFrameSplitter {
public:
    enum Result : int32_t {
        kWaiting = 0,   // nothing whole yet (bytes kept)
        kPiece = 1,
        kError = -1,    // an announced length over the limit, or a debugger frame shorter than its header
    };
    void Feed(const uint8_t* bytes, size_t n);
    // The next piece into `piece`; limit caps the bytes one frame may announce.
    Result Next(std::vector<uint8_t>& piece, uint64_t limit);
    size_t Kept() const { return m_bytes.size() - m_start; }
    void Clear();

private:
    std::vector<uint8_t> m_bytes;
    size_t m_start = 0;
};

// Lines of 16 bytes: offset, hexadecimal bytes, then letters and digits as themselves.
void Network_HexDump(const char* title, const uint8_t* bytes, size_t n);
