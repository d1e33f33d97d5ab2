// Test child: reads "child.txt" of its working folder ("<ms> <exit code>"),
// sleeps that long, then writes "done.txt" with its argument count and folder.
// With ms -1 it waits instead until "go" appears in the folder (at most a
// minute), so a test decides when it would write. A third word "hold" makes
// it take its run's hold of the folder's exchange files of OSTRELBATCH then,
// as the program does at its start, and write "hold.txt": 1 when it got it.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/exchangelock.h"

int main(int argc, char**) {
    int ms = 0, code = 0;
    std::string hold;
    std::ifstream("child.txt") >> ms >> code >> hold;
    if (ms >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists("go") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (hold == "hold") {
        common::ExchangeLock run;
        std::string refusal;
        std::ofstream("hold.txt")
            << (run.TakeForRun(std::filesystem::current_path(), "OSTRELBATCH", refusal) ? 1 : 0);
    }
    std::ofstream("done.txt") << argc - 1 << "\n" << std::filesystem::current_path().string();
    return code;
}
