#include "workbench/chart3d/graph3dcoordframe.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "common/numformat.h"
#include "thermo/solvers/diagramkinds.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

Graph3DCoordFrame::Graph3DCoordFrame(Graph3DHost& host, QWidget* parent)
    : Graph3DFrame(host, parent, "fraCoord3Input", true) {
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral(" Diagramm-Koordinaten ")), 0, 0, 1, 4);
    for (int k = 0; k < 6; ++k) {
        coordLabels_[k] = new QLabel;
        coordLabels_[k]->setObjectName(NumberedName("L", k + 4));
        auto* box = new NumberBox(this);
        connect(box, &NumberBox::enterPressed, this, [this, k] {
            coord3_[(k + 1) % 6]->setFocus();
            coord3_[(k + 1) % 6]->selectAll();
        });
        coord3_[k] = box;
        coord3_[k]->setObjectName(IndexedName("coord3", k + 1));
        coord3_[k]->installEventFilter(this);  // Esc
        const int row = 1 + k / 2, col = (k % 2) * 2;
        g->addWidget(coordLabels_[k], row, col);
        g->addWidget(coord3_[k], row, col + 1);
    }
    auto* ok = Named<QPushButton>(this, "cmdCoord3_OK", "neu zeichnen");
    auto* esc = Named<QPushButton>(this, "cmdCoord3_Esc", "Abbrechen");
    g->addWidget(ok, 4, 1);
    g->addWidget(esc, 4, 3);
    connect(ok, &QPushButton::clicked, this, &Graph3DCoordFrame::cmdCoord3_OK_Click);
    connect(esc, &QPushButton::clicked, this, &Graph3DCoordFrame::cmdCoord3_Esc_Click);
    adjustSize();
}

void Graph3DCoordFrame::SetLabels(int k) {
    QStringList l;
    const QString x0 = QStringLiteral("x2(L)(min)"), x1 = QStringLiteral("x2(L)(max)");
    if (k == thermo::k3DPressure || k == thermo::k3DVapourAtT)
        l = {QStringLiteral("T(min)"),
             QStringLiteral("T(max)"),
             x0,
             x1,
             k == thermo::k3DPressure ? QStringLiteral("p(min)") : QStringLiteral("x2(V)(min)"),
             k == thermo::k3DPressure ? QStringLiteral("p(max)") : QStringLiteral("x2(V)(max")};
    else if (thermo::PressureAxis3DKind(k))
        l = {QStringLiteral("p(min)"),
             QStringLiteral("p(max)"),
             x0,
             x1,
             k == thermo::k3DTemperature ? QStringLiteral("T(min)") : QStringLiteral("x2(V)(min)"),
             k == thermo::k3DTemperature ? QStringLiteral("T(max)") : QStringLiteral("x2(V)(max")};
    else
        l = {QStringLiteral("T(min)"), QStringLiteral("T(max)"), x0, x1,
             QStringLiteral("z(min)"), QStringLiteral("z(max)")};
    for (int i = 0; i < 6; ++i) coordLabels_[i]->setText(l[i]);
}

void Graph3DCoordFrame::fillCoordBoxes() {
    const wbdiag::SurfaceLimits& l = host_.Limits();
    const float v[6] = {l.YMin, l.YMax, l.XMin, l.XMax, l.ZMin, l.ZMax};
    for (int i = 0; i < 6; ++i) coord3_[i]->setText(PlainText(v[i]));
}

void Graph3DCoordFrame::Open() {
    fillCoordBoxes();
    ShowFloating();
    coord3_[0]->setFocus();
    coord3_[0]->selectAll();
}

void Graph3DCoordFrame::cmdCoord3_OK_Click() {
    const wbcore::WorkbenchState& ws = WS();
    float v[6];
    for (int i = 0; i < 6; ++i) v[i] = static_cast<float>(ReadNumber(coord3_[i]->text()));
    const float y0 = v[0], y1 = v[1], x0 = v[2], x1 = v[3], z0 = v[4], z1 = v[5];
    std::string msg;
    if (!(x0 < x1) || !(y0 < y1) || !(z0 < z1))
        msg = "untere Grenzen müssen kleiner als obere Grenzen sein";
    // Compositions within 0 and 1, temperatures above 0 K, pressures above 0.
    const int k = ws.Diagram3DType;
    const bool pressureAxis = thermo::PressureAxis3DKind(k);
    const bool badY = pressureAxis ? !(y0 > 0) : !(y0 + ws.TOutOffset > 0);
    // A limit beyond the float range would be kept as infinity.
    const bool finite = std::all_of(v, v + 6, [](float f) { return std::isfinite(f); });
    if (x0 < 0 || x1 > 1 || badY || !finite) msg = "es wurde ein unzulässiger Wert eingegeben";
    if (!msg.empty()) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "EINGABE-FEHLER", msg);
        fillCoordBoxes();
        return;
    }
    hide();
    host_.SetLimits({x0, x1, y0, y1, z0, z1});
}

void Graph3DCoordFrame::cmdCoord3_Esc_Click() { hide(); }

bool Graph3DCoordFrame::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched != this) {
        for (QLineEdit* box : coord3_) {
            if (watched != box) continue;
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                cmdCoord3_Esc_Click();
                return true;
            }
            return false;
        }
    }
    return Graph3DFrame::eventFilter(watched, e);
}

}  // namespace wb
