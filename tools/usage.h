#pragma once
// Command lines of the sweeps, tools and benchmarks with a main of their own:
// "--help" or "-h" prints the usage and ends with 0; an argument the program
// does not take prints it and ends with 2.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tools {

inline bool IsUsageRequest(const char* arg) {
    return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

// Prints the usage and ends the program when any argument asks for it.
inline void UsageOnRequest(int argc, char** argv, const char* usage) {
    for (int i = 1; i < argc; ++i)
        if (IsUsageRequest(argv[i])) {
            std::fputs(usage, stdout);
            std::exit(0);
        }
}

[[noreturn]] inline void RefuseArguments(const char* what, const char* usage) {
    std::fprintf(stderr, "%s\n%s", what, usage);
    std::exit(2);
}

// For programs that take no arguments at all.
inline void NoArguments(int argc, char** argv, const char* usage) {
    UsageOnRequest(argc, argv, usage);
    if (argc > 1) RefuseArguments((std::string("unknown argument: ") + argv[1]).c_str(), usage);
}

// For programs whose only argument is "--list N" (how many faulty cases to
// print): N, 0 without it.
inline int ListArgument(int argc, char** argv, const char* usage) {
    UsageOnRequest(argc, argv, usage);
    int list = 0;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--list") == 0 && a + 1 < argc)
            list = std::atoi(argv[++a]);
        else
            RefuseArguments((std::string("unknown argument: ") + argv[a]).c_str(), usage);
    }
    return list;
}

}  // namespace tools
