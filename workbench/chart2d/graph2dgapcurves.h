#pragma once
// The curves of a liquid-liquid miscibility gap in the 2D window, each in a
// curve slot of its own: the binodal ("Einfügen... / Binodalkurve T-x",
// and with a T-x diagram's real curve), which replaces one drawn before at
// the same pressure for the same pair, and the tie line ("Konnode L-L", and
// after a diagram's first curve).
#include <QColor>
#include <QObject>
#include <array>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"

class QAction;
class QMenu;

namespace wb {

class Graph2DGapCurves : public QObject {
    Q_OBJECT
public:
    static constexpr int kCurveSlots = 24;

    Graph2DGapCurves(Graph2DFrameHost& host, chart2d::ChartView& chart, const QColor& preset,
                     QObject* parent);
    // "Binodalkurve T-x (Entmischung)" and "Konnode L-L" into the insert menu.
    void AddInsertItems(QMenu* menu);
    void EnableItemsForType(int type, bool gapApplicable);
    // The binodal up to the temperature TLimit; a tie line between two
    // liquids (fractions and ordinates as the state holds them).
    void DrawBinodalCurve(float& TLimit);
    void DrawTieLine(float& X1, float& Y1, float& X2, float& Y2);
    // Curve slot n was freed or taken by another curve.
    void SlotReused(int n) { binodalOf_[static_cast<size_t>(n)] = {}; }

private:
    void mnuAddLLE_Click();
    void mnuAddKonnode_Click();
    chart2d::Series& series(int n);
    chart2d::Label& label(int n);
    int FirstFree() const;

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    const QColor& colourPreset_;
    // Binodals by slot: the fixed pressure and the (unordered) component pair
    // they belong to. A new binodal of the same pressure and pair replaces the
    // old one, so a binodal redrawn after a change of the coordinate window is
    // not shown twice.
    struct BinodalOf {
        bool drawn = false;
        double p = 0;
        int lo = 0, hi = 0;
    };
    std::array<BinodalOf, kCurveSlots + 1> binodalOf_{};
    QAction *mnuAddLLE_ = nullptr, *mnuAddKonnode_ = nullptr;
};

}  // namespace wb
