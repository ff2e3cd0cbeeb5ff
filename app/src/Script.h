#pragma once
// The --script file: one command a line, '#' starts a comment.
//   tap X Y            a tap at canvas units (1080x1920, y down)
//   tap-node PATH      a tap at the centre of the node (its path as the UI dump prints it)
//   wait SECONDS       virtual time passes, frame by frame
//   frames N           N frames
//   screenshot FILE [WxH]
//   pause / resume     the app goes to the background / comes back
//   quit
//
// Limits, so that no file keeps the program busy for ever: a script holds at
// most 1 MiB and 10000 commands; a wait is 0 to 86400 s and frames 0 to
// 5184000 (a day at 60 frames a second), and all of them together add up to
// at most that day. Past the first 20 bad lines only their count is given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovalen::App {

enum class ScriptOp : uint8_t { Tap, TapNode, Wait, Frames, Screenshot, Pause, Resume, Quit };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;       // 1-based, for messages
    float x = 0, y = 0;  // Tap
    double seconds = 0;  // Wait
    int frames = 0;      // Frames
    std::string text;    // TapNode path, Screenshot file
    int width = 0, height = 0;  // Screenshot size (0: the output's)
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "FILE:LINE: what is wrong"; empty when good
};

constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr std::size_t kMaxScriptCommands = 10000;
constexpr double kMaxScriptSeconds = 86400;  // waits and frames (at 1/60 s) together
constexpr std::size_t kMaxScriptErrors = 20;  // reported one by one

Script ParseScript(std::string_view text, std::string_view fileName);
// Reads and parses the file: a file that is missing, not a regular file or
// larger than kMaxScriptBytes is one error naming it.
Script LoadScriptFile(const std::string& path);

}  // namespace Tovalen::App
