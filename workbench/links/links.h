#pragma once
// The interfaces through which a window asks windows of another folder: the
// main window and each window folder offer one, and the form catalogue
// installs them once when the main window is built. A window built alone (in
// a test) finds none and leaves those steps out.
#include <QString>
#include <string>
#include <vector>

#include "wbcore/workbench_state.h"

namespace wbdiag {
struct Diagram2DFrame;
struct McCabeInput;
struct McCabeResult;
}  // namespace wbdiag

namespace wbcore {
enum class ProtocolMode;
struct BatchCurves;
struct DistRow;
}  // namespace wbcore

class QMdiArea;
class QMenu;
class QWidget;

namespace wb {

// What the main window does for all windows.
class MainLink {
public:
    // frmPhantom takes the focus, which brings the main menus back.
    virtual void FocusMain() = 0;
    // The UNIFAC group table (modified: Dortmund).
    virtual void ShowUnifacTable(bool modified) = 0;
    // The substance selection's menu step: a mixture with its data loaded
    // (or not), and the refusal of fewer than two substances.
    virtual void MixtureAccepted(bool dataLoadedOK) = 0;
    virtual void MixtureRefused() = 0;
    // The model window's "Modelle OK" with the concept and models in the
    // state; complete is false when the models still lack parameters that
    // must be given (the diagram and calculation items stay as they were).
    virtual void ModelsAccepted(bool complete) = 0;
    // The consistency test of the data menu.
    virtual void ConsistencyTest() = 0;
    // The pop-up menu of the X-Y editor's grid.
    virtual QMenu* XyPopupMenu() const = 0;
    virtual QMdiArea* Area() const = 0;
    // The fraction list of the batch distillation.
    virtual void ShowFracText(const QString& text) = 0;
    virtual void UnloadFracText() = 0;
    // Unloads a loaded window once control is back in the event loop (a
    // window may ask for its own unloading); one not loaded just closes.
    virtual void UnloadLater(QWidget* window) = 0;

protected:
    ~MainLink() = default;
};

// What the set-up windows offer.
class SetupLink {
public:
    virtual void ShowModelWindow() = 0;
    // The substance-data editor of substance index of the mixture (0: the
    // one the selection list shows, for viewing only), built anew.
    virtual void ShowSubstanceEditor(int index) = 0;

protected:
    ~SetupLink() = default;
};

// A window whose results the distillation protocol records (the
// McCabe-Thiele dialog, the batch window).
class ProtocolOwner {
public:
    virtual wbcore::ProtocolMode ProtocolRows() const = 0;
    // The row of the result the window shows, with the temperature unit it
    // was computed in (wbcore/batchexchange.h); no values when it shows
    // none, refusal then saying why (UTF-8, empty: nothing to say).
    virtual wbcore::DistRow ProtocolRow(std::string& refusal) const = 0;
    // The protocol window is placed below it.
    virtual QWidget* OwnerWindow() = 0;
    // The protocol window has closed: the owner's "protokollieren" may
    // come back.
    virtual void ProtocolClosed() = 0;

protected:
    ~ProtocolOwner() = default;
};

// What the front-ends offer: the fitting dialog.
class FrontendLink {
public:
    virtual bool FittingAvailable() const = 0;
    // The fitting dialog; with consistencyTest for the consistency test of
    // the measured points, whose deviations it hands to the 2D window.
    virtual void ShowFitting(bool consistencyTest) = 0;
    // The protocol window of the distillations, for owner; false when it
    // cannot be shown.
    virtual bool ShowDistProtokoll(ProtocolOwner& owner) = 0;
    virtual void UnloadDistProtokoll() = 0;

protected:
    ~FrontendLink() = default;
};

// The verdict of a consistency test: the mean absolute deviation of the
// vapour fraction and its bias.
struct ConsistencyVerdict {
    float MeanDeltaY = 0, Bias = 0;
};

// What the 2D diagram window offers the calculation dialogs, the editors
// and the set-up windows. The drawing steps act on the loaded window.
class Diagram2DLink {
public:
    virtual bool Loaded() const = 0;
    // Closes the loaded window (with the point calculator and the
    // McCabe-Thiele dialog); from inside its own handlers when they return.
    virtual void Unload() = 0;
    // A window for the X-Y editor's points with the editor's ranges, title
    // and captions; nullptr when none can be built.
    virtual QWidget* ShowForXyEditor(const wbdiag::Diagram2DFrame& frame) = 0;
    // Hides what the X-Y editor's diagram does not use.
    virtual void PrepareForXyEditor() = 0;
    // A point set as a curve or as points; the deviations of a consistency
    // test with its verdict (nullptr: none).
    virtual void DrawManualCurve(const wbcore::PointSet& points) = 0;
    virtual void DrawManualPoints(const wbcore::PointSet& points,
                                  const ConsistencyVerdict* verdict) = 0;
    // "1<=>2", the McCabe-Thiele staircase of in with its stage counts and
    // the liquid reached (no window loaded: not ok, no stages), the
    // staircase and its lines removed, and the tangent of the point
    // calculator (a slope of -9999 removes it).
    virtual void SwapComponents() = 0;
    virtual wbdiag::McCabeResult DrawStages(const wbdiag::McCabeInput& in) = 0;
    virtual void ClearStages() = 0;
    virtual void DrawTangent(double intercept, double slope, double x) = 0;
    // The window of a diagram type built from the state (drawing the type's
    // curve at once when drawNow: the condition dialog's "Sofort Kurve
    // zeichnen"; for a McCabe-Thiele or batch distillation when distillation:
    // no draw button, no curve tags); for the front-ends the marks y = 0 and
    // +-0.01 of the consistency test, and the curves of a batch graph.
    virtual void ShowDiagram(int type, bool drawNow, bool distillation) = 0;
    // The window of a batch graph's type for a distillation, its ranges from
    // the graph's curves (its temperatures for the temperature graph).
    virtual void ShowBatchDiagram(const wbcore::BatchCurves& curves) = 0;
    // The window of the consistency test's diagram (type 250), without the
    // buttons that draw or compute model curves.
    virtual void ShowConsistencyDiagram() = 0;
    virtual void MarkY0() = 0;
    virtual void MarkConsistency() = 0;
    virtual void DrawBatchCurves(const wbcore::BatchCurves& curves) = 0;

protected:
    ~Diagram2DLink() = default;
};

// What the 3D diagram window offers the main window: the window of
// Diagram3DType built from the state (a fault is shown with its cause).
class Diagram3DLink {
public:
    virtual void ShowDiagram3D() = 0;

protected:
    ~Diagram3DLink() = default;
};

// What the X-Y editor offers: the commands of its pop-up menu, acting on
// the loaded editor.
class XyEditorLink {
public:
    virtual void CopyToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void EraseSelected() = 0;
    virtual void EraseLine() = 0;

protected:
    ~XyEditorLink() = default;
};

// What the calculation dialogs offer: the input dialog of a calculation or
// of the batch distillation's still-pot filling, and its result window.
class CalcLink {
public:
    // The input dialog of a calculation of kind (wbcore::kFlashCalc,
    // kActivityCalc); the one of the still-pot filling. A loaded one of
    // another kind or mode is replaced.
    virtual void ShowCalcInput(wbcore::CalcKindCode kind) = 0;
    virtual void ShowStillPotFilling() = 0;
    virtual void UnloadCalcInput() = 0;
    // The loaded result window (nullptr when none), the result window of
    // kind shown (loaded when it is not), and its unloading.
    virtual QWidget* LoadedCalcOut() const = 0;
    virtual QWidget* ShowCalcOut(wbcore::CalcKindCode kind) = 0;
    virtual void UnloadCalcOut() = 0;
    // The point calculator of the 2D window ("Calc"), and its point computed
    // again after the 2D window swapped the components.
    virtual void ShowPointCalculator() = 0;
    virtual void RecomputePointCalculator() = 0;

protected:
    ~CalcLink() = default;
};

// What the user answered in the condition dialog: cancelled (or refused),
// accepted with "zum Diagramm", or accepted with "Sofort Kurve zeichnen".
enum class ConditionsAnswer { Cancelled, ToDiagram, DrawNow };

// The condition dialog of the diagrams, offered to the 2D window.
class ConditionsLink {
public:
    // Modal; the conditions accepted are in the state. For a McCabe-Thiele
    // or batch distillation (distillation) it asks for the head pressure and
    // refuses a mixture with a miscibility gap.
    virtual ConditionsAnswer ShowConditions(QWidget* parent, bool distillation) = 0;

protected:
    ~ConditionsLink() = default;
};

struct WindowLinks {
    MainLink* main = nullptr;
    SetupLink* setup = nullptr;
    FrontendLink* frontends = nullptr;
    CalcLink* calc = nullptr;
    Diagram2DLink* graph2d = nullptr;
    Diagram3DLink* graph3d = nullptr;
    XyEditorLink* xyEditor = nullptr;
    ConditionsLink* conditions = nullptr;
};

// The links of the current Workbench (services/appstate.h), installed only
// by the form catalogue (shell/formcatalogue.cpp and the registrations it
// calls); a window reads them, never sets them.
WindowLinks& Links();

}  // namespace wb
