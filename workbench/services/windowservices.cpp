#include "workbench/services/windowservices.h"

#include <QString>
#include <cctype>
#include <filesystem>
#include <vector>

#include "platform/help/helpviewer.h"
#include "wbcore/dialogs.h"
#include "wbcore/filetext.h"
#include "wbcore/unifacfiles.h"
#include "wbcore/workbench_state.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices_qt.h"

namespace fs = std::filesystem;

namespace wb {

namespace {

constexpr const char* kCrLf = "\r\n";

template <class V>
auto at(const V& v, int i) -> typename V::value_type {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : typename V::value_type{};
}

// The leading number of a text as a reader of whole numbers takes it: blanks,
// an optional sign and digits; 0 when there is none.
int leadingNumber(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    long v = 0;
    bool any = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 1000000000L) {
        v = v * 10 + (s[i++] - '0');
        any = true;
    }
    return any ? static_cast<int>(negative ? -v : v) : 0;
}

std::string revision() {
    const std::string v = kProgramVersion;
    const auto p1 = v.find('.');
    const auto p2 = p1 == std::string::npos ? p1 : v.find('.', p1 + 1);
    return p2 == std::string::npos ? std::string("0") : v.substr(p2 + 1);
}

}  // namespace

std::string ShortenPath(const std::string& Path, int MaxLen) {
    // Counted in characters, so a multi-byte letter is never cut apart.
    const QString p = QString::fromStdString(Path);
    const int L = static_cast<int>(p.size());
    if (MaxLen >= L) return Path;
    const QChar sep = QChar(fs::path::preferred_separator);
    const int from = L - MaxLen + 6;  // 1-based
    const int pos = from >= 1 ? static_cast<int>(p.indexOf(sep, from - 1)) : -1;
    QString out = p.left(3) + QStringLiteral("...");
    if (pos >= 0) out += p.mid(pos);
    return out.toStdString();
}

std::string KompStatusText(const wbcore::WorkbenchState& ws) {
    if (ws.BankFileName.empty()) return "... noch keine Datenbank";
    std::string t = "Datenbank " + ws.BankFileName + kCrLf + "mit " + std::to_string(ws.BankCount) +
                    " Stoffen" + kCrLf + kCrLf;
    const auto& mix = ws.thermo.mix;
    const int n = mix.NumComponents;
    if (n == 0) {
        t += " noch keine Stoffe gewählt ";
    } else {
        t += std::string("Mischungskomponenten:") + kCrLf;
        for (int i = 1; i <= n; ++i) {
            const thermo::ComponentInfoRec info = at(mix.ComponentInfo, i);
            // "10." and up: the numbers below 10 get a blank, the columns stay.
            t += std::string(n >= 10 && i < 10 ? " " : "") + std::to_string(i) + ".   " +
                 info.Formula.str() + info.CasNo.str() +
                 info.Name.trimmed() + " (#" + std::to_string(at(ws.CompBankIndex, i)) + ")" +
                 kCrLf;
        }
    }
    t += std::string(kCrLf) + kCrLf + "(weitere geladene Projekt-Parameter s. unter \"Optionen\"";
    return t;
}

std::string BatchStatusText(const wbcore::WorkbenchState& ws) {
    if (ws.ExpCount == 0) return "... noch keine geladen";
    if (ws.ExpUnsaved)
        return std::to_string(ws.ExpCount) + " Datensätze verfügbar," + kCrLf +
               "aber noch nicht gespeichert";
    return "Datenfile " + ws.ExpFileName + kCrLf + "mit " + std::to_string(ws.ExpCount) +
           " Datensätzen";
}

std::string InfoText() {
    std::string t = "Ostrel - Phasengleichgewichte von Gemischen";
    t += kCrLf;
    t += "Revision 6.2." + revision() + kCrLf;
    t += kCrLf;
    t += "Arbeitsumgebung OSTREL_UI mit dem Batch-Destillationsprogramm OSTRELBATCH";
    t += kCrLf;
    t += "und dem Anpassungsprogramm GRADUX.";
    t += kCrLf;
    t += kCrLf;
    t += "Hinweise zur Bedienung: Menü \"Hilfe\".";
    return t;
}

void ShowKompStatus(const wbcore::WorkbenchState& ws, wbcore::Dialogs& ui) {
    ui.ShowColumns(kKompStatusTitle, KompStatusText(ws));
}

void ShowBatchStatus(const wbcore::WorkbenchState& ws, wbcore::Dialogs& ui) {
    ui.ShowMessage(wbcore::MsgIcon::Information, kBatchStatusTitle, BatchStatusText(ws));
}

void ShowInfo(wbcore::Dialogs& ui) {
    ui.ShowMessage(wbcore::MsgIcon::Information, kInfoTitle, InfoText());
}

std::string HelpFolder(const wbcore::WorkbenchState& ws) {
    return (fs::path(ws.thermo.models.ProgramDir) / "help").string();
}

void ShowHelpContext(QWidget* parent, int context) {
    helpviewer::ShowTopic(parent, Q(HelpFolder(WS())), context);
}

void CloseAllHelp() { helpviewer::CloseAll(); }

std::string UnifacTableText(const std::string& programDir, const std::string& fileName,
                            bool modified) {
    std::string t =
        modified ? std::string("Mod. UNIFAC (Dortmund)") + kCrLf + "5th revision (2006)" + kCrLf
                 : std::string("UNIFAC") + kCrLf + "6th revision (2003)" + kCrLf;
    for (const char* h : {"====================", "AC = aromatic C-atom", "cy = cyclic structure",
                          "===================="})
        t += std::string(h) + kCrLf;

    std::vector<std::string> lines;
    const fs::path file = wbcore::FindUnifacFile(programDir, fileName);
    if (!file.empty()) wbcore::ReadAnsiLines(file, lines);

    // First value: the number of parameter records, which are skipped; then
    // the number of subgroup lines, which is not trusted as a bound.
    std::size_t next = 0;
    if (next < lines.size()) {
        const std::size_t records =
            static_cast<std::size_t>(std::max(0, leadingNumber(lines[next])));
        next = std::min(lines.size(), next + 1 + records);
    }
    if (next < lines.size()) ++next;

    const std::size_t nameLength = modified ? 10 : 11;
    auto entry = [&](const std::string& line) {
        const int number = leadingNumber(line.substr(0, 5));
        const std::string name = line.size() > 6 ? line.substr(6, nameLength) : std::string();
        t += (number >= 0 ? " " : "") + std::to_string(number) + "     " + name + kCrLf;
    };
    if (next >= lines.size()) entry(std::string());  // nothing to list: a single line 0
    for (; next < lines.size(); ++next) entry(lines[next]);
    return t;
}

}  // namespace wb
