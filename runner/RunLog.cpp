#include "RunLog.h"

#include <cstdio>

bool RunLog::open(const std::string& path) {
    if (!path.empty()) {
        file.open(path, std::ios::out | std::ios::trunc);
        if (!file)
            return false;
        minimum = engine::LogLevel::Debug;
    }
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) { write(level, line); });
    return true;
}

void RunLog::write(engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error)
        ++errors;
    if (level < minimum)
        return;
    if (file.is_open()) {
        file << '[' << engine::logLevelName(level) << "] " << line << '\n';
        file.flush();
    } else {
        std::fprintf(stderr, "[%s] %s\n", engine::logLevelName(level), line.c_str());
    }
}
