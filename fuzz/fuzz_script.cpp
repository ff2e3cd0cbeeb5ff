// Arbitrary text as a --script file: the parser gives commands and numbered
// errors, never crashes, and keeps every command inside the script limits
// (a wait or frame count the run loop could not take, or more commands than
// allowed, would be a fault).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "AppOptions.h"
#include "Script.h"

using namespace Tovalen::App;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Script script = ParseScript(text, "fuzz.txt");
    if (script.commands.size() > kMaxScriptCommands || script.errors.size() > kMaxScriptErrors + 3) std::abort();
    double length = 0;
    int lastLine = 0;
    for (const ScriptCommand& c : script.commands) {
        if (c.line <= lastLine) std::abort();  // in file order, one a line
        lastLine = c.line;
        switch (c.op) {
            case ScriptOp::Wait:
                if (!std::isfinite(c.seconds) || c.seconds < 0 || c.seconds > kMaxRunSeconds) std::abort();
                length += c.seconds;
                break;
            case ScriptOp::Frames:
                if (c.frames < 0 || c.frames > kMaxRunFrames) std::abort();
                length += c.frames / 60.0;
                break;
            case ScriptOp::Tap:
                if (!std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
                break;
            case ScriptOp::TapNode:
            case ScriptOp::Screenshot:
                if (c.text.empty()) std::abort();
                break;
            default:
                break;
        }
    }
    if (script.errors.empty() && length > kMaxScriptSeconds + 1e-6) std::abort();
    return 0;
}
