// The 2D diagram window: chart area, plot margins and frames.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/shell/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

// Fills the design tabs for chart area, margins, frames and curve tags, and carries their changes
// into the chart model. The area controls are created first and then set from the model by
// ShowAreaState, which blocks the signals of the bars and the spin box so that showing a value
// does not count as an edit. In the other direction, a handler that changes the model opens a
// Batch and writes through the chart. Eight scroll bars share one handler and are told apart by an
// index, which also selects their range and their place in areaBar_. The tag handlers write one
// setting to all curve slots.
struct BarRange {
    int min, max, step;
};
// Indexed by bar number: 0 to 3 are left, top, width and height of the chart area, 4 to 7 the
// left, right, top and bottom margins. The order must match values[] in ShowAreaState and the
// cases in ChartAreaBar_Change. The scroll bar clamps what lies outside its range, so a chart
// width of 1300 shows as 1200 while the model keeps 1300.
constexpr BarRange kBar[8] = {{0, 200, 3}, {0, 200, 2}, {500, 1200, 5}, {300, 1000, 5},
                              {0, 200, 3}, {0, 200, 3}, {0, 100, 3},    {30, 120, 3}};
// Maps the option index to the code that chartcodes::BorderType turns into a border. Option 2
// gives code 4, the same code chkLabelFrame_Click uses for framed tags.
constexpr int kFrameCode[4] = {0, 1, 4, 9};  // "ohne", "3D", "normal", "Doppelleiste"

}  // namespace

void frmGraph2D::BuildAreaTabs() {
    const chart2d::ChartModel& m = chart_->model();
    auto setUp = [this](QScrollBar* s, int b) {
        // Range and step are set before the signal is connected. The range of bar 2 pushes a value
        // of 0 up to 500, which would reach ChartAreaBar_Change as an edit if the connection
        // already existed.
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
        // The margin bars take the indices 4 to 7, so the third one, scrHO, becomes bar 6 and
        // edits the top margin.
        for (int i = 0; i < 4; ++i) {
            g->addWidget(new QLabel(QString::fromUtf8(labels[i]), fr), i + 1, 0);
            g->addWidget(bar(fr, 4 + i, names[i], Qt::Horizontal), i + 1, 1);
        }
        fr->setEnabled(false);
        l->addWidget(fr);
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
            o->setObjectName(QStringLiteral("optFrameType%1").arg(j));
            o->setChecked(j == 0);
            fl->addWidget(o);
            // Qt emits clicked for a user's click but not for setChecked, so ShowAreaState can
            // select an option without calling this handler. The check boxes rely on the same
            // rule.
            connect(o, &QRadioButton::clicked, this, [this, j] { optFrameType_Click(j); });
        }
        l->addWidget(fr, 0, 0, 3, 1);
        l->addWidget(new QLabel(QStringLiteral("Rahmenbreite"), tab), 0, 1);
        UpDownRBreite_ = new QSpinBox(tab);
        UpDownRBreite_->setObjectName("UpDownRBreite");
        UpDownRBreite_->setRange(1, 10);
        UpDownRBreite_->setValue(std::clamp(m.layout.outerBorderWidth, 1, 10));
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
    // Must stay last: it uses all eight bars, both check boxes, the spin box and the margin group,
    // so their pointers have to be set by now.
    ShowAreaState();
}

// The bars, options and boxes show the chart's values without writing them back.
void frmGraph2D::ShowAreaState() {
    const chart2d::ChartModel& m = chart_->model();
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
        // Without the blocker, setValue would call ChartAreaBar_Change. For bars 4 to 7 that would
        // switch automatic margins off, and for bar 2 it would move the legend, merely because the
        // window was refreshed.
        const QSignalBlocker block(s);
        s->setValue(static_cast<int>(values[b]));
    }
    const chart2d::Margins& set = m.layout.margins;
    // One side set by hand is enough to clear the box and enable the margin bars.
    const bool automatic = set.autoLeft && set.autoRight && set.autoTop && set.autoBottom;
    chkAutoRand_->setChecked(automatic);
    frRandBreite_->setEnabled(!automatic);
    // A border that matches none of the four codes leaves the selected option as it was. Checking
    // one button unchecks its neighbours, since they share the group box as parent.
    for (int j = 0; j < 4; ++j)
        if (chartcodes::BorderType(kFrameCode[j]) == m.layout.outerBorder)
            if (auto* o = findChild<QRadioButton*>(QStringLiteral("optFrameType%1").arg(j)))
                o->setChecked(true);
    {
        // Unlike clicked, valueChanged also fires for values set in code, and the clamped number
        // would then overwrite the model's width.
        const QSignalBlocker block(UpDownRBreite_);
        UpDownRBreite_->setValue(std::clamp(m.layout.outerBorderWidth, 1, 10));
    }
    UpDownRBreite_->setEnabled(m.layout.outerBorder != chart2d::Border::None);
    chkDiaFrame_->setChecked(m.layout.plotBox);
}

void frmGraph2D::ChartAreaBar_Change(int b, int value) {
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    QRectF& a = m.layout.chartArea;
    switch (b) {
        // Moves the left edge and keeps the right one, so the width changes too: with left 10 and
        // width 800, a value of 60 gives width 750. Bar 1 treats top and bottom the same way.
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
        // The legend follows the width, ending up 2 units short of it: a width of 800 puts its x
        // at 798.
        case 2:
            a.setWidth(value);
            m.legend.pos.setX(value - 2);
            break;
        case 3:
            a.setHeight(value);
            break;
        // Each margin bar turns off the automatic flag of its own side only; the other three sides
        // keep theirs.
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

void frmGraph2D::chkAutoRand_Click() {
    // Clearing the box only enables the bars. The model's automatic flags stay set until a bar is
    // moved, so a call of ShowAreaState before that checks the box again. Checking the box sets
    // all four flags at once.
    const bool manual = !chkAutoRand_->isChecked();
    frRandBreite_->setEnabled(manual);
    if (manual) return;
    Batch batch(*chart_);
    chart2d::Margins& mg = chart_->edit().layout.margins;
    mg.autoLeft = mg.autoRight = mg.autoTop = mg.autoBottom = true;
}

void frmGraph2D::optFrameType_Click(int j) {
    {
        // The inner scope ends the Batch before the spin box is updated from the new border.
        Batch batch(*chart_);
        chart_->edit().layout.outerBorder = chartcodes::BorderType(kFrameCode[j]);
    }
    UpDownRBreite_->setEnabled(chart_->model().layout.outerBorder != chart2d::Border::None);
}

void frmGraph2D::UpDownRBreite_Change(int width) {
    Batch batch(*chart_);
    chart_->edit().layout.outerBorderWidth = width;
}

void frmGraph2D::chkDiaFrame_Click() {
    Batch batch(*chart_);
    chart_->edit().layout.plotBox = chkDiaFrame_->isChecked();
}

}  // namespace wb

// --- Curve tags ------------------------------------------------------------------

namespace wb {

namespace {

// Asks for a colour, starting from the one held in the button's "colour" property. The alpha byte
// is masked off for the dialog and put back as opaque afterwards: 0xFF800000 goes in as 0x800000.
// Without a user interface or after a cancel it returns false and leaves chosen untouched, so
// callers must test the result before using it.
bool Pick(QPushButton* b, QColor& chosen) {
    if (!HasUI()) return false;
    std::uint32_t rgb =
        static_cast<std::uint32_t>(b->property("colour").value<QColor>().rgb()) & 0xFFFFFFu;
    if (!UI().ChooseColor(rgb)) return false;
    chosen = QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
    return true;
}

}  // namespace

// The colour buttons start black and white, and neither they nor the check boxes are read from the
// model. They show the last choice made here, while each click writes to the tags of all slots.
void frmGraph2D::BuildTagTab() {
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

void frmGraph2D::cmdFontLabel_Click() {
    if (!HasUI()) return;
    // The font of slot 1 stands for all tags as the dialog's starting value. The result overwrites
    // the font in each slot, including tags that had a different one.
    QFont f = LabelOf(1).font;
    if (!graph2d::ChooseFont(f, 9)) return;
    Batch batch(*chart_);
    for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).font = f;
}

void frmGraph2D::cmdLabelFColor_Click() {
    QColor c;
    if (!Pick(cmdLabelFColor_, c)) return;
    {
        Batch batch(*chart_);
        for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).color = c;
    }
    // The button is recoloured only after a confirmed choice, so the next Pick can start from the
    // colour the tags now have.
    SetButtonColour(cmdLabelFColor_, c);
}

void frmGraph2D::cmdLabelBColor_Click() {
    QColor c;
    if (!Pick(cmdLabelBColor_, c)) return;
    {
        Batch batch(*chart_);
        for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).background = c;
    }
    SetButtonColour(cmdLabelBColor_, c);
}

void frmGraph2D::chkLabelFrame_Click() {
    Batch batch(*chart_);
    const chart2d::Border b = chartcodes::BorderType(chkLabelFrame_->isChecked() ? 4 : 0);
    for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).border = b;
}

void frmGraph2D::chkLabelNotVisible_Click() {
    // The box states the opposite of the stored flag: checked means visible = false for each tag.
    // The menu entry for deleting labels is disabled while they are hidden.
    const bool hide = chkLabelNotVisible_->isChecked();
    {
        Batch batch(*chart_);
        for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).visible = !hide;
    }
    mnuDelLabels_->setEnabled(!hide);
}

}  // namespace wb
