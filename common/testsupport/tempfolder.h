#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// with all it holds when the test is done (kept when OSTREL_KEEP_TMP is set,
// to look at what a test wrote). The name carries the prefix, the test's
// name, the process and a running number, so that tests running side by side
// never share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "ostrel_test") {
        static std::atomic<int> counter{0};
        std::string name(prefix);
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("_") + info->test_suite_name() + "_" + info->name();
        name += "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised tests name themselves "Suite/Name"
        path_ = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        if (std::getenv("OSTREL_KEEP_TMP")) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes content to the file name in the folder, bytes as given.
    void Write(const std::string& name, std::string_view content) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
    }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
