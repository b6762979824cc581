/*
 * Reads and writes one socket for httplib with a poll() ahead of each transfer. read() refills a
 * small buffer and serves callers from it, while waitFor() does the waiting for both directions.
 * Reads share one deadline set at construction; writes get a new one each time.
 */
#include "RequestStream.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace {

// The stop flag is looked at between slices of a wait.
constexpr auto kSlice = std::chrono::milliseconds(100);

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

void describe(socket_t socket, AddressOf addressOf, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char text[INET6_ADDRSTRLEN] = "";
    port = 0;
    if (addressOf(socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
    }
    // A failed lookup or another address family gives an empty address and port 0.
    ip = text;
}

}  // namespace

RequestStream::RequestStream(socket_t socket, const Limits& limits, std::function<bool()> stopping)
    : fd(socket),
      limits(limits),
      stopping(std::move(stopping)),
      requestDeadline(Clock::now() + limits.timeout) {}

bool RequestStream::waitFor(short events, Clock::time_point until) const {
    for (;;) {
        if (stopping())
            return false;
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        // Rounded up, because 0.4 ms left would otherwise become a poll() of 0 ms and spin until
        // the deadline.
        const auto slice =
            std::chrono::ceil<std::chrono::milliseconds>(std::min<Clock::duration>(left, kSlice));
        pollfd ready{fd, events, 0};
        const int count = ::poll(&ready, 1, static_cast<int>(slice.count()));
        // An error or hang-up also counts as ready; the recv() or send() that follows reports it.
        if (count > 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
    }
}

bool RequestStream::is_readable() const {
    // Bytes already buffered are readable even when the socket has nothing more to give.
    return offset < filled || waitFor(POLLIN, requestDeadline);
}

bool RequestStream::is_writable() const {
    return waitFor(POLLOUT, Clock::now() + limits.timeout);
}

ssize_t RequestStream::read(char* ptr, size_t size) {
    if (offset == filled) {
        // The refill shrinks to what the limit leaves: with 32768 bytes allowed and 32000
        // received, at most 768 are read. At the limit, room is 0 and the read fails.
        const size_t room = std::min(buffer.size(), limits.maxRequestBytes - received);
        if (room == 0 || !waitFor(POLLIN, requestDeadline))
            return -1;
        const ssize_t count = ::recv(fd, buffer.data(), room, 0);
        if (count <= 0)
            return count;
        received += static_cast<size_t>(count);
        offset = 0;
        filled = static_cast<size_t>(count);
    }
    const size_t taken = std::min(size, filled - offset);
    std::memcpy(ptr, buffer.data() + offset, taken);
    offset += taken;
    return static_cast<ssize_t>(taken);
}

ssize_t RequestStream::write(const char* ptr, size_t size) {
    if (!is_writable())
        return -1;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process.
    return ::send(fd, ptr, size, MSG_NOSIGNAL);
}

void RequestStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    describe(fd, ::getpeername, ip, port);
}

void RequestStream::get_local_ip_and_port(std::string& ip, int& port) const {
    describe(fd, ::getsockname, ip, port);
}
