#pragma once
// The measured point sets 1-12 of the 2D window: which sets are taken, the
// active measurements that match the diagram's fixed temperature or
// pressure ("Einfügen... / Messpunkte"), points drawn for another window,
// and the items of "Löschen... / Messpunkte".
#include <QColor>
#include <QObject>
#include <array>

#include "platform/chart2d/chartview.h"
#include "workbench/chart2d/graph2dframehost.h"
#include "workbench/chart2d/graph2dpointframe.h"

class QAction;
class QMenu;

namespace wb {

struct ConsistencyVerdict;

class Graph2DPointSets : public QObject {
    Q_OBJECT
public:
    static constexpr int kPointSets = 12;

    Graph2DPointSets(Graph2DFrameHost& host, chart2d::ChartView& chart, const QColor& preset,
                     Graph2DPointFrame& frame, QObject* parent);
    // "Messpunkte" into the insert menu; the sub-menu "Messpunkte" ("alle",
    // "Punktsatz 1" ... "Punktsatz 12") into the delete menu.
    void AddInsertItem(QMenu* menu);
    void AddDeleteMenu(QMenu* menu);
    // Measurements can be inserted into diagrams of these types.
    void EnableInsertItem(int type, int measurements);
    // A fresh diagram: every set free, nothing to delete.
    void Reset();
    // The sets a loaded template brought.
    void ShowLoaded();

    bool Free(int i) const { return free_[static_cast<size_t>(i)]; }
    int Count() const;
    // Set n (1..12; 0 all) deleted from the diagram.
    void DeleteSet(int n) { mnusubDelPoints_Click(n); }
    // The points as the next free set (XY editor, fitting front-end); in
    // the consistency test with its mean deviation and bias.
    void cmdManuPoints_Click(const wbcore::PointSet& buf, const ConsistencyVerdict* verdict);

private:
    void mnuAddPunkte_Click();
    void mnusubDelPoints_Click(int Index);
    void zeigeExpPunkte(int PointSet, double TFix, double PFix, bool& Found);

    Graph2DFrameHost& host_;
    chart2d::ChartView& chart_;
    const QColor& colourPreset_;
    Graph2DPointFrame& fraPunkte_;
    std::array<bool, kPointSets + 1> free_{};
    int currentPointSet_ = 0;
    QAction *mnuAddPunkte_ = nullptr, *mnuDelPoints_ = nullptr;
    std::array<QAction*, kPointSets + 1> mnusubDelPoints_{};
};

}  // namespace wb
