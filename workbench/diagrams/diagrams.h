#pragma once
// Diagram catalogue and curve calculation of the binary 2D and 3D diagrams:
// titles, captions and default ranges per diagram type, and CalcCurve, which
// computes the point series of a 2D diagram with the engine. No windows:
// messages go to the dialogs and the status text to the CurveSink it is
// handed, what a window needs comes back as plain values.
//
// Texts (titles, captions, messages, status) are UTF-8, as everywhere inside.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wbcore/dialogs.h"
#include "wbcore/helpers.h"
#include "wbcore/workbench_state.h"
#include "workbench/diagrams/surface3d.h"

namespace wbdiag {

using thermo::Flag;
using wbcore::CoordWindowRec;
using wbcore::CurvePointRec;
using wbcore::DefaultScalesRec;
using wbcore::WorkbenchState;

// Where the calculation reports: its message boxes go to Messages (none:
// not shown), its status-bar text to StatusText.
struct CurveSink {
    wbcore::Dialogs* Messages = nullptr;
    std::function<void(std::string_view text)> StatusText;
};

// --- 2D catalogue ----------------------------------------------------------------

// What a 2D window opens with: its coordinate window, title, captions and
// the number of curves one computation of its type yields.
struct Diagram2DFrame {
    CoordWindowRec Window;
    std::string Title, XCaption, YCaption;
    int CurvesPerDraw = 1;
};

// What the 2D window reads when it opens for a diagram type.
struct Diagram2DSpec {
    std::string Title, XCaption, YCaption;
    int CurvesPerDraw = 1;
    int DiagramMode = 0;
    CoordWindowRec CoordinateWindow;

    Diagram2DFrame Frame() const {
        return {CoordinateWindow, Title, XCaption, YCaption, CurvesPerDraw};
    }
};

// Model text of the titles (" L: NRTL, V: Idealgas ", "CEOS SRK, MR: ...").
std::string ModelText(const WorkbenchState& ws);

// The temperatures a batch graph spans (display unit): the range of its
// temperature diagram.
struct BatchTRange {
    float Min = 0, Max = 0;
};

// Fills the default ranges and (the binodal and the density kinds)
// DiagramMode of the state for DiagramType and returns them with the title,
// the captions and CurvesPerDraw; showing the 2D window is the caller's part.
Diagram2DSpec ShowDiagram2D(WorkbenchState& ws, int DiagramType, BatchTRange batchT = {});

// Why the gE and delta(M)g curves of DiagramType cannot be drawn (the point
// calculator asks the same).
using wbcore::GibbsCurveRefusal;

// Default axis ranges of the diagram type Kind at T (K) and P (kPa) for the
// pair (Comp1, Comp2). Status receives the status of the activity and excess
// calls. A range that cannot be computed falls back to a fixed one; the
// batch temperature graph's is batchT's, widened by 1 on either side.
void ComputeDefaultScales(WorkbenchState& ws, int Kind, double T, double P, int Comp1, int Comp2,
                          DefaultScalesRec& Scales, short& Status, BatchTRange batchT = {});

// Copies the x and y pairs of Kind into Axes.
void SelectScales(int Kind, const DefaultScalesRec& Scales, CoordWindowRec& Axes);

// --- 3D catalogue ----------------------------------------------------------------

// What a 3D window opens with: its title, axis captions and limits.
struct Diagram3DFrame {
    std::string Title, XCaption, YCaption, ZCaption;
    SurfaceLimits Limits;
};

// The frame of Diagram3DType (the default ranges of the state computed
// first); a kind outside the catalogue gets the x caption alone. Showing the
// 3D window is the caller's part.
Diagram3DFrame ShowDiagram3D(WorkbenchState& ws);
void ComputeDefault3DScales(WorkbenchState& ws);
// Copies the x, y and z pairs of the 3D kind Kind into Limits (left as they
// are for another kind).
void Select3DScales(int Kind, const wbcore::Default3DScalesRec& Scales, SurfaceLimits& Limits);

// A z limit with this value (upper) or its negative (lower) means no limit.
constexpr float kNoZLimit = 0.01111f;

// --- Coordinate window -----------------------------------------------------------

// Empty text when Win is a usable window of the 2D diagram DiagramType: both
// ranges finite, increasing and wider than the float resolution at the given
// points per curve; composition axes within 0 and 1. Otherwise the German
// reason.
std::string CheckCoordinateWindow(const CoordWindowRec& Win, int DiagramType, int CurveSteps);

// Sets CoordinateWindow to Win when it passes the check; otherwise the window
// stays and the reason is returned.
std::string SetCoordinateWindow(WorkbenchState& ws, const CoordWindowRec& Win);

// --- Curve calculation -----------------------------------------------------------

// Point series of diagram type DiagramType at T (K), P (kPa) or X2Fixed for
// the pair (Comp1, Comp2). Curve1 and Curve2 are rewritten from element 0
// (header: X = count, Z = kind of the third values: -1 T, -2 p, -5 x2). X is
// the liquid composition handed to the solvers (re-sized to NumComponents).
// OutsideWindow -1 when no point lies inside CoordinateWindow; Abort -1 when
// the calculation was refused (draw nothing). Label is the status text
// (UTF-8), also handed to sink.StatusText at the normal end.
void CalcCurve(WorkbenchState& ws, const CurveSink& sink, int DiagramType, double T, double P,
               float X2Fixed, std::vector<CurvePointRec>& Curve1,
               std::vector<CurvePointRec>& Curve2, std::vector<double>& X, int Comp1, int Comp2,
               Flag& OutsideWindow, Flag GapOption, float TLimit, float& GapX1, float& GapY1,
               float& GapX2, float& GapY2, float& GapVapour, std::string& Label, Flag& Abort);

// Liquid-liquid split of components 1 and 2 at FixedTemperature (Mode
// kIsotherm) or the three-phase point at FixedPressure (kIsobar), in the
// diagram's order; for the x-y diagrams (DiagramType) also the vapour of the
// three-phase line (GapY1, GapY2). Err 1 when a pure boiling temperature at
// FixedPressure is not computable. A pair other than (1, 2) or (2, 1) finds
// nothing.
void FindMiscibilityGap(WorkbenchState& ws, int DiagramType, int Mode, Flag& Found, int Comp1,
                        int Comp2, double& XA, double& XB, double& XDiag1, double& XDiag2,
                        float& GapX1, float& GapX2, float& GapY1, float& GapY2, short& Err);

// Sorts elements 1..Count by abscissa; equal abscissas keep their order.
void SortCurveByAbscissa(int Count, std::vector<CurvePointRec>& Curve);

// Status texts (UTF-8) of the isotherms and isobars and the critical hint.
void PureVapourPressureLabel(const WorkbenchState& ws, double T, std::string& Text);
void PureBoilingPointLabel(WorkbenchState& ws, double P, std::string& Text);
// The hint of an isobar's T(cr) or an isotherm's p(cr) (DiagramMode) goes to
// messages (none: not shown).
void CriticalPointHint(const WorkbenchState& ws, int DiagramMode, wbcore::Dialogs* messages,
                       double& TcLow, double& PcLow);

// Most points one sweep computes; a finer step is widened to this.
constexpr long kMaxSweepPoints = 20000;

}  // namespace wbdiag
