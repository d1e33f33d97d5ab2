#include "workbench/services/appstate.h"

#include <cstdio>
#include <cstdlib>

namespace wb {

namespace {
wbcore::Dialogs* g_ui = nullptr;
}

wbcore::WorkbenchState& WS() {
    static wbcore::WorkbenchState state;
    return state;
}

wbcore::Dialogs& UI() {
    if (!g_ui) {
        std::fputs("ostrel_ui: no dialog interface installed\n", stderr);
        std::abort();
    }
    return *g_ui;
}

void SetUI(wbcore::Dialogs* ui) { g_ui = ui; }

QString LocaleNumber(const QString& numberText) {
    QString t = numberText;
    if (WS().DecimalComma != 0) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString LocaleNumber(const std::string& numberText) {
    return LocaleNumber(QString::fromStdString(numberText));
}

SessionEvents& Session() {
    static SessionEvents events;
    return events;
}

}  // namespace wb
