#pragma once

#include <engine/Log.h>

// Fuzzing runs millions of inputs: the log lines of refused ones would swamp the output.
inline void quietLog() {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
}
