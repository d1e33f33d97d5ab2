#include "session.h"

#include <filesystem>
#include <system_error>

#include "batchexchange.h"
#include "common/textfile.h"
#include "dialogs.h"
#include "projectfile.h"
#include "resultlog.h"
#include "workbench_state.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

bool HasLoadedMixture(const WorkbenchState& ws) {
    return ws.thermo.mix.NumComponents >= 2 && ws.thermo.mix.DataLoadedOK != kFalse;
}

bool ExitSession(WorkbenchState& ws, Dialogs& ui, std::string& logError) {
    if (!ws.BankFileName.empty() && HasLoadedMixture(ws))
        SaveProjectFile(ws, ws.LastSessionFile, ui);
    logError.clear();
    bool logWritten = true;
    if (ws.LogFileOpen) {
        const std::string planned = ws.LogFileName;
        logWritten = WriteLogCsv(ws, Now(), logError);
        if (logWritten && ws.LogFileName != planned)
            ui.ShowMessage(MsgIcon::Information, "Hinweis",
                           LogRenamedText(planned, ws.LogFileName));
        // Written rows are not written again when the user stays after the
        // other protocol failed.
        if (logWritten) ForgetLogRows(ws);
    }
    if (ws.DistLog.Count > 0) {
        const std::string planned = ws.DistLog.FileName;
        std::string error, written;
        if (!WriteDistProtocol(ws, ws.DistLog, Now(), error, &written)) {
            logError += (logError.empty() ? "" : "\r\n") + error;
            logWritten = false;
        } else if (!planned.empty() && written != planned) {
            ui.ShowMessage(MsgIcon::Information, "Hinweis", LogRenamedText(planned, written));
        }
    }
    if (!ws.LogFileName.empty()) {
        // The same file the log was written to, found without regard to case.
        const fs::path target = ResolveWorkFile(ws, ws.LogFileName);
        const fs::path found = common::FindFileNoCase(target);
        std::error_code ec;
        if (!found.empty() && fs::file_size(found, ec) == 0 && !ec) fs::remove(found, ec);
    }
    return logWritten;
}

}  // namespace wbcore
