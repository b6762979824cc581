#pragma once

#include <engine/HttpTableTransport.h>

// No network, as the offline boot plays: the server-time address answers the engine's own clock,
// sealed as the content server seals it, and every other address 404; answers come on a later
// frame, as the table transport gives them.
class OfflineTransport : public engine::HttpTransport {
public:
    void start(const engine::HttpTransfer& transfer, Done done) override;
    bool waitUntilIdle(std::chrono::milliseconds limit) override { return table.waitUntilIdle(limit); }

private:
    engine::HttpTableTransport table;
};
