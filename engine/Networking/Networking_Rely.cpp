// Reliable datagrams over the network table's datagram sockets.
#include "engine/Networking/Networking_Rely.h"

#include "engine/Buffer/Buffer_Table.h"
#include "engine/Networking/Networking_Framing.h"
#include "engine/Networking/Networking_Main.h"
#include "engine/Platform/Platform_Timing.h"
#include "engine/Support/Support_Console.h"
#include "engine/Support/Support_Digest.h"

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRing = 255;
constexpr float kResendDelay = 3.0f;
constexpr float kAckDelay = 1.0f;

struct RelyPeer {
    std::string sender;
    int32_t port = 0;
    int32_t socketId = -1;
    int32_t ring[kRing] = {};
    uint8_t head = 0;        // from head up to tail: numbers not yet acknowledged
    uint8_t tail = 0;
    int64_t lastAck = 0;
};

struct RelyPending {
    int32_t number = 0;
    BufferHandle buffer{-1, 0};   // the whole packet; the game may have deleted it
    std::string destination;
    int32_t port = 0;
    int32_t socketId = -1;
    int64_t lastSend = 0;
    int32_t resends = 0;
};

int32_t g_Sequence = 1;
std::list<RelyPeer> g_Peers;
std::list<RelyPending> g_Pending;

void ReleasePacket(const RelyPending& pending)
{
    if (Buffer_FromHandle(pending.buffer))
        Buffer_Release(pending.buffer.index);
}

bool Overdue(int64_t since, float delay)
{
    return double(Timing_Time() - since) / 1e6 > double(delay);
}

// A packet: header with its checksum, then the payload, in a new buffer; its index.
int32_t BuildPacket(uint32_t type, int32_t number, const uint8_t* payload, size_t n)
{
    const int32_t index = Buffer_Create(int32_t(n + RELY_HEADER_SIZE), 3 /* buffer_fast */, 1);
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer)
        return -1;
    uint8_t* p = buffer->data;
    Net_WriteWord(p + 4, type);
    Net_WriteWord(p + 8, uint32_t(number));
    if (n)
        memcpy(p + RELY_HEADER_SIZE, payload, n);
    Net_WriteWord(p, CRC32_Compute(p + 4, int64_t(n + RELY_HEADER_SIZE - 4)));
    buffer->usedSize = int32_t(n + RELY_HEADER_SIZE);
    return index;
}

int64_t SendBuffer(int32_t socketId, const std::string& to, int32_t port, IBuffer* buffer)
{
    if (!buffer)
        return -1;
    return Network_SendUdp(socketId, to.c_str(), port, buffer->data, size_t(buffer->usedSize), false);
}

void SendAck(RelyPeer& peer)
{
    std::vector<uint8_t> list;
    for (uint8_t i = peer.head; i != peer.tail; i = uint8_t((i + 1) % kRing)) {
        uint8_t word[4];
        Net_WriteWord(word, uint32_t(peer.ring[i]));
        list.insert(list.end(), word, word + 4);
    }
    // Acknowledgements are not acknowledged in turn: a lost one is made good by answering the
    // resent data again.
    const int32_t index = BuildPacket(RELY_ACK, g_Sequence++, list.data(), list.size());
    SendBuffer(peer.socketId, peer.sender, peer.port, Buffer_Get(index));
    Buffer_Release(index);
    peer.head = peer.tail;
    peer.lastAck = Timing_Time();
}

RelyPeer* FindPeer(int32_t socketId, const char* sender, int32_t port)
{
    for (RelyPeer& peer : g_Peers) {
        if (peer.socketId == socketId && peer.port == port && peer.sender == sender)
            return &peer;
    }
    return nullptr;
}

// Queues the number for the next acknowledgement; a full ring is acknowledged at once first.
void QueueAck(RelyPeer& peer, int32_t number)
{
    if ((peer.tail + 1) % kRing == peer.head)
        SendAck(peer);
    peer.ring[peer.tail] = number;
    peer.tail = uint8_t((peer.tail + 1) % kRing);
}

} // namespace

int32_t Rely_Send(int32_t socketId, const char* text, int32_t port, int32_t bufferIndex, int32_t length)
{
    IBuffer* source = Buffer_Get(bufferIndex);
    if (!source || length < 0)
        return -1;
    if (length > source->size)
        length = source->size;
    const int32_t number = g_Sequence++;
    const int32_t index = BuildPacket(RELY_DATA, number, source->data, size_t(length));
    if (index < 0)
        return -1;
    RelyPending pending;
    pending.number = number;
    pending.buffer = Buffer_GetHandle(index);
    pending.destination = text ? text : "";
    pending.port = port;
    pending.socketId = socketId;
    const int64_t sent = SendBuffer(socketId, pending.destination, port, Buffer_Get(index));
    pending.lastSend = Timing_Time();
    g_Pending.push_back(pending);
    if (sent < 0)
        return int32_t(sent);
    return sent > int64_t(RELY_HEADER_SIZE) ? int32_t(sent - int64_t(RELY_HEADER_SIZE)) : -4;
}

bool Rely_NoteReceived(int32_t socketId, const char* sender, int32_t senderPort, int32_t number)
{
    RelyPeer* peer = FindPeer(socketId, sender, senderPort);
    if (!peer) {
        // Every sender seen would otherwise be kept for good: anyone can send from new ports.
        if (g_Peers.size() >= size_t(RELY_MAX_PEERS)) {
            if (g_Peers.front().head != g_Peers.front().tail)
                SendAck(g_Peers.front());
            g_Peers.pop_front();
        }
        g_Peers.emplace_back();
        peer = &g_Peers.back();
        peer->sender = sender;
        peer->port = senderPort;
        peer->socketId = socketId;
        peer->lastAck = Timing_Time();
    } else {
        for (int32_t i = 0; i < kRing; ++i) {
            if (peer->ring[i] == number) {
                g_DebugConsole.Output("Already received packet %d from %s:%d\n", number, sender, senderPort);
                // Our acknowledgement may have been lost: acknowledge it again.
                QueueAck(*peer, number);
                return false;
            }
        }
    }
    QueueAck(*peer, number);
    return true;
}

const uint8_t* Rely_Receive(int32_t socketId, const uint8_t* bytes, size_t n, const char* sender, int32_t senderPort,
                            size_t* length)
{
    *length = 0;
    if (n < 8) {
        g_DebugConsole.Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, senderPort);
        return nullptr;
    }
    if (Net_ReadWord(bytes) != CRC32_Compute(bytes + 4, int64_t(n - 4))) {
        g_DebugConsole.Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", sender, senderPort);
        return nullptr;
    }
    const uint32_t type = bytes[4];
    if ((type == RELY_DATA || type == RELY_ACK) && n < RELY_HEADER_SIZE) {
        g_DebugConsole.Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, senderPort);
        return nullptr;
    }
    switch (type) {
    case RELY_ACK:
        for (size_t at = RELY_HEADER_SIZE; at + 4 <= n; at += 4) {
            const int32_t number = int32_t(Net_ReadWord(bytes + at));
            for (auto it = g_Pending.begin(); it != g_Pending.end(); ++it) {
                if (it->number == number) {
                    ReleasePacket(*it);
                    g_Pending.erase(it);
                    break;
                }
            }
        }
        return nullptr;
    case RELY_DATA:
        if (!Rely_NoteReceived(socketId, sender, senderPort, int32_t(Net_ReadWord(bytes + 8))))
            return nullptr;
        *length = n - RELY_HEADER_SIZE;
        return bytes + RELY_HEADER_SIZE;
    case RELY_PLAIN:
        *length = n - 8;
        return bytes + 8;
    default:
        g_DebugConsole.Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", sender, senderPort);
        return nullptr;
    }
}

void Rely_Update()
{
    for (RelyPeer& peer : g_Peers) {
        if (peer.head != peer.tail && Overdue(peer.lastAck, kAckDelay))
            SendAck(peer);
    }
    // At most one successful resend per poll, oldest first.
    while (!g_Pending.empty() && Overdue(g_Pending.front().lastSend, kResendDelay)) {
        RelyPending pending = g_Pending.front();
        g_Pending.pop_front();
        if (pending.resends >= RELY_MAX_RESENDS) {
            g_DebugConsole.Output("RELY: packet %d to %s:%d was never acknowledged, giving up\n", pending.number,
                                  pending.destination.c_str(), pending.port);
            ReleasePacket(pending);
            continue;
        }
        IBuffer* packet = Buffer_FromHandle(pending.buffer);
        const int64_t sent = packet ? SendBuffer(pending.socketId, pending.destination, pending.port, packet) : -1;
        if (sent < 0) {
            ReleasePacket(pending);
            continue;
        }
        pending.lastSend = Timing_Time();
        ++pending.resends;
        const bool others = !g_Pending.empty();
        g_Pending.push_back(pending);
        if (others)
            break;
    }
}

int32_t Rely_PendingCount()
{
    return int32_t(g_Pending.size());
}

void Rely_Free()
{
    for (RelyPending& pending : g_Pending)
        ReleasePacket(pending);
    g_Pending.clear();
    g_Peers.clear();
    g_Sequence = 1;
}
