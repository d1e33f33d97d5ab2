#include "workbench/chart3d/graph3ddesigntabs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "workbench/services/appstate.h"
#include "workbench/widgets/tabrows.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace c3 = platform::chart3d;

namespace {

// The chart (outer rectangle) with its area (inner rectangle): the top-edge
// bar stands in the top margin, the left-edge bar in the left margin, the
// height and width bars inside the area along its right and bottom sides.
class AreaSketch : public QWidget {
public:
    AreaSketch() {
        grid_ = new QGridLayout(this);
        const int m = fontMetrics().height();
        grid_->setContentsMargins(m / 2, m / 2, m / 2, m / 2);
        grid_->setHorizontalSpacing(m);
        grid_->setVerticalSpacing(m);
        grid_->setColumnStretch(1, 1);
        grid_->setRowStretch(1, 1);
    }
    // Bar k (0 top edge, 1 height, 2 left edge, 3 width) with its caption.
    void Place(int k, QLabel* caption, QScrollBar* bar) {
        const int least = ScrollBarLeastLength(bar);
        auto* box = new QBoxLayout(bar->orientation() == Qt::Vertical ? QBoxLayout::LeftToRight
                                                                      : QBoxLayout::TopToBottom);
        box->setSpacing(2);
        if (bar->orientation() == Qt::Vertical) {
            bar->setMinimumHeight(least);
            box->addWidget(caption, 0, Qt::AlignVCenter);
            box->addWidget(bar);
        } else {
            bar->setMinimumWidth(least + least / 2);
            box->addWidget(caption);
            box->addWidget(bar);
        }
        // Edge bars at the area's top left corner, size bars along its sides.
        static const int cell[4][2] = {{0, 1}, {1, 2}, {1, 0}, {2, 1}};
        const Qt::Alignment align[4] = {
            Qt::AlignLeft | Qt::AlignBottom, {}, Qt::AlignRight | Qt::AlignTop, {}};
        grid_->addLayout(box, cell[k][0], cell[k][1], 1, k == 3 ? 2 : 1, align[k]);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // The area: from the left-edge bar's column and the top-edge bar's row
        // on, around the height and width bars.
        const int pad = grid_->horizontalSpacing() / 2;
        const QRect inner = grid_->cellRect(1, 1).united(grid_->cellRect(2, 2));
        p.drawRect(inner.adjusted(-pad, -pad, pad, pad));
    }

private:
    QGridLayout* grid_;
};

}  // namespace

Graph3DDesignTabs::Graph3DDesignTabs(Graph3DHost& host, QWidget* parent)
    : Graph3DFrame(host, parent, "fraTabs3", true) {
    auto* outer = new QVBoxLayout(this);
    // Tab rows and pages scroll in a window too small for them; "Schließen"
    // stays below in view.
    auto* pages = new QWidget;
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    pagesLayout->setSpacing(0);
    tabs_ = new QTabWidget(pages);
    tabs_->setObjectName(QStringLiteral("tab3DDesign"));
    pagesLayout->addWidget(tabs_);
    outer->addWidget(ScrolledPages(pages, this), 1);
    close_ = Named<QPushButton>(this, "cmdCloseTab", "Schließen");
    outer->addWidget(close_, 0, Qt::AlignRight);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int t) {
        lastTab_ = t;
        // The pages take the room of the open one only.
        for (int i = 0; i < tabs_->count(); ++i)
            tabs_->widget(i)->setSizePolicy(
                i == t ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred)
                       : QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored));
        tabs_->updateGeometry();
        if (isVisible()) ShowFloating();
    });
    buildSurfaceTab();
    buildProjectionTab();
    buildSectionsTab();
    buildFramesTab();
    buildGridTab();
    buildAreaTab();
    buildLinesTab();
    // All seven tabs in view: they wrap into rows instead of scrolling.
    outer->setSpacing(0);
    pagesLayout->insertWidget(0, new TabRows(tabs_, pages));
    lastTab_ = 6;
    tabs_->setCurrentIndex(lastTab_);
    adjustSize();
}

QGridLayout* Graph3DDesignTabs::page(const char* caption) {
    auto* w = new QWidget(tabs_);
    auto* g = new QGridLayout(w);
    tabs_->addTab(w, QString::fromUtf8(caption));
    return g;
}

void Graph3DDesignTabs::toggle(QCheckBox* c, std::function<void(bool)> f) {
    connect(c, &QCheckBox::toggled, this, [this, f](bool on) {
        f(on);
        chart()->Changed();
    });
}

// 0 "Funkt.-fläche"
void Graph3DDesignTabs::buildSurfaceTab() {
    QGridLayout* g = page("Funkt.-fläche");
    g->addWidget(new QLabel(QStringLiteral("Farbe von vorn")), 0, 0);
    cmdVFarbe_ = Named<QPushButton>(nullptr, "cmdVFarbe", "");
    cmdVFarbe_->setFixedSize(40, 20);
    g->addWidget(cmdVFarbe_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Farbe von hinten")), 1, 0);
    cmdHFarbe_ = Named<QPushButton>(nullptr, "cmdHFarbe", "");
    cmdHFarbe_->setFixedSize(40, 20);
    g->addWidget(cmdHFarbe_, 1, 1);
    connect(cmdVFarbe_, &QPushButton::clicked, this, &Graph3DDesignTabs::cmdVFarbe_Click);
    connect(cmdHFarbe_, &QPushButton::clicked, this, &Graph3DDesignTabs::cmdHFarbe_Click);
    chkShaded_ = Named<QCheckBox>(nullptr, "chkShaded", "Schattierung");
    chkSolid_ = Named<QCheckBox>(nullptr, "chkSolid", "3D-Körper");
    chkTransparent_ = Named<QCheckBox>(nullptr, "chkTransparent", "transparent");
    g->addWidget(chkShaded_, 2, 0);
    g->addWidget(chkSolid_, 3, 0);
    g->addWidget(chkTransparent_, 4, 0);
    toggle(chkShaded_, [this](bool on) { chart()->Style().Shaded = on; });
    toggle(chkSolid_, [this](bool on) { chart()->Style().Solid = on; });
    toggle(chkTransparent_, [this](bool on) { chart()->Style().Transparent = on; });
}

// 1 "Projektion"
void Graph3DDesignTabs::buildProjectionTab() {
    QGridLayout* g = page("Projektion");
    auto* ceil = new QGroupBox(QStringLiteral("an die 'Decke'"));
    auto* cv = new QVBoxLayout(ceil);
    chkCeilingCont_ = Named<QCheckBox>(ceil, "chkCeilingCont", "Projektionslinien zeigen");
    chkCeilingZon_ = Named<QCheckBox>(ceil, "chkCeilingZon", "mit Farbzonen");
    chk2D_ = Named<QCheckBox>(ceil, "chk2Dprojection", "2D-Ansicht");
    cv->addWidget(chkCeilingCont_);
    cv->addWidget(chkCeilingZon_);
    cv->addWidget(chk2D_);
    g->addWidget(ceil, 0, 0);
    auto* hint = new QLabel(QStringLiteral(
        "(Stellen Sie Zahl der Projektionslinien    (= z-Schnittlinien) unter 'Z-Schnitte' ein.)"));
    hint->setWordWrap(true);
    g->addWidget(hint, 1, 0);
    toggle(chkCeilingCont_, [this](bool on) { chart()->Style().CeilingContours = on; });
    toggle(chkCeilingZon_, [this](bool on) {
        chart()->Style().CeilingZones = on;
        if (chk2D_->isChecked()) chart()->Style().Zoned = on;
    });
    connect(chk2D_, &QCheckBox::toggled, this, [this](bool on) {
        ChartBatch b(chart());
        c3::ChartStyle& s = chart()->Style();
        s.Zoned = chkCeilingZon_->isChecked();
        if (on) {
            s.SurfaceVisible = false;
            s.Shaded = false;
            s.Contoured = true;
        } else {
            s.Zoned = false;
            s.SurfaceVisible = true;
            s.Shaded = true;
        }
        chart()->Changed();
    });
}

// 2 "z-Schnitte"
void Graph3DDesignTabs::buildSectionsTab() {
    QGridLayout* g = page("z-Schnitte");
    g->addWidget(new QLabel(QStringLiteral("Zahl der Schnitte")), 0, 0);
    labX_ = new QLabel(QStringLiteral("25"));
    labX_->setObjectName(QStringLiteral("LabX"));
    g->addWidget(labX_, 0, 1);
    upIsoZ_ = new QSpinBox;
    upIsoZ_->setObjectName(QStringLiteral("UpDown1_IsoZ"));
    upIsoZ_->setRange(1, 80);
    g->addWidget(upIsoZ_, 0, 2);
    chkContoured_ = Named<QCheckBox>(nullptr, "chkContoured", "Schnittlinien zeigen");
    chkZoned_ = Named<QCheckBox>(nullptr, "chkZoned", "Farbzonen zeigen");
    g->addWidget(chkContoured_, 1, 0, 1, 3);
    g->addWidget(chkZoned_, 2, 0, 1, 3);
    toggle(chkContoured_, [this](bool on) { chart()->Style().Contoured = on; });
    toggle(chkZoned_, [this](bool on) { chart()->Style().Zoned = on; });
    // The chart draws as many levels as the counter shows.
    connect(upIsoZ_, &QSpinBox::valueChanged, this, [this](int v) {
        labX_->setText(QString::number(v));
        chart()->Style().ContourLevels = v;
        chart()->Changed();
    });
}

// 3 "Rahmen"
void Graph3DDesignTabs::buildFramesTab() {
    QGridLayout* g = page("Rahmen");
    chkFrame_ = Named<QCheckBox>(nullptr, "chkFrame", "Außenrahmen");
    chkCubeFrame_ = Named<QCheckBox>(nullptr, "chkCubeFrame", "Diagrammrahmen");
    g->addWidget(chkFrame_, 0, 0);
    g->addWidget(chkCubeFrame_, 1, 0);
    toggle(chkFrame_, [this](bool on) { chart()->Style().OuterFrame = on; });
    toggle(chkCubeFrame_, [this](bool on) { chart()->Style().AreaFrame = on; });
}

// 4 "Gitter"
void Graph3DDesignTabs::buildGridTab() {
    QGridLayout* g = page("Gitter");
    const char* const gridNames[6] = {"ChkXGrid_XY", "chkXGrid_XZ", "chkYGrid_XY",
                                      "chkYGrid_YZ", "chkZGrid_XZ", "chkZGrid_YZ"};
    const char* const gridCaptions[6] = {"xy-Ebene, x-Linie", "xz-Ebene, x-Linie",
                                         "xy-Ebene, y-Linie", "yz-Ebene, y-Linie",
                                         "xz-Ebene, z-Linie", "yz-Ebene, z-Linie"};
    for (int k = 0; k < 6; ++k) {
        chkGrid_[k] = Named<QCheckBox>(nullptr, gridNames[k], gridCaptions[k]);
        g->addWidget(chkGrid_[k], k / 2, k % 2);
        toggle(chkGrid_[k], [this, k](bool on) {
            c3::ChartStyle& s = chart()->Style();
            c3::AxisStyle& a = k < 2 ? s.X : k < 4 ? s.Y : s.Z;
            (k % 2 == 0 ? a.GridA : a.GridB) = on;
        });
    }
    g->addWidget(new QLabel(QStringLiteral("Gitterfarbe")), 3, 0);
    cmdGitterFarbe_ = Named<QPushButton>(nullptr, "cmdGitterFarbe", "");
    cmdGitterFarbe_->setFixedSize(40, 20);
    g->addWidget(cmdGitterFarbe_, 3, 1);
    connect(cmdGitterFarbe_, &QPushButton::clicked, this, &Graph3DDesignTabs::cmdGitterFarbe_Click);
    optGitter_[0] = new QRadioButton(QStringLiteral("punktiert"));
    optGitter_[0]->setObjectName(QStringLiteral("opt2Gitter(0)"));
    optGitter_[1] = new QRadioButton(QStringLiteral("volle Linie"));
    optGitter_[1]->setObjectName(QStringLiteral("opt2Gitter(1)"));
    g->addWidget(optGitter_[0], 4, 0);
    g->addWidget(optGitter_[1], 4, 1);
    for (int k = 0; k < 2; ++k)
        connect(optGitter_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (!on) return;
            chart()->Style().GridPattern = k == 0 ? Qt::DotLine : Qt::SolidLine;
            chart()->Changed();
        });
}

// 5 "Diagr.-fläche": top, height, left, width of the chart area, each bar in
// its place on a sketch of the chart (outer rectangle) and its area (inner).
void Graph3DDesignTabs::buildAreaTab() {
    QGridLayout* g = page("Diagr.-fläche");
    auto* sketch = new AreaSketch;
    sketch->setObjectName(QStringLiteral("fraChartAreaSketch"));
    g->addWidget(sketch, 0, 0);
    const char* const barNames[4] = {"scrVOChartArea", "scrVChartArea", "scrHLChartArea",
                                     "scrHChartArea"};
    const int ranges[4][3] = {{0, 200, 5}, {300, 1000, 10}, {0, 200, 5}, {500, 1200, 10}};
    const char* const barCaptions[4] = {"oberer Rand", "Höhe", "linker Rand", "Breite"};
    for (int k = 0; k < 4; ++k) {
        QScrollBar* bar = new QScrollBar(k < 2 ? Qt::Vertical : Qt::Horizontal);
        areaBars_[k] = bar;
        bar->setObjectName(QString::fromUtf8(barNames[k]));
        bar->setRange(ranges[k][0], ranges[k][1]);
        bar->setSingleStep(ranges[k][2]);
        // A thumb a fifth of the track: one can see and take it.
        bar->setPageStep((ranges[k][1] - ranges[k][0]) / 4);
        sketch->Place(k, new QLabel(QString::fromUtf8(barCaptions[k])), bar);
        connect(bar, &QScrollBar::valueChanged, this, [this, k](int v) { applyAreaBar(k, v); });
    }
}

// 6 "x-y-Linien"
void Graph3DDesignTabs::buildLinesTab() {
    QGridLayout* g = page("x-y-Linien");
    auto group = [&](const char* caption, QLabel*& lbl, const char* lblName, QSpinBox*& up,
                     const char* upName, QCheckBox*& mesh, const char* meshName, QCheckBox*& half,
                     const char* halfName, int idx, int row) {
        auto* box = new QGroupBox(QString::fromUtf8(caption));
        auto* bl = new QGridLayout(box);
        lbl = new QLabel;
        lbl->setObjectName(QString::fromUtf8(lblName));
        up = new QSpinBox;
        up->setObjectName(QString::fromUtf8(upName));
        up->setRange(5, 80);
        auto* redraw =
            Named<QPushButton>(box, idx == 0 ? "cmdNewDraw(0)" : "cmdNewDraw(1)", "neu zeichnen");
        connect(redraw, &QPushButton::clicked, this, &Graph3DDesignTabs::cmdNewDraw_Click);
        mesh = Named<QCheckBox>(box, meshName, "Linien sichtbar");
        half = Named<QCheckBox>(box, halfName, "nur Hälfte der Linien sichtbar");
        bl->addWidget(lbl, 0, 0);
        bl->addWidget(up, 0, 1);
        bl->addWidget(redraw, 0, 2);
        bl->addWidget(mesh, 1, 0, 1, 3);
        bl->addWidget(half, 2, 0, 1, 3);
        g->addWidget(box, row, 0);
    };
    group("Zahl der berechneten y-Linien", lblIsoT_, "lblIsoT", upIsoT_, "UpDown1_IsoT", chkXMesh_,
          "chkXMesh", chkIsothermenHalbe_, "chkIsothermenHalbe", 0, 0);
    group("Zahl der berechneten x-Linien", lblIsoV_, "lblIsoV", upIsoV_, "UpDown1_IsoV", chkYMesh_,
          "chkYMesh", chkIsochorenHalbe_, "chkIsochorenHalbe", 1, 1);
    connect(upIsoT_, &QSpinBox::valueChanged, this, [this](int v) {
        lblIsoT_->setText(QString::number(v));
        yLines_ = v;
    });
    connect(upIsoV_, &QSpinBox::valueChanged, this, [this](int v) {
        lblIsoV_->setText(QString::number(v));
        xLines_ = v;
    });
    toggle(chkXMesh_, [this](bool on) {
        chart()->Style().YLines = on;
        chkIsothermenHalbe_->setEnabled(on);
    });
    toggle(chkIsothermenHalbe_, [this](bool on) { chart()->Style().YLineStride = on ? 2 : 0; });
    toggle(chkYMesh_, [this](bool on) {
        chart()->Style().XLines = on;
        chkIsochorenHalbe_->setEnabled(on);
    });
    toggle(chkIsochorenHalbe_, [this](bool on) { chart()->Style().XLineStride = on ? 2 : 0; });
}

// ------------------------------------------------------------------ set-up

void Graph3DDesignTabs::LoadDefaults(c3::ChartStyle& s) {
    areaBars_[0]->setValue(s.Area.Top);
    areaBars_[1]->setValue(s.Area.Height);
    areaBars_[2]->setValue(s.Area.Left);
    areaBars_[3]->setValue(s.Area.Width);
    // Surface and mesh.
    chkSolid_->setChecked(true);
    chkXMesh_->setChecked(true);
    chkYMesh_->setChecked(false);
    chkIsochorenHalbe_->setEnabled(false);
    s.YLineStride = s.XLineStride = 1;
    chkIsothermenHalbe_->setChecked(false);
    chkIsochorenHalbe_->setChecked(false);
    chkIsothermenHalbe_->setEnabled(true);
    s.YLines = true;
    s.XLines = false;
    s.YLineStride = s.XLineStride = 1;
    // Contours.
    s.Zoned = false;
    upIsoZ_->setValue(25);
    s.ContourLevels = 25;
    labX_->setText(QStringLiteral("25"));
    // Colours.
    s.SurfaceVisible = true;
    s.Front = QColor(0, 0, 255);
    s.Back = QColor(192, 192, 192);
    SetButtonColour(cmdVFarbe_, s.Front);
    SetButtonColour(cmdHFarbe_, s.Back);
    chkShaded_->setChecked(true);
    s.Shaded = true;
}

void Graph3DDesignTabs::FinishLoad() {
    optGitter_[1]->setChecked(true);
    upIsoT_->setValue(35);
    upIsoV_->setValue(65);
    xLines_ = 65;
    yLines_ = 35;
    lblIsoV_->setText(QStringLiteral("65"));
    lblIsoT_->setText(QStringLiteral("35"));
    loading_ = false;
}

void Graph3DDesignTabs::ShowGrid(const c3::ChartStyle& s) {
    for (int k = 0; k < 6; ++k) {
        const c3::AxisStyle& a = k < 2 ? s.X : k < 4 ? s.Y : s.Z;
        chkGrid_[k]->setChecked(k % 2 == 0 ? a.GridA : a.GridB);
    }
    SetButtonColour(cmdGitterFarbe_, s.X.GridColor);
}

// ------------------------------------------------------------------ opening

void Graph3DDesignTabs::ShowStyleState() {
    const c3::ChartStyle& s = chart()->Style();
    const auto tick = [](QCheckBox* c, bool on) {
        const QSignalBlocker block(c);
        c->setChecked(on);
    };
    tick(chkShaded_, s.Shaded);
    tick(chkSolid_, s.Solid);
    tick(chkTransparent_, s.Transparent);
    tick(chkCeilingCont_, s.CeilingContours);
    tick(chkCeilingZon_, s.CeilingZones);
    tick(chk2D_, !s.SurfaceVisible);
    tick(chkContoured_, s.Contoured);
    tick(chkZoned_, s.Zoned);
    tick(chkFrame_, s.OuterFrame);
    tick(chkCubeFrame_, s.AreaFrame);
    const bool grids[6] = {s.X.GridA, s.X.GridB, s.Y.GridA, s.Y.GridB, s.Z.GridA, s.Z.GridB};
    for (int k = 0; k < 6; ++k) tick(chkGrid_[k], grids[k]);
    tick(chkXMesh_, s.YLines);
    tick(chkIsothermenHalbe_, s.YLineStride == 2);
    chkIsothermenHalbe_->setEnabled(s.YLines);
    tick(chkYMesh_, s.XLines);
    tick(chkIsochorenHalbe_, s.XLineStride == 2);
    chkIsochorenHalbe_->setEnabled(s.XLines);
    {
        const QSignalBlocker block(upIsoZ_);
        upIsoZ_->setValue(s.ContourLevels);
        labX_->setText(QString::number(upIsoZ_->value()));
    }
    for (int k = 0; k < 2; ++k) {
        const QSignalBlocker block(optGitter_[k]);
        optGitter_[k]->setChecked((s.GridPattern == Qt::DotLine) == (k == 0));
    }
    const int area[4] = {s.Area.Top, s.Area.Height, s.Area.Left, s.Area.Width};
    for (int k = 0; k < 4; ++k) {
        const QSignalBlocker block(areaBars_[k]);
        areaBars_[k]->setValue(area[k]);
    }
    SetButtonColour(cmdVFarbe_, s.Front);
    SetButtonColour(cmdHFarbe_, s.Back);
    SetButtonColour(cmdGitterFarbe_, s.X.GridColor);
}

void Graph3DDesignTabs::ShowTab(int tab) {
    ShowStyleState();
    tabs_->setCurrentIndex(tab < 0 ? lastTab_ : tab);
    ShowFloating();
}

void Graph3DDesignTabs::ShowLastTab() {
    ShowTab(-1);
    close_->setShortcut(Qt::Key_Escape);
}

void Graph3DDesignTabs::AddContours() {
    ShowTab(2);
    chart()->Style().Contoured = true;
    chkContoured_->setChecked(true);
    chart()->Changed();
}

void Graph3DDesignTabs::SetProjection(bool on) {
    chkCeilingCont_->setChecked(on);
    chkCeilingZon_->setChecked(on);
}

// ------------------------------------------------------------------ handlers

void Graph3DDesignTabs::cmdVFarbe_Click() {
    QColor c;
    if (!PickColour(UI(), chart()->Style().Front, c)) return;
    host_.SetLastColour(c);
    chart()->Style().Front = c;
    SetButtonColour(cmdVFarbe_, chart()->Style().Front);
    chart()->Changed();
}

void Graph3DDesignTabs::cmdHFarbe_Click() {
    QColor c;
    if (!PickColour(UI(), chart()->Style().Back, c)) return;
    host_.SetLastColour(c);
    chart()->Style().Back = c;
    SetButtonColour(cmdHFarbe_, chart()->Style().Back);
    chart()->Changed();
}

void Graph3DDesignTabs::cmdGitterFarbe_Click() {
    ChartBatch b(chart());
    QColor c;
    if (!PickColour(UI(), chart()->Style().X.GridColor, c)) return;
    host_.SetLastColour(c);
    c3::ChartStyle& s = chart()->Style();
    s.X.GridColor = s.Y.GridColor = s.Z.GridColor = c;
    SetButtonColour(cmdGitterFarbe_, s.X.GridColor);
    chart()->Changed();
}

void Graph3DDesignTabs::cmdNewDraw_Click() { host_.RecalcSurface(); }

void Graph3DDesignTabs::applyAreaBar(int which, int value) {
    if (loading_) return;
    ChartBatch b(chart());
    c3::AreaRect& a = chart()->Style().Area;
    switch (which) {
        case 0:  // top edge; the bottom edge stays
            a.Height += a.Top - value;
            a.Top = value;
            break;
        case 1:
            a.Height = value;
            break;
        case 2:
            a.Width += a.Left - value;
            a.Left = value;
            break;
        default:
            a.Width = value;
            break;
    }
    chart()->Changed();
}

}  // namespace wb
