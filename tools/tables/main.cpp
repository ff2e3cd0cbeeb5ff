// tovalen-tables build OUT.db [SOURCE.jsonl ...]: the build's table step.
#include <cstdio>
#include <string_view>

#include "Tovalen/Tools/Tables/TableBuild.h"

// With argc at least 3, argv + 3 is at most the end of the arguments, so naming no source gives an
// empty list. Exit code 2 means bad usage, 1 a failed build.
int main(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[1]) != "build") {
        std::fprintf(stderr, "usage: tovalen-tables build OUT.db [SOURCE.jsonl ...]\n");
        return 2;
    }
    std::vector<std::filesystem::path> sources(argv + 3, argv + argc);
    auto error = Tovalen::Tools::Tables::BuildTables(argv[2], sources);
    if (!error.empty()) {
        std::fprintf(stderr, "[Tables] %s\n", error.c_str());
        return 1;
    }
    return 0;
}
