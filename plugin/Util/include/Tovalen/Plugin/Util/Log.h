#pragma once
// The plugin library's log line sink. The client routes it into its own log;
// until then lines go to standard error.
//
// Levels: Info for normal states, a missing optional piece included (a
// feature whose module has not landed, an unset service address); Warning
// for a real problem the game works around (a request that failed, a
// fallback taken); Error for faults (unreadable files, bad data, a failed
// decode, a wrong call).

#include <functional>
#include <string_view>

namespace Tovalen::Plugin::Util {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// An empty sink restores the standard-error default.
void SetLogSink(LogSink sink);
void LogInfo(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);

}  // namespace Tovalen::Plugin::Util
