// Test child: reads "child.txt" of its working folder ("<ms> <exit code>"),
// sleeps that long, then writes "done.txt" with its argument count and folder.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char**) {
    int ms = 0, code = 0;
    std::ifstream("child.txt") >> ms >> code;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::ofstream("done.txt") << argc - 1 << "\n" << std::filesystem::current_path().string();
    return code;
}
