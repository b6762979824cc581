#pragma once

#include <host/HostActivity.h>

#include <fstream>
#include <functional>
#include <string>

// One JSON line per call the game makes to the host: when (the run's seconds), the method, its
// arguments and its answer, e.g. {"t":2.25,"method":"sendScreen","args":["main"],"answer":null}.
class HostCallLog {
public:
    explicit HostCallLog(std::function<double()> seconds) : seconds(std::move(seconds)) {}
    HostCallLog(const HostCallLog&) = delete;
    HostCallLog& operator=(const HostCallLog&) = delete;

    // False when the file cannot be written.
    bool open(const std::string& path);
    // Wraps every method the host serves; the log must outlive the host's use.
    void attach(host::HostActivity& host);

    static std::string line(double seconds, const std::string& method, const host::HostArgs& args,
                            const host::HostValue& answer);

private:
    std::function<double()> seconds;
    std::ofstream file;
};
