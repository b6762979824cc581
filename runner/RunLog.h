#pragma once

#include <engine/Log.h>

#include <atomic>
#include <fstream>
#include <string>

// Where the engine log goes during a run, counting the errors for the summary: a file that gets
// every level, or standard error from the info level up.
class RunLog {
public:
    RunLog() = default;
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;
    ~RunLog() { engine::setLogSink(nullptr); }

    // Empty path: standard error. False when the file cannot be written.
    bool open(const std::string& path);
    int errorCount() const { return errors; }

private:
    void write(engine::LogLevel level, const std::string& line);

    std::ofstream file;
    engine::LogLevel minimum = engine::LogLevel::Info;
    std::atomic<int> errors = 0;
};
