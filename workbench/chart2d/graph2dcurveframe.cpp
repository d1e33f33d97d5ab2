/*
 * Lets the user style the curves of the chart, with one tab for each curve slot. A widget's signal
 * calls a handler with the slot number, and changes to a series or its tag go into the chart model
 * at once, so closing the frame has nothing left to apply. ShowStyles runs the other way, from
 * model to widgets, with signals blocked so that reading does not write back. Deleting and legend
 * switching are left to the host. Slots count from 1, but tabs, series, tags and legend boxes
 * count from 0, and the tab captions carry slot numbers that are read back later.
 */
#include "workbench/chart2d/graph2dcurveframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/numformat.h"
#include "platform/chart2d/limits.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/tabrows.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

// Curve style list: entry -> line pattern code.
constexpr int kStyleCode[5] = {1, 2, 4, 3, 7};
// Runs parallel to kStyleCode, so both tables must keep the same order: entry 2, "Kurve
// punktiert", has code 4 and entry 3, "Kurve gestrichelt", has code 3.
constexpr const char* kStyleText[5] = {"nur Einzelpunkte", "Kurve normal", "Kurve punktiert",
                                       "Kurve gestrichelt", "Kurve strichpunkt."};

}  // namespace

// Builds the tabs of all slots up front and hides them; SetSlotShown reveals them later. Tab i - 1
// therefore belongs to slot i for good, whichever tabs are visible.
Graph2DCurveFrame::Graph2DCurveFrame(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                     const QColor& preset, QWidget* parent)
    : QGroupBox(QStringLiteral("Kurvengestaltung"), parent), host_(host), chart_(chart) {
    setObjectName("fraKurven");
    setGeometry(QRect(QPoint(0, 20), QSize(420, 170)));
    setAutoFillBackground(true);
    hide();
    tabKurven_ = new QTabWidget(this);
    tabKurven_->setObjectName("tabKurven");
    tabKurven_->setUsesScrollButtons(true);
    for (int i = 1; i <= kCurveSlots; ++i) {
        tabKurven_->addTab(BuildSlotTab(i, preset), QString());
        tabKurven_->setTabVisible(i - 1, false);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabKurven_);
    layout->addLayout(BuildButtons());
}

QLayout* Graph2DCurveFrame::BuildButtons() {
    auto* cmdDelKurv = Named<QPushButton>(this, "cmdDelKurv", QStringLiteral("Kurve löschen"));
    auto* cmdMsgDelPoint =
        Named<QPushButton>(this, "cmdMsgDelPoint", QStringLiteral("einzelne Kurvenpunkte löschen"));
    cmdKurven_OK_ = Named<QPushButton>(this, "cmdKurven_OK", QStringLiteral("Schließen"));
    for (QPushButton* b : {cmdDelKurv, cmdMsgDelPoint, cmdKurven_OK_}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelKurv);
    buttons->addWidget(cmdMsgDelPoint);
    buttons->addStretch();
    buttons->addWidget(cmdKurven_OK_);
    connect(cmdDelKurv, &QPushButton::clicked, this, [this] { cmdDelKurv_Click(); });
    connect(cmdMsgDelPoint, &QPushButton::clicked, this, [this] { host_.DeleteCurvePoints(); });
    // Closing just hides the frame, as the handlers have already applied each change.
    connect(cmdKurven_OK_, &QPushButton::clicked, this, &QWidget::hide);
    return buttons;
}

// Row 0 of slot i: line style, colour and width.
void Graph2DCurveFrame::BuildStyleRow(QWidget* tab, QGridLayout* g, int i, const QColor& preset) {
    const auto k = static_cast<size_t>(i);
    auto* stil = new QComboBox(tab);
    stil->setObjectName(NumberedName("cmbKStil", i));
    for (const char* t : kStyleText) stil->addItem(QString::fromUtf8(t));
    stil->setCurrentIndex(1);
    stil->setMinimumContentsLength(16);
    cmbKStil_[k] = stil;

    auto* farbe = new QPushButton(tab);
    farbe->setObjectName(NumberedName("cmdKurvenFarbe", i));
    farbe->setFixedSize(40, 20);
    farbe->setAutoDefault(false);
    SetButtonColour(farbe, preset);
    cmdKurvenFarbe_[k] = farbe;

    auto* breite = new QSpinBox(tab);
    breite->setObjectName(NumberedName("UpDown1_KBreite", i));
    // The limits come from the chart's own range for line widths, so the box cannot offer a width
    // outside it.
    breite->setRange(static_cast<int>(chart2d::kLineWidth.lo),
                     static_cast<int>(chart2d::kLineWidth.hi));
    breite->setValue(1);
    UpDown1_KBreite_[k] = breite;

    g->addWidget(new QLabel(QStringLiteral("Kurvenstil"), tab), 0, 0);
    g->addWidget(stil, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Farbe"), tab), 0, 2);
    g->addWidget(farbe, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Lin.-breite"), tab), 0, 4);
    g->addWidget(breite, 0, 5);
    // The signals are connected after the start values are set; otherwise building the tab would
    // already run the handlers and write to the chart.
    connect(stil, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, i] { cmbKStil_Click(i); });
    connect(farbe, &QPushButton::clicked, this, [this, i] { cmdKurvenFarbe_Click(i); });
    connect(breite, qOverload<int>(&QSpinBox::valueChanged), this,
            [this, i] { UpDown1_KBreite_Change(i); });
}

// Row 1 of slot i: the tag's text and switch; its position bar spans the rows.
void Graph2DCurveFrame::BuildTagRow(QWidget* tab, QGridLayout* g, int i) {
    const auto k = static_cast<size_t>(i);
    auto* label = new QLineEdit(QString::fromStdString(common::PrintInt(i)), tab);
    label->setObjectName(NumberedName("txtLabel", i));
    txtLabel_[k] = label;
    auto* sichtbar = new QCheckBox(QStringLiteral("sichtbar"), tab);
    sichtbar->setObjectName(NumberedName("chkEinzelLabelSichtbar", i));
    sichtbar->setChecked(true);
    chkEinzelLabelSichtbar_[k] = sichtbar;
    auto* shift = new QScrollBar(Qt::Vertical, tab);
    shift->setObjectName(NumberedName("scrShiftLab", i));
    // A single position until ShowStyles or scrShiftLab_Change sets the range from the curve's
    // point count.
    shift->setRange(1, 1);
    shift->setSingleStep(3);
    // Tall enough for its arrows, track and thumb; it spans the tab's rows.
    shift->setMinimumHeight(ScrollBarLeastLength(shift));
    scrShiftLab_[k] = shift;

    g->addWidget(new QLabel(QStringLiteral("Kurvenetikett:"), tab), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Text"), tab), 1, 1, Qt::AlignRight);
    g->addWidget(label, 1, 2, 1, 2);
    g->addWidget(sichtbar, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Position"), tab), 1, 5, Qt::AlignRight);
    g->addWidget(shift, 0, 6, 3, 1, Qt::AlignHCenter);
    connect(label, &QLineEdit::textChanged, this, [this, i] { txtLabel_Change(i); });
    connect(sichtbar, &QCheckBox::toggled, this, [this, i] { chkEinzelLabelSichtbar_Click(i); });
    connect(shift, &QScrollBar::valueChanged, this, [this, i] { scrShiftLab_Change(i); });
}

// Row 2 of slot i: legend text and switch.
void Graph2DCurveFrame::BuildLegendRow(QWidget* tab, QGridLayout* g, int i) {
    const auto k = static_cast<size_t>(i);
    auto* legend = new QLineEdit(tab);
    legend->setObjectName(NumberedName("txtLegend", i));
    txtLegend_[k] = legend;
    auto* legendOn = new QCheckBox(QStringLiteral("sichtbar"), tab);
    legendOn->setObjectName(NumberedName("chkLegend1_", i - 1));
    // The legend boxes are stored from 0, unlike the other widget arrays, and chkLegend1_Click
    // takes the same index: slot 1 is box 0.
    chkLegend1_[k - 1] = legendOn;
    g->addWidget(new QLabel(QStringLiteral("Legendentext"), tab), 2, 0);
    g->addWidget(legend, 2, 1, 1, 3);
    g->addWidget(legendOn, 2, 4);
    connect(legend, &QLineEdit::textChanged, this, [this, i] { txtLegend_Change(i); });
    connect(legendOn, &QCheckBox::toggled, this, [this, i] { chkLegend1_Click(i - 1); });
}

QWidget* Graph2DCurveFrame::BuildSlotTab(int i, const QColor& preset) {
    // Created without a parent; addTab in the constructor hands it to the tab widget, which then
    // owns it.
    auto* tab = new QWidget;
    auto* g = new QGridLayout(tab);
    g->setContentsMargins(4, 4, 4, 4);
    BuildStyleRow(tab, g, i, preset);
    BuildTagRow(tab, g, i);
    BuildLegendRow(tab, g, i);
    return tab;
}

// Curves live in group 0 of the chart, slot i at index i - 1. The index is not checked here, so
// callers must make sure that i lies in 1 to kCurveSlots.
chart2d::Series& Graph2DCurveFrame::series(int i) {
    return chart_.edit().groups[0].series[static_cast<size_t>(i - 1)];
}

// Label i - 1 is the tag of the curve in slot i, parallel to the series; the same range of i
// applies.
chart2d::Label& Graph2DCurveFrame::tag(int i) {
    return chart_.edit().labels[static_cast<size_t>(i - 1)];
}

void Graph2DCurveFrame::SetSlotShown(int i, bool shown) {
    SetTabShown(tabKurven_, i - 1, shown);
    // CurrentSlot and cmdDelKurv_Click read the slot number back from the last two characters of
    // this caption, so a change of its form must be made there too.
    if (shown) tabKurven_->setTabText(i - 1, QStringLiteral("K. %1").arg(i));
}

// Takes the series index from 0, which is also the tab index, not the slot number.
void Graph2DCurveFrame::SetCurrentSeries(int s) { tabKurven_->setCurrentIndex(s); }

// Returns the slot of the open tab, or 0 when no tab is open or the caption gives no valid number.
// From "K. 12" the last two characters are "12", from "K. 7" they are a blank and the 7.
int Graph2DCurveFrame::CurrentSlot() const {
    const int i = tabKurven_->currentIndex();
    if (i < 0) return 0;
    const QString t = tabKurven_->tabText(i).trimmed();
    const int s = static_cast<int>(std::lround(common::LeadingNumber(t.right(2).toStdString())));
    return s >= 1 && s <= kCurveSlots ? s : 0;
}

// Sets the boxes with their signals live, so each box that changes runs chkLegend1_Click and the
// host hears of it. ShowLegendBoxes is the silent variant.
void Graph2DCurveFrame::SetLegendBoxes(bool on) {
    for (QCheckBox* b : chkLegend1_)
        if (b->isChecked() != on) b->setChecked(on);
}

void Graph2DCurveFrame::ShowLegendBoxes(bool on) {
    for (QCheckBox* b : chkLegend1_) {
        // Blocked so that the boxes can follow the legend's state without reporting a switch to
        // the host; the block ends with each pass of the loop.
        const QSignalBlocker block(b);
        b->setChecked(on);
    }
}

void Graph2DCurveFrame::HideAllTags() {
    // The tags are hidden by way of the boxes: each one that was checked emits toggled, and
    // chkEinzelLabelSichtbar_Click clears the tag's visible flag.
    for (int i = 1; i <= kCurveSlots; ++i)
        chkEinzelLabelSichtbar_[static_cast<size_t>(i)]->setChecked(false);
}

// Opening the frame reads colours, styles and tag positions back from the chart.
void Graph2DCurveFrame::ShowStyles() {
    for (int i = 1; i <= kCurveSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!tabKurven_->isTabVisible(i - 1)) continue;
        const chart2d::Series& s = chart_.model().groups[0].series[k - 1];
        SetButtonColour(cmdKurvenFarbe_[k], s.style.lineColor);
        const int code = chartcodes::PatternCode(s.style.pattern);
        int entry = 0;  // a pattern without an entry: "nur Einzelpunkte"
        for (int e = 0; e < 5; ++e)
            if (kStyleCode[e] == code) entry = e;
        // Without the block, setting the entry would run cmbKStil_Click and write the style back.
        // A pattern that has no entry would then be replaced in the chart by that of entry 0.
        const QSignalBlocker block(cmbKStil_[k]);
        cmbKStil_[k]->setCurrentIndex(entry);
        const QSignalBlocker blockBar(scrShiftLab_[k]);
        // The range must come before the value, which the bar would otherwise clamp to its old
        // range. Points count from 0 and the bar from 1: with 200 points and the tag on point 49
        // the bar runs from 1 to 200 and stands at 50.
        scrShiftLab_[k]->setRange(1, std::max(1, static_cast<int>(s.points.size())));
        scrShiftLab_[k]->setValue(chart_.model().labels[k - 1].point + 1);
    }
}

void Graph2DCurveFrame::cmbKStil_Click(int i) {
    if (i < 1 || i > kCurveSlots) return;
    // A combo box without a selection reports -1; the clamp turns that into entry 0.
    const int code =
        kStyleCode[std::clamp(cmbKStil_[static_cast<size_t>(i)]->currentIndex(), 0, 4)];
    Batch batch(chart_);
    chart2d::SeriesStyle& st = series(i).style;
    st.pattern = chartcodes::Pattern(code);
    // Code 1 is the entry for single points only, so it gets its own symbol shape and size; the
    // other entries share one shape and leave the size as it is.
    if (code == 1) {
        st.symbol = chartcodes::Shape(2);
        st.symbolSize = 1;
    } else {
        st.symbol = chartcodes::Shape(1);
    }
}

void Graph2DCurveFrame::cmdKurvenFarbe_Click(int i) {
    if (i < 1 || i > kCurveSlots) return;
    QColor c;
    // When no colour is picked, the button and the curve keep theirs.
    if (!PickColour(UI(), series(i).style.lineColor, c)) return;
    SetButtonColour(cmdKurvenFarbe_[static_cast<size_t>(i)], c);
    Batch batch(chart_);
    chart2d::SeriesStyle& st = series(i).style;
    // Line and symbols change together, so the colour also takes effect on a curve shown as single
    // points.
    st.lineColor = st.symbolColor = c;
}

void Graph2DCurveFrame::UpDown1_KBreite_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    Batch batch(chart_);
    series(i).style.lineWidth = UpDown1_KBreite_[static_cast<size_t>(i)]->value();
}

void Graph2DCurveFrame::txtLabel_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    Batch batch(chart_);
    tag(i).text = txtLabel_[static_cast<size_t>(i)]->text();
}

void Graph2DCurveFrame::chkEinzelLabelSichtbar_Click(int i) {
    if (i < 1 || i > kCurveSlots) return;
    const bool shown = chkEinzelLabelSichtbar_[static_cast<size_t>(i)]->isChecked();
    {
        // The inner braces end the Batch before the host is called. The host hears only of tags
        // switched on, so HideAllTags does not trigger TagShown.
        Batch batch(chart_);
        tag(i).visible = shown;
    }
    if (shown) host_.TagShown();
}

// The tag moves first, then the bar takes the curve's point count as its
// range; a value outside it is clamped, which moves the tag once more.
void Graph2DCurveFrame::scrShiftLab_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    QScrollBar* bar = scrShiftLab_[static_cast<size_t>(i)];
    Batch batch(chart_);
    chart2d::Label& t = tag(i);
    // Ties the tag to a data point of its own curve, so the bar selects a point and not a free
    // position.
    t.toPoint = true;
    t.group = 0;
    t.series = i - 1;
    t.point = std::max(0, bar->value() - 1);
    // If the bar stands at 40 and the curve now has 25 points, the bar drops to 25 and this
    // handler runs again inside the call, leaving the tag on point 24. That value is in range, so
    // it ends there. An empty curve keeps the range 1 to 1.
    bar->setRange(1, std::max(1, static_cast<int>(series(i).points.size())));
    bar->setSingleStep(3);
}

void Graph2DCurveFrame::txtLegend_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    Batch batch(chart_);
    series(i).legend = txtLegend_[static_cast<size_t>(i)]->text();
}

// Passes on only the new state and not which box was clicked, so the host receives one on or off
// for the legend.
void Graph2DCurveFrame::chkLegend1_Click(int k) {
    if (k < 0 || k >= kCurveSlots) return;
    host_.LegendSwitched(chkLegend1_[static_cast<size_t>(k)]->isChecked());
}

// The slot of the open tab (its caption "K. n"; 0 all).
void Graph2DCurveFrame::cmdDelKurv_Click() {
    const int i = tabKurven_->currentIndex();
    // Without an open tab nothing is deleted; passing 0 instead would mean all curves.
    if (i < 0) return;
    const QString t = tabKurven_->tabText(i).trimmed();
    host_.DeleteCurve(
        static_cast<int>(std::lround(common::LeadingNumber(t.right(2).toStdString()))));
}

}  // namespace wb
