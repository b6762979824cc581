#pragma once

#include <engine/HttpTransport.h>

#include <memory>

#include "ServedContent.h"

// Publishes the device clock for the embedded server before each transfer leaves, then hands the
// transfer to the real transport.
class ClockPublishingTransport : public engine::HttpTransport {
public:
    ClockPublishingTransport(std::unique_ptr<engine::HttpTransport> inner, const ServedContent& served)
        : inner(std::move(inner)), served(served) {}

    void start(const engine::HttpTransfer& transfer, Done done) override {
        served.publishClock();
        inner->start(transfer, std::move(done));
    }
    bool waitUntilIdle(std::chrono::milliseconds limit) override { return inner->waitUntilIdle(limit); }

private:
    std::unique_ptr<engine::HttpTransport> inner;
    const ServedContent& served;
};
