/*
 * Formats printf-style messages and passes each as one printable line to the sink, or to stderr
 * when none is set. The logging functions all end in emit, which holds one mutex while it checks
 * the level and writes, so lines from different threads do not mix.
 */
#include "engine/Log.h"

#include "engine/PrintableText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// The network thread may log too, so the sink is guarded.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}
LogSink& sink() {
    static LogSink current;
    return current;
}
LogLevel& minimumLevel() {
    static LogLevel level = LogLevel::Debug;
    return level;
}

void emit(LogLevel level, const char* format, va_list args) {
    // The first pass only measures and uses up its argument list, so it works on a copy. "abc"
    // measures 3 and needs a buffer of 4 for the NUL.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    // A line may carry any text the game was given, which must neither start a line of its own nor
    // reach a terminal as an escape sequence.
    const std::string line = PrintableText::of(std::string_view(buffer.data(), static_cast<size_t>(length)));

    // Held while the sink runs, so a sink must not log or change the log settings: the mutex is
    // not recursive.
    std::lock_guard lock(sinkMutex());
    if (level < minimumLevel())
        return;
    if (sink()) {
        sink()(level, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
    }
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

// Once this returns, the old sink is no longer running. An empty sink brings back stderr.
void setLogSink(LogSink newSink) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

void setLogMinimumLevel(LogLevel level) {
    std::lock_guard lock(sinkMutex());
    minimumLevel() = level;
}

// A macro because va_start must stand in the variadic function itself.
#define ENGINE_EMIT(level)     \
    va_list args;              \
    va_start(args, format);    \
    emit(level, format, args); \
    va_end(args)

void log(LogLevel level, const char* format, ...) {
    ENGINE_EMIT(level);
}
void logDebug(const char* format, ...) {
    ENGINE_EMIT(LogLevel::Debug);
}
void logInfo(const char* format, ...) {
    ENGINE_EMIT(LogLevel::Info);
}
void logError(const char* format, ...) {
    ENGINE_EMIT(LogLevel::Error);
}

#undef ENGINE_EMIT

void logAssertion(const char* file, const char* function, int line) {
    // Cuts the path to start at its first "Classes/", or keeps it whole. The assertion is only
    // logged; execution goes on.
    const char* shortened = std::strstr(file, "Classes/");
    log(LogLevel::Error, "%s function:%s line:%d", shortened ? shortened : file, function, line);
}

}  // namespace engine
