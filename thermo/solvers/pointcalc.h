#pragma once
// Single-point evaluator of the quantities of the binary 2D diagrams, with
// the tangent of the excess and mixing functions (partial molar quantities).
#include <functional>

#include "diagramkinds.h"
#include "solvers.h"

namespace thermo {

// Tangent to a mixing or excess function: value at X = 0, slope, contact X.
// A slope of -9999 means that there is no tangent.
struct TangentState {
    double TangentIntercept = 0;
    double TangentSlope = 0;
    double TangentX = 0;
};
constexpr double kNoTangent = -9999;

// What the evaluator needs of the diagram, the session and the windows.
struct DiagramPointContext {
    int DiagramMode = kIsotherm;                            // a DiagramModeCode
    double TOutOffset = 273.15;                             // 0 for K, 273.15 for °C
    float FuncUnitFactor = 1.0f;                            // kJ/kmol -> the unit of the functions
    GapState Gap;                                           // read only
    bool TangentWanted = false;                             // "partielle molare Größen berechnen"
    TangentState Tangent;                                   // written before PressTangent is called
    std::function<void(const TangentState&)> PressTangent;  // draws or removes the tangent
    MessageSink Message;                                    // range warning
};

// One point of a diagram: the values (Value2 the second curve where there is
// one) with their flags, TangentEdge (-1 at x2 = 0, -2 at x2 = 1 where the
// mixing function has no tangent); where the real curve runs through a
// miscibility gap, the gap's liquid edges and vapour in the X of the diagram
// and, for the equilibrium curves, the ordinate of the three-phase line;
// VapourY the vapour y of the p-x and T-x diagrams. gamma-phi: a component
// whose vapour-pressure equation has no value at the temperature of an
// isoster's point, or ends below the bubble point at P where that has none
// (VapourPressureEndsBelow), with a temperature where it has none.
struct DiagramPointResult : PointResultRec {
    float GapLow = 0;
    float GapHigh = 0;
    float GapVapourX = 0;
    float GapOrdinate = 0;
    float VapourY = 0;
    int NoP0Component = 0;
    double NoP0T = 0;
};

// One point of diagram type Kind (diagramkinds.h) for the binary pair
// (Comp1, Comp2) = (1, 2) or (2, 1). X is the liquid mole fraction of Comp2
// (isosters: a temperature in display units, the composition then X2Fixed).
DiagramPointResult EvalDiagramPoint(ThermoState& st, DiagramPointContext& ctx, int Kind, double X,
                                    double T, double P, double X2Fixed, int Comp1, int Comp2);

}  // namespace thermo
