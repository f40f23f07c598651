/*
 * Sends each log line to the sink installed on the calling thread or, when there is none, to
 * stderr with a level prefix. ScopedLogSink swaps that thread-local sink and puts the former one
 * back when destroyed, so nested scopes must end innermost first.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {
namespace {
thread_local LogSink currentSink;
}

void logMessage(LogLevel level, std::string_view text) {
    if (currentSink) {
        currentSink(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
void logInfo(std::string_view text) { logMessage(LogLevel::Info, text); }
void logWarning(std::string_view text) { logMessage(LogLevel::Warning, text); }
void logError(std::string_view text) { logMessage(LogLevel::Error, text); }

ScopedLogSink::ScopedLogSink(LogSink sink) : previous_(std::move(currentSink)) { currentSink = std::move(sink); }
ScopedLogSink::~ScopedLogSink() { currentSink = std::move(previous_); }

}  // namespace engine
