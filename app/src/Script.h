#pragma once
// The --script file: one command a line, '#' starts a comment.
//   tap X Y            a tap at canvas units (1080x1920, y down)
//   tap-node PATH      a tap at the centre of the node (its path as the UI dump prints it)
//   wait SECONDS       virtual time passes, frame by frame
//   frames N           N frames
//   screenshot FILE [WxH]
//   pause / resume     the app goes to the background / comes back
//   quit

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

Script ParseScript(std::string_view text, std::string_view fileName);

}  // namespace Tovalen::App
