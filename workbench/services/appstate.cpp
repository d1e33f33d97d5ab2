#include "workbench/services/appstate.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/mdi/wheelguard.h"

namespace wb {

namespace {

Workbench* g_current = nullptr;

Workbench& Current() {
    if (!g_current) {
        std::fputs("ostrel_ui: no workbench\n", stderr);
        std::abort();
    }
    return *g_current;
}

}  // namespace

Workbench::Workbench() : previous_(g_current) {
    g_current = this;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        wheel_ = std::make_unique<::platform::WheelGuard>();
}

Workbench::~Workbench() {
    if (g_current == this) g_current = previous_;
}

wbcore::WorkbenchState& WS() { return Current().state; }

wbcore::Dialogs& UI() {
    wbcore::Dialogs* ui = Current().ui;
    if (!ui) {
        std::fputs("ostrel_ui: no dialog interface installed\n", stderr);
        std::abort();
    }
    return *ui;
}

void SetUI(wbcore::Dialogs* ui) { Current().ui = ui; }

WindowLinks& Links() { return Current().links; }

QString LocaleNumber(const QString& numberText) {
    QString t = numberText;
    if (WS().DecimalComma != 0) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString LocaleNumber(const std::string& numberText) {
    return LocaleNumber(QString::fromStdString(numberText));
}

SessionEvents& Session() { return Current().events; }

}  // namespace wb
