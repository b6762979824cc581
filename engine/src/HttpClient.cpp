#include "engine/HttpClient.h"

#include "engine/Director.h"
#include "engine/HttpNetworkTransport.h"
#include "engine/ProcessState.h"

namespace engine {
namespace {

HttpClient* instance = nullptr;
// Ids are never reused, not even across a process reset, so a stale hand-off finds nothing.
std::uint64_t lastRequestId = 0;

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!instance) {
        // The director goes after the client on a reset: the network thread posts into its queue.
        Director::getInstance();
        instance = new HttpClient();
        ProcessState::onReset(&HttpClient::destroy);
    }
    return instance;
}

void HttpClient::destroy() {
    delete instance;
    instance = nullptr;
}

HttpClient::HttpClient()
    : _scheduler(Director::getInstance()->getScheduler()),
      _transport(std::make_unique<HttpNetworkTransport>()) {}

HttpClient::~HttpClient() {
    _transport.reset();  // no transfer may finish into a client that is gone
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    _transport = std::move(transport);
    _pending.clear();
}

void HttpClient::send(HttpRequest* request) {
    if (!request)
        return;
    const std::uint64_t id = ++lastRequestId;
    _pending.emplace(id, request);
    HttpTransfer transfer{request->getUrl(), _connectTimeoutSeconds, _readTimeoutSeconds};
    Scheduler* scheduler = _scheduler;
    _transport->start(transfer, [scheduler, id](HttpTransferResult result) {
        scheduler->performFunctionInMainThread([id, result = std::move(result)]() mutable {
            if (instance)
                instance->complete(id, std::move(result));
        });
    });
}

void HttpClient::complete(std::uint64_t id, HttpTransferResult result) {
    auto found = _pending.find(id);
    if (found == _pending.end())
        return;
    RefPtr<HttpRequest> request = std::move(found->second);
    _pending.erase(found);
    const HttpRequest::Callback callback = request->getResponseCallback();  // it may replace itself
    if (!callback)
        return;
    HttpResponse response(request.get(), std::move(result));
    callback(this, &response);
}

}  // namespace engine
