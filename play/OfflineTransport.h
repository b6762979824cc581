#pragma once

#include <engine/HttpTableTransport.h>

// No network, as the offline boot plays: the server-time address answers the engine's own clock,
// sealed as the content server seals it, and every other address 404 unless it was given an answer
// (a content server held in memory); answers come on a later frame, as the table transport gives them.
class OfflineTransport : public engine::HttpTransport {
public:
    void setAnswer(const std::string& url, engine::HttpTableTransport::Answer answer) {
        table.setAnswer(url, std::move(answer));
    }
    void start(const engine::HttpTransfer& transfer, Done done) override;
    bool waitUntilIdle(std::chrono::milliseconds limit) override { return table.waitUntilIdle(limit); }

private:
    engine::HttpTableTransport table;
};
