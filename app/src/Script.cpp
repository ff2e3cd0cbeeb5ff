/*
 * Turns the text of a run script into a list of commands with their line numbers, or into messages
 * saying what is wrong with it. LoadScriptFile reads the file and hands its text to ParseScript,
 * which cuts each line into words, checks them and stores one command a line. Parsing goes on past
 * a bad line, so one run can report several mistakes. Good commands stay in the result beside the
 * errors, so a caller must see that the error list is empty before running them, as
 * Runner::LoadScript does.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "AppOptions.h"
#include "Tovalen/Plugin/Util/FileIO.h"

namespace Tovalen::App {
namespace {

// The words are views into the caller's text and hold only while it lives. '\r' counts as a blank,
// so files with CRLF line ends parse the same. There is no quoting: a path or node name with a
// space becomes two words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number: "12px" stops at 'p' and fails, as do an empty word and a
// value too large for the type. For floating-point types from_chars also accepts "inf" and "nan",
// so callers test isfinite themselves.
template <typename T>
bool Number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

Script ParseScript(std::string_view text, std::string_view fileName) {
    Script script;
    if (text.size() > kMaxScriptBytes) {
        script.errors.push_back(std::string(fileName) + ": larger than 1 MiB, the limit for a script");
        return script;
    }
    int lineNo = 0;
    size_t pos = 0;
    size_t badLines = 0;
    double length = 0;  // virtual seconds the waits and frames run
    // The last line needs no '\n': its end becomes text.size(), and pos then moves one past that,
    // which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Cuts at '#' anywhere in the line, so no argument can contain one.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = Words(line);
        if (w.empty()) continue;

        ScriptCommand c;
        c.line = lineNo;
        std::string error;
        const std::string_view op = w[0];
        // Callers test this first with &&: on a wrong count, w[1] is not read and the message set
        // here is not replaced.
        auto args = [&](size_t lo, size_t hi) {
            if (w.size() - 1 < lo || w.size() - 1 > hi) {
                error = std::string(op) + (lo == hi ? " takes " + std::to_string(lo) : " takes " + std::to_string(lo) +
                                                                                         " to " + std::to_string(hi)) +
                        " argument" + (hi == 1 ? "" : "s");
                return false;
            }
            return true;
        };
        if (op == "tap") {
            c.op = ScriptOp::Tap;
            if (args(2, 2) && (!Number(w[1], c.x) || !Number(w[2], c.y) || !std::isfinite(c.x) || !std::isfinite(c.y)))
                error = "tap wants two numbers (canvas units)";
        } else if (op == "tap-node") {
            c.op = ScriptOp::TapNode;
            if (args(1, 1)) c.text = std::string(w[1]);
        } else if (op == "wait") {
            c.op = ScriptOp::Wait;
            if (args(1, 1) && (!Number(w[1], c.seconds) || !std::isfinite(c.seconds) || c.seconds < 0 ||
                               c.seconds > kMaxRunSeconds))
                error = "wait wants a number of seconds from 0 to 86400";
        } else if (op == "frames") {
            c.op = ScriptOp::Frames;
            if (args(1, 1) && (!Number(w[1], c.frames) || c.frames < 0 || c.frames > kMaxRunFrames))
                error = "frames wants a whole number from 0 to 5184000";
        } else if (op == "screenshot") {
            c.op = ScriptOp::Screenshot;
            if (args(1, 2)) {
                c.text = std::string(w[1]);
                if (w.size() == 3) {
                    if (const auto size = ParseSize(w[2])) {
                        c.width = size->first;
                        c.height = size->second;
                    } else {
                        error = "screenshot size wants WIDTHxHEIGHT";
                    }
                }
            }
        } else if (op == "pause" || op == "resume" || op == "quit") {
            c.op = op == "pause" ? ScriptOp::Pause : op == "resume" ? ScriptOp::Resume : ScriptOp::Quit;
            // The result can be dropped, since a wrong count has already filled error.
            args(0, 0);
        } else {
            error = "unknown command '" + std::string(op) + "'";
        }
        // Comes before the push, so the list never exceeds the limit. Only a further valid command
        // ends parsing here.
        if (error.empty() && script.commands.size() == kMaxScriptCommands) {
            script.errors.push_back(std::string(fileName) + ":" + std::to_string(lineNo) +
                                    ": more than 10000 commands, the limit for a script");
            return script;
        }
        if (error.empty()) {
            // Frames count as 1/60 s each: "frames 90" adds 1.5 s.
            length += c.op == ScriptOp::Wait ? c.seconds : c.op == ScriptOp::Frames ? c.frames / 60.0 : 0;
            script.commands.push_back(std::move(c));
        } else if (++badLines <= kMaxScriptErrors) {
            script.errors.push_back(std::string(fileName) + ":" + std::to_string(lineNo) + ": " + error);
        }
    }
    if (badLines > kMaxScriptErrors)
        script.errors.push_back(std::string(fileName) + ": " + std::to_string(badLines - kMaxScriptErrors) +
                                " more bad lines");
    // Two waits of 50000 s each pass alone but fail here together. The small slack absorbs
    // rounding in the sum, and ceil keeps a slight excess from being printed as the limit itself.
    if (length > kMaxScriptSeconds + 1e-9)
        script.errors.push_back(std::string(fileName) + ": its waits and frames run " +
                                std::to_string(static_cast<long long>(std::ceil(length))) +
                                " s; the limit for a script is 86400 s (a day) of virtual time");
    return script;
}

Script LoadScriptFile(const std::string& path) {
    Script script;
    std::error_code ec;
    // Asked before reading, so a huge file is never read into memory.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxScriptBytes) {
        script.errors.push_back(path + ": larger than 1 MiB, the limit for a script");
        return script;
    }
    // A file whose size could not be read also gets here, and its failure is reported below.
    const Plugin::Util::FileRead read = Plugin::Util::ReadWholeFile(path);
    if (read.status != Plugin::Util::FileRead::Status::Ok) {
        script.errors.push_back("cannot read " + path + ": " +
                                (read.status == Plugin::Util::FileRead::Status::Missing ? "no such file" : read.error));
        return script;
    }
    return ParseScript(read.data, path);
}

}  // namespace Tovalen::App
