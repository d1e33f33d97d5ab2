// One QApplication for the chart tests, off screen on a screen of the same
// size at every scale factor.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "common/numericlocale.h"
#include "platform/testsupport/offscreenscreen.h"

namespace {

class QtApp : public ::testing::Environment {
public:
    void SetUp() override {
        screen_ = std::make_unique<platform::OffscreenTestScreen>("chart3dtest");
        app_ = std::make_unique<QApplication>(screen_->argc(), screen_->argv());
        common::ResetNumericLocale();
    }
    void TearDown() override {
        app_.reset();
        screen_.reset();
    }

private:
    std::unique_ptr<platform::OffscreenTestScreen> screen_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnv =
    ::testing::AddGlobalTestEnvironment(new QtApp);

}  // namespace
