// OSTREL_UI: the workbench. Start-up: the work folder becomes the current
// folder, the Qt dialogs are installed, and the main window runs its start-up.
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/numericlocale.h"
#include "common/textfile.h"
#include "platform/dialogs/qtdialogs.h"
#include "platform/display/displayfallback.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/shelldialogs.h"

int main(int argc, char* argv[]) {
    platform::DisplayFallback display;
    QApplication app(argc, argv);
    common::ResetNumericLocale();
    if (display.Unreachable()) {
        std::fputs("OSTREL braucht eine grafische Anzeige, es ist aber keine erreichbar "
                   "(DISPLAY oder WAYLAND_DISPLAY prüfen).\n",
                   stderr);
        return 1;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QCoreApplication::setApplicationName(QStringLiteral("OSTREL_UI"));
    // Qt's own texts (file dialog columns and the like) in German where the
    // translations are installed.
    platform::InstallGermanQtTexts();

    // What the windows share: the session, its announcements, the links and
    // the dialogs.
    wb::Workbench workbench;
    wb::ShellDialogs ui;
    wb::SetUI(&ui);

    const std::filesystem::path work = wbcore::DefaultWorkFolder();
    std::error_code ec;
    if (!wbcore::EnsureWorkFolder(work) || (std::filesystem::current_path(work, ec), ec)) {
        ui.ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                       "Der Arbeitsordner " + work.string() +
                           " kann nicht angelegt oder geöffnet werden.\r\n"
                           "Setzen Sie OSTREL_WORKDIR auf einen beschreibbaren Ordner.");
        return 1;
    }
    // Saves killed part-way in an earlier session left their temporary files.
    common::RemoveStaleTemporaries(work);

    wbcore::StartupContext ctx;
    ctx.ProgramDir = QCoreApplication::applicationDirPath().toStdString();
    ctx.WorkDir = std::filesystem::current_path(ec).string();
    ctx.DecimalComma = QLocale::system().toString(0.75).contains(QLatin1Char(','));

    wb::mdiOstrel w(ctx);
    ui.SetParentWidget(&w);
    // Full screen also where no window manager maximises (a virtual screen).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w.setGeometry(screen->availableGeometry());
    w.showMaximized();
    const int rc = app.exec();
    wb::SetUI(nullptr);
    return rc;
}
