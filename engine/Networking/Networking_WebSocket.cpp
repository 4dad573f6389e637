// WebSocket frames and opening messages.
#include "engine/Networking/Networking_WebSocket.h"

#include "engine/Networking/Networking_Framing.h"
#include "engine/Support/Support_Base64.h"
#include "engine/Support/Support_Digest.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

std::string WebSocket_AcceptKey(const std::string& key)
{
    SHA1Context context;
    SHA1_Init(&context);
    SHA1_Input(&context, key.data(), key.size());
    SHA1_Input(&context, WS_ACCEPT_CONSTANT, strlen(WS_ACCEPT_CONSTANT));
    SHA1_Result(&context);
    uint8_t digest[20];
    SHA1_Digest(&context, digest);
    char text[32];
    Base64_Encode(digest, sizeof digest, text);
    return text;
}

void WebSocket_BuildFrame(std::vector<uint8_t>& out, uint8_t first, const uint8_t* bytes, uint64_t n,
                          bool withHeader, const uint8_t* maskKey)
{
    const uint64_t total = n + (withHeader ? NET_HEADER_SIZE : 0);
    const uint8_t maskBit = maskKey ? 0x80 : 0;
    out.push_back(first);
    if (total < 126) {
        out.push_back(uint8_t(total) | maskBit);
    } else if (total < 65536) {
        out.push_back(126 | maskBit);
        out.push_back(uint8_t(total >> 8));
        out.push_back(uint8_t(total));
    } else {
        out.push_back(127 | maskBit);
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(uint8_t(total >> shift));
    }
    if (maskKey)
        out.insert(out.end(), maskKey, maskKey + 4);
    const size_t start = out.size();
    if (withHeader) {
        uint8_t header[NET_HEADER_SIZE];
        Net_WriteEngineHeader(header, uint32_t(n));
        out.insert(out.end(), header, header + NET_HEADER_SIZE);
    }
    if (n)
        out.insert(out.end(), bytes, bytes + n);
    if (maskKey) {
        for (size_t i = start; i < out.size(); ++i)
            out[i] ^= maskKey[(i - start) & 3];
    }
}

void WebSocketReader::Feed(const uint8_t* bytes, size_t n)
{
    m_bytes.insert(m_bytes.end(), bytes, bytes + n);
}

void WebSocketReader::Clear()
{
    m_bytes.clear();
    m_message.clear();
    m_assembling = false;
}

void WebSocketReader::Next(WebSocketItem& item, bool requireMask, uint64_t limit)
{
    item.kind = WebSocketItem::kWaiting;
    item.data.clear();
    size_t at = 0;
    while (at < m_bytes.size()) {
        const uint8_t* p = m_bytes.data() + at;
        const size_t n = m_bytes.size() - at;
        if (n < 2)
            break;
        const int32_t opcode = p[0] & 0x0F;
        const bool final = (p[0] & 0x80) != 0;
        const bool masked = (p[1] & 0x80) != 0;
        uint64_t length = p[1] & 0x7F;
        size_t head = 2;
        if (length == 126) {
            if (n < 4)
                break;
            length = uint64_t(p[2]) << 8 | p[3];
            head = 4;
        } else if (length == 127) {
            if (n < 10)
                break;
            length = 0;
            for (int i = 0; i < 8; ++i)
                length = length << 8 | p[2 + i];
            head = 10;
        }
        const bool known = opcode <= WS_OP_BINARY || opcode == WS_OP_CLOSE || opcode == WS_OP_PING || opcode == WS_OP_PONG;
        if (!known) {
            item.kind = WebSocketItem::kUnknown;
            item.opcode = opcode;
            item.header = p[0];
            item.inHand = n;
            m_bytes.clear();
            return;
        }
        if (requireMask && !masked) {
            item.kind = WebSocketItem::kUnmasked;
            Clear();
            return;
        }
        const uint64_t assembled = opcode == WS_OP_CONTINUATION ? m_message.size() : 0;
        if (length > limit || assembled + length > limit) {
            item.kind = WebSocketItem::kTooBig;
            Clear();
            return;
        }
        const size_t keyAt = head;
        if (masked)
            head += 4;
        // The masking key may not have arrived yet either.
        if (n < head || n - head < length)
            break;
        uint8_t* payload = m_bytes.data() + at + head;
        if (masked) {
            const uint8_t* key = m_bytes.data() + at + keyAt;
            for (uint64_t i = 0; i < length; ++i)
                payload[i] ^= key[i & 3];
        }
        at += head + size_t(length);
        switch (opcode) {
        case WS_OP_TEXT:
        case WS_OP_BINARY:
            if (final) {
                m_message.clear();
                m_assembling = false;
                item.kind = WebSocketItem::kMessage;
                item.data.assign(payload, payload + length);
            } else {
                m_message.assign(payload, payload + length);
                m_assembling = true;
            }
            break;
        case WS_OP_CONTINUATION:
            m_message.insert(m_message.end(), payload, payload + length);
            if (final) {
                item.kind = WebSocketItem::kMessage;
                item.data.swap(m_message);
                m_message.clear();
                m_assembling = false;
            }
            break;
        case WS_OP_CLOSE:
            item.kind = WebSocketItem::kClose;
            item.code = length >= 2 ? int32_t(payload[0]) << 8 | payload[1] : -1;
            break;
        case WS_OP_PING:
            item.kind = WebSocketItem::kPing;
            item.data.assign(payload, payload + length);
            break;
        default:   // pong
            break;
        }
        if (item.kind != WebSocketItem::kWaiting)
            break;
    }
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + ptrdiff_t(at));
}

size_t WebSocket_HeaderEnd(const uint8_t* bytes, size_t n)
{
    for (size_t i = 0; i + 4 <= n; ++i) {
        if (memcmp(bytes + i, "\r\n\r\n", 4) == 0)
            return i + 4;
    }
    return 0;
}

void WebSocket_ParseHeaders(const char* text, size_t n, WebSocketHeaders* out)
{
    *out = WebSocketHeaders();
    size_t at = 0;
    bool first = true;
    while (at < n) {
        size_t end = at;
        while (end < n && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string line(text + at, end - at);
        at = end;
        if (at < n && text[at] == '\r')
            ++at;
        if (at < n && text[at] == '\n')
            ++at;
        if (first) {   // the request or status line
            first = false;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = line.substr(0, colon);
        size_t v = colon + 1;
        while (v < line.size() && (line[v] == ' ' || line[v] == '\t'))
            ++v;
        std::string value = line.substr(v);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
        if (strcasecmp(name.c_str(), "Sec-WebSocket-Key") == 0) {
            out->key = value;
        } else if (strcasecmp(name.c_str(), "Sec-WebSocket-Accept") == 0) {
            out->accept = value;
        } else if (strcasecmp(name.c_str(), "Connection") == 0) {
            out->hasConnection = true;
            std::string lower = value;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(tolower(c)); });
            out->connectionUpgrade = lower.find("upgrade") != std::string::npos;
        } else if (strcasecmp(name.c_str(), "Upgrade") == 0) {
            out->hasUpgrade = true;
            out->upgradeWebsocket = strncasecmp(value.c_str(), "websocket", 9) == 0;
        }
    }
}
