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

// Curve style list: entry -> line pattern code.
constexpr int kStyleCode[5] = {1, 2, 4, 3, 7};
constexpr const char* kStyleText[5] = {"nur Einzelpunkte", "Kurve normal", "Kurve punktiert",
                                       "Kurve gestrichelt", "Kurve strichpunkt."};

// Colour dialog starting from `start`; false on Cancel.
bool ChooseColour(const QColor& start, QColor& chosen) {
    if (!HasUI()) return false;
    std::uint32_t rgb = static_cast<std::uint32_t>(start.rgb()) & 0xFFFFFFu;
    if (!UI().ChooseColor(rgb)) return false;
    chosen = QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
    return true;
}

// Font dialog starting from `f`; false on Cancel. Strikethrough is not taken.
bool ChooseFontFrom(QFont& f) {
    if (!HasUI()) return false;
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

constexpr const char* kPointStyleText[16] = {
    "Kreis voll",   "Quadrat voll", "Dreieck 1",  "Rhombus voll", "Stern",     "Vert. Linie",
    "Horiz. Linie", "Kreuz",        "Kreis hohl", "Quadrat hohl", "Dreieck 2", "X",
    "Dreieck 3",    "Rhombus hohl", "Dreieck 4",  "versteckt"};

QString Name(const char* base, int i) { return QStringLiteral("%1%2").arg(base).arg(i); }

}  // namespace

// --- Curve design frame ---------------------------------------------------------

void frmGraph2D::BuildCurveTabs() {
    for (int i = 1; i <= kCurveSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        QWidget* tab = tabKurven_->widget(i - 1);
        auto* g = new QGridLayout(tab);
        g->setContentsMargins(4, 4, 4, 4);

        auto* stil = new QComboBox(tab);
        stil->setObjectName(Name("cmbKStil", i));
        for (const char* t : kStyleText) stil->addItem(QString::fromUtf8(t));
        stil->setCurrentIndex(1);
        stil->setMinimumContentsLength(16);
        cmbKStil_[k] = stil;

        auto* farbe = new QPushButton(tab);
        farbe->setObjectName(Name("cmdKurvenFarbe", i));
        farbe->setFixedSize(40, 20);
        farbe->setAutoDefault(false);
        SetButtonColour(farbe, colourPreset_);
        cmdKurvenFarbe_[k] = farbe;

        auto* breite = new QSpinBox(tab);
        breite->setObjectName(Name("UpDown1_KBreite", i));
        breite->setRange(1, 5);
        breite->setValue(1);
        UpDown1_KBreite_[k] = breite;

        auto* label = new QLineEdit(QString::fromStdString(common::PrintInt(i)), tab);
        label->setObjectName(Name("txtLabel", i));
        txtLabel_[k] = label;
        auto* sichtbar = new QCheckBox(QStringLiteral("sichtbar"), tab);
        sichtbar->setObjectName(Name("chkEinzelLabelSichtbar", i));
        sichtbar->setChecked(true);
        chkEinzelLabelSichtbar_[k] = sichtbar;
        auto* shift = new QScrollBar(Qt::Vertical, tab);
        shift->setObjectName(Name("scrShiftLab", i));
        shift->setRange(1, 1);
        shift->setSingleStep(3);
        shift->setFixedHeight(40);
        scrShiftLab_[k] = shift;

        auto* legend = new QLineEdit(tab);
        legend->setObjectName(Name("txtLegend", i));
        txtLegend_[k] = legend;
        auto* legendOn = new QCheckBox(QStringLiteral("sichtbar"), tab);
        legendOn->setObjectName(Name("chkLegend1_", i - 1));
        chkLegend1_[k - 1] = legendOn;

        g->addWidget(new QLabel(QStringLiteral("Kurvenstil"), tab), 0, 0);
        g->addWidget(stil, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Farbe"), tab), 0, 2);
        g->addWidget(farbe, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Lin.-breite"), tab), 0, 4);
        g->addWidget(breite, 0, 5);
        g->addWidget(new QLabel(QStringLiteral("Kurvenetikett:"), tab), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Text"), tab), 1, 1, Qt::AlignRight);
        g->addWidget(label, 1, 2, 1, 2);
        g->addWidget(sichtbar, 1, 4);
        auto* pos = new QHBoxLayout;
        pos->addWidget(new QLabel(QStringLiteral("Position"), tab));
        pos->addWidget(shift);
        g->addLayout(pos, 1, 5);
        g->addWidget(new QLabel(QStringLiteral("Legendentext"), tab), 2, 0);
        g->addWidget(legend, 2, 1, 1, 3);
        g->addWidget(legendOn, 2, 4);

        connect(stil, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, i] { cmbKStil_Click(i); });
        connect(farbe, &QPushButton::clicked, this, [this, i] { cmdKurvenFarbe_Click(i); });
        connect(breite, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, i] { UpDown1_KBreite_Change(i); });
        connect(label, &QLineEdit::textChanged, this, [this, i] { txtLabel_Change(i); });
        connect(sichtbar, &QCheckBox::toggled, this,
                [this, i] { chkEinzelLabelSichtbar_Click(i); });
        connect(shift, &QScrollBar::valueChanged, this, [this, i] { scrShiftLab_Change(i); });
        connect(legend, &QLineEdit::textChanged, this, [this, i] { txtLegend_Change(i); });
        connect(legendOn, &QCheckBox::toggled, this, [this, i] { chkLegend1_Click(i - 1); });
    }
    // "alle unsichtbar" on the tag tab also unticks every single tag box.
    connect(chkLabelNotVisible_, &QCheckBox::clicked, this, [this](bool hide) {
        if (!hide) return;
        for (int i = 1; i <= kCurveSlots; ++i)
            chkEinzelLabelSichtbar_[static_cast<size_t>(i)]->setChecked(false);
    });
    fraKurven_->resize(std::max(fraKurven_->width(), 580), std::max(fraKurven_->height(), 240));
    BuildLegendTab();
    BuildPointTabs();
}

// Opening the frame reads colours, styles and tag positions back from the chart.
void frmGraph2D::ShowCurveStyles() {
    for (int i = 1; i <= kCurveSlots; ++i) {
        const auto k = static_cast<size_t>(i);
        if (curveSlotFree_[k]) continue;
        const chart2d::Series& s = SeriesOf(0, i);
        SetButtonColour(cmdKurvenFarbe_[k], s.style.lineColor);
        const int code = chartcodes::PatternCode(s.style.pattern);
        int entry = 0;  // a pattern without an entry: "nur Einzelpunkte"
        for (int e = 0; e < 5; ++e)
            if (kStyleCode[e] == code) entry = e;
        const QSignalBlocker block(cmbKStil_[k]);
        cmbKStil_[k]->setCurrentIndex(entry);
        const QSignalBlocker blockBar(scrShiftLab_[k]);
        scrShiftLab_[k]->setRange(1, std::max(1, static_cast<int>(s.points.size())));
        scrShiftLab_[k]->setValue(LabelOf(i).point + 1);
    }
}

void frmGraph2D::cmbKStil_Click(int i) {
    if (i < 1 || i > kCurveSlots) return;
    const int code =
        kStyleCode[std::clamp(cmbKStil_[static_cast<size_t>(i)]->currentIndex(), 0, 4)];
    Batch batch(*chart_);
    chart2d::SeriesStyle& st = CurveSeries(i).style;
    st.pattern = chartcodes::Pattern(code);
    if (code == 1) {
        st.symbol = chartcodes::Shape(2);
        st.symbolSize = 1;
    } else {
        st.symbol = chartcodes::Shape(1);
    }
}

void frmGraph2D::cmdKurvenFarbe_Click(int i) {
    if (i < 1 || i > kCurveSlots) return;
    QColor c;
    if (!ChooseColour(SeriesOf(0, i).style.lineColor, c)) return;
    SetButtonColour(cmdKurvenFarbe_[static_cast<size_t>(i)], c);
    Batch batch(*chart_);
    chart2d::SeriesStyle& st = CurveSeries(i).style;
    st.lineColor = st.symbolColor = c;
}

void frmGraph2D::UpDown1_KBreite_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    Batch batch(*chart_);
    CurveSeries(i).style.lineWidth = UpDown1_KBreite_[static_cast<size_t>(i)]->value();
}

void frmGraph2D::txtLabel_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    Batch batch(*chart_);
    ChartLabel(i).text = txtLabel_[static_cast<size_t>(i)]->text();
}

void frmGraph2D::chkEinzelLabelSichtbar_Click(int i) {
    if (i < 1 || i > kCurveSlots) return;
    const bool shown = chkEinzelLabelSichtbar_[static_cast<size_t>(i)]->isChecked();
    {
        Batch batch(*chart_);
        ChartLabel(i).visible = shown;
    }
    if (shown) mnuDelLabels_->setEnabled(true);
}

// The tag moves first, then the bar takes the curve's point count as its
// range; a value outside it is clamped, which moves the tag once more.
void frmGraph2D::scrShiftLab_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    QScrollBar* bar = scrShiftLab_[static_cast<size_t>(i)];
    Batch batch(*chart_);
    chart2d::Label& tag = ChartLabel(i);
    tag.toPoint = true;
    tag.group = 0;
    tag.series = i - 1;
    tag.point = std::max(0, bar->value() - 1);
    bar->setRange(1, std::max(1, static_cast<int>(SeriesOf(0, i).points.size())));
    bar->setSingleStep(3);
}

void frmGraph2D::txtLegend_Change(int i) {
    if (i < 1 || i > kCurveSlots) return;
    Batch batch(*chart_);
    CurveSeries(i).legend = txtLegend_[static_cast<size_t>(i)]->text();
}

void frmGraph2D::chkLegend1_Click(int k) {
    if (k < 0 || k >= kCurveSlots) return;
    LegendVisibility(chkLegend1_[static_cast<size_t>(k)]->isChecked() ? 1 : 0, true);
}

// --- Point set design ------------------------------------------------------------

void frmGraph2D::BuildPointTabs() {
    for (int i = 1; i <= kPointSets; ++i) {
        const auto k = static_cast<size_t>(i);
        QWidget* tab = tabPunkte_->widget(i - 1);
        auto* g = new QGridLayout(tab);
        g->setContentsMargins(4, 4, 4, 4);
        auto* stil = new QComboBox(tab);
        stil->setObjectName(Name("cmbPunktStil", i));
        for (const char* t : kPointStyleText) stil->addItem(QString::fromUtf8(t));
        stil->setCurrentIndex(i - 1);
        cmbPunktStil_[k] = stil;
        auto* farbe = new QPushButton(tab);
        farbe->setObjectName(Name("cmdPunktFarbe", i));
        farbe->setFixedSize(40, 20);
        farbe->setAutoDefault(false);
        SetButtonColour(farbe, colourPreset_);
        cmdPunktFarbe_[k] = farbe;
        auto* size = new QSpinBox(tab);
        size->setObjectName(Name("UpDown1_PointSize", i));
        size->setRange(1, 20);
        size->setValue(5);
        UpDown1_PointSize_[k] = size;
        auto* legend = new QLineEdit(tab);
        legend->setObjectName(Name("txtLegPoints", i));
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
    }
}

// Opening the frame shows each occupied set's colour, size and legend text.
void frmGraph2D::ShowPointStyles() {
    for (int i = 1; i <= kPointSets; ++i) {
        const auto k = static_cast<size_t>(i);
        if (pointSetFree_[k]) continue;
        const chart2d::Series& s = SeriesOf(1, i);
        SetButtonColour(cmdPunktFarbe_[k], s.style.symbolColor);
        const QSignalBlocker b1(UpDown1_PointSize_[k]), b2(txtLegPoints_[k]);
        UpDown1_PointSize_[k]->setValue(s.style.symbolSize);
        txtLegPoints_[k]->setText(s.legend);
    }
}

void frmGraph2D::cmbPunktStil_Click(int i) {
    if (i < 1 || i > kPointSets) return;
    Batch batch(*chart_);
    chart_->edit().groups[1].series[static_cast<size_t>(i - 1)].style.symbol =
        chartcodes::PointStyleEntry(cmbPunktStil_[static_cast<size_t>(i)]->currentIndex());
}

void frmGraph2D::cmdPunktFarbe_Click(int i) {
    if (i < 1 || i > kPointSets) return;
    QPushButton* b = cmdPunktFarbe_[static_cast<size_t>(i)];
    QColor c;
    if (!ChooseColour(b->property("colour").value<QColor>(), c)) return;
    SetButtonColour(b, c);
    Batch batch(*chart_);
    chart_->edit().groups[1].series[static_cast<size_t>(i - 1)].style.symbolColor = c;
}

void frmGraph2D::UpDown1_PointSize_Change(int i) {
    if (i < 1 || i > kPointSets) return;
    Batch batch(*chart_);
    chart_->edit().groups[1].series[static_cast<size_t>(i - 1)].style.symbolSize =
        UpDown1_PointSize_[static_cast<size_t>(i)]->value();
}

void frmGraph2D::txtLegPoints_Change(int i) {
    if (i < 1 || i > kPointSets) return;
    Batch batch(*chart_);
    chart_->edit().groups[1].series[static_cast<size_t>(i - 1)].legend =
        txtLegPoints_[static_cast<size_t>(i)]->text();
}

// --- Legend tab -------------------------------------------------------------------

void frmGraph2D::BuildLegendTab() {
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
    scrlegV_->setFixedHeight(50);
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
    fraTabs_->resize(std::max(fraTabs_->width(), 580), std::max(fraTabs_->height(), 270));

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
        Batch batch(*chart_);
        chart_->edit().legend.visible = on;
    }
    mnuDelLegend_->setEnabled(on);
    mnuDelLegendZeile_->setEnabled(on);
    mnuAddLegend_->setEnabled(!on);
    if (fromCurveTab && chkLegend_->isChecked() != on) chkLegend_->setChecked(on);
    for (QCheckBox* b : chkLegend1_)
        if (b->isChecked() != on) b->setChecked(on);
}

// After a template load the legend tab and the curve tabs' legend boxes show
// the loaded legend; nothing is written back.
void frmGraph2D::ShowLegendState() {
    const chart2d::Legend& l = chart_->model().legend;
    std::vector<QObject*> all{chkLegend_,       chkLegFrame_,     chkLegTransparent_,
                              optLegOrient_[0], optLegOrient_[1], scrLegH_,
                              scrlegV_};
    for (QCheckBox* b : chkLegend1_) all.push_back(b);
    for (QObject* o : all) o->blockSignals(true);
    chkLegend_->setChecked(l.visible);
    for (QCheckBox* b : chkLegend1_) b->setChecked(l.visible);
    chkLegFrame_->setChecked(l.border != chartcodes::BorderType(0));
    chkLegTransparent_->setChecked(l.background.alpha() == 0);
    optLegOrient_[l.orientation == chart2d::Orientation::Horizontal ? 0 : 1]->setChecked(true);
    for (QObject* o : all) o->blockSignals(false);
    ShowLegendPosition();
    SetButtonColour(cmdLegFColor_, l.color);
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
    const QSignalBlocker bh(scrLegH_), bv(scrlegV_);
    scrLegH_->setRange(0, static_cast<int>(area.width()) + 100);
    scrlegV_->setRange(
        0, std::max(0, static_cast<int>(area.height() - chart2d::LegendRect(m).height())));
    scrLegH_->setValue(static_cast<int>(m.legend.pos.x()));
    scrlegV_->setValue(static_cast<int>(m.legend.pos.y()));
}

void frmGraph2D::chkLegend_Click() { LegendVisibility(chkLegend_->isChecked() ? 1 : 0, false); }

void frmGraph2D::optLegOrient_Click(int j) {
    Batch batch(*chart_);
    chart_->edit().legend.orientation =
        j == 0 ? chart2d::Orientation::Horizontal : chart2d::Orientation::Vertical;
}

void frmGraph2D::chkLegFrame_Click() {
    Batch batch(*chart_);
    chart_->edit().legend.border = chartcodes::BorderType(chkLegFrame_->isChecked() ? 4 : 0);
}

void frmGraph2D::scrLegH_Change() {
    const QRectF area = chart_->model().layout.chartArea;
    {
        const QSignalBlocker block(scrLegH_);
        scrLegH_->setRange(0, static_cast<int>(area.width()) + 100);
        scrLegH_->setSingleStep(5);
    }
    Batch batch(*chart_);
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
    chart_->edit().legend.pos.setY(scrlegV_->value());
}

void frmGraph2D::cmdLegFont_Click() {
    QFont f = chart_->model().legend.font;
    if (!ChooseFontFrom(f)) return;
    Batch batch(*chart_);
    chart_->edit().legend.font = f;
}

void frmGraph2D::cmdLegFColor_Click() {
    QColor c;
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
    legendColourPreset_ = chart_->model().legend.background;
    SetButtonColour(cmdLegBColor_, legendColourPreset_);
}

void frmGraph2D::chkLegTransparent_Click() {
    Batch batch(*chart_);
    chart_->edit().legend.background =
        chkLegTransparent_->isChecked() ? QColor(Qt::transparent) : legendColourPreset_;
}

void frmGraph2D::cmdLegendInfo_Click() { mnuDelLegendZeile_Click(); }

}  // namespace wb
