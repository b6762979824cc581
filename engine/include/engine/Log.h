#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// One sink for every log line of the process; tests install their own to capture lines.
using LogSink = std::function<void(LogLevel, const std::string&)>;

void setLogSink(LogSink sink);  // empty restores the default sink (standard error)
void setLogMinimumLevel(LogLevel level);
const char* logLevelName(LogLevel level);  // "D", "I", "W", "E"

void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The assertion line for impossible cases: "<source> function:<name> line:<n>" at error priority.
// The source path is shortened to start at its "Classes/" folder when it has one.
void logAssertion(const char* file, const char* function, int line);

}  // namespace engine

#define ENGINE_ASSERT_LOG() ::engine::logAssertion(__FILE__, __func__, __LINE__)
