#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What the client asks a transport to fetch.
struct HttpTransfer {
    std::string url;
    int connectTimeoutSeconds = 0;
    int readTimeoutSeconds = 0;
};

struct HttpTransferResult {
    bool completed = false;  // the exchange with the server finished (whatever its status)
    long status = 0;
    std::vector<char> body;
    std::string error;  // why the transfer did not complete
};

// Moves the bytes for the HTTP client. The client keeps the requests and the main-thread hand-off;
// a transport only fetches, so tests can put one that answers from a table in its place.
class HttpTransport {
public:
    // Called once per transfer, from any thread, never from inside start().
    using Done = std::function<void(HttpTransferResult)>;

    virtual ~HttpTransport() = default;
    virtual void start(const HttpTransfer& transfer, Done done) = 0;
    // Blocks until no transfer of this transport is still being fetched, at most `limit`;
    // true when idle. For callers that wait on a real network without a real-time frame loop.
    virtual bool waitUntilIdle(std::chrono::milliseconds limit) = 0;
};

}  // namespace engine
