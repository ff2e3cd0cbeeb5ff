/*
 * Sends each log line to the installed sink, or to stderr with a level prefix when there is none;
 * a sink replaces stderr rather than adding to it.
 */
#include "Tovalen/Plugin/Util/Log.h"

#include <cstdio>

namespace Tovalen::Plugin::Util {
namespace {

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

void Emit(LogLevel level, std::string_view line) {
    if (auto& sink = Sink()) {
        sink(level, line);
        return;
    }
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void LogInfo(std::string_view line) { Emit(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Emit(LogLevel::Warning, line); }
void LogError(std::string_view line) { Emit(LogLevel::Error, line); }

}  // namespace Tovalen::Plugin::Util
