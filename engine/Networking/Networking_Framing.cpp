// The engine header, the handshake messages and the stream splitter.
#include "engine/Networking/Networking_Framing.h"

#include "engine/Support/Support_Console.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

bool Net_HasEngineHeader(const uint8_t* bytes, size_t n)
{
    return n >= NET_HEADER_SIZE && Net_ReadWord(bytes) == NET_HEADER_MAGIC && Net_ReadWord(bytes + 4) == NET_HEADER_SIZE;
}

void Net_WriteEngineHeader(uint8_t* out, uint32_t n)
{
    Net_WriteWord(out, NET_HEADER_MAGIC);
    Net_WriteWord(out + 4, NET_HEADER_SIZE);
    Net_WriteWord(out + 8, n);
}

void Net_WriteLogin(uint8_t out[NET_LOGIN_SIZE])
{
    Net_WriteWord(out, NET_LOGIN_A);
    Net_WriteWord(out + 4, NET_LOGIN_B);
    Net_WriteWord(out + 8, uint32_t(NET_LOGIN_SIZE));
    Net_WriteWord(out + 12, 0);
}

void Net_WriteAnswer(uint8_t out[NET_ANSWER_SIZE])
{
    Net_WriteWord(out, NET_ANSWER_A);
    Net_WriteWord(out + 4, NET_ANSWER_B);
    Net_WriteWord(out + 8, uint32_t(NET_ANSWER_SIZE));
}

bool Net_IsLogin(const uint8_t* bytes, size_t n)
{
    return n >= 12 && Net_ReadWord(bytes) == NET_LOGIN_A && Net_ReadWord(bytes + 4) == NET_LOGIN_B &&
           Net_ReadWord(bytes + 8) == NET_LOGIN_SIZE;
}

bool Net_IsAnswer(const uint8_t* bytes, size_t n)
{
    return n >= NET_ANSWER_SIZE && Net_ReadWord(bytes) == NET_ANSWER_A && Net_ReadWord(bytes + 4) == NET_ANSWER_B &&
           Net_ReadWord(bytes + 8) == NET_ANSWER_SIZE;
}

bool Net_IsGreeting(const uint8_t* bytes, size_t n)
{
    return n == NET_GREETING_SIZE && memcmp(bytes, NET_GREETING, NET_GREETING_SIZE) == 0;
}

void Net_Payload(const uint8_t* bytes, size_t n, const uint8_t** payload, size_t* length)
{
    if (Net_HasEngineHeader(bytes, n)) {
        // A peer may announce more than it sent: never read past what arrived.
        *payload = bytes + NET_HEADER_SIZE;
        *length = std::min<uint64_t>(Net_ReadWord(bytes + 8), n - NET_HEADER_SIZE);
        return;
    }
    *payload = bytes;
    *length = n;
}

void NetFrameSplitter::Feed(const uint8_t* bytes, size_t n)
{
    if (m_start > 0) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + ptrdiff_t(m_start));
        m_start = 0;
    }
    m_bytes.insert(m_bytes.end(), bytes, bytes + n);
}

void NetFrameSplitter::Clear()
{
    m_bytes.clear();
    m_start = 0;
}

namespace {

// Whether the bytes (fewer than a header) could still become a known header.
bool HeaderPrefix(const uint8_t* p, size_t n)
{
    uint8_t engine[8], debug[8];
    Net_WriteWord(engine, NET_HEADER_MAGIC);
    Net_WriteWord(engine + 4, NET_HEADER_SIZE);
    Net_WriteWord(debug, NET_DEBUG_MARKER);
    Net_WriteWord(debug + 4, NET_DEBUG_HEADER_SIZE);
    const size_t k = std::min<size_t>(n, 8);
    return memcmp(p, engine, k) == 0 || memcmp(p, debug, k) == 0;
}

} // namespace

NetFrameSplitter::Result NetFrameSplitter::Next(std::vector<uint8_t>& piece, uint64_t limit)
{
    const uint8_t* p = m_bytes.data() + m_start;
    const size_t n = m_bytes.size() - m_start;
    if (n == 0)
        return kWaiting;
    uint64_t frame = 0;
    if (n >= NET_HEADER_SIZE && Net_HasEngineHeader(p, n)) {
        frame = uint64_t(Net_ReadWord(p + 8)) + NET_HEADER_SIZE;
        if (frame - NET_HEADER_SIZE > limit)
            return kError;
    } else if (n >= NET_HEADER_SIZE && Net_ReadWord(p) == NET_DEBUG_MARKER && Net_ReadWord(p + 4) == NET_DEBUG_HEADER_SIZE) {
        frame = Net_ReadWord(p + 8);
        if (frame < NET_HEADER_SIZE || frame > limit)
            return kError;
    } else if (n < NET_HEADER_SIZE && HeaderPrefix(p, n)) {
        return kWaiting;
    } else {
        frame = n;
    }
    if (n < frame)
        return kWaiting;
    piece.assign(p, p + frame);
    m_start += size_t(frame);
    if (m_start == m_bytes.size())
        Clear();
    return kPiece;
}

void Network_HexDump(const char* title, const uint8_t* bytes, size_t n)
{
    std::string text = title;
    for (size_t line = 0; line < n; line += 16) {
        char part[16];
        snprintf(part, sizeof part, "%08x :: ", unsigned(line));
        text += part;
        const size_t end = std::min(n, line + 16);
        for (size_t i = line; i < end; ++i) {
            snprintf(part, sizeof part, " %02x", bytes[i]);
            text += part;
        }
        text += '\t';
        for (size_t i = line; i < end; ++i) {
            text += ' ';
            text += isalnum(bytes[i]) ? char(bytes[i]) : '.';
        }
        text += '\n';
    }
    g_DebugConsole.Output("%s", text.c_str());
}
