#pragma once
// The 2D diagram window: one chart with two groups (curve slots 1-24, the
// corner series 25, the mark series 26-37, partner series 38-61; measured
// point sets 1-12), the command row, the mouse readout, the status bar, the
// floating frames and the window's own menu bar. Built with the ranges,
// title and captions its opener hands it and from the shared state; other
// windows press its hidden buttons through the link the form catalogue
// offers (Diagram2DLink). The design frames and the marks are classes of
// their own; the window coordinates chart, frames and menus.
#include <QMainWindow>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/chart2d/chartview.h"
#include "wbcore/workbench_state.h"
#include "workbench/chart2d/graph2dcoordframe.h"
#include "workbench/chart2d/graph2dcurveframe.h"
#include "workbench/chart2d/graph2ddesignframe.h"
#include "workbench/chart2d/graph2dgapcurves.h"
#include "workbench/chart2d/graph2dmarks.h"
#include "workbench/chart2d/graph2dmccabe.h"
#include "workbench/chart2d/graph2dpictureframe.h"
#include "workbench/chart2d/graph2dpointframe.h"
#include "workbench/chart2d/graph2dpointsets.h"
#include "workbench/chart2d/graph2dtextframe.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/services/appstate.h"

class QAction;
class QComboBox;
class QMenuBar;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace wbcore {
struct BatchCurves;
}

namespace wb {

struct ConsistencyVerdict;

// How a new window opens: without a curve, drawing the curve of its diagram
// type at once (the condition dialog's "Sofort Kurve zeichnen"), or for the
// X-Y editor's points (smaller, and the type's curve is not drawn: the type
// is the one of an earlier diagram), or for the consistency test's
// deviations (no buttons that draw or compute model curves).
enum class Graph2DOpening { Empty, DrawNow, ForXyEditor, ConsistencyTest };

// What one 2D window leaves to the next: the blanks between the two
// component names of the footer (0: a seventh of the chart's width) and
// whether the hint on loading a diagram template is still to come.
struct Graph2DMemory {
    int FooterPadding = 0;
    bool TemplateHintPending = true;
};

class frmGraph2D : public QMainWindow, public SessionBound, private Graph2DFrameHost {
    Q_OBJECT
    friend struct TestProbe;

public:
    bool ClosesOn(SessionChange change) override;
    static constexpr int kCurveSlots = 24;
    static constexpr int kPointSets = 12;
    static constexpr int kCurveSeries = 61;

    // Form_Load: builds the window with frame's ranges, title and captions
    // from the shared state, as opening says; memory is the one its opener
    // keeps from window to window. A window of a McCabe-Thiele or batch
    // distillation (distillation) has no draw button and no curve tags (a
    // batch graph neither calculator, condition nor swap button), and a swap
    // takes its marks off.
    frmGraph2D(Graph2DOpening opening, bool distillation, const wbdiag::Diagram2DFrame& frame,
               Graph2DMemory& memory, QWidget* parent = nullptr);
    ~frmGraph2D() override;

    // Closes the window; its diagram is discarded. From inside one of its
    // own modal handlers (the condition dialog) it hides at once and closes
    // when the handler returns. Which window is loaded, and that one is at a
    // time, is the shell's form registry's business.
    void Unload();

    // --- What the other windows ask of it (its hidden buttons) ---
    // A point set as a curve or as points (with a consistency test's
    // verdict).
    void DrawManualCurve(const wbcore::PointSet& points) { cmdManuKurve_Click(points); }
    void DrawManualPoints(const wbcore::PointSet& points, const ConsistencyVerdict* verdict);
    // "1<=>2"; the McCabe-Thiele staircase; the batch curves.
    void SwapComponents() { cmdTausch_Click(); }
    wbdiag::McCabeResult DrawStages(const wbdiag::McCabeInput& in);
    void ClearStages();
    void DrawBatchCurves(const wbcore::BatchCurves& curves) { cmdBatchDist_Click(curves); }
    // The marks y = 0 and +-0.01 of the consistency test.
    void MarkY0();
    void MarkConsistency();
    // The tangent of the point calculator; a slope of -9999 removes it.
    void DrawTangent(double intercept, double slope, double x);
    // A window the XY editor opened for its own points: status bar, "Z"
    // readout, swap, condition and calculator buttons hidden, drawing off.
    void PrepareForXyEditor();

signals:
    // The window is closing: the windows that belong to it go too.
    void Closing();

protected:
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void FitToCentral();
    bool event(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    // --- State ---
    bool CurveSlotFree(int i) const override { return curveSlotFree_[static_cast<size_t>(i)]; }
    int CurveCount() const;
    int PointSetCount() const { return points_->Count(); }
    // Series n (1-based) of group g (0 curves, 1 point sets); label n.
    const chart2d::Series& SeriesOf(int g, int n) const;
    const chart2d::Label& LabelOf(int n) const;
    // Clipboard text and X-Y file lines of curve slot s.
    QString CurveClipboardText(int s) const;
    std::vector<std::string> CurveXyLines(int s) const;

    // --- Command buttons, visible and hidden ---
    void cmdDraw_Click();
    void cmdTausch_Click();
    void cmdZInput_Click();
    void cmdGraphCalc_Click();
    void cmdManuKurve_Click(const wbcore::PointSet& buf);
    void cmdBatchDist_Click(const wbcore::BatchCurves& curves);
    void cmdZoom_Click();
    void cmdZoomReset_Click();
    void cmdEscGraph_Click();

    // --- Life cycle ---
    void Form_Activate();
    void UpdateComponentFooter() override;

    // --- Curves ---
    void AllocateCurveSlot(int& Slot, const std::vector<wbcore::CurvePointRec>& Points, bool& Full);
    void DrawCurve(int Slot, const std::vector<wbcore::CurvePointRec>& Points, bool& NoneInside);
    void DeleteCurvePoint(int Series, int Point);

    // --- Coordinate window ---
    void ApplyCoordinateWindow();

    // --- Menus, deletion, frames ---
    void mnuDelete_Click();
    void mnuDesign_Click();
    void mnuSubDelKurv_Click(int Index);
    void cmdMsgDelPoint_Click();
    void mnuDelTotal_Click();
    void mnuAddLegend_Click();
    void mnuDelLegend_Click();
    void mnuDelLegendZeile_Click();
    void mnuAddLabels_Click();
    void mnuDelLabels_Click();
    bool LegendTextsEmpty() const;
    void HideDesignFrames();
    void mnuDesignMore_Click();
    void mnuPunktDesign_Click();
    void mnuKurvenDesign_Click();
    void mnuHaupt_Click();

    // --- Picture, printing and templates ---
    void mnuSaveOC2_Click();
    void mnuLoadOC2_Click();
    // The chart template as text; loading validates it completely first.
    QByteArray TemplateText() const;
    bool ApplyTemplate(const QByteArray& text, QString& error);

    // Enables the insert items of marks, points and constructions by type.
    void UpdateMarkItems();

    // --- Curve export of the current curve tab ---
    void cmdClipboard_Click();
    void cmdSaveCurveAsXY_Click();
    void cmbSep_Click(int Index);

    // Mole fraction of the diagram's second component on the display basis.
    double DisplayFraction(double x) const;

    // --- Mouse on the chart, in canvas pixels ---
    void Chart2D1_MouseMove(QPointF px);
    void Chart2D1_MouseDown(Qt::MouseButton button, QPointF px);
    void Chart2D1_MouseUp(Qt::MouseButton button);

    void CloseWindow();
    void FrameStateChanged(Qt::WindowStates was, Qt::WindowStates now);
    void BuildControls();
    void BuildMenus();
    void BuildFrames();
    void Form_Load(Graph2DOpening opening, const wbdiag::Diagram2DFrame& frame);
    void FormResize();
    void SetZInputCaption();
    // The buttons above the chart in a row, each as wide as its caption needs.
    void PlaceCommandRow();
    void ShowSwapState();
    void ZoomApplied(QRectF area);
    void ZoomEnded();
    void ShowFrame(QGroupBox* frame, QPushButton* closer);
    void FitFrame(QGroupBox* frame);
    void GrowForFrame(QGroupBox* frame);
    chart2d::Series& CurveSeries(int n);
    chart2d::Label& ChartLabel(int n);
    void Message(wbcore::MsgIcon icon, const char* title, const std::string& text) override;
    void FrameClosed() override { cancelButton_ = nullptr; }
    void FooterPaddingEdited(int blanks) override { memory_.FooterPadding = blanks; }
    void mnuBild_Click(PictureTarget target);
    void mnuCoord_Click();
    void CoordinatesTaken(bool accepted) override;
    void DeletePointSet(int n) override { points_->DeleteSet(n); }
    void DeleteCurve(int n) override { mnuSubDelKurv_Click(n); }
    void DeleteCurvePoints() override { cmdMsgDelPoint_Click(); }
    void LegendSwitched(bool on) override { fraTabs_->SwitchLegend(on); }
    void TagShown() override;
    void LegendShown(bool on, bool byClick) override;
    void TagsHidden(bool hide) override;
    void ExplainLegendLines() override { mnuDelLegendZeile_Click(); }
    void MarkDrawn() override;
    int NewCurveSlot(const std::vector<wbcore::CurvePointRec>& points, bool current) override;
    void DrawIntoSlot(int slot, const std::vector<wbcore::CurvePointRec>& points) override;
    void StatusText(const QString& text) override { SetStatus(2, text); }
    void mnuTextDesign_Click(int index);
    void SetStatus(int panel, const QString& text);
    void BuildExportControls();

    void BuildPictureMenu(QMenuBar* bar);
    void BuildTextMenu();
    void RebuildStateAfterTemplate();
    Graph2DMemory& memory_;
    const bool distillation_;
    chart2d::ChartView* chart_ = nullptr;
    QWidget* central_ = nullptr;
    // The size of central_ the chart and the frames were last fitted to: it
    // also changes without the window when the status text takes a line more.
    QSize fittedTo_;

    // Window state.
    std::array<bool, kCurveSlots + 1> curveSlotFree_{};
    std::array<std::vector<float>, kCurveSlots + 1> thirdValues_;
    int currentCurveSlot_ = 0;
    int curvesPerDraw_ = 1;  // curves one computation of the type yields
    int binodalSlot_ = 0;
    QColor colourPreset_{0, 128, 0};
    QString fixedTFormat_;
    bool narrow_ = false;
    bool inModal_ = false;
    bool pendingUnload_ = false;

    Graph2DPictureFrame* fraPrintIt_ = nullptr;
    Graph2DMarks* marks_ = nullptr;
    Graph2DMcCabe* mccabe_ = nullptr;
    Graph2DGapCurves* gap_ = nullptr;
    Graph2DPointSets* points_ = nullptr;
    // Controls.
    QPushButton *cmdDraw_, *cmdZInput_, *cmdTausch_, *cmdGraphCalc_, *cmdFarbe_, *cmdFarbVorwahl_,
        *cmdZoom_, *cmdZoomReset_;
    QLabel *lblMausPosX_, *lblMausPosY_, *lblMausPosZ_, *lblMausPosNr_;
    QLabel* statusPanel_[2];
    QPushButton* cancelButton_ = nullptr;  // what Esc presses (nullptr: close)

    Graph2DCoordFrame* fraCoordInput_ = nullptr;
    Graph2DDesignFrame* fraTabs_ = nullptr;
    Graph2DCurveFrame* fraKurven_ = nullptr;
    Graph2DPointFrame* fraPunkte_ = nullptr;
    Graph2DTextFrame* fraSchrift_ = nullptr;
    QWidget* dragFrame_ = nullptr;
    QPoint dragGrab_;

    // Menu items.
    QMenu *mnuMark_, *mnuDelete_, *mnuDesign_, *mnuDelKurvMenu_;
    QAction *mnuCoord_, *mnuHaupt_;
    QAction *mnuAddLegend_, *mnuAddLabels_;
    QAction *mnuDelTotal_, *mnuDelKurv_, *mnuDelLegendZeile_, *mnuDelLegend_, *mnuDelLabels_;
    std::array<QAction*, kCurveSlots + 1> mnuSubDelKurv_{};
    QAction *mnuKurvenDesign_, *mnuPunktDesign_, *mnuDesignMore_;
    QComboBox* cmbSep_ = nullptr;
};

}  // namespace wb
