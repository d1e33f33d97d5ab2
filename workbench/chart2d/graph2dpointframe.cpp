/*
 * Lets the user restyle the measured point sets of the chart, one tab per set. The tabs are all
 * built hidden in the constructor and later shown or hidden by set number. Set n sits at tab index
 * n - 1 and at series index n - 1 of group 1, while the control arrays are indexed by n itself. A
 * change in a control is written straight to the chart model; ShowStyles goes the other way and
 * fills controls from the model. Deleting a set is handed to the host.
 */
#include "workbench/chart2d/graph2dpointframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/tabrows.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

// The position in this list is what chartcodes::PointStyleEntry receives to find the symbol, so
// the order of the texts must stay in step with that function.
constexpr const char* kPointStyleText[16] = {
    "Kreis voll",   "Quadrat voll", "Dreieck 1",  "Rhombus voll", "Stern",     "Vert. Linie",
    "Horiz. Linie", "Kreuz",        "Kreis hohl", "Quadrat hohl", "Dreieck 2", "X",
    "Dreieck 3",    "Rhombus hohl", "Dreieck 4",  "versteckt"};

}  // namespace

Graph2DPointFrame::Graph2DPointFrame(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                     const QColor& preset, QWidget* parent)
    : QGroupBox(QStringLiteral("Messpunkt-Gestaltung"), parent), host_(host), chart_(chart) {
    setObjectName("fraPunkte");
    setGeometry(QRect(QPoint(0, 20), QSize(420, 170)));
    setAutoFillBackground(true);
    hide();
    tabPunkte_ = new QTabWidget(this);
    tabPunkte_->setObjectName("tabPunkte");
    // Hiding tabs instead of removing them keeps tab index i - 1 tied to set i. The caption stays
    // empty until ShowSet writes it.
    for (int i = 1; i <= kPointSets; ++i) {
        tabPunkte_->addTab(BuildSetTab(i, preset), QString());
        tabPunkte_->setTabVisible(i - 1, false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabPunkte_);
    layout->addLayout(BuildButtons());
}

QLayout* Graph2DPointFrame::BuildButtons() {
    auto* cmdDelPoints =
        Named<QPushButton>(this, "cmdDelPoints", QStringLiteral("Punktsatz löschen"));
    cmdPunkte_OK_ = Named<QPushButton>(this, "cmdPunkte_OK", QStringLiteral("Schließen"));
    // As auto-default buttons they could be pressed by Enter in a dialog, and one of them deletes
    // points.
    for (QPushButton* b : {cmdDelPoints, cmdPunkte_OK_}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelPoints);
    buttons->addStretch();
    buttons->addWidget(cmdPunkte_OK_);
    connect(cmdDelPoints, &QPushButton::clicked, this, [this] { cmdDelPoints_Click(); });
    // Closing has nothing left to apply, since the handlers of the controls have already written
    // to the chart.
    connect(cmdPunkte_OK_, &QPushButton::clicked, this, &QWidget::hide);
    return buttons;
}

// Symbol, colour, size and legend text of point set i.
QWidget* Graph2DPointFrame::BuildSetTab(int i, const QColor& preset) {
    const auto k = static_cast<size_t>(i);
    auto* tab = new QWidget;
    auto* g = new QGridLayout(tab);
    g->setContentsMargins(4, 4, 4, 4);
    auto* stil = new QComboBox(tab);
    stil->setObjectName(NumberedName("cmbPunktStil", i));
    for (const char* t : kPointStyleText) stil->addItem(QString::fromUtf8(t));
    // Each set starts on a different entry: set 1 on index 0, set 12 on index 11 of the 16. The
    // signals are connected only at the end of this method, so these start values do not reach the
    // chart.
    stil->setCurrentIndex(i - 1);
    cmbPunktStil_[k] = stil;
    auto* farbe = new QPushButton(tab);
    farbe->setObjectName(NumberedName("cmdPunktFarbe", i));
    farbe->setFixedSize(40, 20);
    farbe->setAutoDefault(false);
    SetButtonColour(farbe, preset);
    cmdPunktFarbe_[k] = farbe;
    auto* size = new QSpinBox(tab);
    size->setObjectName(NumberedName("UpDown1_PointSize", i));
    size->setRange(1, 20);
    size->setValue(5);
    UpDown1_PointSize_[k] = size;
    auto* legend = new QLineEdit(tab);
    legend->setObjectName(NumberedName("txtLegPoints", i));
    txtLegPoints_[k] = legend;
    g->addWidget(new QLabel(QStringLiteral("Stil"), tab), 0, 0);
    g->addWidget(stil, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Farbe"), tab), 0, 2);
    g->addWidget(farbe, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Größe"), tab), 0, 4);
    g->addWidget(size, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Legendentext"), tab), 1, 0);
    g->addWidget(legend, 1, 1, 1, 5);
    connect(stil, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, i] { cmbPunktStil_Click(i); });
    connect(farbe, &QPushButton::clicked, this, [this, i] { cmdPunktFarbe_Click(i); });
    connect(size, qOverload<int>(&QSpinBox::valueChanged), this,
            [this, i] { UpDown1_PointSize_Change(i); });
    connect(legend, &QLineEdit::textChanged, this, [this, i] { txtLegPoints_Change(i); });
    return tab;
}

// The caption is more than a label: cmdDelPoints_Click reads the set number back out of it, so its
// form can only change together with that method.
void Graph2DPointFrame::ShowSet(int n) {
    SetTabShown(tabPunkte_, n - 1, true);
    tabPunkte_->setTabText(n - 1, QStringLiteral("P. %1").arg(n));
    tabPunkte_->setCurrentIndex(n - 1);
}

void Graph2DPointFrame::HideSet(int n) { SetTabShown(tabPunkte_, n - 1, false); }

// Series index and tab index are the same number, so s = 2 opens the tab of set 3.
void Graph2DPointFrame::SetCurrentSeries(int s) { tabPunkte_->setCurrentIndex(s); }

// Opening the frame shows each occupied set's colour, size and legend text.
void Graph2DPointFrame::ShowStyles() {
    const chart2d::ChartModel& m = chart_.model();
    for (int i = 1; i <= kPointSets; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!tabPunkte_->isTabVisible(i - 1)) continue;
        const chart2d::Series& s = m.groups[1].series[k - 1];
        SetButtonColour(cmdPunktFarbe_[k], s.style.symbolColor);
        // Without the blockers, filling the two controls would run their change handlers and write
        // the values back into the chart. They end with each pass of the loop.
        const QSignalBlocker b1(UpDown1_PointSize_[k]), b2(txtLegPoints_[k]);
        UpDown1_PointSize_[k]->setValue(s.style.symbolSize);
        txtLegPoints_[k]->setText(s.legend);
    }
}

// The range check comes before the cast to size_t, which would turn a negative i into a huge
// index. Controls count from 1 and series from 0: i = 3 reads control 3 and writes series 2.
void Graph2DPointFrame::cmbPunktStil_Click(int i) {
    if (i < 1 || i > kPointSets) return;
    Batch batch(chart_);
    chart_.edit().groups[1].series[static_cast<size_t>(i - 1)].style.symbol =
        chartcodes::PointStyleEntry(cmbPunktStil_[static_cast<size_t>(i)]->currentIndex());
}

void Graph2DPointFrame::cmdPunktFarbe_Click(int i) {
    if (i < 1 || i > kPointSets) return;
    QPushButton* b = cmdPunktFarbe_[static_cast<size_t>(i)];
    QColor c;
    // The button itself holds the current colour, which is the starting value here. When
    // PickColour returns false, button and chart both keep what they had.
    if (!PickColour(UI(), ButtonColour(b), c)) return;
    SetButtonColour(b, c);
    Batch batch(chart_);
    chart_.edit().groups[1].series[static_cast<size_t>(i - 1)].style.symbolColor = c;
}

void Graph2DPointFrame::UpDown1_PointSize_Change(int i) {
    if (i < 1 || i > kPointSets) return;
    Batch batch(chart_);
    chart_.edit().groups[1].series[static_cast<size_t>(i - 1)].style.symbolSize =
        UpDown1_PointSize_[static_cast<size_t>(i)]->value();
}

// Runs on every change of the text, so the legend follows the typing; an emptied field empties the
// legend.
void Graph2DPointFrame::txtLegPoints_Change(int i) {
    if (i < 1 || i > kPointSets) return;
    Batch batch(chart_);
    chart_.edit().groups[1].series[static_cast<size_t>(i - 1)].legend =
        txtLegPoints_[static_cast<size_t>(i)]->text();
}

// The set of the open tab (its caption "P. n"; 0 all).
void Graph2DPointFrame::cmdDelPoints_Click() {
    // The index is -1 when no tab is current. Otherwise mid(3) drops the leading "P. ", so "P. 12"
    // gives 12.
    const int i = tabPunkte_->currentIndex();
    if (i >= 0) host_.DeletePointSet(tabPunkte_->tabText(i).mid(3).toInt());
}

}  // namespace wb
