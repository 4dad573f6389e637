// The host's socket layer: thin wrappers over BSD sockets, poll and the resolver. Every call
// answers what the system call answered (-1 on failure, with the system error kept for
// Host_SocketError); nothing here blocks unless the descriptor itself is blocking.
#pragma once

#include <cstddef>
#include <cstdint>

// A socket address of either family, stored whole (a sockaddr_storage and its length).
struct HostAddress {
    alignas(8) uint8_t bytes[128];
    uint32_t length = 0;    // 16 for IPv4, 28 for IPv6, 0 when empty
};

enum HostSocketType : int32_t {
    HOST_SOCKET_STREAM = 0,     // TCP
    HOST_SOCKET_DATAGRAM = 1,   // UDP
};

// The system error number of the last failed call on this thread.
int Host_SocketError();

// Descriptors.
int Host_SocketOpen(bool ipv6, HostSocketType type);
// Shuts down both directions and closes; a negative descriptor is ignored.
void Host_SocketClose(int fd);
int Host_SocketSetNoDelay(int fd, bool on);
int Host_SocketSetLinger(int fd, bool on, int32_t seconds);
int Host_SocketSetV6Only(int fd, bool on);
int Host_SocketSetBroadcast(int fd, bool on);
// Joins the all-nodes group ff02::1 on the interface (0: the default one).
int Host_SocketJoinAllNodes(int fd, uint32_t interfaceIndex);
int Host_SocketSetMulticastInterface(int fd, uint32_t interfaceIndex);
// Receive and send time-outs in milliseconds (0 or below: wait without limit).
int Host_SocketSetTimeouts(int fd, int32_t readMs, int32_t writeMs);
int Host_SocketSetNonBlocking(int fd, bool on);
int Host_SocketBind(int fd, const HostAddress& address);
int Host_SocketListen(int fd, int32_t backlog);
// The new descriptor, the peer's address in *peer.
int Host_SocketAccept(int fd, HostAddress* peer);
enum HostConnectResult : int32_t { HOST_CONNECT_FAILED = -1, HOST_CONNECT_DONE = 0, HOST_CONNECT_IN_PROGRESS = 1 };
HostConnectResult Host_SocketConnect(int fd, const HostAddress& address);
// The descriptor's pending error (SO_ERROR): 0 when none.
int Host_SocketPendingError(int fd);
// Bytes waiting to be read (for a datagram socket: the size of the next datagram).
int32_t Host_SocketAvailable(int fd);
int Host_SocketLocalAddress(int fd, HostAddress* address);
int Host_SocketPeerAddress(int fd, HostAddress* address);

// Transfers. Sends never raise SIGPIPE; receives never wait (0 from a stream: the peer closed).
int64_t Host_SocketSend(int fd, const void* bytes, size_t n);
int64_t Host_SocketSendTo(int fd, const void* bytes, size_t n, const HostAddress& to);
int64_t Host_SocketReceive(int fd, void* bytes, size_t room);
int64_t Host_SocketReceiveFrom(int fd, void* bytes, size_t room, HostAddress* from);
// The first bytes waiting, left in place for the next receive.
int64_t Host_SocketPeek(int fd, void* bytes, size_t room);

// Readiness of several descriptors at once; the count that are ready, or -1.
enum : uint16_t { HOST_POLL_READ = 1, HOST_POLL_WRITE = 2, HOST_POLL_ERROR = 4, HOST_POLL_HANGUP = 8 };
struct HostPollEntry {
    int fd;
    uint16_t want;     // HOST_POLL_READ and/or HOST_POLL_WRITE
    uint16_t ready;    // filled: what was asked and is ready, HOST_POLL_ERROR for an error or hang-up, and
                       // HOST_POLL_HANGUP once the peer has sent all it will send (asked with HOST_POLL_READ)
};
int Host_SocketPoll(HostPollEntry* entries, size_t n, int32_t timeoutMs);

// Addresses.
bool Host_AddressIsIPv6(const HostAddress& address);
// The any-address (port 0) of the family.
void Host_AddressAny(bool ipv6, HostAddress* out);
// A numeric address of the family (inet_pton); false when the text is not one.
bool Host_AddressFromNumeric(const char* text, bool ipv6, HostAddress* out);
// The resolver (getaddrinfo): family 0 any, 4 or 6; up to max answers in order. Answers the
// resolver's status (0 success).
int Host_AddressResolve(const char* text, int32_t family, bool numericOnly, HostAddress* out, int32_t max,
                        int32_t* count);
void Host_AddressSetPort(HostAddress* address, uint16_t port);
uint16_t Host_AddressPort(const HostAddress& address);
void Host_AddressSetScope(HostAddress* address, uint32_t scope);
// The numeric host text (no port); false when it cannot be formed.
bool Host_AddressText(const HostAddress& address, char* out, size_t size);
// The four bytes of an IPv4 address; false for another family.
bool Host_AddressIPv4Bytes(const HostAddress& address, uint8_t out[4]);
// The index of a network interface by name; 0 when there is none.
uint32_t Host_InterfaceIndex(const char* name);
// The family of the first configured name server: 6, 4, or 0 when none is configured.
int32_t Host_NameServerFamily();
// Fills n bytes from the system's random source; false when it cannot.
bool Host_RandomBytes(void* out, size_t n);
// Milliseconds of the monotonic clock, for bounded waits on the network.
int64_t Host_MonotonicMilliseconds();
