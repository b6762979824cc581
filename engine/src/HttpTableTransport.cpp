/*
 * Answers transfers from a table keyed by URL instead of the network, and records each request.
 * start() works out the result at once and leaves its delivery to a timer on the director's
 * scheduler. The destructor cancels timers still waiting.
 */
#include "engine/HttpTableTransport.h"

#include "engine/Director.h"

namespace engine {

HttpTableTransport::~HttpTableTransport() {
    if (Director::exists())
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void HttpTableTransport::start(const HttpTransfer& transfer, Done done) {
    _transfers.push_back(transfer);
    HttpTransferResult result;
    double delay = 0;
    auto found = _answers.find(transfer.url);
    if (found == _answers.end()) {
        // An unknown URL behaves like a server's 404, not like a failed transfer.
        result.completed = true;
        result.status = 404;
    } else {
        const Answer& answer = found->second;
        delay = answer.delaySeconds;
        result.completed = !answer.fails;
        result.status = answer.fails ? 0 : answer.status;
        if (result.completed)
            result.body.assign(answer.body.begin(), answer.body.end());
        if (answer.fails)
            result.error = "transfer failed";
        // An answer due after 8 seconds with a connect limit of 5 becomes a failure after 5. A
        // limit of 0 turns this off.
        if (transfer.connectTimeoutSeconds > 0 && delay > transfer.connectTimeoutSeconds) {
            delay = transfer.connectTimeoutSeconds;
            result = HttpTransferResult{false, 0, {}, "connect time-out"};
        }
    }
    // Delay 0 still answers from a timer, so never inside start().
    const std::string key = "HttpTableTransport#" + std::to_string(_transfers.size());
    // The key carries the number of transfers recorded, so that transfers waiting together have
    // separate timers.
    Director::getInstance()->getScheduler()->schedule(
        [done = std::move(done), result = std::move(result)](float) { done(result); }, this, 0, 0,
        static_cast<float>(delay), false, key);
}

}  // namespace engine
