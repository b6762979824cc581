#pragma once

#include <memory>

#include "engine/HttpTransport.h"

namespace engine {

// Fetches over the network on one thread of its own, one transfer at a time in start order.
// Destruction aborts the transfer under way and drops the ones still queued.
class HttpNetworkTransport : public HttpTransport {
public:
    HttpNetworkTransport();
    ~HttpNetworkTransport() override;

    void start(const HttpTransfer& transfer, Done done) override;
    bool waitUntilIdle(std::chrono::milliseconds limit) override;

private:
    struct Worker;
    std::unique_ptr<Worker> _worker;
};

}  // namespace engine
