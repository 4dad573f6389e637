// Reliable datagrams: a checksummed, numbered header in front of each payload, acknowledgements
// sent back once a second and resends every 3 seconds until a packet is acknowledged.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t RELY_HEADER_SIZE = 12;
enum RelyPacketType : uint32_t { RELY_PLAIN = 0, RELY_DATA = 1, RELY_ACK = 2 };
// A packet nobody acknowledges is sent this many times again, then given up.
constexpr int32_t RELY_MAX_RESENDS = 10;
// Senders remembered at once; a new one beyond them makes the layer forget the oldest.
constexpr int32_t RELY_MAX_PEERS = 256;

// Sends length bytes of the game buffer reliably; the bytes sent without the header, or negative.
int32_t Rely_Send(int32_t socketId, const char* text, int32_t port, int32_t bufferIndex, int32_t length);
// The payload of a received datagram to deliver, or null (damaged, duplicate, acknowledgement).
const uint8_t* Rely_Receive(int32_t socketId, const uint8_t* bytes, size_t n, const char* sender, int32_t senderPort,
                            size_t* length);
// False for a number this peer has sent before.
bool Rely_NoteReceived(int32_t socketId, const char* sender, int32_t senderPort, int32_t number);
// Sends due acknowledgements and resends one overdue packet; every network poll ends with it.
void Rely_Update();
// Packets waiting for their acknowledgement.
int32_t Rely_PendingCount();
// Forgets every peer and pending packet, and restarts the numbering.
void Rely_Free();
