#pragma once

#include <engine/Log.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>

// Where the engine log goes during a run, counting the errors for the summary: the console gets
// warnings and errors (info lines too when verbose), a log file gets every level.
class RunLog {
public:
    explicit RunLog(std::ostream& console) : console(console) {}
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;
    ~RunLog() { engine::setLogSink(nullptr); }

    // Empty path: the console alone. False when the file cannot be written.
    bool open(const std::string& path, bool verbose);
    int errorCount() const { return errors; }
    // The last error line logged, for a message that is shown where the player looks.
    std::string lastError() const;

private:
    void write(engine::LogLevel level, const std::string& line);

    std::ostream& console;
    std::ofstream file;
    engine::LogLevel consoleMinimum = engine::LogLevel::Warning;
    std::atomic<int> errors = 0;
    mutable std::mutex lastErrorLock;
    std::string lastErrorLine;
};
