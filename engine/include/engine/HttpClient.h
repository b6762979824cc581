#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/HttpTransport.h"
#include "engine/Ref.h"

namespace engine {

class Scheduler;

// The process's one HTTP client. Requests are fetched by the transport (the network by default)
// in send order; each completion runs on the main thread inside a later tick, never inside send.
// While the director is paused, completions wait like every queued function.
class HttpClient {
public:
    static constexpr int kDefaultConnectTimeoutSeconds = 30;
    static constexpr int kDefaultReadTimeoutSeconds = 60;

    static HttpClient* getInstance();

    void send(HttpRequest* request);

    // Whole seconds; a value stays in force for every later request until set again.
    void setTimeoutForConnect(int seconds) { _connectTimeoutSeconds = seconds; }
    int getTimeoutForConnect() const { return _connectTimeoutSeconds; }
    void setTimeoutForRead(int seconds) { _readTimeoutSeconds = seconds; }
    int getTimeoutForRead() const { return _readTimeoutSeconds; }

    // Requests still in flight on the old transport are released without a completion.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport* getTransport() const { return _transport.get(); }
    // Sent requests whose completion has not run yet.
    std::size_t getPendingCount() const { return _pending.size(); }

    // See HttpTransport::waitUntilIdle. A tick after a true return runs the finished completions.
    bool waitForTransfers(std::chrono::milliseconds limit) { return _transport->waitUntilIdle(limit); }

private:
    HttpClient();
    ~HttpClient();
    static void destroy();
    void complete(std::uint64_t id, HttpTransferResult result);

    Scheduler* _scheduler;
    std::unique_ptr<HttpTransport> _transport;
    std::map<std::uint64_t, RefPtr<HttpRequest>> _pending;
    int _connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    int _readTimeoutSeconds = kDefaultReadTimeoutSeconds;
};

}  // namespace engine
