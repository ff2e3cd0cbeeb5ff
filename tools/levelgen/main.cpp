// tovalen-levelgen: level tools for designers.
//   tovalen-levelgen solve [--max-states N] < level.txt
// reads a level in the text form of LevelText.h and prints the fewest pours
// and one optimal solution.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "Tovalen/LevelGen/LevelText.h"
#include "Tovalen/LevelGen/Solver.h"

using namespace Tovalen::LevelGen;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tovalen-levelgen solve [--max-states N] < level.txt\n");
    return 2;
}

int SolveCommand(int argc, char** argv) {
    SolveOptions options;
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
    const SolveResult r = Solve(level.tubes, options);
    switch (r.status) {
        case SolveStatus::Solved:
            std::printf("pours %d\n", r.pours);
            for (const Move& m : r.moves) std::printf("%s\n", FormatMove(m).c_str());
            break;
        case SolveStatus::Unsolvable:
            std::printf("unsolvable\n");
            break;
        case SolveStatus::StateCap:
            std::printf("unknown: state cap of %zu reached\n", options.maxStates);
            break;
        case SolveStatus::BadLevel:
            std::fprintf(stderr, "tovalen-levelgen: %s\n", r.error.c_str());
            return 1;
    }
    std::printf("states %llu explored, %llu stored, %zu bytes\n", static_cast<unsigned long long>(r.statesExplored),
                static_cast<unsigned long long>(r.statesStored), r.peakBytes);
    return r.status == SolveStatus::StateCap ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    if (command == "solve") return SolveCommand(argc, argv);
    return Usage();
}
