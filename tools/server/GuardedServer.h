#pragma once

#include <httplib.h>

#include "RequestStream.h"

// httplib's server with what a development server still needs against a misbehaving client: each
// connection read and written through a RequestStream, GET and HEAD only (no request body is ever
// read), a bound on header fields, and enough workers that a few dozen slow clients leave the
// others served while the time-out cuts them off.
class GuardedServer : public httplib::Server {
public:
    static constexpr size_t kWorkers = 64;
    static constexpr size_t kMaxHeaderFields = 64;
    static constexpr size_t kMaxRequestBytes = 32 * 1024;

    static constexpr int kBacklog = 128;

    explicit GuardedServer(RequestStream::Clock::duration timeout);

    // Binds to `port` (0: a free one) with a backlog that takes a burst of connections at once;
    // the port, or -1.
    int bindTo(const std::string& host, int port);

private:
    // One request a connection, so that no idle connection holds up a stop.
    bool process_and_close_socket(socket_t socket) override;

    RequestStream::Limits limits;
};
