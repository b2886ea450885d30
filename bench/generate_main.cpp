// tirelune-bench-generate PATH DRAWS [--per-day N] [--wed-sat] [--seed S] [--game 2008]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "history_generator.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PATH DRAWS [--per-day N] [--wed-sat] [--seed S] [--game 2008]\n",
                     argv[0]);
        return 2;
    }
    GeneratorOptions options;
    // Text that isn't a number reads as 0, which gives a file with its header line alone.
    options.draws = std::strtoull(argv[2], nullptr, 10);
    for (int i = 3; i < argc; ++i) {
        // The test on i + 1 keeps a flag at the very end from reading past the arguments; without
        // its value it falls through to the last branch and is refused as unknown.
        if (!std::strcmp(argv[i], "--per-day") && i + 1 < argc) {
            options.perDay = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (!std::strcmp(argv[i], "--game") && i + 1 < argc && !std::strcmp(argv[i + 1], "2008")) {
            options.game2008 = true;
            ++i;
        } else if (!std::strcmp(argv[i], "--wed-sat")) {
            options.wednesdaysAndSaturdays = true;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::string error;
    // Status 1 means the file could not be written as asked, while 2 is kept for wrong arguments.
    if (!WriteGeneratedHistory(argv[1], options, CurrentLocalYear(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
