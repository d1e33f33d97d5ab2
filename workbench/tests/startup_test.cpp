// The workbench as a process: without a display it can reach it says so and
// ends, whatever platform Qt is told to use.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace startup_test {

namespace {

namespace fs = std::filesystem;

TEST(Startup, WithoutAReachableDisplayTheWorkbenchSaysSoAndEnds) {
    const fs::path program = fs::path(OSTREL_PROGRAM_DIR) / "ostrel_ui";
    ASSERT_TRUE(fs::exists(program));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    const fs::path err = folder / "stderr.txt";
    // A display that is named but not there, with Qt's own choice of platform
    // and with the platforms desktop sessions name; no display at all.
    for (const std::string env :
         {"-u QT_QPA_PLATFORM DISPLAY=:65000", "QT_QPA_PLATFORM=xcb DISPLAY=:65000",
          "QT_QPA_PLATFORM=wayland DISPLAY=:65000", "-u QT_QPA_PLATFORM -u DISPLAY"}) {
        const std::string cmd = "cd '" + folder.string() + "' && env -u WAYLAND_DISPLAY " + env +
                                " OSTREL_WORKDIR='" + (folder / "work").string() +
                                "' timeout 120 '" + program.string() + "' 2> '" + err.string() +
                                "' < /dev/null";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << env;
        EXPECT_EQ(WEXITSTATUS(status), 1) << env;
        std::ifstream in(err, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("OSTREL braucht eine grafische Anzeige, es ist aber keine erreichbar "
                            "(DISPLAY oder WAYLAND_DISPLAY prüfen)."),
                  std::string::npos)
            << env << ": " << text;
        // It ended before it set up its work folder.
        EXPECT_FALSE(fs::exists(folder / "work")) << env;
    }
}

}  // namespace

}  // namespace startup_test
