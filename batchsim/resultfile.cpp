// "from_batch.dat": time profile, final state and distillate fractions.
// Windows-1252 text with CRLF line ends; written under a temporary name of this
// process and renamed after the final block.
#include <cerrno>
#include <cmath>
#include <system_error>

#include "batchsim/batchcore.h"
#include "common/codepage.h"
#include "common/fortranio.h"
#include "common/textfile.h"
#include "platform/textconsole/forcedend.h"

namespace batchsim {

namespace {

constexpr const char* kWriteFailure = "Fehler beim Schreiben in die Datei: ";

std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string I(long v, int w) { return common::FormatI(v, w); }
// Every real field keeps its "E" and a two-digit exponent: a mole fraction
// below 1E-99 is written as 0, as the workbench would hold it.
std::string E(double v, int w, int d) { return common::FormatExchangeE(v, w, d); }

// The cause of a failed open or write of the result file, from errno.
std::error_code LastError() { return {errno ? errno : EIO, std::generic_category()}; }

// "from_batch.dat: Kein Speicherplatz auf dem Gerät", and that the run ends so.
void ReportFileFailure(BatchContext& ctx, const char* caption, const std::error_code& ec) {
    if (ctx.screen)
        ctx.screen->Ask(std::string(kResultFileName) + ": " + common::SystemErrorText(ec) +
                            "\r\nRechnung ohne Ergebnis beendet.",
                        caption, BoxButtons::Ok);
}

// Writes one line; a failed write is reported and the file discarded.
bool PutLine(BatchContext& ctx, const std::string& utf8) {
    auto& rf = ctx.cw.result;
    if (!rf.open) return false;
    errno = 0;
    rf.out << common::Utf8ToAnsi(utf8) << "\r\n";
    if (!rf.out) {
        const std::error_code ec = LastError();
        DiscardResultFile(ctx);
        ReportFileFailure(ctx, kWriteFailure, ec);
        return false;
    }
    return true;
}

}  // namespace

bool OpenResultFile(BatchContext& ctx) {
    auto& rf = ctx.cw.result;
    DiscardResultFile(ctx);
    rf.target = ctx.workDir / kResultFileName;
    // A name of this process: a run beside it in the folder keeps its own.
    rf.temporary = common::AtomicTempPath(rf.target);
    // A result of an earlier run must not outlive this one.
    std::error_code ec;
    std::filesystem::remove(rf.target, ec);
    if (!common::MayWrite(rf.target, ec) || !common::MayWrite(rf.temporary, ec)) {
        ReportFileFailure(ctx, kOpenFailure, ec);
        return false;
    }
    rf.out.clear();
    errno = 0;
    rf.out.open(rf.temporary, std::ios::binary | std::ios::trunc);
    if (!rf.out) {
        ec = LastError();
        rf.out.close();
        ReportFileFailure(ctx, kOpenFailure, ec);
        return false;
    }
    rf.open = true;
    textconsole::RemoveAtForcedEnd(rf.temporary);

    const int n = ctx.mod.ComponentCount;
    std::string title = "  Nr.    Zeit    ";
    for (int i = 1; i <= n; ++i) title += "xD(" + I(i, 4) + ")" + Blanks(8);
    for (int i = 1; i <= n; ++i) title += "Sum xD(" + I(i, 4) + ")" + Blanks(8);
    for (int i = 1; i <= n; ++i) title += "xB(" + I(i, 4) + ")" + Blanks(8);
    title += "TD/°C" + Blanks(13) + "TB/°C" + Blanks(11) + "D/kmol" + Blanks(9) + "B/kmol" +
             Blanks(10) + "QH/kJ";
    // The first line names the input the result answers.
    for (const std::string& line :
         {"  Eingabe " + std::string(kInputFileName) + ", Kennung " + ctx.inputIdentity,
          std::string(), std::string(), Blanks(30) + " Z E I T P R O F I L E ",
          Blanks(30) + std::string(23, '*'), title, std::string("$T"),
          I(n, 4) + "," + I(ctx.set.TimeStepCount, 4)})
        if (!PutLine(ctx, line)) return false;
    return true;
}

bool WriteProfileLine(BatchContext& ctx, const RunBook& run, const ComponentArray& headX,
                      const ComponentArray& stillX, double headT, double stillT) {
    const int n = ctx.mod.ComponentCount;
    std::string line = I(run.StepNumber, 3);
    bool finite = true;
    auto value = [&line, &finite](double v) {
        const std::string field = E(v, 13, 6);
        finite = finite && field.find('*') == std::string::npos;
        line += ", " + field;
    };
    value(run.ElapsedTime);
    for (int i = 1; i <= n; ++i) value(headX[i]);
    for (int i = 1; i <= n; ++i) value(MeanDistillate(run, i));
    for (int i = 1; i <= n; ++i) value(stillX[i]);
    value(headT);
    value(stillT);
    value(run.DistillateAmount);
    value(run.StillContent);
    value(0.0);  // heat duty: not computed
    if (!finite) {
        // Never a result with values that are not numbers (or beyond 1E+99).
        DiscardResultFile(ctx);
        if (ctx.screen)
            ctx.screen->Ask(
                "Rechnung ohne Ergebnis beendet: Werte der Zeitschritte nicht berechenbar", "OK",
                BoxButtons::Ok);
        return false;
    }
    return PutLine(ctx, line);
}

bool FinishResultFile(BatchContext& ctx, const RunBook& run, const ComponentArray& stillX) {
    auto& rf = ctx.cw.result;
    const int n = ctx.mod.ComponentCount;
    std::vector<std::string> lines = {"",
                                      Blanks(8) + "E N D E R G E B N I S",
                                      Blanks(8) + std::string(21, '*'),
                                      "",
                                      "  Heizwaerme =" + E(ctx.col.HeatDuty, 14, 4) + " kJ",
                                      "  Destillatmenge =" + E(run.DistillateAmount, 14, 7) +
                                          " kmol" +
                                          "  Blaseninhalt =" + E(run.StillContent, 14, 7)};
    for (int i = 1; i <= n; ++i)
        lines.push_back("  xD(" + I(i, 2) + ")=" + E(MeanDistillate(run, i), 11, 5) + Blanks(20) +
                        "xB(" + I(i, 2) + ")=" + E(stillX[i], 11, 5));
    lines.push_back("");
    lines.push_back("  D e s t i l l a t f r a k t i o n e n");
    for (int f = 1; f <= run.FractionNumber - 1; ++f) {
        lines.push_back("");
        lines.push_back("  Fraktion(" + I(f, 4) + ")" +
                        "Stoffmenge =" + E(run.FractionAmount[f], 14, 7) + " kmol");
        for (int i = 1; i <= n; ++i)
            lines.push_back("  x(" + I(i, 2) + ")=" + E(run.FractionComposition[f][i], 11, 5));
        lines.push_back("");
        lines.push_back(
            "  Temperaturen zu Beginn:  Kopf:" + E(run.FractionStartHeadTemperature[f], 14, 7) +
            "°C" + Blanks(5) + "Sumpf:" + E(run.FractionStartStillTemperature[f], 14, 7) + "°C");
        lines.push_back("");
        lines.push_back(
            "  Temperaturen am Ende:    Kopf:" + E(run.FractionEndHeadTemperature[f], 14, 7) +
            "°C" + Blanks(5) + "Sumpf:" + E(run.FractionEndStillTemperature[f], 14, 7) + "°C");
    }
    for (const std::string& line : lines)
        if (!PutLine(ctx, line)) return false;
    errno = 0;
    rf.out.flush();
    bool written = static_cast<bool>(rf.out);
    std::error_code ec;
    if (!written) ec = LastError();
    rf.out.close();
    rf.open = false;
    if (written && rf.out.fail()) {
        written = false;
        ec = LastError();
    }
    if (written && common::SyncFile(rf.temporary, ec) && common::MayWrite(rf.target, ec))
        std::filesystem::rename(rf.temporary, rf.target, ec);
    textconsole::RemoveAtForcedEnd({});
    if (!written || ec) {
        std::error_code removed;
        std::filesystem::remove(rf.temporary, removed);
        ReportFileFailure(ctx, kWriteFailure, ec);
        return false;
    }
    return true;
}

void DiscardResultFile(BatchContext& ctx) {
    auto& rf = ctx.cw.result;
    if (!rf.open) return;
    rf.out.close();
    rf.out.clear();
    rf.open = false;
    std::error_code ec;
    std::filesystem::remove(rf.temporary, ec);
    textconsole::RemoveAtForcedEnd({});
}

}  // namespace batchsim
