#include "workbench/chart2d/graph2ddesignframe.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/tabrows.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;

const QColor kGreyMargin(210, 210, 210);

}  // namespace

Graph2DDesignFrame::Graph2DDesignFrame(Graph2DFrameHost& host, chart2d::ChartView& chart,
                                       QWidget* parent)
    : QGroupBox(QStringLiteral("Diagramm-Gestaltung"), parent), host_(host), chart_(chart) {
    setObjectName("fraTabs");
    setGeometry(QRect(QPoint(0, 20), QSize(420, 200)));
    setAutoFillBackground(true);
    hide();
    tabDesign_ = new QTabWidget(this);
    tabDesign_->setObjectName("tabDesign");
    for (const char* t :
         {"Gitter", "Rahmen", "Flächenfarben", "Ränder", "Legende", "Zeichenfläche", "Skalierung",
          "Achs.-Ursprung", "Achs.-Ziffern", "Kurven-Etikett", "log <=> linear"})
        tabDesign_->addTab(new QWidget, QString::fromUtf8(t));
    cmdTabs_OK_ = new QPushButton(QStringLiteral("Schließen"), this);
    cmdTabs_OK_->setObjectName("cmdTabs_OK");
    cmdTabs_OK_->setAutoDefault(false);
    // All eleven tabs in view: they wrap into rows instead of scrolling.
    // Tabs and pages scroll in a window too small for them; "Schließen"
    // stays below in view.
    auto* pages = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->setSpacing(0);
    pagesLayout->addWidget(new TabRows(tabDesign_, pages));
    pagesLayout->addWidget(tabDesign_);
    auto* tabsLayout = new QVBoxLayout(this);
    tabsLayout->addWidget(ScrolledPages(pages, this), 1);
    tabsLayout->addWidget(cmdTabs_OK_, 0, Qt::AlignRight);
    connect(cmdTabs_OK_, &QPushButton::clicked, this, &QWidget::hide);
    BuildColourTab();
    BuildAxisTabs();
    BuildAreaTabs();
    BuildTagTab();
    BuildLegendTab();
    // The pages take the room of the open one only: a short page is not
    // stretched to the tallest.
    connect(tabDesign_, &QTabWidget::currentChanged, this, [this](int open) {
        for (int i = 0; i < tabDesign_->count(); ++i)
            tabDesign_->widget(i)->setSizePolicy(
                i == open ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                          : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
        tabDesign_->updateGeometry();
        emit PageChanged();
    });
    // The frame opens on the chart area's size and place.
    tabDesign_->setCurrentIndex(5);
}

void Graph2DDesignFrame::ShowTab(int index) { tabDesign_->setCurrentIndex(index); }

chart2d::Label& Graph2DDesignFrame::tag(int n) {
    return chart_.edit().labels[static_cast<size_t>(n - 1)];
}

void Graph2DDesignFrame::RunScaling(std::initializer_list<int> options) {
    for (int i : options) optScaling_Click(i);
}

void Graph2DDesignFrame::optScaling_Click(int index) {
    {
        Batch batch(chart_);
        chart2d::ChartModel& m = chart_.edit();
        // A manual spacing starts from the automatic one the chart draws now.
        chart2d::UpdateAutoSpacings(m);
        for (chart2d::Axis* a : {&m.x, &m.y}) {
            if (index == 0) {
                a->grid.automatic = a->tick.automatic = a->number.automatic = true;
            } else {
                a->grid.automatic = a->tick.automatic = false;
            }
        }
        chart2d::UpdateAutoSpacings(m);
    }
    ShowSpacingValues();
}

void Graph2DDesignFrame::BuildColourTab() {
    QWidget* tab = tabDesign_->widget(2);
    auto* grid = new QGridLayout(tab);
    auto swatch = [tab](const char* name, const QColor& c) {
        auto* b = new QPushButton(tab);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFixedSize(40, 20);
        SetButtonColour(b, c);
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

void Graph2DDesignFrame::cmdColorPlotArea_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdColorPlotArea_), c)) return;
    {
        Batch batch(chart_);
        chart_.edit().layout.plotBackground = c;
    }
    SetButtonColour(cmdColorPlotArea_, chart_.model().layout.plotBackground);
}

void Graph2DDesignFrame::cmdRandCol_out_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdRandCol_out_), c)) return;
    {
        Batch batch(chart_);
        chart_.edit().layout.outerBackground = c;
    }
    SetButtonColour(cmdRandCol_out_, chart_.model().layout.outerBackground);
}

void Graph2DDesignFrame::cmdRandCol_in_Click() {
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdRandCol_in_), c)) return;
    {
        Batch batch(chart_);
        chart_.edit().layout.chartAreaBackground = c;
    }
    SetButtonColour(cmdRandCol_in_, chart_.model().layout.chartAreaBackground);
}

namespace {

// Curve tags and mark texts stand on the sheet itself: those in the other
// sheet's text colour take the new one; a colour chosen for them stays.
void SheetTexts(chart2d::ChartModel& m, const QColor& from, const QColor& to) {
    for (chart2d::Label& l : m.labels)
        if (l.background.alpha() == 0 && l.color == from) l.color = to;
}

}  // namespace

void Graph2DDesignFrame::cmdFullBlack_Click() {
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    m.layout.outerBackground = Qt::black;
    m.header.color = m.footer.color = Qt::white;
    m.header.background = m.footer.background = Qt::black;
    m.layout.chartAreaBackground = Qt::black;
    m.x.color = m.y.color = Qt::white;
    for (chart2d::Axis* a : {&m.x, &m.y}) {
        a->gridPattern = chartcodes::Pattern(4);
        a->gridColor = QColor(150, 150, 150);
    }
    m.layout.plotBackground = Qt::black;
    m.legend.background = Qt::transparent;
    m.legend.color = Qt::white;
    SheetTexts(m, Qt::black, Qt::white);
    ShowState();
}

void graph2d::WhiteSheet(chart2d::ChartModel& m, int gridPattern) {
    m.layout.outerBackground = Qt::white;
    m.header.color = m.footer.color = Qt::black;
    m.header.background = m.footer.background = Qt::white;
    m.layout.chartAreaBackground = Qt::white;
    m.x.color = m.y.color = Qt::black;
    for (chart2d::Axis* a : {&m.x, &m.y}) {
        a->gridPattern = chartcodes::Pattern(gridPattern);
        a->gridColor = QColor(143, 143, 143);
    }
    m.layout.plotBackground = Qt::white;
    m.legend.color = Qt::black;
}

void Graph2DDesignFrame::cmdFullWhite_Click() {
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    graph2d::WhiteSheet(m, gridLinePattern_);
    m.legend.background = Qt::transparent;
    SheetTexts(m, Qt::white, Qt::black);
    ShowState();
}

void Graph2DDesignFrame::cmdRandColGrau_Click() {
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    m.layout.outerBackground = kGreyMargin;
    m.header.color = m.footer.color = Qt::black;
    m.header.background = m.footer.background = kGreyMargin;
    m.layout.chartAreaBackground = kGreyMargin;
    m.legend.background = Qt::transparent;
    ShowState();
}

}  // namespace wb

// --- Axes ----------------------------------------------------------------------

namespace wb {

namespace {

QRadioButton* Option(QWidget* parent, QLayout* l, const char* name, const char* text) {
    auto* o = new QRadioButton(QString::fromUtf8(text), parent);
    o->setObjectName(name);
    l->addWidget(o);
    return o;
}

chart2d::Spacing& SpacingOf(chart2d::ChartModel& m, int b) {
    chart2d::Axis& a = b % 2 == 0 ? m.x : m.y;
    return b / 2 == 0 ? a.grid : b / 2 == 1 ? a.tick : a.number;
}

constexpr int kNumberCode[3] = {2, 1, 3};  // "im Minimum", "an Achse", "im Maximum"
constexpr int kOriginCode[3] = {2, 1, 3};  // minimum, zero, maximum

}  // namespace

void Graph2DDesignFrame::BuildAxisTabs() {
    // "Gitter"
    {
        QWidget* tab = tabDesign_->widget(0);
        auto* page = new QVBoxLayout(tab);
        auto* l = new QHBoxLayout;
        auto* c1 = new QVBoxLayout;
        const char* grids[] = {"ohne Gitter", "nur y-Gitter", "nur x-Gitter", "Gitter komplett"};
        QRadioButton* gridOpts[4];
        for (int j = 0; j < 4; ++j) {
            gridOpts[j] = Option(tab, c1, NumberedName("opt1Gitter", j).toUtf8(), grids[j]);
            gridOpts[j]->setChecked(j == 3);
        }
        GroupOptions(this, gridOpts, [this](int j) { opt1Gitter_Click(j); });
        auto* c2 = new QVBoxLayout;
        const char* patterns[] = {"punktiert", "volle Linie"};
        QRadioButton* patternOpts[2];
        for (int j = 0; j < 2; ++j) {
            patternOpts[j] = Option(tab, c2, NumberedName("opt2Gitter", j).toUtf8(), patterns[j]);
            patternOpts[j]->setChecked(j == 0);
        }
        GroupOptions(this, patternOpts, [this](int j) { opt2Gitter_Click(j); });
        cmdGitterFarbe_ = new QPushButton(tab);
        cmdGitterFarbe_->setObjectName("cmdGitterFarbe");
        cmdGitterFarbe_->setFixedSize(40, 20);
        SetButtonColour(cmdGitterFarbe_, QColor(143, 143, 143));
        c2->addWidget(cmdGitterFarbe_);
        c2->addWidget(new QLabel(QStringLiteral("Gitterfarbe"), tab));
        connect(cmdGitterFarbe_, &QPushButton::clicked, this, [this] { cmdGitterFarbe_Click(); });
        l->addLayout(c1);
        l->addLayout(c2);
        page->addLayout(l);
        auto* hint = new QLabel(QStringLiteral("(s. a. unter Skalierung)"), tab);
        hint->setWordWrap(true);
        page->addWidget(hint);
    }
    // "Skalierung"
    {
        QWidget* tab = tabDesign_->widget(6);
        auto* grid = new QGridLayout(tab);
        optScaling_[0] = new QRadioButton(QStringLiteral("automat."), tab);
        optScaling_[1] = new QRadioButton(QStringLiteral("manuell"), tab);
        for (int i = 0; i < 2; ++i) {
            optScaling_[static_cast<size_t>(i)]->setObjectName(NumberedName("optScaling", i));
            grid->addWidget(optScaling_[static_cast<size_t>(i)], i, 0);
            connect(optScaling_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
                optScaling_Click(i);
                if (i == 1) {
                    for (int b : {0, 1}) SpacingBox_Change(b);
                }
                ShowSpacings();
            });
        }
        optScaling_[0]->setChecked(true);
        grid->addWidget(new QLabel(QStringLiteral("X-Achse"), tab), 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Y-Achse"), tab), 0, 3);
        const char* rows[] = {"Gitter-Abstand", "Tick-Abstand", "Ziffern-Abstand"};
        const char* names[] = {"txtXGridValue", "txtYGridValue", "txtXTickValue",
                               "txtYTickValue", "txtXZiffValue", "txtYZiffValue"};
        for (int r = 0; r < 3; ++r)
            grid->addWidget(new QLabel(QString::fromUtf8(rows[r]), tab), r + 1, 1);
        for (int b = 0; b < 6; ++b) {
            QLineEdit* e = new NumberBox(tab);
            e->setObjectName(names[b]);
            e->setEnabled(false);
            spacingBox_[static_cast<size_t>(b)] = e;
            grid->addWidget(e, b / 2 + 1, 2 + b % 2);
            connect(e, &QLineEdit::editingFinished, this, [this, b] { SpacingBox_Change(b); });
        }
        connect(tabDesign_, &QTabWidget::currentChanged, this, [this] { ShowSpacings(); });
    }
    // "Achs.-Ursprung"
    {
        QWidget* tab = tabDesign_->widget(7);
        auto* l = new QHBoxLayout(tab);
        auto* origin = new QVBoxLayout;
        const char* s[] = {"autom. in den Achsen-Minima", "manuell"};
        QRadioButton* originOpts[2];
        for (int j = 0; j < 2; ++j) {
            originOpts[j] =
                Option(tab, origin, NumberedName("optStandardOrigin", j).toUtf8(), s[j]);
            originOpts[j]->setChecked(j == 0);
        }
        GroupOptions(this, originOpts, [this](int j) { optStandardOrigin_Click(j); });
        l->addLayout(origin);
        fraOrigin_ = new QWidget(tab);
        fraOrigin_->setObjectName("fraOrigin");
        auto* ol = new QGridLayout(fraOrigin_);
        auto* fy = new QGroupBox(QStringLiteral("Y-Achse"), fraOrigin_);
        auto* fx = new QGroupBox(QStringLiteral("X-Achse"), fraOrigin_);
        auto* ly = new QVBoxLayout(fy);
        auto* lx = new QVBoxLayout(fx);
        const char* xs[] = {"im X-Minimum", "bei X = 0", "im X-Maximum"};
        const char* ys[] = {"im Y-Minimum", "bei Y = 0", "im Y-Maximum"};
        for (int j = 0; j < 3; ++j) {
            auto* ox = Option(fy, ly, NumberedName("optXOrigin", j).toUtf8(), xs[j]);
            connect(ox, &QRadioButton::toggled, this, [this, j](bool on) {
                if (on) optXOrigin_Click(j);
            });
            auto* oy = Option(fx, lx, NumberedName("optYOrigin", j).toUtf8(), ys[j]);
            connect(oy, &QRadioButton::toggled, this, [this, j](bool on) {
                if (on) optYOrigin_Click(j);
            });
        }
        ol->addWidget(fy, 0, 0);
        ol->addWidget(fx, 0, 1);
        ol->addWidget(
            new QLabel(QStringLiteral("ACHTUNG: Zoom stellt zurück in Standardeinstellung"),
                       fraOrigin_),
            1, 0, 1, 2);
        l->addWidget(fraOrigin_);
        fraOrigin_->hide();
    }
    // "Achs.-Ziffern"
    {
        QWidget* tab = tabDesign_->widget(8);
        auto* l = new QGridLayout(tab);
        l->addWidget(new QLabel(QStringLiteral("Position der Achsenbezifferung"), tab), 0, 0, 1, 2);
        auto* fx = new QGroupBox(QStringLiteral("X-Achse"), tab);
        auto* fy = new QGroupBox(QStringLiteral("Y-Achse"), tab);
        auto* lx = new QVBoxLayout(fx);
        auto* ly = new QVBoxLayout(fy);
        const char* p[] = {"im Minimum", "an Achse", "im Maximum"};
        for (int j = 0; j < 3; ++j) {
            auto* ox = Option(fx, lx, NumberedName("optXZiffern", j).toUtf8(), p[j]);
            ox->setChecked(j == 0);
            connect(ox, &QRadioButton::clicked, this, [this, j] { optXZiffern_Click(j); });
            auto* oy = Option(fy, ly, NumberedName("optYZiffern", j).toUtf8(), p[j]);
            oy->setChecked(j == 0);
            connect(oy, &QRadioButton::clicked, this, [this, j] { optYZiffern_Click(j); });
        }
        l->addWidget(fx, 1, 0);
        l->addWidget(fy, 1, 1);
    }
    // "log <=> linear"
    {
        QWidget* tab = tabDesign_->widget(10);
        auto* l = new QHBoxLayout(tab);
        auto* bx = new QPushButton(QStringLiteral("  X-Achse"), tab);
        bx->setObjectName("cmdXLog");
        auto* by = new QPushButton(QStringLiteral("  Y-Achse"), tab);
        by->setObjectName("cmdYLog");
        l->addWidget(bx);
        l->addWidget(by);
        connect(bx, &QPushButton::clicked, this, [this] { cmdXLog_Click(); });
        connect(by, &QPushButton::clicked, this, [this] { cmdYLog_Click(); });
    }
}

void Graph2DDesignFrame::opt1Gitter_Click(int j) {
    gridChoice_ = j;
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    const chart2d::LinePattern on = chartcodes::Pattern(gridLinePattern_);
    const chart2d::LinePattern off = chartcodes::Pattern(1);
    m.x.gridPattern = j >= 2 ? on : off;
    m.y.gridPattern = j == 1 || j == 3 ? on : off;
}

void Graph2DDesignFrame::opt2Gitter_Click(int j) {
    gridLinePattern_ = j == 0 ? 4 : 2;
    opt1Gitter_Click(gridChoice_);
}

void Graph2DDesignFrame::cmdGitterFarbe_Click() {
    SetButtonColour(cmdGitterFarbe_, chart_.model().x.gridColor);
    QColor c;
    if (!PickColour(UI(), ButtonColour(cmdGitterFarbe_), c)) return;
    {
        Batch batch(chart_);
        chart_.edit().x.gridColor = chart_.edit().y.gridColor = c;
    }
    SetButtonColour(cmdGitterFarbe_, chart_.model().x.gridColor);
}

// The boxes show the spacings in use; they are open only for manual spacing.
void Graph2DDesignFrame::ShowSpacings() {
    const bool manual = optScaling_[1]->isChecked();
    for (QLineEdit* e : spacingBox_) e->setEnabled(manual);
    ShowSpacingValues();
}

// Automatic spacings follow the plot's size, so they are taken as the chart
// draws them now, not as they were when last written.
void Graph2DDesignFrame::ShowSpacingValues() {
    chart2d::ChartModel copy = chart_.model();
    chart2d::UpdateAutoSpacings(copy);
    for (int b = 0; b < 6; ++b) {
        QLineEdit* e = spacingBox_[static_cast<size_t>(b)];
        const double v = SpacingOf(copy, b).value;
        const QSignalBlocker block(e);
        e->setText((v >= 0 ? QStringLiteral(" ") : QString()) + QString::number(v, 'g', 15));
    }
}

void Graph2DDesignFrame::ShowState() {
    const chart2d::ChartModel& m = chart_.model();
    SetButtonColour(cmdColorPlotArea_, m.layout.plotBackground);
    SetButtonColour(cmdRandCol_out_, m.layout.outerBackground);
    SetButtonColour(cmdRandCol_in_, m.layout.chartAreaBackground);
    SetButtonColour(cmdGitterFarbe_, m.x.gridColor);
    if (!m.labels.empty()) SetButtonColour(cmdLabelFColor_, m.labels[0].color);
    // Grid: which axes have one, and its pattern.
    const bool xGrid = m.x.gridPattern != chart2d::LinePattern::None;
    const bool yGrid = m.y.gridPattern != chart2d::LinePattern::None;
    gridChoice_ = (xGrid ? 2 : 0) + (yGrid ? 1 : 0);
    if (xGrid || yGrid) {
        const int code = chartcodes::PatternCode(xGrid ? m.x.gridPattern : m.y.gridPattern);
        gridLinePattern_ = code == 4 ? 4 : 2;
    }
    const auto choose = [this](const QString& name) {
        if (auto* o = tabDesign_->findChild<QRadioButton*>(name)) {
            const QSignalBlocker block(o);
            o->setChecked(true);
        }
    };
    choose(NumberedName("opt1Gitter", gridChoice_));
    choose(NumberedName("opt2Gitter", gridLinePattern_ == 4 ? 0 : 1));
    choose(NumberedName("optXZiffern", static_cast<int>(m.x.numbers)));
    choose(NumberedName("optYZiffern", static_cast<int>(m.y.numbers)));
    const bool standard =
        m.x.crossing == chart2d::Placement::Min && m.y.crossing == chart2d::Placement::Min;
    choose(NumberedName("optStandardOrigin", standard ? 0 : 1));
    fraOrigin_->setVisible(!standard);
    choose(NumberedName("optXOrigin", static_cast<int>(m.x.crossing)));
    choose(NumberedName("optYOrigin", static_cast<int>(m.y.crossing)));
    bool manual = false;
    for (const chart2d::Axis* a : {&m.x, &m.y})
        manual = manual || !a->grid.automatic || !a->tick.automatic || !a->number.automatic;
    choose(NumberedName("optScaling", manual ? 1 : 0));
    ShowSpacings();
    ShowAreaState();
    ShowLegendState();
}

bool Graph2DDesignFrame::SpacingBox_Change(int b) {
    QLineEdit* e = spacingBox_[static_cast<size_t>(b)];
    QString t = e->text();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t != e->text()) e->setText(t);
    const double v = ReadNumber(t);
    const char* refusal = nullptr;
    if (!IsCompleteNumber(t) || v <= 0) {
        refusal = "Der Abstand muss eine Zahl größer als 0 sein.";
    } else {
        const chart2d::ChartModel& m = chart_.model();
        if (!chart2d::SpacingDrawable(b % 2 == 0 ? m.x : m.y, v))
            refusal = "Der Abstand ist zu klein: höchstens 2000 Abstände über der Achse.";
    }
    if (refusal) {
        host_.Message(wbcore::MsgIcon::Critical, "EINGABE-FEHLER", refusal);
        ShowSpacingValues();
        return false;
    }
    // A typed spacing, numbers included, is the one drawn and kept.
    Batch batch(chart_);
    chart2d::Spacing& s = SpacingOf(chart_.edit(), b);
    s.automatic = false;
    s.value = v;
    return true;
}

void Graph2DDesignFrame::optStandardOrigin_Click(int j) {
    fraOrigin_->setVisible(j == 1);
    if (j == 1) {
        fraOrigin_->findChild<QRadioButton*>("optXOrigin0")->setChecked(true);
        fraOrigin_->findChild<QRadioButton*>("optYOrigin0")->setChecked(true);
    }
    Batch batch(chart_);
    chart2d::ChartModel& m = chart_.edit();
    m.x.crossing = m.y.crossing = chartcodes::Crossing(2);
}

void Graph2DDesignFrame::optXOrigin_Click(int j) {
    Batch batch(chart_);
    chart_.edit().x.crossing = chartcodes::Crossing(kOriginCode[j]);
}

void Graph2DDesignFrame::optYOrigin_Click(int j) {
    Batch batch(chart_);
    chart_.edit().y.crossing = chartcodes::Crossing(kOriginCode[j]);
}

void Graph2DDesignFrame::optXZiffern_Click(int j) {
    Batch batch(chart_);
    chart_.edit().x.numbers = chartcodes::NumberPosition(kNumberCode[j]);
}

void Graph2DDesignFrame::optYZiffern_Click(int j) {
    Batch batch(chart_);
    chart_.edit().y.numbers = chartcodes::NumberPosition(kNumberCode[j]);
}

// A logarithmic axis needs positive limits.
void Graph2DDesignFrame::cmdXLog_Click() {
    const chart2d::Axis& a = chart_.model().x;
    if (!a.logarithmic && a.min <= 0) {
        host_.Message(wbcore::MsgIcon::Exclamation, "Logarithmische Achse",
                      "Eine logarithmische Achse braucht positive Grenzen;\n"
                      "bitte zuerst x(min) größer als 0 wählen.");
        return;
    }
    {
        Batch batch(chart_);
        chart_.edit().x.logarithmic = !a.logarithmic;
        optScaling_Click(1);
        optScaling_Click(0);
    }
    ShowSpacings();
}

void Graph2DDesignFrame::cmdYLog_Click() {
    const chart2d::Axis& a = chart_.model().y;
    if (!a.logarithmic && a.min <= 0) {
        host_.Message(wbcore::MsgIcon::Exclamation, "Logarithmische Achse",
                      "Eine logarithmische Achse braucht positive Grenzen;\n"
                      "bitte zuerst y(min) größer als 0 wählen.");
        return;
    }
    {
        Batch batch(chart_);
        chart2d::ChartModel& m = chart_.edit();
        m.y.logarithmic = !m.y.logarithmic;
        m.y2.logarithmic = !m.y2.logarithmic;
        optScaling_Click(1);
        optScaling_Click(0);
    }
    ShowSpacings();
}

}  // namespace wb
