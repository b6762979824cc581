#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/HttpTransport.h"

namespace engine {

// A transport for tests: answers each URL from a table after a delay on the engine clock, so
// time-outs and races play out in ticks. A delay beyond the connect time-out fails at the time-out,
// counted on the same clock. A URL missing from the table answers 404 with no body.
class HttpTableTransport : public HttpTransport {
public:
    struct Answer {
        long status = 200;
        std::string body;
        double delaySeconds = 0;
        bool fails = false;  // the transfer breaks off after the delay
    };

    ~HttpTableTransport() override;

    void setAnswer(const std::string& url, Answer answer) { _answers[url] = std::move(answer); }
    // Every transfer started, in start order, with the time-outs the client passed.
    const std::vector<HttpTransfer>& getTransfers() const { return _transfers; }

    void start(const HttpTransfer& transfer, Done done) override;
    bool waitUntilIdle(std::chrono::milliseconds) override { return true; }

private:
    std::map<std::string, Answer> _answers;
    std::vector<HttpTransfer> _transfers;
};

}  // namespace engine
