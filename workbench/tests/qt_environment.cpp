// One QApplication for all window tests, off screen unless a platform is
// set, on a screen of the same size at every scale factor, with settings in
// a private folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "common/numericlocale.h"
#include "platform/testsupport/offscreenscreen.h"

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

}  // namespace

}  // namespace qt_environment
