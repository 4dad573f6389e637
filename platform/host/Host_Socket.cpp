// BSD sockets, poll and getaddrinfo on Linux.
#include "platform/host/Host_Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

thread_local int t_Error = 0;

int Keep(int result)
{
    if (result < 0)
        t_Error = errno;
    return result;
}

int64_t Keep64(ssize_t result)
{
    if (result < 0)
        t_Error = errno;
    return int64_t(result);
}

const sockaddr* Raw(const HostAddress& address)
{
    return reinterpret_cast<const sockaddr*>(address.bytes);
}

int SetInt(int fd, int level, int name, int value)
{
    return Keep(setsockopt(fd, level, name, &value, sizeof value));
}

timeval ToTimeval(int32_t ms)
{
    timeval t{};
    if (ms > 0) {
        t.tv_sec = ms / 1000;
        t.tv_usec = (ms % 1000) * 1000;
    }
    return t;
}

void Store(HostAddress* out, const sockaddr* address, socklen_t length)
{
    memset(out->bytes, 0, sizeof out->bytes);
    if (length > sizeof out->bytes)
        length = sizeof out->bytes;
    memcpy(out->bytes, address, length);
    out->length = uint32_t(length);
}

} // namespace

int Host_SocketError()
{
    return t_Error;
}

int Host_SocketOpen(bool ipv6, HostSocketType type)
{
    const int kind = type == HOST_SOCKET_DATAGRAM ? SOCK_DGRAM : SOCK_STREAM;
    const int protocol = type == HOST_SOCKET_DATAGRAM ? IPPROTO_UDP : IPPROTO_TCP;
    return Keep(socket(ipv6 ? AF_INET6 : AF_INET, kind | SOCK_CLOEXEC, protocol));
}

void Host_SocketClose(int fd)
{
    if (fd < 0)
        return;
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

int Host_SocketSetNoDelay(int fd, bool on)
{
    return SetInt(fd, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0);
}

int Host_SocketSetLinger(int fd, bool on, int32_t seconds)
{
    linger value{on ? 1 : 0, seconds};
    return Keep(setsockopt(fd, SOL_SOCKET, SO_LINGER, &value, sizeof value));
}

int Host_SocketSetV6Only(int fd, bool on)
{
    return SetInt(fd, IPPROTO_IPV6, IPV6_V6ONLY, on ? 1 : 0);
}

int Host_SocketSetBroadcast(int fd, bool on)
{
    return SetInt(fd, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0);
}

int Host_SocketJoinAllNodes(int fd, uint32_t interfaceIndex)
{
    ipv6_mreq group{};
    inet_pton(AF_INET6, "ff02::1", &group.ipv6mr_multiaddr);
    group.ipv6mr_interface = interfaceIndex;
    return Keep(setsockopt(fd, IPPROTO_IPV6, IPV6_JOIN_GROUP, &group, sizeof group));
}

int Host_SocketSetMulticastInterface(int fd, uint32_t interfaceIndex)
{
    return SetInt(fd, IPPROTO_IPV6, IPV6_MULTICAST_IF, int(interfaceIndex));
}

int Host_SocketSetTimeouts(int fd, int32_t readMs, int32_t writeMs)
{
    timeval r = ToTimeval(readMs), w = ToTimeval(writeMs);
    int result = Keep(setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r));
    if (result < 0)
        return result;
    return Keep(setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &w, sizeof w));
}

int Host_SocketSetNonBlocking(int fd, bool on)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return Keep(flags);
    return Keep(fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK));
}

int Host_SocketBind(int fd, const HostAddress& address)
{
    return Keep(bind(fd, Raw(address), address.length));
}

int Host_SocketListen(int fd, int32_t backlog)
{
    return Keep(listen(fd, backlog));
}

int Host_SocketAccept(int fd, HostAddress* peer)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    const int client = Keep(accept4(fd, reinterpret_cast<sockaddr*>(&storage), &length, SOCK_CLOEXEC));
    if (client >= 0 && peer)
        Store(peer, reinterpret_cast<sockaddr*>(&storage), length);
    return client;
}

HostConnectResult Host_SocketConnect(int fd, const HostAddress& address)
{
    if (connect(fd, Raw(address), address.length) == 0)
        return HOST_CONNECT_DONE;
    t_Error = errno;
    return errno == EINPROGRESS ? HOST_CONNECT_IN_PROGRESS : HOST_CONNECT_FAILED;
}

int Host_SocketPendingError(int fd)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        return errno ? errno : -1;
    return error;
}

int32_t Host_SocketAvailable(int fd)
{
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0)
        return Keep(-1);
    return count;
}

int Host_SocketLocalAddress(int fd, HostAddress* address)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    const int result = Keep(getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length));
    if (result == 0)
        Store(address, reinterpret_cast<sockaddr*>(&storage), length);
    return result;
}

int Host_SocketPeerAddress(int fd, HostAddress* address)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    const int result = Keep(getpeername(fd, reinterpret_cast<sockaddr*>(&storage), &length));
    if (result == 0)
        Store(address, reinterpret_cast<sockaddr*>(&storage), length);
    return result;
}

int64_t Host_SocketSend(int fd, const void* bytes, size_t n)
{
    return Keep64(send(fd, bytes, n, MSG_NOSIGNAL));
}

int64_t Host_SocketSendTo(int fd, const void* bytes, size_t n, const HostAddress& to)
{
    return Keep64(sendto(fd, bytes, n, MSG_NOSIGNAL, Raw(to), to.length));
}

int64_t Host_SocketReceive(int fd, void* bytes, size_t room)
{
    return Keep64(recv(fd, bytes, room, MSG_DONTWAIT));
}

int64_t Host_SocketPeek(int fd, void* bytes, size_t room)
{
    return Keep64(recv(fd, bytes, room, MSG_DONTWAIT | MSG_PEEK));
}

int64_t Host_SocketReceiveFrom(int fd, void* bytes, size_t room, HostAddress* from)
{
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    const ssize_t n = recvfrom(fd, bytes, room, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&storage), &length);
    if (n >= 0 && from)
        Store(from, reinterpret_cast<sockaddr*>(&storage), length);
    return Keep64(n);
}

int Host_SocketPoll(HostPollEntry* entries, size_t n, int32_t timeoutMs)
{
    std::vector<pollfd> fds(n);
    for (size_t i = 0; i < n; ++i) {
        fds[i].fd = entries[i].fd;
        fds[i].events = short(((entries[i].want & HOST_POLL_READ) ? POLLIN | POLLRDHUP : 0) |
                              ((entries[i].want & HOST_POLL_WRITE) ? POLLOUT : 0));
        fds[i].revents = 0;
    }
    int result;
    do {
        result = poll(fds.data(), nfds_t(n), timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return Keep(result);
    for (size_t i = 0; i < n; ++i) {
        const short r = fds[i].revents;
        entries[i].ready = uint16_t(((r & POLLIN) ? HOST_POLL_READ : 0) | ((r & POLLOUT) ? HOST_POLL_WRITE : 0) |
                                    ((r & (POLLERR | POLLHUP | POLLNVAL)) ? HOST_POLL_ERROR : 0) |
                                    ((r & (POLLRDHUP | POLLHUP)) ? HOST_POLL_HANGUP : 0));
    }
    return result;
}

bool Host_AddressIsIPv6(const HostAddress& address)
{
    return address.length >= sizeof(sockaddr_in6) && Raw(address)->sa_family == AF_INET6;
}

void Host_AddressAny(bool ipv6, HostAddress* out)
{
    memset(out->bytes, 0, sizeof out->bytes);
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(out->bytes);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_any;
        out->length = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(out->bytes);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_ANY);
        out->length = sizeof(sockaddr_in);
    }
}

bool Host_AddressFromNumeric(const char* text, bool ipv6, HostAddress* out)
{
    HostAddress address;
    Host_AddressAny(ipv6, &address);
    void* target = ipv6 ? static_cast<void*>(&reinterpret_cast<sockaddr_in6*>(address.bytes)->sin6_addr)
                        : static_cast<void*>(&reinterpret_cast<sockaddr_in*>(address.bytes)->sin_addr);
    if (!text || inet_pton(ipv6 ? AF_INET6 : AF_INET, text, target) != 1)
        return false;
    *out = address;
    return true;
}

int Host_AddressResolve(const char* text, int32_t family, bool numericOnly, HostAddress* out, int32_t max,
                        int32_t* count)
{
    *count = 0;
    addrinfo hints{};
    hints.ai_family = family == 6 ? AF_INET6 : family == 4 ? AF_INET : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* list = nullptr;
    const int status = getaddrinfo(text, nullptr, &hints, &list);
    if (status != 0)
        return status;
    for (addrinfo* a = list; a && *count < max; a = a->ai_next) {
        if (a->ai_family == AF_INET || a->ai_family == AF_INET6)
            Store(&out[(*count)++], a->ai_addr, a->ai_addrlen);
    }
    freeaddrinfo(list);
    return 0;
}

void Host_AddressSetPort(HostAddress* address, uint16_t port)
{
    if (Host_AddressIsIPv6(*address))
        reinterpret_cast<sockaddr_in6*>(address->bytes)->sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in*>(address->bytes)->sin_port = htons(port);
}

uint16_t Host_AddressPort(const HostAddress& address)
{
    const sockaddr* a = Raw(address);
    if (address.length == 0)
        return 0;
    if (a->sa_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(a)->sin6_port);
    if (a->sa_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(a)->sin_port);
    return 0;
}

void Host_AddressSetScope(HostAddress* address, uint32_t scope)
{
    if (Host_AddressIsIPv6(*address))
        reinterpret_cast<sockaddr_in6*>(address->bytes)->sin6_scope_id = scope;
}

bool Host_AddressText(const HostAddress& address, char* out, size_t size)
{
    if (size == 0)
        return false;
    out[0] = '\0';
    const sockaddr* a = Raw(address);
    if (address.length == 0)
        return false;
    if (a->sa_family == AF_INET6)
        return inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, out, socklen_t(size)) != nullptr;
    if (a->sa_family == AF_INET)
        return inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, out, socklen_t(size)) != nullptr;
    return false;
}

bool Host_AddressIPv4Bytes(const HostAddress& address, uint8_t out[4])
{
    const sockaddr* a = Raw(address);
    if (address.length == 0 || a->sa_family != AF_INET)
        return false;
    memcpy(out, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, 4);
    return true;
}

uint32_t Host_InterfaceIndex(const char* name)
{
    return if_nametoindex(name);
}

int32_t Host_NameServerFamily()
{
    // The resolver's configuration names its servers; the first numeric one decides.
    FILE* file = fopen("/etc/resolv.conf", "r");
    if (!file)
        return 0;
    char line[512];
    int32_t family = 0, seen = 0;
    while (family == 0 && seen < 3 && fgets(line, sizeof line, file)) {
        char address[256];
        if (sscanf(line, " nameserver %255s", address) != 1)
            continue;
        ++seen;
        unsigned char bytes[16];
        if (inet_pton(AF_INET6, address, bytes) == 1)
            family = 6;
        else if (inet_pton(AF_INET, address, bytes) == 1)
            family = 4;
    }
    fclose(file);
    return family;
}

bool Host_RandomBytes(void* out, size_t n)
{
    auto* p = static_cast<uint8_t*>(out);
    while (n > 0) {
        const ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += got;
        n -= size_t(got);
    }
    return true;
}

int64_t Host_MonotonicMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
