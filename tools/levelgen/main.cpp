// tovalen-levelgen: level tools for designers.
//   tovalen-levelgen solve [--max-states N] < level.txt
//     the fewest pours of a level in the text form of LevelText.h, with one
//     optimal solution;
//   tovalen-levelgen grade < level.txt
//     the grading measures and the difficulty;
//   tovalen-levelgen generate [--seed N] [--threads N] [--levels N] [--measures FILE] DIR
//     writes every level table to DIR/<Table>.jsonl;
//   tovalen-levelgen verify [--every N] [--threads N] DIR
//     checks the tables in DIR; exit status 1 when any check fails.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "Tovalen/LevelGen/LevelText.h"
#include "Tovalen/LevelGen/Generate.h"
#include "Tovalen/LevelGen/Solver.h"
#include "Tovalen/LevelGen/Verify.h"

using namespace Tovalen::LevelGen;

namespace {

// Returns the exit status so that callers can write "return Usage()". Status 2 is a wrong command
// line, apart from 1 for bad input or a failure and 3 for a search that hit its state cap.
int Usage() {
    std::fprintf(stderr,
                 "usage: tovalen-levelgen solve [--max-states N] < level.txt\n"
                 "       tovalen-levelgen grade < level.txt\n"
                 "       tovalen-levelgen generate [--seed N] [--threads N] [--levels N] [--measures FILE] DIR\n"
                 "       tovalen-levelgen verify [--every N] [--threads N] DIR\n");
    return 2;
}

int SolveCommand(int argc, char** argv) {
    SolveOptions options;
    // Options start at 2, after the program and the command name. An option without its value
    // fails the i + 1 test and ends in the usage text.
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--max-states" && i + 1 < argc) {
            options.maxStates = std::strtoull(argv[++i], nullptr, 10);
        } else {
            return Usage();
        }
    }
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const ParsedLevel level = ParseLevelText(text);
    if (!level.error.empty()) {
        std::fprintf(stderr, "tovalen-levelgen: %s\n", level.error.c_str());
        return 1;
    }
    // Needs no CheckLevel first: a level that breaks a limit comes back as BadLevel with its
    // reason in r.error.
    const SolveResult r = Solve(level.tubes, options);
    switch (r.status) {
        case SolveStatus::Solved:
            std::printf("pours %d\n", r.pours);
            for (const Move& m : r.moves) std::printf("%s\n", FormatMove(m).c_str());
            break;
        // A proof that no solution exists is a full answer, so the exit status stays 0.
        case SolveStatus::Unsolvable:
            std::printf("unsolvable\n");
            break;
        case SolveStatus::StateCap:
            std::printf("unknown: state cap of %zu reached\n", options.maxStates);
            break;
        // Returns at once, since there was no search whose figures could be printed below.
        case SolveStatus::BadLevel:
            std::fprintf(stderr, "tovalen-levelgen: %s\n", r.error.c_str());
            return 1;
    }
    // The casts match %llu, because std::uint64_t is unsigned long on some platforms.
    std::printf("states %llu explored, %llu stored, %zu bytes\n", static_cast<unsigned long long>(r.statesExplored),
                static_cast<unsigned long long>(r.statesStored), r.peakBytes);
    // Status 3 lets a script tell "not decided within the cap" from both answers, solved and
    // unsolvable.
    return r.status == SolveStatus::StateCap ? 3 : 0;
}

// Reads standard input to its end and parses it into level. On failure the message is already
// printed, so the caller only has to return 1.
bool ReadLevel(ParsedLevel& level) {
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    level = ParseLevelText(text);
    if (level.error.empty()) return true;
    std::fprintf(stderr, "tovalen-levelgen: %s\n", level.error.c_str());
    return false;
}

int GradeCommand(int argc) {
    // This command takes no options, so the program and command names are the whole command line.
    if (argc != 2) return Usage();
    ParsedLevel level;
    if (!ReadLevel(level)) return 1;
    // Checked here because Measures carries a status but no error text; the reason for a bad level
    // would otherwise be lost.
    const std::string bad = CheckLevel(level.tubes);
    if (!bad.empty()) {
        std::fprintf(stderr, "tovalen-levelgen: %s\n", bad.c_str());
        return 1;
    }
    const Measures m = Measure(level.tubes);
    if (m.status != SolveStatus::Solved) {
        std::printf("%s\n", ToString(m.status));
        // The same exit statuses as solve: 3 when the cap was reached, 0 for a proven unsolvable
        // level.
        return m.status == SolveStatus::StateCap ? 3 : 0;
    }
    std::printf("pours %d\nexplored %llu\nfirst moves %d\ndead share %.3f\nbranching %.2f\nscore %.3f\ndifficulty %d\n", m.pours,
                static_cast<unsigned long long>(m.explored), m.firstMoves, m.deadShare, m.branching, m.score, Grade(m.score));
    return 0;
}

// A whole decimal number for an option; false on anything else.
bool Number(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    // strtoll leaves end at the first character it did not use: "12x" stops at the x and fails,
    // and "abc" stops at once. The *text test refuses the empty string, where end would also point
    // at the terminator. "-5" passes, so callers check the range themselves.
    return *text && *end == 0;
}

int GenerateCommand(int argc, char** argv) {
    GenerateOptions options;
    std::string measures;
    std::string dir;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long v = 0;
        // In this chain the comma expression stores the value and skips it in one statement. A
        // value that fails its test matches no later branch, as the option starts with "--", and
        // so ends in Usage: "--threads 0" does. A negative seed wraps to unsigned, -1 giving the
        // largest 64-bit value.
        if (arg == "--seed" && i + 1 < argc && Number(argv[i + 1], v)) options.seed = static_cast<std::uint64_t>(v), ++i;
        else if (arg == "--threads" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1 && v <= 64) options.threads = static_cast<int>(v), ++i;
        else if (arg == "--levels" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1 && v <= 100000) options.levelCount = static_cast<int>(v), ++i;
        else if (arg == "--measures" && i + 1 < argc) measures = argv[++i];
        else if (dir.empty() && !arg.starts_with("--")) dir = arg;
        else return Usage();
    }
    if (dir.empty()) return Usage();
    // Progress goes to stderr, which leaves the hash as the only line on stdout.
    options.progress = [](const std::string& s) { std::fprintf(stderr, "%s\n", s.c_str()); };
    // Exceptions from generating or writing become one message and status 1.
    try {
        const Tables tables = GenerateTables(options);
        WriteTables(tables, dir, measures);
        // Printed only after the tables are written. Two runs can be compared by this line, padded
        // to the 16 hex digits of a 64-bit value.
        std::printf("hash %016llx\n", static_cast<unsigned long long>(TablesHash(tables)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovalen-levelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Parses like GenerateCommand: one directory, in any position among the options; a second one is
// refused because dir is already set.
int VerifyCommand(int argc, char** argv) {
    VerifyOptions options;
    std::string dir;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long v = 0;
        if (arg == "--every" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1) options.solveEvery = static_cast<int>(v), ++i;
        else if (arg == "--threads" && i + 1 < argc && Number(argv[i + 1], v) && v >= 1 && v <= 64) options.threads = static_cast<int>(v), ++i;
        else if (dir.empty() && !arg.starts_with("--")) dir = arg;
        else return Usage();
    }
    if (dir.empty()) return Usage();
    const VerifyReport report = VerifyTables(dir, options);
    // Notes and the summary go to stdout and each failed check to stderr, so the failures can be
    // collected on their own.
    for (const std::string& n : report.notes) std::printf("%s\n", n.c_str());
    for (const std::string& e : report.errors) std::fprintf(stderr, "FAIL %s\n", e.c_str());
    std::printf("%s: %zu failed checks\n", report.errors.empty() ? "ok" : "failed", report.errors.size());
    return report.errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Guards the read of argv[1]. The commands get the unshifted arguments, which is why their own
    // parsing starts at index 2.
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "solve") return SolveCommand(argc, argv);
    if (command == "grade") return GradeCommand(argc);
    if (command == "generate") return GenerateCommand(argc, argv);
    if (command == "verify") return VerifyCommand(argc, argv);
    return Usage();
}
