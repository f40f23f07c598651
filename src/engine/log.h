#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Log lines go to stderr unless a sink is installed on this thread (tests capture them this way).
using LogSink = std::function<void(LogLevel, std::string_view)>;

void logMessage(LogLevel level, std::string_view text);
void logInfo(std::string_view text);
void logWarning(std::string_view text);
void logError(std::string_view text);

// Installs a sink for the current thread for the lifetime of this object.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink previous_;
};

// An observer hears every line of `level` or above on this thread, whatever the sink, for as long
// as the handle lives (the online error reports watch errors this way).
using LogObserver = std::function<void(LogLevel, std::string_view)>;
std::shared_ptr<void> observeLog(LogLevel level, LogObserver fn);

}  // namespace engine
