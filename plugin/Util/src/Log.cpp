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
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

}  // namespace

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void LogInfo(std::string_view line) { Emit(LogLevel::Info, line); }
void LogError(std::string_view line) { Emit(LogLevel::Error, line); }

}  // namespace Tovalen::Plugin::Util
