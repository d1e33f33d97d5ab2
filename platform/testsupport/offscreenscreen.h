#pragma once
// The screen of the test programs that draw off screen. Qt's off-screen
// platform has a screen of 800 x 800 device pixels, which QT_SCALE_FACTOR
// divides (400 x 400 at a factor of 2). The tests get one of
// kLogicalWidth x kLogicalHeight at every factor instead: the program's
// arguments name a configuration of that size, in device pixels, for the
// application object. Another platform (QT_QPA_PLATFORM set to it) keeps
// its own screen. OSTREL_TEST_SCREEN=<width>x<height> gives a screen of that
// many device pixels instead, which the factor divides as a real screen's.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cmath>
#include <vector>

namespace platform {

class OffscreenTestScreen {
public:
    static constexpr int kLogicalWidth = 1920;
    static constexpr int kLogicalHeight = 1200;

    // Sets QT_QPA_PLATFORM to "offscreen" when it is empty.
    explicit OffscreenTestScreen(const char* program) : program_(program) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        args_.push_back(program_.data());
        args_.push_back(nullptr);
        if (qgetenv("QT_QPA_PLATFORM") != "offscreen" || !dir_.isValid()) return;
        bool ok = false;
        double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        if (!ok || !(factor > 0)) factor = 1;
        int width = static_cast<int>(std::lround(kLogicalWidth * factor));
        int height = static_cast<int>(std::lround(kLogicalHeight * factor));
        if (const QStringList size =
                qEnvironmentVariable("OSTREL_TEST_SCREEN").split(QLatin1Char('x'));
            size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
            width = size[0].toInt();
            height = size[1].toInt();
        }
        const QString path = dir_.filePath(QStringLiteral("screen.json"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, "
                               "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                               "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
        f.close();
        platform_ = "offscreen:configfile=" + QFile::encodeName(QDir::toNativeSeparators(path));
        args_.insert(args_.end() - 1, {option_.data(), platform_.data()});
    }
    OffscreenTestScreen(const OffscreenTestScreen&) = delete;
    OffscreenTestScreen& operator=(const OffscreenTestScreen&) = delete;

    // For the application object; they live as long as this object.
    int& argc() {
        argc_ = static_cast<int>(args_.size()) - 1;
        return argc_;
    }
    char** argv() { return args_.data(); }

private:
    QByteArray program_;
    QByteArray option_ = "-platform";
    QByteArray platform_;
    QTemporaryDir dir_;
    std::vector<char*> args_;
    int argc_ = 0;
};

}  // namespace platform
