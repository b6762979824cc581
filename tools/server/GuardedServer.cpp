#include "GuardedServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

// httplib files the connection's addresses among the request's headers; they are not the client's.
size_t clientHeaderFields(const httplib::Request& request) {
    size_t added = 0;
    for (const char* name : {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
        added += request.headers.count(name);
    return request.headers.size() - std::min(added, request.headers.size());
}

}  // namespace

GuardedServer::GuardedServer(RequestStream::Clock::duration timeout) : limits{timeout, kMaxRequestBytes} {
    // httplib's default adds SO_REUSEPORT, with which a second server on a taken port shares its
    // connections instead of failing: clients would be served another server's files.
    set_socket_options([](socket_t socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "GET" && request.method != "HEAD") {
            response.status = 405;
            response.set_header("Allow", "GET, HEAD");
            return HandlerResponse::Handled;
        }
        if (clientHeaderFields(request) > kMaxHeaderFields) {
            response.status = 431;
            return HandlerResponse::Handled;
        }
        return HandlerResponse::Unhandled;
    });
}

int GuardedServer::bindTo(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    // httplib listens with a backlog of 5: a burst of clients would wait out SYN retries.
    if (bound > 0 && ::listen(svr_sock_, kBacklog) != 0)
        return -1;
    return bound;
}

bool GuardedServer::process_and_close_socket(socket_t socket) {
    // httplib invalidates svr_sock_ when the server stops, which ends the waits of open
    // connections too.
    RequestStream stream(socket, limits, [this] { return svr_sock_ == INVALID_SOCKET; });
    bool closed = false;
    // The `true` tells httplib to close after this answer, so no keep-alive is offered.
    const bool answered = process_request(stream, true, closed, nullptr);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return answered;
}
