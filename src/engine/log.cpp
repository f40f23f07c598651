/*
 * Sends each log line first to the thread's observers and then to its sink, or to stderr when no
 * sink is set. Sink, observer list and re-entry flag are thread-local, so no locks are needed and
 * other threads' lines go unheard.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {
namespace {
thread_local LogSink currentSink;
struct Observer {
    LogLevel level;
    LogObserver fn;
};
thread_local std::vector<std::weak_ptr<Observer>> observers;
thread_local bool observing = false;

void tellObservers(LogLevel level, std::string_view text) {
    if (observing || observers.empty()) return;  // a line an observer logs is not heard again
    observing = true;
    std::erase_if(observers, [](const std::weak_ptr<Observer>& o) { return o.expired(); });
    // Iterates over a copy because an observer may call observeLog, whose push_back could
    // invalidate the iterators.
    const auto copy = observers;
    for (const auto& weak : copy)
        if (auto o = weak.lock(); o && level >= o->level) o->fn(level, text);
    observing = false;
}
}  // namespace

std::shared_ptr<void> observeLog(LogLevel level, LogObserver fn) {
    auto o = std::make_shared<Observer>(Observer{level, std::move(fn)});
    // The list keeps only a weak reference, so dropping the returned handle ends the observation.
    observers.push_back(o);
    return o;
}

void logMessage(LogLevel level, std::string_view text) {
    tellObservers(level, text);
    if (currentSink) {
        currentSink(level, text);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
void logInfo(std::string_view text) { logMessage(LogLevel::Info, text); }
void logWarning(std::string_view text) { logMessage(LogLevel::Warning, text); }
void logError(std::string_view text) { logMessage(LogLevel::Error, text); }

// Scopes must end in reverse order of creation, since each puts back the sink it replaced.
ScopedLogSink::ScopedLogSink(LogSink sink) : previous_(std::move(currentSink)) { currentSink = std::move(sink); }
ScopedLogSink::~ScopedLogSink() { currentSink = std::move(previous_); }

}  // namespace engine
