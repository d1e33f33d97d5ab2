// The 2D diagram window: the curve design frame (style, colour, width, tag
// and legend text of every curve slot) and the legend tab of the diagram
// design frame.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/numformat.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/shell/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

using graph2d::ChooseColour;

// Font dialog starting from `f`; false on Cancel. Strikethrough is not taken.
bool ChooseFontFrom(QFont& f) {
    // Without a user interface the call ends like Cancel, and f stays as it was.
    if (!HasUI()) return false;
    wbcore::FontChoice fc;
    fc.Name = f.family().toStdString();
    // Qt reports -1 as point size for a font whose size was set in pixels; the dialog then starts
    // at 8.
    fc.Size = f.pointSizeF() > 0 ? f.pointSizeF() : 8;
    fc.Bold = f.bold();
    fc.Italic = f.italic();
    fc.Underline = f.underline();
    if (!UI().ChooseFont(fc)) return false;
    f.setFamily(QString::fromStdString(fc.Name));
    // A size of 0 or less is not taken over, because Qt accepts only positive point sizes; the
    // font keeps the size it had.
    if (fc.Size > 0) f.setPointSizeF(fc.Size);
    f.setBold(fc.Bold);
    f.setItalic(fc.Italic);
    f.setUnderline(fc.Underline);
    return true;
}

// Joins base and number to an object name: "optLegOrient" and 1 give "optLegOrient1".
QString Name(const char* base, int i) { return QStringLiteral("%1%2").arg(base).arg(i); }

}  // namespace

// Colour dialog starting from `start`; false on Cancel.
bool graph2d::ChooseColour(const QColor& start, QColor& chosen) {
    if (!HasUI()) return false;
    // The mask strips the alpha byte and leaves 0xRRGGBB for the dialog: opaque red, 0xFFFF0000,
    // goes in as 0xFF0000.
    std::uint32_t rgb = static_cast<std::uint32_t>(start.rgb()) & 0xFFFFFFu;
    if (!UI().ChooseColor(rgb)) return false;
    // The result is fully opaque, even when the start colour was transparent. On Cancel, chosen is
    // not touched, so callers must test the return value first.
    chosen = QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
    return true;
}

// --- Curve design frame ---------------------------------------------------------

void frmGraph2D::BuildCurveTabs() {
    // "alle unsichtbar" on the tag tab also unticks every single tag box.
    connect(chkLabelNotVisible_, &QCheckBox::clicked, this, [this](bool hide) {
        // Only ticking acts on the single boxes; unticking does not bring earlier tags back.
        if (!hide) return;
        fraKurven_->HideAllTags();
    });
    // The frame only grows: 500 by 300 becomes 580 by 300, and a larger frame keeps its size.
    fraKurven_->resize(std::max(fraKurven_->width(), 580), std::max(fraKurven_->height(), 240));
    BuildLegendTab();
}

void frmGraph2D::TagShown() { mnuDelLabels_->setEnabled(true); }

// --- Legend tab -------------------------------------------------------------------

void frmGraph2D::BuildLegendTab() {
    // The page is found by its position, so the legend page must stay the fifth one in tabDesign_
    // when pages are added or moved.
    QWidget* tab = tabDesign_->widget(4);
    const chart2d::ChartModel& m = chart_->model();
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
        o->setObjectName(Name("optLegOrient", j));
        optLegOrient_[static_cast<size_t>(j)] = o;
        ol->addWidget(o);
        // A switch raises toggled on both buttons, once for off and once for on. Only the button
        // going on may write the orientation, hence the test in the handler.
        connect(o, &QRadioButton::toggled, this, [this, j](bool on) {
            if (on) optLegOrient_Click(j);
        });
    }
    // The handlers are already connected here, so this call runs optLegOrient_Click(1) and sets
    // the chart's legend to vertical. The other controls get their start values before they are
    // connected and write nothing.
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
    scrlegV_->setFixedHeight(50);
    for (QScrollBar* b : {scrLegH_, scrlegV_}) {
        b->setSingleStep(5);
        // A provisional range that lets the start values below be set. The change handlers and
        // ShowLegendPosition replace it with limits taken from the chart's size.
        b->setRange(0, 2000);
    }
    // The bars hold whole numbers, so the fraction of the legend position is cut off for display;
    // the model keeps its own value, since no handler is connected yet.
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
    // The button shows the remembered opaque background, which is also what unticking
    // "transparent" puts back into the chart.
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
    // As with the curve frame, the size is a minimum of 580 by 270 and never shrinks a larger
    // frame.
    fraTabs_->resize(std::max(fraTabs_->width(), 580), std::max(fraTabs_->height(), 270));

    // These connections come last on purpose: made earlier, filling the controls above would run
    // the handlers and write the start values into the chart.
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
void frmGraph2D::LegendVisibility(int v, bool fromCurveTab) {
    const bool on = v != 0;
    {
        // The inner block ends the batch before menus and boxes are touched, so the handlers they
        // may trigger open their own batch after this one is finished.
        Batch batch(*chart_);
        chart_->edit().legend.visible = on;
    }
    // The two delete entries and the add entry are opposites: with a legend shown it can be
    // deleted, without one it can only be added.
    mnuDelLegend_->setEnabled(on);
    mnuDelLegendZeile_->setEnabled(on);
    mnuAddLegend_->setEnabled(!on);
    // setChecked raises toggled and so enters this method again through chkLegend_Click, this time
    // with fromCurveTab false. That inner call leaves the box alone, so the nesting stops after
    // one level.
    if (fromCurveTab && chkLegend_->isChecked() != on) chkLegend_->setChecked(on);
    fraKurven_->SetLegendBoxes(on);
}

// After a template load the legend tab and the curve tabs' legend boxes show
// the loaded legend; nothing is written back.
void frmGraph2D::ShowLegendState() {
    const chart2d::Legend& l = chart_->model().legend;
    // These are the controls whose signals lead to handlers that write into the legend.
    std::vector<QObject*> all{chkLegend_,       chkLegFrame_,     chkLegTransparent_,
                              optLegOrient_[0], optLegOrient_[1], scrLegH_,
                              scrlegV_};
    // Without the block, setting one control would change the very legend being shown. Ticking
    // "transparent", for example, would run chkLegTransparent_Click and overwrite the loaded
    // background.
    for (QObject* o : all) o->blockSignals(true);
    chkLegend_->setChecked(l.visible);
    fraKurven_->ShowLegendBoxes(l.visible);
    // Every border except code 0 counts as a frame. A loaded border other than code 4 therefore
    // shows as ticked and stays as it is until the user toggles the box.
    chkLegFrame_->setChecked(l.border != chartcodes::BorderType(0));
    // Transparency has no field of its own; it is read from an alpha of 0, which is what
    // chkLegTransparent_Click writes.
    chkLegTransparent_->setChecked(l.background.alpha() == 0);
    optLegOrient_[l.orientation == chart2d::Orientation::Horizontal ? 0 : 1]->setChecked(true);
    for (QObject* o : all) o->blockSignals(false);
    // The position bars were unblocked just above, which does no harm: ShowLegendPosition blocks
    // them itself while it sets ranges and values.
    ShowLegendPosition();
    SetButtonColour(cmdLegFColor_, l.color);
    // A transparent background must not replace the preset, or unticking "transparent" would have
    // no visible colour to return to. The button then goes on showing the last opaque one.
    if (l.background.alpha() != 0) legendColourPreset_ = l.background;
    SetButtonColour(cmdLegBColor_, legendColourPreset_);
    mnuDelLegend_->setEnabled(l.visible);
    mnuDelLegendZeile_->setEnabled(l.visible);
    mnuAddLegend_->setEnabled(!l.visible);
}

// The position bars show where the legend stands (it may have been dragged
// or placed by the load), with the ranges their handlers set.
void frmGraph2D::ShowLegendPosition() {
    const chart2d::ChartModel& m = chart_->model();
    const QRectF area = m.layout.chartArea;
    // setRange may clamp the value and raise valueChanged, which would run the handlers and move
    // the legend. The blockers last until the method returns.
    const QSignalBlocker bh(scrLegH_), bv(scrlegV_);
    // The legend may be pushed up to 100 beyond the area's width: a width of 600 gives a range of
    // 0 to 700.
    scrLegH_->setRange(0, static_cast<int>(area.width()) + 100);
    // An area 400 high and a legend 120 high give 0 to 280. For a legend taller than the area the
    // difference is negative, and max holds the range at 0 to 0.
    scrlegV_->setRange(
        0, std::max(0, static_cast<int>(area.height() - chart2d::LegendRect(m).height())));
    // The range has to be set first, since a scroll bar clamps its value to the current range. A
    // position outside the range only shows at the end of the bar; the model keeps it.
    scrLegH_->setValue(static_cast<int>(m.legend.pos.x()));
    scrlegV_->setValue(static_cast<int>(m.legend.pos.y()));
}

// Passes false because the box itself is the source of the change and already has the new state.
void frmGraph2D::chkLegend_Click() { LegendVisibility(chkLegend_->isChecked() ? 1 : 0, false); }

void frmGraph2D::optLegOrient_Click(int j) {
    Batch batch(*chart_);
    chart_->edit().legend.orientation =
        j == 0 ? chart2d::Orientation::Horizontal : chart2d::Orientation::Vertical;
}

void frmGraph2D::chkLegFrame_Click() {
    Batch batch(*chart_);
    // Code 0 has to remain the frameless one, because ShowLegendState ticks the box for any other
    // border.
    chart_->edit().legend.border = chartcodes::BorderType(chkLegFrame_->isChecked() ? 4 : 0);
}

void frmGraph2D::scrLegH_Change() {
    const QRectF area = chart_->model().layout.chartArea;
    {
        // The chart's size may have changed since the last move, so the range is renewed at each
        // change. It is blocked because a clamped value would raise valueChanged and call this
        // handler again.
        const QSignalBlocker block(scrLegH_);
        scrLegH_->setRange(0, static_cast<int>(area.width()) + 100);
        scrLegH_->setSingleStep(5);
    }
    Batch batch(*chart_);
    // The value is read after the range is renewed, so a clamped value, not the one first
    // reported, reaches the model.
    chart_->edit().legend.pos.setX(scrLegH_->value());
}

// The bar ends where the legend's bottom reaches the chart area's bottom.
void frmGraph2D::scrlegV_Change() {
    const chart2d::ChartModel& m = chart_->model();
    const int bottom = std::max(
        0, static_cast<int>(m.layout.chartArea.height() - chart2d::LegendRect(m).height()));
    {
        const QSignalBlocker block(scrlegV_);
        scrlegV_->setRange(0, bottom);
        scrlegV_->setSingleStep(5);
    }
    Batch batch(*chart_);
    // Here too the clamped value counts: with the bar at 500 and bottom at 280, the legend goes to
    // 280.
    chart_->edit().legend.pos.setY(scrlegV_->value());
}

void frmGraph2D::cmdLegFont_Click() {
    // A copy is edited, so Cancel leaves the legend's font alone.
    QFont f = chart_->model().legend.font;
    if (!ChooseFontFrom(f)) return;
    Batch batch(*chart_);
    chart_->edit().legend.font = f;
}

void frmGraph2D::cmdLegFColor_Click() {
    QColor c;
    // The dialog starts from the colour stored in the button's "colour" property, not from the
    // model, so the button has to be updated after each change.
    if (!ChooseColour(cmdLegFColor_->property("colour").value<QColor>(), c)) return;
    {
        Batch batch(*chart_);
        chart_->edit().legend.color = c;
    }
    SetButtonColour(cmdLegFColor_, c);
}

void frmGraph2D::cmdLegBColor_Click() {
    QColor c;
    if (!ChooseColour(cmdLegBColor_->property("colour").value<QColor>(), c)) return;
    {
        Batch batch(*chart_);
        chart_->edit().legend.background = c;
    }
    // The choice becomes the preset that chkLegTransparent_Click restores. ChooseColour returns
    // opaque colours only, so the preset stays visible.
    legendColourPreset_ = chart_->model().legend.background;
    SetButtonColour(cmdLegBColor_, legendColourPreset_);
}

void frmGraph2D::chkLegTransparent_Click() {
    Batch batch(*chart_);
    // The preset survives while the legend is transparent, so ticking and unticking the box
    // returns to the same background.
    chart_->edit().legend.background =
        chkLegTransparent_->isChecked() ? QColor(Qt::transparent) : legendColourPreset_;
}

void frmGraph2D::cmdLegendInfo_Click() { mnuDelLegendZeile_Click(); }

}  // namespace wb
