// The 2D window's export row under the curve tabs: the curve of the open tab
// to the clipboard or into an X-Y file, with the list separator.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/filetext.h"
#include "wbcore/numtext.h"
#include "wbcore/workfolder.h"
#include "wbcore/xyfile.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/services/appstate.h"

namespace wb {

using graph2d::Q;

namespace {

// An index below 0 or past the end gives an empty string, so the header built in CurveXyLines
// stays complete and only lacks the name. The sign is tested before the cast to size_t, where a
// negative index would become a huge one.
std::string Trimmed(const wbcore::WorkbenchState& ws, int c) {
    const auto& info = ws.thermo.mix.ComponentInfo;
    if (c < 0 || c >= static_cast<int>(info.size())) return {};
    return info[static_cast<size_t>(c)].Name.trimmed();
}

}  // namespace

// --- Curve export --------------------------------------------------------------

void frmGraph2D::BuildExportControls() {
    auto* clip = new QPushButton(QString::fromUtf8("Kurve in Clipboard"), fraKurven_);
    clip->setObjectName("cmdClipboard");
    auto* save = new QPushButton(QString::fromUtf8("Kurve in File .XY speichern"), fraKurven_);
    save->setObjectName("cmdSaveCurveAsXY");
    cmbSep_ = new QComboBox(fraKurven_);
    cmbSep_->setObjectName("cmbSep");
    cmbSep_->addItems({"Trennzeichen Semikolon", "Trennzeichen Komma", "Trennzeichen Tab"});
    const std::string& sep = WS().ListSeparator;
    // A separator other than comma or tab shows as Semikolon, the same fallback cmbSep_Click uses
    // when it writes.
    cmbSep_->setCurrentIndex(sep == "," ? 1 : sep == "\t" ? 2 : 0);
    auto* row = new QHBoxLayout;
    row->addWidget(clip);
    row->addWidget(save);
    row->addWidget(cmbSep_);
    row->addStretch();
    if (auto* v = qobject_cast<QVBoxLayout*>(fraKurven_->layout())) v->insertLayout(1, row);
    connect(clip, &QPushButton::clicked, this, [this] { cmdClipboard_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSaveCurveAsXY_Click(); });
    // The signal activated comes only from a choice by the user, so the setCurrentIndex in
    // cmbSep_Click does not call the handler again.
    connect(cmbSep_, &QComboBox::activated, this, [this](int i) { cmbSep_Click(i); });
}

void frmGraph2D::cmbSep_Click(int Index) {
    // This must mirror the order of the box entries: 1 is comma, 2 is tab, and 0 or anything else
    // is semicolon.
    WS().ListSeparator = Index == 1 ? "," : Index == 2 ? "\t" : ";";
    if (cmbSep_ != nullptr && cmbSep_->currentIndex() != Index) cmbSep_->setCurrentIndex(Index);
}

// Builds one row per point, x and y parted by a tab and closed by CR LF. The tab is fixed: the
// list separator applies to the X-Y file only. Slots count from 1, and a slot outside 1 to
// kCurveSlots gives an empty text.
QString frmGraph2D::CurveClipboardText(int s) const {
    QString text;
    if (s < 1 || s > kCurveSlots) return text;
    const bool comma = WS().DecimalComma != 0;
    for (const QPointF& p : SeriesOf(0, s).points)
        text += Q(wbcore::FormatLocaleSingle(static_cast<float>(p.x()), comma) + "\t" +
                  wbcore::FormatLocaleSingle(static_cast<float>(p.y()), comma) + "\r\n");
    return text;
}

std::vector<std::string> frmGraph2D::CurveXyLines(int s) const {
    const wbcore::WorkbenchState& ws = WS();
    const int c1 = ws.Component1Index, c2 = ws.Component2Index;
    const std::string i1 = common::PlainInt(c1), i2 = common::PlainInt(c2);
    std::string header;
    // With components 1 and 2 named A and B, an isostere diagram gives "Kurvenpunkte, x = T, A(1),
    // B(2)" and the other kinds give "Kurvenpunkte, x = x(2),  A (1),   B (2)".
    if (thermo::IsosterKind(ws.DiagramType))
        header = "Kurvenpunkte, x = T, " + Trimmed(ws, c1) + "(" + i1 + "),  " + Trimmed(ws, c2) +
                 "(" + i2 + ")";
    else
        header = "Kurvenpunkte, x = x(" + i2 + "),  " + Trimmed(ws, c1) + " (" + i1 + "),   " +
                 Trimmed(ws, c2) + " (" + i2 + ")";
    // Record 0 is reserved for the point count, so the curve itself starts at record 1. An invalid
    // slot adds no points and still yields a header with count 0.
    std::vector<wbcore::CurvePointRec> pts(1);
    if (s >= 1 && s <= kCurveSlots)
        for (const QPointF& p : SeriesOf(0, s).points)
            pts.push_back({static_cast<float>(p.y()), static_cast<float>(p.x()), 0.0f});
    // Set after the loop because only then is the count known: three points make four records, and
    // X of record 0 becomes 3.
    pts[0].X = static_cast<float>(pts.size() - 1);
    return wbcore::XyFileLines(header, pts, static_cast<int>(pts.size()) - 1, ws.ListSeparator);
}

void frmGraph2D::cmdClipboard_Click() {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(CurveClipboardText(fraKurven_->CurrentSlot()));
}

void frmGraph2D::cmdSaveCurveAsXY_Click() {
    wbcore::WorkbenchState& ws = WS();
    // The slot is taken before the dialogs, so the curve whose tab was open at the click is the
    // one written.
    const int s = fraKurven_->CurrentSlot();
    wbcore::SaveDialogRequest req;
    req.Title = "Kurve speichern als *.XY";
    req.Filter = "systemeigene XY-Datei (*.XY)|*.XY";
    req.DefaultExt = ".XY";
    req.InitialName = ws.XyFileName;
    req.InitialDir = ws.XyDirectory;
    // The dialog's own prompt is off because the overwrite question is asked below; otherwise the
    // user would have to answer twice.
    req.OverwritePrompt = false;
    std::string path;
    if (!wbcore::ChooseSavePath(ws, UI(), req, path)) return;
    ws.XyFileName = path;
    // parent_path drops the trailing slash, so it is put back: "/data/k.XY" gives "/data/". A bare
    // file name has no directory and leaves it empty. Name and directory are kept even if the user
    // then declines to overwrite.
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    ws.XyDirectory = dir;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        !UI().AskYesNo("WARNUNG", "Eine solche Datei ist bereits vorhanden.\nÜberschreiben?"))
        return;
    wbcore::WriteFileLines(path, CurveXyLines(s), "FEHLER", UI());
}

}  // namespace wb
