// The diagram design frame: chart area, margins, frames, curve tags and legend.
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "platform/chart2d/limits.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/chart2d/graph2ddesignframe.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/tabrows.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

struct BarRange {
    int min, max, step;
};
constexpr BarRange kBar[8] = {{0, 200, 3}, {0, 200, 2}, {500, 1200, 5}, {300, 1000, 5},
                              {0, 200, 3}, {0, 200, 3}, {0, 100, 3},    {30, 120, 3}};
constexpr int kFrameCode[4] = {0, 1, 4, 9};  // "ohne", "3D", "normal", "Doppelleiste"

}  // namespace

void Graph2DDesignFrame::BuildAreaTabs() {
    const chart2d::ChartModel& m = chart_.model();
    auto setUp = [this](QScrollBar* s, int b) {
        s->setRange(kBar[b].min, kBar[b].max);
        s->setSingleStep(kBar[b].step);
        areaBar_[static_cast<size_t>(b)] = s;
        connect(s, &QScrollBar::valueChanged, this,
                [this, b](int v) { ChartAreaBar_Change(b, v); });
    };
    auto bar = [&setUp](QWidget* parent, int b, const char* name, Qt::Orientation o) {
        auto* s = new QScrollBar(o, parent);
        s->setObjectName(name);
        setUp(s, b);
        return s;
    };
    // "Zeichenfläche"
    {
        QWidget* tab = tabDesign_->widget(5);
        auto* l = new QGridLayout(tab);
        // Each bar with what it moves or sizes.
        const auto labelled = [&](int b, const char* name, const char* caption, Qt::Orientation o) {
            auto* row = new LabelledBar(QString::fromUtf8(caption), o, name, tab);
            setUp(row->Bar(), b);
            return row;
        };
        l->addWidget(labelled(0, "scrHLChartArea", "Lage links", Qt::Horizontal), 0, 0);
        l->addWidget(labelled(2, "scrHChartArea", "Breite", Qt::Horizontal), 1, 0);
        l->addWidget(labelled(1, "scrVOChartArea", "Lage oben", Qt::Vertical), 0, 1, 3, 1);
        l->addWidget(labelled(3, "scrVChartArea", "Höhe", Qt::Vertical), 0, 2, 3, 1);
        auto* hint = new QLabel(
            QStringLiteral("(die Randbreiten können separat eingestellt werden,  s. 'Ränder')"),
            tab);
        hint->setWordWrap(true);
        l->addWidget(hint, 3, 0, 1, 3);
    }
    // "Ränder"
    {
        QWidget* tab = tabDesign_->widget(3);
        auto* l = new QVBoxLayout(tab);
        chkAutoRand_ = new QCheckBox(QStringLiteral("Ränder automatisch"), tab);
        chkAutoRand_->setObjectName("chkAutoRand");
        chkAutoRand_->setChecked(true);
        l->addWidget(chkAutoRand_);
        connect(chkAutoRand_, &QCheckBox::clicked, this, [this] { chkAutoRand_Click(); });
        auto* fr = new QGroupBox(QStringLiteral("Breite ändern"), tab);
        fr->setObjectName("frRandBreite");
        frRandBreite_ = fr;
        auto* g = new QGridLayout(fr);
        g->addWidget(new QLabel(QStringLiteral(" -   +"), fr), 0, 1);
        const char* labels[] = {"Randbreite links", "Randbreite rechts", "Randbteite oben",
                                "Randbreite unten"};
        const char* names[] = {"scrHL", "scrHR", "scrHO", "scrHU"};
        for (int i = 0; i < 4; ++i) {
            g->addWidget(new QLabel(QString::fromUtf8(labels[i]), fr), i + 1, 0);
            g->addWidget(bar(fr, 4 + i, names[i], Qt::Horizontal), i + 1, 1);
        }
        fr->setEnabled(false);
        l->addWidget(fr);
        // The group as high as its rows; the room left stays below.
        l->addStretch(1);
    }
    // "Rahmen"
    {
        QWidget* tab = tabDesign_->widget(1);
        auto* l = new QGridLayout(tab);
        auto* fr = new QGroupBox(QStringLiteral("Außenrahmen"), tab);
        auto* fl = new QVBoxLayout(fr);
        const char* texts[] = {"ohne", "3D", "normal", "Doppelleiste"};
        for (int j = 0; j < 4; ++j) {
            auto* o = new QRadioButton(QString::fromUtf8(texts[j]), fr);
            o->setObjectName(NumberedName("optFrameType", j));
            o->setChecked(j == 0);
            fl->addWidget(o);
            connect(o, &QRadioButton::clicked, this, [this, j] { optFrameType_Click(j); });
        }
        l->addWidget(fr, 0, 0, 3, 1);
        l->addWidget(new QLabel(QStringLiteral("Rahmenbreite"), tab), 0, 1);
        UpDownRBreite_ = new QSpinBox(tab);
        UpDownRBreite_->setObjectName("UpDownRBreite");
        UpDownRBreite_->setRange(static_cast<int>(chart2d::kFrameWidth.lo),
                                 static_cast<int>(chart2d::kFrameWidth.hi));
        UpDownRBreite_->setValue(m.layout.outerBorderWidth);
        UpDownRBreite_->setEnabled(m.layout.outerBorder != chart2d::Border::None);
        l->addWidget(UpDownRBreite_, 1, 1);
        connect(UpDownRBreite_, &QSpinBox::valueChanged, this,
                [this](int v) { UpDownRBreite_Change(v); });
        chkDiaFrame_ = new QCheckBox(QStringLiteral("Diagramm gerahmt"), tab);
        chkDiaFrame_->setObjectName("chkDiaFrame");
        chkDiaFrame_->setChecked(m.layout.plotBox);
        l->addWidget(chkDiaFrame_, 2, 1);
        connect(chkDiaFrame_, &QCheckBox::clicked, this, [this] { chkDiaFrame_Click(); });
    }
    ShowAreaState();
}

// The bars, options and boxes show the chart's values without writing them back.
void Graph2DDesignFrame::ShowAreaState() {
    const chart2d::ChartModel& m = chart_.model();
    const chart2d::Margins mg = chart2d::ResolvedMargins(m);
    const double values[8] = {m.layout.chartArea.left(),
                              m.layout.chartArea.top(),
                              m.layout.chartArea.width(),
                              m.layout.chartArea.height(),
                              mg.left,
                              mg.right,
                              mg.top,
                              mg.bottom};
    for (int b = 0; b < 8; ++b) {
        QScrollBar* s = areaBar_[static_cast<size_t>(b)];
        const QSignalBlocker block(s);
        s->setValue(static_cast<int>(values[b]));
    }
    const chart2d::Margins& set = m.layout.margins;
    const bool automatic = set.autoLeft && set.autoRight && set.autoTop && set.autoBottom;
    chkAutoRand_->setChecked(automatic);
    frRandBreite_->setEnabled(!automatic);
    for (int j = 0; j < 4; ++j)
        if (chartcodes::BorderType(kFrameCode[j]) == m.layout.outerBorder)
            if (auto* o = findChild<QRadioButton*>(NumberedName("optFrameType", j)))
                o->setChecked(true);
    {
        const QSignalBlocker block(UpDownRBreite_);
        UpDownRBreite_->setValue(m.layout.outerBorderWidth);
    }
    UpDownRBreite_->setEnabled(m.layout.outerBorder != chart2d::Border::None);
    chkDiaFrame_->setChecked(m.layout.plotBox);
}

void Graph2DDesignFrame::ChartAreaBar_Change(int b, int value) {
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    QRectF& a = m.layout.chartArea;
    switch (b) {
        case 0: {
            const double right = a.right();
            a.setLeft(value);
            a.setRight(right);
            break;
        }
        case 1: {
            const double bottom = a.bottom();
            a.setTop(value);
            a.setBottom(bottom);
            break;
        }
        case 2:
            a.setWidth(value);
            m.legend.pos.setX(value - 2);
            break;
        case 3:
            a.setHeight(value);
            break;
        case 4:
            m.layout.margins.left = value;
            m.layout.margins.autoLeft = false;
            break;
        case 5:
            m.layout.margins.right = value;
            m.layout.margins.autoRight = false;
            break;
        case 6:
            m.layout.margins.top = value;
            m.layout.margins.autoTop = false;
            break;
        case 7:
            m.layout.margins.bottom = value;
            m.layout.margins.autoBottom = false;
            break;
        default:
            break;
    }
}

void Graph2DDesignFrame::chkAutoRand_Click() {
    const bool manual = !chkAutoRand_->isChecked();
    frRandBreite_->setEnabled(manual);
    if (manual) return;
    Batch batch(chart_);
    chart2d::Margins& mg = chart_.edit().layout.margins;
    mg.autoLeft = mg.autoRight = mg.autoTop = mg.autoBottom = true;
}

void Graph2DDesignFrame::optFrameType_Click(int j) {
    {
        Batch batch(chart_);
        chart_.edit().layout.outerBorder = chartcodes::BorderType(kFrameCode[j]);
    }
    UpDownRBreite_->setEnabled(chart_.model().layout.outerBorder != chart2d::Border::None);
}

void Graph2DDesignFrame::UpDownRBreite_Change(int width) {
    Batch batch(chart_);
    chart_.edit().layout.outerBorderWidth = width;
}

void Graph2DDesignFrame::chkDiaFrame_Click() {
    Batch batch(chart_);
    chart_.edit().layout.plotBox = chkDiaFrame_->isChecked();
}

}  // namespace wb

// --- Curve tags ------------------------------------------------------------------

namespace wb {

namespace {

// Font dialog starting from `f`; false on Cancel. Strikethrough is not taken.
bool ChooseFontFrom(QFont& f) {
    wbcore::FontChoice fc;
    fc.Name = f.family().toStdString();
    fc.Size = f.pointSizeF() > 0 ? f.pointSizeF() : 8;
    fc.Bold = f.bold();
    fc.Italic = f.italic();
    fc.Underline = f.underline();
    if (!UI().ChooseFont(fc)) return false;
    f.setFamily(QString::fromStdString(fc.Name));
    if (fc.Size > 0) f.setPointSizeF(fc.Size);
    f.setBold(fc.Bold);
    f.setItalic(fc.Italic);
    f.setUnderline(fc.Underline);
    return true;
}

}  // namespace

void Graph2DDesignFrame::BuildTagTab() {
    QWidget* tab = tabDesign_->widget(9);
    auto* l = new QGridLayout(tab);
    auto* font = new QPushButton(QStringLiteral("Schriftart/-größe"), tab);
    font->setObjectName("cmdFontLabel");
    cmdLabelFColor_ = new QPushButton(tab);
    cmdLabelFColor_->setObjectName("cmdLabelFColor");
    cmdLabelBColor_ = new QPushButton(tab);
    cmdLabelBColor_->setObjectName("cmdLabelBColor");
    for (QPushButton* b : {cmdLabelFColor_, cmdLabelBColor_}) b->setFixedSize(40, 20);
    SetButtonColour(cmdLabelFColor_, Qt::black);
    SetButtonColour(cmdLabelBColor_, Qt::white);
    chkLabelFrame_ = new QCheckBox(QStringLiteral("gerahmt"), tab);
    chkLabelFrame_->setObjectName("chkLabelFrame");
    chkLabelNotVisible_ = new QCheckBox(QStringLiteral("alle unsichtbar"), tab);
    chkLabelNotVisible_->setObjectName("chkLabelNotVisible");
    l->addWidget(font, 0, 0);
    l->addWidget(cmdLabelFColor_, 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Schriftfarbe"), tab), 1, 1);
    l->addWidget(cmdLabelBColor_, 2, 0);
    l->addWidget(new QLabel(QStringLiteral("Hintergrundfarbe"), tab), 2, 1);
    l->addWidget(chkLabelFrame_, 0, 2);
    l->addWidget(chkLabelNotVisible_, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("(Texteingabe unter \"Gestalten.../Kurven\")"), tab), 3,
                 0, 1, 3);
    connect(font, &QPushButton::clicked, this, [this] { cmdFontLabel_Click(); });
    connect(cmdLabelFColor_, &QPushButton::clicked, this, [this] { cmdLabelFColor_Click(); });
    connect(cmdLabelBColor_, &QPushButton::clicked, this, [this] { cmdLabelBColor_Click(); });
    connect(chkLabelFrame_, &QCheckBox::clicked, this, [this] { chkLabelFrame_Click(); });
    connect(chkLabelNotVisible_, &QCheckBox::clicked, this, [this] { chkLabelNotVisible_Click(); });
}

void Graph2DDesignFrame::cmdFontLabel_Click() {
    QFont f = chart_.model().labels[0].font;
    if (!graph2d::ChooseFont(f, 9)) return;
    Batch batch(chart_);
    for (int i = 1; i <= kCurveSlots; ++i) tag(i).font = f;
}

void Graph2DDesignFrame::cmdLabelFColor_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdLabelFColor_), c)) return;
    {
        Batch batch(chart_);
        for (int i = 1; i <= kCurveSlots; ++i) tag(i).color = c;
    }
    SetButtonColour(cmdLabelFColor_, c);
}

void Graph2DDesignFrame::cmdLabelBColor_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdLabelBColor_), c)) return;
    {
        Batch batch(chart_);
        for (int i = 1; i <= kCurveSlots; ++i) tag(i).background = c;
    }
    SetButtonColour(cmdLabelBColor_, c);
}

void Graph2DDesignFrame::chkLabelFrame_Click() {
    Batch batch(chart_);
    const chart2d::Border b = chartcodes::BorderType(chkLabelFrame_->isChecked() ? 4 : 0);
    for (int i = 1; i <= kCurveSlots; ++i) tag(i).border = b;
}

void Graph2DDesignFrame::chkLabelNotVisible_Click() {
    const bool hide = chkLabelNotVisible_->isChecked();
    {
        Batch batch(chart_);
        for (int i = 1; i <= kCurveSlots; ++i) tag(i).visible = !hide;
    }
    host_.TagsHidden(hide);
}

// --- Legend tab -------------------------------------------------------------------

void Graph2DDesignFrame::BuildLegendTab() {
    QWidget* tab = tabDesign_->widget(4);
    const chart2d::ChartModel& m = chart_.model();
    const QString tip = QStringLiteral(
        " Legende nur sichtbar, wenn für mindestens eine Kurve Legendentext existiert ");
    chkLegend_ = new QCheckBox(QStringLiteral("Sichtbar"), tab);
    chkLegend_->setObjectName("chkLegend");
    chkLegend_->setToolTip(tip);

    auto* orient = new QGroupBox(QStringLiteral("Orientierung"), tab);
    auto* ol = new QVBoxLayout(orient);
    const char* orientText[2] = {"horizontal", "vertikal"};
    for (int j = 0; j < 2; ++j) {
        auto* o = new QRadioButton(QString::fromUtf8(orientText[j]), orient);
        o->setObjectName(NumberedName("optLegOrient", j));
        optLegOrient_[static_cast<size_t>(j)] = o;
        ol->addWidget(o);
        connect(o, &QRadioButton::toggled, this, [this, j](bool on) {
            if (on) optLegOrient_Click(j);
        });
    }
    optLegOrient_[1]->setChecked(true);

    chkLegFrame_ = new QCheckBox(QStringLiteral("mit Rahmen"), tab);
    chkLegFrame_->setObjectName("chkLegFrame");
    chkLegFrame_->setChecked(true);

    auto* pos = new QGroupBox(QStringLiteral("Position"), tab);
    auto* pl = new QHBoxLayout(pos);
    scrLegH_ = new QScrollBar(Qt::Horizontal, pos);
    scrLegH_->setMinimumWidth(110);
    scrLegH_->setObjectName("scrLegH");
    scrlegV_ = new QScrollBar(Qt::Vertical, pos);
    scrlegV_->setObjectName("scrlegV");
    // Tall enough for its arrows, track and thumb.
    scrlegV_->setMinimumHeight(ScrollBarLeastLength(scrlegV_));
    for (QScrollBar* b : {scrLegH_, scrlegV_}) {
        b->setSingleStep(5);
        b->setRange(0, 2000);
    }
    scrLegH_->setValue(static_cast<int>(m.legend.pos.x()));
    scrlegV_->setValue(static_cast<int>(m.legend.pos.y()));
    pl->addWidget(scrLegH_);
    pl->addWidget(scrlegV_);

    auto* font = new QPushButton(QStringLiteral("Schriftart"), tab);
    font->setObjectName("cmdLegFont");
    font->setAutoDefault(false);

    auto* farbe = new QGroupBox(QStringLiteral("Farbe"), tab);
    auto* fl = new QGridLayout(farbe);
    cmdLegFColor_ = new QPushButton(farbe);
    cmdLegFColor_->setObjectName("cmdLegFColor");
    cmdLegBColor_ = new QPushButton(farbe);
    cmdLegBColor_->setObjectName("cmdLegBColor");
    for (QPushButton* b : {cmdLegFColor_, cmdLegBColor_}) {
        b->setFixedSize(40, 20);
        b->setAutoDefault(false);
    }
    SetButtonColour(cmdLegFColor_, Qt::black);
    SetButtonColour(cmdLegBColor_, legendColourPreset_);
    chkLegTransparent_ = new QCheckBox(QStringLiteral("transparent"), farbe);
    chkLegTransparent_->setObjectName("chkLegTransparent");
    fl->addWidget(cmdLegFColor_, 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Schrift"), farbe), 0, 1);
    fl->addWidget(cmdLegBColor_, 1, 0);
    fl->addWidget(new QLabel(QStringLiteral("Hintergrund"), farbe), 1, 1);
    fl->addWidget(chkLegTransparent_, 2, 0, 1, 2);

    auto* info = new QPushButton(QStringLiteral("Löschen einer Legendenzeile"), tab);
    info->setObjectName("cmdLegendInfo");
    info->setAutoDefault(false);
    auto* hint = new QLabel(
        QStringLiteral("Legendentext ändern:  => Gestalten Kurve          => Gestalten  Messpkte"),
        tab);
    hint->setToolTip(tip);
    hint->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(chkLegend_);
    top->addWidget(chkLegFrame_);
    top->addStretch();
    top->addWidget(font);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(orient);
    boxes->addWidget(pos, 1);
    boxes->addWidget(farbe);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(info);
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(top);
    v->addLayout(boxes);
    v->addLayout(bottom);
    resize(std::max(width(), 580), std::max(height(), 270));

    connect(chkLegend_, &QCheckBox::toggled, this, [this] { chkLegend_Click(); });
    connect(chkLegFrame_, &QCheckBox::toggled, this, [this] { chkLegFrame_Click(); });
    connect(scrLegH_, &QScrollBar::valueChanged, this, [this] { scrLegH_Change(); });
    connect(scrlegV_, &QScrollBar::valueChanged, this, [this] { scrlegV_Change(); });
    connect(font, &QPushButton::clicked, this, [this] { cmdLegFont_Click(); });
    connect(cmdLegFColor_, &QPushButton::clicked, this, [this] { cmdLegFColor_Click(); });
    connect(cmdLegBColor_, &QPushButton::clicked, this, [this] { cmdLegBColor_Click(); });
    connect(chkLegTransparent_, &QCheckBox::toggled, this, [this] { chkLegTransparent_Click(); });
    connect(info, &QPushButton::clicked, this, [this] { cmdLegendInfo_Click(); });
}

// One state for the whole legend: "Sichtbar" and the 24 boxes of the curve
// tabs follow each other; a box already holding the value raises nothing.
void Graph2DDesignFrame::LegendVisibility(int v, bool fromCurveTab) {
    const bool on = v != 0;
    {
        Batch batch(chart_);
        chart_.edit().legend.visible = on;
    }
    if (fromCurveTab && chkLegend_->isChecked() != on) chkLegend_->setChecked(on);
    host_.LegendShown(on, true);
}

// After a template load the legend tab and the curve tabs' legend boxes show
// the loaded legend; nothing is written back.
void Graph2DDesignFrame::ShowLegendState() {
    const chart2d::Legend& l = chart_.model().legend;
    std::vector<QObject*> all{chkLegend_,       chkLegFrame_,     chkLegTransparent_,
                              optLegOrient_[0], optLegOrient_[1], scrLegH_,
                              scrlegV_};
    for (QObject* o : all) o->blockSignals(true);
    chkLegend_->setChecked(l.visible);
    chkLegFrame_->setChecked(l.border != chartcodes::BorderType(0));
    chkLegTransparent_->setChecked(l.background.alpha() == 0);
    optLegOrient_[l.orientation == chart2d::Orientation::Horizontal ? 0 : 1]->setChecked(true);
    for (QObject* o : all) o->blockSignals(false);
    ShowLegendPosition();
    SetButtonColour(cmdLegFColor_, l.color);
    if (l.background.alpha() != 0) legendColourPreset_ = l.background;
    SetButtonColour(cmdLegBColor_, legendColourPreset_);
    host_.LegendShown(l.visible, false);
}

// The position bars show where the legend stands (it may have been dragged
// or placed by the load), with the ranges their handlers set.
void Graph2DDesignFrame::ShowLegendPosition() {
    const chart2d::ChartModel& m = chart_.model();
    const QRectF area = m.layout.chartArea;
    const QSignalBlocker bh(scrLegH_), bv(scrlegV_);
    scrLegH_->setRange(0, static_cast<int>(area.width()) + 100);
    scrlegV_->setRange(
        0, std::max(0, static_cast<int>(area.height() - chart2d::LegendRect(m).height())));
    scrLegH_->setValue(static_cast<int>(m.legend.pos.x()));
    scrlegV_->setValue(static_cast<int>(m.legend.pos.y()));
}

void Graph2DDesignFrame::chkLegend_Click() {
    LegendVisibility(chkLegend_->isChecked() ? 1 : 0, false);
}

void Graph2DDesignFrame::optLegOrient_Click(int j) {
    Batch batch(chart_);
    chart_.edit().legend.orientation =
        j == 0 ? chart2d::Orientation::Horizontal : chart2d::Orientation::Vertical;
}

void Graph2DDesignFrame::chkLegFrame_Click() {
    Batch batch(chart_);
    chart_.edit().legend.border = chartcodes::BorderType(chkLegFrame_->isChecked() ? 4 : 0);
}

void Graph2DDesignFrame::scrLegH_Change() {
    const QRectF area = chart_.model().layout.chartArea;
    {
        const QSignalBlocker block(scrLegH_);
        scrLegH_->setRange(0, static_cast<int>(area.width()) + 100);
        scrLegH_->setSingleStep(5);
    }
    Batch batch(chart_);
    chart_.edit().legend.pos.setX(scrLegH_->value());
}

// The bar ends where the legend's bottom reaches the chart area's bottom.
void Graph2DDesignFrame::scrlegV_Change() {
    const chart2d::ChartModel& m = chart_.model();
    const int bottom = std::max(
        0, static_cast<int>(m.layout.chartArea.height() - chart2d::LegendRect(m).height()));
    {
        const QSignalBlocker block(scrlegV_);
        scrlegV_->setRange(0, bottom);
        scrlegV_->setSingleStep(5);
    }
    Batch batch(chart_);
    chart_.edit().legend.pos.setY(scrlegV_->value());
}

void Graph2DDesignFrame::cmdLegFont_Click() {
    QFont f = chart_.model().legend.font;
    if (!ChooseFontFrom(f)) return;
    Batch batch(chart_);
    chart_.edit().legend.font = f;
}

void Graph2DDesignFrame::cmdLegFColor_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdLegFColor_), c)) return;
    {
        Batch batch(chart_);
        chart_.edit().legend.color = c;
    }
    SetButtonColour(cmdLegFColor_, c);
}

void Graph2DDesignFrame::cmdLegBColor_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdLegBColor_), c)) return;
    {
        Batch batch(chart_);
        chart_.edit().legend.background = c;
    }
    legendColourPreset_ = chart_.model().legend.background;
    SetButtonColour(cmdLegBColor_, legendColourPreset_);
}

void Graph2DDesignFrame::chkLegTransparent_Click() {
    Batch batch(chart_);
    chart_.edit().legend.background =
        chkLegTransparent_->isChecked() ? QColor(Qt::transparent) : legendColourPreset_;
}

void Graph2DDesignFrame::cmdLegendInfo_Click() { host_.ExplainLegendLines(); }

void Graph2DDesignFrame::CheckLegend(bool on) { chkLegend_->setChecked(on); }

void Graph2DDesignFrame::SwitchLegend(bool on) { LegendVisibility(on ? 1 : 0, true); }

}  // namespace wb
