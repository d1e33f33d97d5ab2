// Test child: reads "child.txt" of its working folder ("<ms> <exit code>"),
// sleeps that long, then writes "done.txt" with its argument count and folder.
// With ms -1 it waits instead until "go" appears in the folder (at most a
// minute), so a test decides when it would write.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char**) {
    int ms = 0, code = 0;
    std::ifstream("child.txt") >> ms >> code;
    if (ms >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists("go") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream("done.txt") << argc - 1 << "\n" << std::filesystem::current_path().string();
    return code;
}
