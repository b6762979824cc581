#pragma once

#include <engine/HttpTransport.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

// A transport that notes every finished download as a line (its path on the server, the status
// and the size, or why it failed) and hands the transfer on. Transfers finish on the network
// thread; the lines wait for the main thread's print().
class DownloadReport : public engine::HttpTransport {
public:
    explicit DownloadReport(std::unique_ptr<engine::HttpTransport> inner) : inner(std::move(inner)) {}

    void start(const engine::HttpTransfer& transfer, Done done) override;
    bool waitUntilIdle(std::chrono::milliseconds limit) override { return inner->waitUntilIdle(limit); }

    // Writes the lines noted since the last call.
    void print(std::ostream& out);

    static std::string line(const std::string& url, const engine::HttpTransferResult& result);

private:
    std::unique_ptr<engine::HttpTransport> inner;
    std::mutex mutex;
    std::vector<std::string> lines;
};
