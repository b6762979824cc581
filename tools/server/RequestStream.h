#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <functional>

// One connection as httplib reads and writes it, within bounds a client cannot stretch: the whole
// request must arrive within one time-out of the start and within a byte limit, however slowly it
// trickles in, and each write waits at most one time-out for the client to take the answer.
class RequestStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        Clock::duration timeout;
        size_t maxRequestBytes;
    };

    // `stopping` ends every wait early once the server stops.
    RequestStream(socket_t socket, const Limits& limits, std::function<bool()> stopping);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return fd; }

private:
    // True when the socket is ready for `events` before `until` and the server is not stopping.
    bool waitFor(short events, Clock::time_point until) const;

    socket_t fd;
    Limits limits;
    std::function<bool()> stopping;
    Clock::time_point requestDeadline;
    size_t received = 0;
    std::array<char, 4096> buffer{};
    size_t offset = 0;
    size_t filled = 0;
};
