/*
 * Takes over the engine's log sink and copies what arrives to an optional file and, from a minimum
 * level up, to the console. Errors are also counted and the newest one kept for lastError().
 */
#include "RunLog.h"

bool RunLog::open(const std::string& path, bool verbose) {
    if (!path.empty()) {
        file.open(path, std::ios::out | std::ios::trunc);
        if (!file)
            return false;
    }
    consoleMinimum = verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) { write(level, line); });
    return true;
}

// The engine calls this under its sink lock, so lines from the network thread do not interleave.
void RunLog::write(engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) {
        ++errors;
        // lastError() does not take the engine's sink lock, so the string needs a lock of its own.
        const std::lock_guard<std::mutex> hold(lastErrorLock);
        lastErrorLine = line;
    }
    const char* tag = engine::logLevelName(level);
    if (file.is_open()) {
        file << '[' << tag << "] " << line << '\n';
        file.flush();
    }
    if (level >= consoleMinimum)
        console << '[' << tag << "] " << line << std::endl;
}

std::string RunLog::lastError() const {
    const std::lock_guard<std::mutex> hold(lastErrorLock);
    return lastErrorLine;
}
