// Constructions of the 2D window: the liquid-liquid binodal and tie line,
// the McCabe-Thiele staircase, and the export of a curve to the clipboard
// or an X-Y file.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/filetext.h"
#include "wbcore/workfolder.h"
#include "wbcore/xyfile.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/diagrams/staircase.h"
#include "workbench/shell/appstate.h"

namespace wb {

using graph2d::Batch;
using graph2d::Q;

namespace {

// Draws the liquid-liquid binodal, the tie line and the McCabe-Thiele staircase into the chart,
// and exports a curve as text. Inputs and results pass through the shared workbench state.
// Binodal, tie line and curved operating line each take an ordinary curve slot, which must be
// allocated before it is styled or filled, whereas the other McCabe-Thiele parts use series with
// fixed numbers. Point lists handed to the slot and file routines start with a record whose X
// holds the count, so the data begin at index 1. The export methods read the points back from the
// chart's series.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// The first free curve slot, 0 when all are taken.
int FirstFree(const frmGraph2D& w) {
    for (int i = 1; i <= frmGraph2D::kCurveSlots; ++i)
        if (w.CurveSlotFree(i)) return i;
    return 0;
}

std::string FullMessage() {
    return "Maximal " + common::PlainNumber(frmGraph2D::kCurveSlots, common::kSingleDigits) +
           " Kurven möglich\nLöschen Sie vorhandene Kurven";
}

// Returns an empty name for an index below zero or past the component list, so the header in
// CurveXyLines can still be built.
std::string Trimmed(const wbcore::WorkbenchState& ws, int c) {
    const auto& info = ws.thermo.mix.ComponentInfo;
    if (c < 0 || c >= static_cast<int>(info.size())) return {};
    return info[static_cast<size_t>(c)].Name.trimmed();
}

}  // namespace

// --- Binodal and tie line ----------------------------------------------------

void frmGraph2D::mnuAddLLE_Click() {
    wbcore::WorkbenchState& ws = WS();
    // The binodal yields one curve; later draws keep their own count.
    const int curvesPerDraw = ws.CurvesPerDraw;
    ws.CurvesPerDraw = 1;
    mnuDelTotal_->setEnabled(true);
    // DrawBinodalCurve sets the diagram type to 41 and does not put it back, so the caller's type
    // is saved here and restored after the call, also when the calculation was aborted.
    const int type = ws.DiagramType;
    ws.DiagramType = 41;
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;
    // The upper temperature limit lies 2 % of the window height above the top edge, plus the
    // offset between axis and calculation. With an axis from 20 to 120 and an offset of 273 it is
    // 122 + 273 = 395.
    float tLimit =
        static_cast<float>(w.YMax + 0.02 * (w.YMax - w.YMin) + static_cast<float>(ws.TOutOffset));
    DrawBinodalCurve(tLimit);
    ws.DiagramType = type;
    ws.CurvesPerDraw = curvesPerDraw;
}

void frmGraph2D::DrawBinodalCurve(float& TLimit) {
    wbcore::WorkbenchState& ws = WS();
    std::vector<wbcore::CurvePointRec> curve1(2), curve2(2);
    // One element more than there are components, so that component numbers starting at 1 can
    // serve as indices.
    std::vector<double> X(static_cast<size_t>(ws.thermo.mix.NumComponents + 1), 0.0);
    thermo::Flag outside = 0, abort = 0;
    std::string label;
    ws.DiagramType = 41;
    {
        // The scope limits the wait cursor to the calculation. It is gone again before any message
        // about missing slots appears.
        BusyPointer busy;
        wbdiag::CurveSink sink;
        sink.Message = [](wbcore::MsgIcon icon, std::string_view title, std::string_view text) {
            if (HasUI()) UI().ShowMessage(icon, std::string(title), std::string(text));
        };
        sink.StatusText = [this](std::string_view t) { SetStatus(2, Q(std::string(t))); };
        wbdiag::CalcCurve(ws, sink, 41, ws.FixedTemperature, ws.FixedPressure, ws.FixedX2, curve1,
                          curve2, X, ws.Component1Index, ws.Component2Index, outside,
                          ws.DrawRealCurve, TLimit, ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2,
                          ws.GapVapour, label, abort);
    }
    // Nothing in the chart has been changed up to here, so an aborted calculation leaves an
    // earlier binodal in place.
    if (abort != 0) return;
    // The component pair is stored in ascending order, so a binodal drawn for 5 and 3 is
    // recognised when it is requested for 3 and 5. The pressure has to match exactly.
    const BinodalOf key{true, ws.FixedPressure, std::min(ws.Component1Index, ws.Component2Index),
                        std::max(ws.Component1Index, ws.Component2Index)};
    // Earlier drawings of the same binodal are removed before the test for a free slot. A redraw
    // therefore replaces the curve instead of adding a second one.
    for (int i = 1; i <= kCurveSlots; ++i) {
        const BinodalOf& b = binodalOf_[static_cast<size_t>(i)];
        if (b.drawn && b.p == key.p && b.lo == key.lo && b.hi == key.hi) mnuSubDelKurv_Click(i);
    }
    if (FirstFree(*this) == 0) {
        Message(0, "Binodalkurve nicht mehr möglich", FullMessage());
        return;
    }
    int s = 0;
    bool full = false;
    AllocateCurveSlot(s, curve1, full);
    if (full) return;
    currentCurveSlot_ = s;
    thirdValues_[static_cast<size_t>(s)].assign(1, 0.0f);  // no third values
    // Recorded under the slot number so that the loop above can find this curve on the next call.
    binodalOf_[static_cast<size_t>(s)] = key;
    {
        Batch batch(*chart_);
        chart2d::Series& ser = CurveSeries(s);
        ser.style.symbol = chartcodes::Shape(10);
        ser.style.symbolSize = 4;
        ser.style.pattern = chartcodes::Pattern(1);
        ser.legend = "Binodalkurve";
        ChartLabel(s).text.clear();
    }
    bool noneInside = false;
    DrawCurve(s, curve1, noneInside);
}

void frmGraph2D::mnuAddKonnode_Click() {
    wbcore::WorkbenchState& ws = WS();
    double a = 0, b = 0, da = 0, db = 0;
    short err = 0;
    wbdiag::FindMiscibilityGap(ws, ws.DiagramMode, ws.GapFound, ws.Component1Index,
                               ws.Component2Index, a, b, da, db, ws.GapX1, ws.GapX2, ws.GapY1,
                               ws.GapY2, err);
    // The gap search ends in one of four ways: a vapour pressure error, no gap, a gap that is not
    // applicable, or a tie line. The third case draws nothing and shows no message.
    if (err == 1) {
        Message(0, "Ausführung nicht möglich",
                "Fehler bei der Dampfdruckberechnung,\nevtl . Dampfdruckgleichung wechseln");
    } else if (ws.GapFound == 0) {
        Message(0, "Ausführung nicht möglich", "Es wurde keine Mischungslücke berechnet");
    } else if (ws.GapApplicable != 0) {
        DrawTieLine(ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2);
    }
}

void frmGraph2D::DrawTieLine(float& X1, float& Y1, float& X2, float& Y2) {
    const wbcore::WorkbenchState& ws = WS();
    if (FirstFree(*this) == 0) {
        Message(0, "Konnode zeichnen nicht möglich", FullMessage());
        return;
    }
    const bool xy = ws.DiagramType == 3 || ws.DiagramType == 6;
    // Converts a calculated y to the axis of the current diagram. Types 3 and 6 have a composition
    // on both axes, so y is converted like x; type 4 subtracts the temperature offset, so 300 with
    // an offset of 273 becomes 27; other types keep y as it is.
    auto ordinate = [&](double y) {
        if (xy) return DisplayFraction(y);
        if (ws.DiagramType == 4) return y - ws.TOutOffset;
        return y;
    };
    std::vector<wbcore::CurvePointRec> pts(3);
    // Record 0 holds the number of points, here the two ends of the tie line.
    pts[0].X = 2;
    pts[1].X = static_cast<float>(DisplayFraction(X1));
    pts[1].Y = static_cast<float>(ordinate(Y1));
    pts[2].X = static_cast<float>(DisplayFraction(X2));
    pts[2].Y = static_cast<float>(ordinate(Y2));
    Batch batch(*chart_);
    int s = 0;
    bool full = false;
    AllocateCurveSlot(s, pts, full);
    if (full) return;
    currentCurveSlot_ = s;
    thirdValues_[static_cast<size_t>(s)].assign(1, 0.0f);
    chart2d::Series& ser = CurveSeries(s);
    // The two ends go straight into the series, without the DrawCurve call that the binodal uses.
    ser.points = {QPointF(pts[1].X, pts[1].Y), QPointF(pts[2].X, pts[2].Y)};
    ser.style.symbol = chartcodes::Shape(3);
    ser.style.symbolColor = QColor(128, 0, 0);
    ser.style.symbolSize = 3;
    ser.style.pattern = chartcodes::Pattern(2);
    ser.style.lineColor = colourPreset_;
    ser.visible = true;
    ser.legend = "Konnode L-L";
    ChartLabel(s).text.clear();
    ChartLabel(s).visible = false;
}

// --- McCabe-Thiele -------------------------------------------------------------

void frmGraph2D::cmdDest_Click() {
    wbcore::WorkbenchState& ws = WS();
    // The stage counts are cleared first and set again only after a successful construction, so a
    // failed run leaves zeros and not the counts of the run before.
    ws.McStagesRect = 0;
    ws.McStagesStrip = 0;
    ws.McResultX = 0;
    wbdiag::McCabeInput in;
    in.xD = ws.McTopX;
    // Batch distillation has no feed, so xF becomes 0 and the straight operating line below starts
    // on the y axis at its intercept.
    in.xF = ws.McBatch != 0 ? 0.0 : ws.McFeedX;
    in.xB = ws.McBottomX;
    in.RV = ws.McReflux;
    in.batch = ws.McBatch != 0;
    in.curved = ws.McHeatFlag != 0;
    in.heatRatio = ws.McHeatRatio;
    in.sE = ws.McOpSlope;
    in.bE = ws.McOpIntercept;
    in.sS = ws.McStripSlope;
    in.bS = ws.McStripIntercept;
    const wbcore::CoordWindowRec& w = ws.CoordinateWindow;

    BusyPointer busy;
    // Declared outside the Batch scope because the result is still needed after the drawing is
    // finished.
    wbdiag::McCabeResult r;
    {
        Batch batch(*chart_);
        // Emptied on each run because not every run refills them: the curved case skips 30 and the
        // batch case skips 28 and 29.
        for (int n : {27, 28, 29, 30}) CurveSeries(n).points.clear();
        // The curved line of the last run goes, unless a user's curve took its slot.
        if (mcCurveSlot_ > 0 && !curveSlotFree_[static_cast<size_t>(mcCurveSlot_)] &&
            CurveSeries(mcCurveSlot_).points == mcCurvePoints_)
            mnuSubDelKurv_Click(mcCurveSlot_);
        // Reset even if the slot was not deleted, since it then holds a user's curve that this
        // construction must no longer touch.
        mcCurveSlot_ = 0;
        mcCurvePoints_.clear();

        // Draws a vertical line at x from y = 0 to 1 with its caption at height ty. In a window
        // from 0 to 1, "Kopf" sits at 0.125 and the other two captions at 0.875, an eighth of the
        // height from the edge.
        auto vertical = [this](int series, double x, const char* text, double ty, int anchor) {
            marks_->DrawLineMark(series, {x, 0}, {x, 1}, colourPreset_);
            marks_->MarkText(series, text, {x, ty}, anchor, 2);
        };
        vertical(31, in.xD, "Kopf", w.YMin + (w.YMax - w.YMin) / 8, 2);
        if (in.batch) {
            // A preceding run with a feed may have left its line and caption here, so both are
            // removed.
            CurveSeries(32).points.clear();
            ChartLabel(32).visible = false;
        } else {
            vertical(32, in.xF, "Einlauf", w.YMax - (w.YMax - w.YMin) / 8, 2);
        }
        vertical(35, in.xB, "Sumpf", w.YMax - (w.YMax - w.YMin) / 8, 1);

        if (in.curved) {
            const std::vector<wbdiag::McCabePoint> line = wbdiag::McCabeCurvedLine(in);
            std::vector<wbcore::CurvePointRec>& buf = ws.ManualPointBuffer;
            // One extra record for the count in front: 50 line points give 51 records, with the
            // points in 1 to 50.
            buf.assign(line.size() + 1, wbcore::CurvePointRec{});
            buf[0].X = static_cast<float>(line.size());
            for (size_t i = 0; i < line.size(); ++i) {
                buf[i + 1].X = static_cast<float>(line[i].x);
                buf[i + 1].Y = static_cast<float>(line[i].y);
            }
            int s = 0;
            bool full = false;
            AllocateCurveSlot(s, buf, full);
            // With all slots taken the curved line is left out without a message, and the
            // staircase is still constructed.
            if (!full) {
                thirdValues_[static_cast<size_t>(s)].assign(1, 0.0f);
                bool noneInside = false;
                DrawCurve(s, buf, noneInside);
                CurveSeries(s).style.pattern = chartcodes::Pattern(5);
                CurveSeries(s).style.symbol = chartcodes::Shape(1);
                ChartLabel(s).text.clear();
                ChartLabel(s).visible = false;
                mcCurveSlot_ = s;
                // Copied from the series after DrawCurve and not from buf, because the next run
                // compares this copy with the series to decide whether the slot still holds this
                // line.
                mcCurvePoints_ = CurveSeries(s).points;
            }
        } else {
            // The straight line runs from its height at the feed to the diagonal at xD. With slope
            // 0.75, intercept 0.2375, xF 0.4 and xD 0.95 it goes from (0.4, 0.5375) to (0.95,
            // 0.95).
            marks_->DrawLineMark(30, {in.xF, in.sE * in.xF + in.bE}, {in.xD, in.xD}, colourPreset_);
        }

        // Prepares a series for steps. The mark from (0,0) to (0,0) is just a placeholder whose
        // points are cleared again, and the pattern is set after it so that it is not overridden.
        auto stairs = [this](int series) {
            marks_->DrawLineMark(series, {0, 0}, {0, 0}, colourPreset_);
            chart2d::Series& s = CurveSeries(series);
            s.style.pattern = chartcodes::Pattern(2);
            s.points.clear();
        };
        stairs(27);
        int S = 27;
        if (!in.batch) {
            marks_->DrawLineMark(29, {in.xB, in.xB}, {in.xF, in.sS * in.xF + in.bS}, colourPreset_);
            stairs(28);
            // With a feed the whole staircase goes into series 28, and 27 stays empty; in batch
            // mode it goes into 27.
            S = 28;
        }

        r = wbdiag::McCabeStaircase(in, wbdiag::McCabeDewStep(ws, ws.thermo));
        chart2d::Series& st = CurveSeries(S);
        st.points.clear();
        st.points.reserve(r.stairs.size());
        for (const wbdiag::McCabePoint& p : r.stairs) st.points.emplace_back(p.x, p.y);
    }
    // Stored even when the construction failed, unlike the stage counts. The steps returned up to
    // that point have also been drawn already.
    ws.McResultX = static_cast<float>(r.resultX);
    if (!r.ok) {
        Message(0, "Ausführung nicht möglich", "Stufenkonstruktion nicht möglich:\n" + r.error);
        return;
    }
    ws.McStagesRect = r.stagesRect;
    ws.McStagesStrip = r.stagesStrip;
}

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
    // A separator other than comma or tab shows as semicolon. The index order must agree with the
    // mapping in cmbSep_Click.
    cmbSep_->setCurrentIndex(sep == "," ? 1 : sep == "\t" ? 2 : 0);
    auto* row = new QHBoxLayout;
    row->addWidget(clip);
    row->addWidget(save);
    row->addWidget(cmbSep_);
    row->addStretch();
    if (auto* v = qobject_cast<QVBoxLayout*>(fraKurven_->layout())) v->insertLayout(1, row);
    connect(clip, &QPushButton::clicked, this, [this] { cmdClipboard_Click(); });
    connect(save, &QPushButton::clicked, this, [this] { cmdSaveCurveAsXY_Click(); });
    connect(cmbSep_, &QComboBox::activated, this, [this](int i) { cmbSep_Click(i); });
}

void frmGraph2D::cmbSep_Click(int Index) {
    WS().ListSeparator = Index == 1 ? "," : Index == 2 ? "\t" : ";";
    // Lets the method be called from code as well, even before the box exists. The box reports
    // activated only for user choices, so setting the index does not call this method again.
    if (cmbSep_ != nullptr && cmbSep_->currentIndex() != Index) cmbSep_->setCurrentIndex(Index);
}

namespace {
// Slot of the current curve tab ("K. 12" -> 12), 0 when none.
}  // namespace

QString frmGraph2D::CurveClipboardText(int s) const {
    QString text;
    // A slot outside 1 to kCurveSlots gives an empty text.
    if (s < 1 || s > kCurveSlots) return text;
    const char dec = WS().DecimalComma != 0 ? ',' : '.';
    // Writes one line per point, x and y parted by a tab whatever list separator is chosen, so a
    // decimal comma cannot be mistaken for a column break. Narrowing to float matches the
    // single-precision digit count.
    for (const QPointF& p : SeriesOf(0, s).points)
        text += Q(
            common::GeneralNumber(static_cast<float>(p.x()), common::kSingleDigits, dec) + "\t" +
            common::GeneralNumber(static_cast<float>(p.y()), common::kSingleDigits, dec) + "\r\n");
    return text;
}

std::vector<std::string> frmGraph2D::CurveXyLines(int s) const {
    const wbcore::WorkbenchState& ws = WS();
    const int c1 = ws.Component1Index, c2 = ws.Component2Index;
    const std::string i1 = common::PlainInt(c1), i2 = common::PlainInt(c2);
    std::string header;
    // For types 7 and 183 the header names temperature as the x axis, otherwise the fraction of
    // the second component.
    if (ws.DiagramType == 7 || ws.DiagramType == 183)
        header = "Kurvenpunkte, x = T, " + Trimmed(ws, c1) + "(" + i1 + "),  " + Trimmed(ws, c2) +
                 "(" + i2 + ")";
    else
        header = "Kurvenpunkte, x = x(" + i2 + "),  " + Trimmed(ws, c1) + " (" + i1 + "),   " +
                 Trimmed(ws, c2) + " (" + i2 + ")";
    // Starts with the record for the count, filled in once the points are known. The others are
    // filled by position with the y value first, so reordering the record's members would change
    // what is written. An empty curve gives a count of 0.
    std::vector<wbcore::CurvePointRec> pts(1);
    if (s >= 1 && s <= kCurveSlots)
        for (const QPointF& p : SeriesOf(0, s).points)
            pts.push_back({static_cast<float>(p.y()), static_cast<float>(p.x()), 0.0f});
    pts[0].X = static_cast<float>(pts.size() - 1);
    return wbcore::XyFileLines(header, pts, static_cast<int>(pts.size()) - 1, ws.ListSeparator);
}

void frmGraph2D::cmdClipboard_Click() {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(CurveClipboardText(fraKurven_->CurrentSlot()));
}

void frmGraph2D::cmdSaveCurveAsXY_Click() {
    if (!HasUI()) return;
    wbcore::WorkbenchState& ws = WS();
    const int s = fraKurven_->CurrentSlot();
    wbcore::SaveDialogRequest req;
    req.Title = "Kurve speichern als *.XY";
    req.Filter = "systemeigene XY-Datei (*.XY)|*.XY";
    req.DefaultExt = ".XY";
    req.InitialName = ws.XyFileName;
    req.InitialDir = ws.XyDirectory;
    // The dialog's own overwrite prompt is off because the question is asked below; otherwise the
    // user would be asked twice.
    req.OverwritePrompt = false;
    std::string path;
    if (!wbcore::ChooseSavePath(ws, UI(), req, path)) return;
    // Name and folder are remembered before the overwrite question, so answering no still leaves
    // them as the next suggestion.
    ws.XyFileName = path;
    std::string dir = std::filesystem::path(path).parent_path().string();
    // The stored folder ends with a slash: "data/a.XY" gives "data/". A bare file name has no
    // parent and stores an empty folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    ws.XyDirectory = dir;
    std::error_code ec;
    // With the error code argument, exists does not throw on a file system error but returns
    // false, and writing then goes ahead without the question.
    if (std::filesystem::exists(path, ec) &&
        !UI().AskYesNo("WARNUNG", "Eine solche Datei ist bereits vorhanden.\nÜberschreiben?"))
        return;
    wbcore::WriteFileLines(path, CurveXyLines(s), "FEHLER", UI());
}

}  // namespace wb
