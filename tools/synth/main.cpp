// tovalen-synth OUTDIR [--report FILE] [--only NAME]
// Writes every clip of the game's sound catalogue to OUTDIR/Audio/<name>.wav
// and prints (and with --report, writes as JSON lines) each clip's length,
// peak and loudness, so the build log shows what the game will sound like.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Tovalen/Synth/Clips.h"

// Renders the catalogue one clip at a time: each is made, measured, written and printed before the
// next begins. Exit code 2 means a bad command line or an unknown --only name; 1 means a
// directory, clip or report could not be written. The first clip that fails ends the run, leaving
// the earlier ones in place.
int main(int argc, char** argv) {
    using namespace Tovalen::Synth;
    std::string outDir, report, only;
    // A flag that comes last, without its value, matches neither flag branch and ends in the
    // error, as does a second bare argument.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--report" && i + 1 < argc) {
            report = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (!a.empty() && a[0] != '-' && outDir.empty()) {
            outDir = a;
        } else {
            std::fprintf(stderr, "tovalen-synth: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: tovalen-synth OUTDIR [--report FILE] [--only NAME]\n");
        return 2;
    }
    const std::filesystem::path audio = std::filesystem::path(outDir) / "Audio";
    std::error_code ec;
    std::filesystem::create_directories(audio, ec);
    if (ec) {
        std::fprintf(stderr, "tovalen-synth: cannot create %s: %s\n", audio.c_str(), ec.message().c_str());
        return 1;
    }
    std::string lines;
    int written = 0;
    for (const ClipRecipe& clip : Catalogue()) {
        // The name must match exactly; a skipped clip costs nothing, since the sound is only built
        // by make().
        if (!only.empty() && clip.name != only) continue;
        const Buffer b = clip.make();
        const Levels l = Measure(b);
        const std::string file = (audio / (clip.name + ".wav")).string();
        if (!WriteWav(file, b)) {
            std::fprintf(stderr, "tovalen-synth: cannot write %s\n", file.c_str());
            return 1;
        }
        ++written;
        std::printf("%-16s %-6s %6.2f s  peak %6.1f dBFS  loudness %6.1f dBFS\n", clip.name.c_str(),
                    clip.kind == ClipKind::Music ? "music" : "effect", l.seconds, l.peakDb, l.loudnessDb);
        char line[256];
        std::snprintf(line, sizeof line, "{\"name\":\"%s\",\"kind\":\"%s\",\"seconds\":%.3f,\"peakDb\":%.2f,\"loudnessDb\":%.2f}\n",
                      clip.name.c_str(), clip.kind == ClipKind::Music ? "music" : "effect", l.seconds, l.peakDb, l.loudnessDb);
        // Held back until the loop is done, so a run that fails midway leaves an existing report
        // untouched.
        lines += line;
    }
    // Catches a mistyped name, which would otherwise look like a successful run.
    if (!only.empty() && written == 0) {
        std::fprintf(stderr, "tovalen-synth: no clip named '%s'\n", only.c_str());
        return 2;
    }
    if (!report.empty()) {
        std::ofstream out(report, std::ios::trunc);
        out << lines;
        if (!out) {
            std::fprintf(stderr, "tovalen-synth: cannot write %s\n", report.c_str());
            return 1;
        }
    }
    return 0;
}
