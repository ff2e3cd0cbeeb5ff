#pragma once
// The plugin library's log line sink. The client routes it into its own log;
// until then lines go to standard error.

#include <functional>
#include <string_view>

namespace Tovalen::Plugin::Util {

enum class LogLevel { Info, Error };

using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// An empty sink restores the standard-error default.
void SetLogSink(LogSink sink);
void LogInfo(std::string_view line);
void LogError(std::string_view line);

}  // namespace Tovalen::Plugin::Util
