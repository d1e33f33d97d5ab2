// One QApplication for all window tests, off screen unless a platform is
// set, on a screen of the same size at every scale factor, with settings in
// a private folder; and a Workbench of its own for each test, so that no
// session state, announcement, link or dialog of one test reaches the next.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "common/numericlocale.h"
#include "platform/mdi/busycursor.h"
#include "platform/testsupport/offscreenscreen.h"
#include "platform/testsupport/probe.h"
#include "workbench/services/appstate.h"

namespace qt_environment {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        screen_ = std::make_unique<platform::OffscreenTestScreen>("wbui_test");
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->path()));
        app_ = std::make_unique<QApplication>(screen_->argc(), screen_->argv());
        common::ResetNumericLocale();
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
        QCoreApplication::setApplicationName(QStringLiteral("OSTREL_UI"));
    }
    void TearDown() override {
        app_.reset();
        config_.reset();
        screen_.reset();
    }

private:
    std::unique_ptr<platform::OffscreenTestScreen> screen_;
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A fresh Workbench from the start of each test to its end; a test that
// leaves the busy pointer on fails, and the pointer is taken back.
class WorkbenchPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        workbench_ = std::make_unique<wb::Workbench>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        workbench_.reset();
        if (platform::BusyDepth() != 0) {
            ADD_FAILURE() << "the busy pointer is still on (depth " << platform::BusyDepth() << ")";
            while (platform::BusyDepth() > 0) platform::EndBusy();
        }
    }

private:
    std::unique_ptr<wb::Workbench> workbench_;
};

[[maybe_unused]] const bool kWorkbenchPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorkbenchPerTest);
    return true;
}();

}  // namespace

}  // namespace qt_environment
