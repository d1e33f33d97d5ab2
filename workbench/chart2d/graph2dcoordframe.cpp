/*
 * Lets the user type the four axis limits and stores them in the shared coordinate window if each
 * minimum is below its maximum. The boxes are filled from that shared window, and the host is told
 * the result of every attempt, so that it can act on the new limits.
 */
#include "workbench/chart2d/graph2dcoordframe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/shell/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

using graph2d::BoxSingle;

// The frame starts hidden. Its boxes fill a grid of two rows, each with two pairs of caption and
// box: box 3 lands in row 1, columns 0 and 1.
Graph2DCoordFrame::Graph2DCoordFrame(Graph2DFrameHost& host, QWidget* parent)
    : QGroupBox(QStringLiteral(" Diagramm-Koordinaten "), parent), host_(host) {
    setObjectName("fraCoordInput");
    setGeometry(QRect(QPoint(97, 0), QSize(330, 115)));
    setAutoFillBackground(true);
    hide();
    auto* grid = new QGridLayout(this);
    const char* captions[5] = {"", "x(min)", "x(max)", "y(min)", "y(max)"};
    for (int i = 1; i <= 4; ++i) {
        auto* box = new NumberBox(this);
        // Enter walks round the boxes, 1 to 2, 2 to 3, 3 to 4 and 4 back to 1. The target is
        // looked up at the key press, so it may be created after this connection.
        connect(box, &NumberBox::enterPressed, this,
                [this, i] { coord_[static_cast<size_t>(i % 4 + 1)]->setFocus(); });
        coord_[static_cast<size_t>(i)] = box;
        box->setObjectName(NumberedName("coord", i));
        box->setMinimumWidth(95);
        grid->addWidget(new QLabel(captions[i], this), (i - 1) / 2, 2 * ((i - 1) % 2));
        grid->addWidget(box, (i - 1) / 2, 2 * ((i - 1) % 2) + 1);
    }
    cmdCoord_OK_ = Named<QPushButton>(this, "cmdCoord_OK", QStringLiteral("OK"));
    cmdCoord_Esc_ = Named<QPushButton>(this, "cmdCoord_Esc", QStringLiteral("Abbrechen"));
    for (QPushButton* b : {cmdCoord_OK_, cmdCoord_Esc_}) b->setAutoDefault(false);
    grid->addWidget(cmdCoord_OK_, 2, 1);
    grid->addWidget(cmdCoord_Esc_, 2, 3);
    connect(cmdCoord_OK_, &QPushButton::clicked, this, [this] { cmdCoord_OK_Click(); });
    connect(cmdCoord_Esc_, &QPushButton::clicked, this, [this] { cmdCoord_Esc_Click(); });
}

void Graph2DCoordFrame::SetBoxes(const wbcore::CoordWindowRec& w) {
    coord_[1]->setText(ShortestText(w.XMin));
    coord_[2]->setText(ShortestText(w.XMax));
    coord_[3]->setText(ShortestText(w.YMin));
    coord_[4]->setText(ShortestText(w.YMax));
}

void Graph2DCoordFrame::Open() { SetBoxes(WS().CoordinateWindow); }

void Graph2DCoordFrame::FocusFirst() { coord_[1]->setFocus(); }

void Graph2DCoordFrame::TakeBoxes() {
    wbcore::WorkbenchState& ws = WS();
    const float a = BoxSingle(coord_[1]), b = BoxSingle(coord_[2]), c = BoxSingle(coord_[3]),
                d = BoxSingle(coord_[4]);
    // Equal limits are refused too, since an axis needs a range above zero.
    const bool accepted = a < b && c < d;
    if (accepted) {
        // The record takes both minima before both maxima, unlike the boxes: typed 0, 1, 2, 5 is
        // stored as 0, 2, 1, 5.
        ws.CoordinateWindow = {a, c, b, d};
        hide();
    } else {
        host_.Message(wbcore::MsgIcon::Critical, "EINGABE-FEHLER",
                      "Untere Grenze muss kleiner als obere Grenze sein");
        // The refused entries are replaced by the limits still in force, and the frame stays open
        // for another try.
        SetBoxes(ws.CoordinateWindow);
    }
    host_.CoordinatesTaken(accepted);
}

void Graph2DCoordFrame::cmdCoord_OK_Click() { TakeBoxes(); }

// The stored limits stay as they were; text typed so far is overwritten at the next Open.
void Graph2DCoordFrame::cmdCoord_Esc_Click() { hide(); }

}  // namespace wb
