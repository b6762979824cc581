#pragma once

#include <memory>
#include <string>

namespace engine {
class HttpTransport;
}
namespace host {
class HostActivity;
}

// The engine set up headless for a benchmark in a new save folder: the virtual clock at the start
// of 2027, the runtime assets, the phone's frame, the log silenced (a benchmark prints figures
// only), the given transport and host, and the allocator as sparvo-play sets it. Undone, and the folder
// removed, when it goes; an owner declares it before the application, so that the application goes first.
class BenchEngine {
public:
    static constexpr double kStart = 1798761600;  // 2027-01-01T00:00:00Z

    BenchEngine() = default;
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;
    ~BenchEngine();

    // False when no save folder can be made.
    bool start(const std::string& name, std::unique_ptr<engine::HttpTransport> transport,
               host::HostActivity& host);

private:
    std::string folder;
};
