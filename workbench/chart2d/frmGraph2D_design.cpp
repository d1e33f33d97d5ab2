// The 2D diagram window: surface colours and the sheet presets.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "chartcodes.h"
#include "frmGraph2D.h"
#include "frmGraph2D_internal.h"
#include "workbench/shell/appstate.h"

namespace wb {

namespace {

using graph2d::Batch;

// One tone for outer margin, inner margin and the backgrounds of header and footer, so that the
// grey preset shows them as one surface.
const QColor kGreyMargin(210, 210, 210);

// Style and property have to change together: the style is what the user sees, the property is
// where PickColour reads its start colour. name() gives "#rrggbb" without alpha, while the
// property keeps the whole QColor.
void ShowColour(QPushButton* b, const QColor& c) {
    b->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    b->setProperty("colour", c);
}

// Colour dialog starting from the button's colour; false when cancelled.
bool PickColour(QPushButton* b, QColor& chosen) {
    if (!HasUI()) return false;
    const QColor start = b->property("colour").value<QColor>();
    // Only the 24 colour bits go to the dialog: the grey 210, 210, 210 is 0xFFD2D2D2 and is passed
    // as 0xD2D2D2. The alpha byte is set again below, so the result is opaque.
    std::uint32_t rgb = static_cast<std::uint32_t>(start.rgb()) & 0xFFFFFFu;
    if (!UI().ChooseColor(rgb)) return false;
    chosen = QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
    return true;
}

}  // namespace

void frmGraph2D::BuildColourTab() {
    // The page is taken by position; the colour page must stay the third one in tabDesign_.
    QWidget* tab = tabDesign_->widget(2);
    auto* grid = new QGridLayout(tab);
    // Creates a button and its start colour only; the chart is not touched. The lambda captures
    // tab by value and is used only inside this method.
    auto swatch = [tab](const char* name, const QColor& c) {
        auto* b = new QPushButton(tab);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFixedSize(40, 20);
        ShowColour(b, c);
        return b;
    };
    cmdColorPlotArea_ = swatch("cmdColorPlotArea", Qt::white);
    cmdRandCol_out_ = swatch("cmdRandCol_out", Qt::white);
    cmdRandCol_in_ = swatch("cmdRandCol_in", Qt::white);
    auto* grey = swatch("cmdRandColGrau", QColor(192, 192, 192));
    auto* white = swatch("cmdFullWhite", Qt::white);
    auto* black = swatch("cmdFullBlack", Qt::black);
    const std::pair<QPushButton*, const char*> rows[] = {
        {cmdColorPlotArea_, "Zeichenfläche"}, {cmdRandCol_out_, "Außenrand"},
        {cmdRandCol_in_, "Innenrand"},        {grey, "Gesamtrand grau"},
        {white, "Gesamtblatt weiß"},          {black, "Gesamtblatt schwarz"}};
    // Fills the grid column by column, three rows deep, each button with its label to the right.
    // Entry 4, the white sheet, lands in row 1, column 2, its label in column 3. The bound has to
    // match the number of entries in rows.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(rows[i].first, i % 3, 2 * (i / 3));
        grid->addWidget(new QLabel(QString::fromUtf8(rows[i].second), tab), i % 3, 2 * (i / 3) + 1);
    }
    connect(cmdColorPlotArea_, &QPushButton::clicked, this, [this] { cmdColorPlotArea_Click(); });
    connect(cmdRandCol_out_, &QPushButton::clicked, this, [this] { cmdRandCol_out_Click(); });
    connect(cmdRandCol_in_, &QPushButton::clicked, this, [this] { cmdRandCol_in_Click(); });
    connect(grey, &QPushButton::clicked, this, [this] { cmdRandColGrau_Click(); });
    connect(white, &QPushButton::clicked, this, [this] { cmdFullWhite_Click(); });
    connect(black, &QPushButton::clicked, this, [this] { cmdFullBlack_Click(); });
}

void frmGraph2D::cmdColorPlotArea_Click() {
    QColor c;
    if (!PickColour(cmdColorPlotArea_, c)) return;
    {
        // The block closes the batch before the button is repainted. The colour is then read back
        // from the model, so the button shows what the chart holds and not merely what was picked.
        Batch batch(*chart_);
        chart_->edit().layout.plotBackground = c;
    }
    ShowColour(cmdColorPlotArea_, chart_->model().layout.plotBackground);
}

void frmGraph2D::cmdRandCol_out_Click() {
    QColor c;
    if (!PickColour(cmdRandCol_out_, c)) return;
    {
        Batch batch(*chart_);
        // "Außenrand" is the layout's outer background; "Innenrand", handled in the next method,
        // is the background of the chart area.
        chart_->edit().layout.outerBackground = c;
    }
    ShowColour(cmdRandCol_out_, chart_->model().layout.outerBackground);
}

void frmGraph2D::cmdRandCol_in_Click() {
    QColor c;
    if (!PickColour(cmdRandCol_in_, c)) return;
    {
        Batch batch(*chart_);
        chart_->edit().layout.chartAreaBackground = c;
    }
    ShowColour(cmdRandCol_in_, chart_->model().layout.chartAreaBackground);
}

void frmGraph2D::cmdFullBlack_Click() {
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    m.layout.outerBackground = Qt::black;
    // Texts and axes turn white together with the black surfaces, as they would otherwise vanish.
    // The colours of the curves are not changed here.
    m.header.color = m.footer.color = Qt::white;
    m.header.background = m.footer.background = Qt::black;
    m.layout.chartAreaBackground = Qt::black;
    m.x.color = m.y.color = Qt::white;
    for (chart2d::Axis* a : {&m.x, &m.y}) {
        // The black sheet uses a fixed grid pattern and leaves gridLinePattern_ alone, so that
        // cmdFullWhite_Click can bring the window's own pattern back.
        a->gridPattern = chartcodes::Pattern(4);
        a->gridColor = QColor(150, 150, 150);
    }
    m.layout.plotBackground = Qt::black;
    // A transparent legend lets the new sheet colour show through. legendColourPreset_ is not
    // changed, so the earlier opaque colour remains available.
    m.legend.background = Qt::transparent;
    m.legend.color = Qt::white;
    ShowColour(cmdRandCol_out_, Qt::black);
    ShowColour(cmdRandCol_in_, Qt::black);
}

void frmGraph2D::cmdFullWhite_Click() {
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    m.layout.outerBackground = Qt::white;
    m.header.color = m.footer.color = Qt::black;
    m.header.background = m.footer.background = Qt::white;
    m.layout.chartAreaBackground = Qt::white;
    m.x.color = m.y.color = Qt::black;
    for (chart2d::Axis* a : {&m.x, &m.y}) {
        // Uses the pattern kept in the window instead of a fixed code, which undoes the pattern
        // set by the black preset.
        a->gridPattern = chartcodes::Pattern(gridLinePattern_);
        a->gridColor = QColor(143, 143, 143);
    }
    m.layout.plotBackground = Qt::white;
    m.legend.background = Qt::transparent;
    m.legend.color = Qt::black;
    ShowColour(cmdRandCol_out_, Qt::white);
    ShowColour(cmdRandCol_in_, Qt::white);
}

// Recolours only the margins, header, footer and the legend's background. Plot area, axes, grid
// and the legend's text colour keep their values.
void frmGraph2D::cmdRandColGrau_Click() {
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    m.layout.outerBackground = kGreyMargin;
    m.header.color = m.footer.color = Qt::black;
    m.header.background = m.footer.background = kGreyMargin;
    m.layout.chartAreaBackground = kGreyMargin;
    m.legend.background = Qt::transparent;
    ShowColour(cmdRandCol_out_, kGreyMargin);
    ShowColour(cmdRandCol_in_, kGreyMargin);
}

}  // namespace wb
