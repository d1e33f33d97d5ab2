#include "workbench/chart3d/frmgraph3d.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSvgGenerator>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "common/numformat.h"
#include "common/textfile.h"
#include "platform/chart3d/chart3dtemplate.h"
#include "platform/mdi/busycursor.h"
#include "platform/mdi/formregistry.h"
#include "platform/savefile/savefile.h"
#include "wbcore/helpers.h"
#include "wbcore/workfolder.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/links/links.h"
#include "workbench/shell/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace c3 = platform::chart3d;

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.c_str()); }
QString FromL1(const std::string& latin1) { return QString::fromLatin1(latin1.c_str()); }
std::string U(const QString& s) { return s.toUtf8().toStdString(); }

// Leading number of a box (point as decimal sign; otherwise 0).

// Holds the chart's drawing and the busy pointer for a scope.
class BatchScope {
public:
    explicit BatchScope(c3::SurfaceChart* c) : c_(c) { c_->BeginBatch(); }
    ~BatchScope() { c_->EndBatch(); }
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;

private:
    c3::SurfaceChart* c_;
};

class BusyScope {
public:
    BusyScope() { platform::BeginBusy(WS().BusyCount, WS().SavedMousePointer); }
    ~BusyScope() { platform::EndBusy(WS().BusyCount, WS().SavedMousePointer); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

QFrame* Floating(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

std::string FolderOf(const std::string& path) {
    const QFileInfo fi(Q(path));
    return U(fi.absolutePath());
}

}  // namespace

frmGraph3D::frmGraph3D(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGraph3D"));
    setWindowTitle(QStringLiteral("3D-Diagramm"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildTopBar();
    chart_ = new c3::SurfaceChart(this);
    chart_->setObjectName(QStringLiteral("Chart3D1"));
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setObjectName(QStringLiteral("HScroll"));
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    vScroll_->setObjectName(QStringLiteral("VScroll"));
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) { hScrollChange(v, false); });
    connect(hScroll_, &QScrollBar::sliderMoved, this, [this](int v) { hScrollChange(v, true); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) { vScrollChange(v, false); });
    connect(vScroll_, &QScrollBar::sliderMoved, this, [this](int v) { vScrollChange(v, true); });
    chart_->ViewChanged = [](double& elevation, double& roll) {
        roll = 0;
        if (!(elevation >= 0)) elevation = 0;
        if (elevation > 120) elevation = 120;
    };
    connect(chart_, &c3::SurfaceChart::RightClicked, this, [this] { mnuDiagramLook_Click(); });
    buildDesignTabs();
    buildCoordFrame();
    buildTextFrame();
    buildPrintFrame();
    buildMenus();
    formLoad();
}

// ------------------------------------------------------------------ building

void frmGraph3D::buildTopBar() {
    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* h = new QHBoxLayout(frame1_);
    h->setContentsMargins(4, 0, 4, 0);
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), frame1_);
        r->setObjectName(QString::fromLatin1(name));
        h->addWidget(r);
        return r;
    };
    optSpin_ = radio("OptionSpin", "Rotieren");
    optMove_ = radio("OptionMove", "Verschieben");
    optScale_ = radio("OptionScale", "Vergrößern");
    optZoom_ = radio("OptionZoom", "Zoom");
    connect(optSpin_, &QRadioButton::clicked, this, &frmGraph3D::OptionSpin_Click);
    connect(optMove_, &QRadioButton::clicked, this, &frmGraph3D::OptionMove_Click);
    connect(optScale_, &QRadioButton::clicked, this, &frmGraph3D::OptionScale_Click);
    connect(optZoom_, &QRadioButton::clicked, this, &frmGraph3D::OptionZoom_Click);
    h->addSpacing(12);
    auto* reset = Named<QPushButton>(frame1_, "cmdReset", "Reset");
    connect(reset, &QPushButton::clicked, this, &frmGraph3D::cmdReset_Click);
    h->addWidget(reset);
    auto* help = Named<QPushButton>(frame1_, "cmd3DHelp", "Hilfe");
    connect(help, &QPushButton::clicked, this, &frmGraph3D::cmd3DHelp_Click);
    h->addWidget(help);
    h->addStretch();
}

void frmGraph3D::buildMenus() {
    auto menu = [this](const char* name, const char* caption) {
        auto* m = new QMenu(QString::fromUtf8(caption), this);
        m->setObjectName(QString::fromLatin1(name));
        menus_ << m;
        return m;
    };
    auto item = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* bild = menu("mnuBild", "&Bild...");
    connect(item(bild, "mnuBild(1)", "... zur Zwischenablage"), &QAction::triggered, this,
            [this] { mnuBild_Click(1); });
    connect(item(bild, "mnuBild(2)", "... als Bildfile speichern (.BMP, .PNG, .SVG, .PDF)"),
            &QAction::triggered, this, [this] { mnuBild_Click(2); });
    connect(item(bild, "mnuBild(3)", "... zum Drucker"), &QAction::triggered, this,
            [this] { mnuBild_Click(3); });
    bild->addSeparator();
    QMenu* vorlage = bild->addMenu(QStringLiteral("Diagrammvorlage"));
    connect(item(vorlage, "mnuSaveOC3", "...  als *.OC3-File speichern"), &QAction::triggered, this,
            &frmGraph3D::mnuSaveOC3_Click);
    connect(item(vorlage, "mnuLoadOC3", "... importieren (*.OC3)"), &QAction::triggered, this,
            &frmGraph3D::mnuLoadOC3_Click);

    // Menu-bar commands without items: the click opens nothing but runs them.
    auto command = [this](QMenu* m, void (frmGraph3D::*handler)()) {
        m->menuAction()->setObjectName(m->objectName());
        connect(m, &QMenu::aboutToShow, this, [this, m, handler] {
            QTimer::singleShot(0, m, &QMenu::close);
            (this->*handler)();
        });
        connect(m->menuAction(), &QAction::triggered, this, handler);
    };
    command(menu("mnuCoord3", "&Koordinaten"), &frmGraph3D::cmdCoord3_Click);

    QMenu* ein = menu("mnuEinfuegen", "&Einfügen");
    connect(item(ein, "mnuAddIsobars", "Schnittlinien z = const"), &QAction::triggered, this,
            &frmGraph3D::mnuAddIsobars_Click);
    connect(item(ein, "mnuAddProjection", "Projektion der z-Schnitte"), &QAction::triggered, this,
            &frmGraph3D::mnuAddProjection_Click);
    connect(item(ein, "mnuAddFooter", "Zusatztext"), &QAction::triggered, this,
            &frmGraph3D::mnuAddFooter_Click);

    QMenu* del = menu("mnuLoeschen", "&Löschen");
    connect(item(del, "mnuDelIsobars", "Schnittlinien z = const"), &QAction::triggered, this,
            &frmGraph3D::mnuDelIsobars_Click);
    connect(item(del, "mnuDelProjection", "Projektion der z-Schnitte"), &QAction::triggered, this,
            &frmGraph3D::mnuDelProjection_Click);

    QMenu* gest = menu("mnuGestalten", "&Gestalten...");
    connect(item(gest, "mnuDiagramLook", "Diagramm-Erscheinung"), &QAction::triggered, this,
            &frmGraph3D::mnuDiagramLook_Click);
    connect(item(gest, "mnuIXIY", "x-y-Maschenlinien"), &QAction::triggered, this,
            &frmGraph3D::mnuIXIY_Click);
    QMenu* texts = gest->addMenu(QStringLiteral("Beschriftungen"));
    const char* const captions[5] = {"Überschrift", "Zusatztext", "x-Achsentext", "y-Achsentext",
                                     "z-Achsentext"};
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "mnuTextDesign(" + std::to_string(i) + ")";
        connect(item(texts, name.c_str(), captions[i - 1]), &QAction::triggered, this,
                [this, i] { mnuTextDesign_Click(i); });
    }

    command(menu("mnuHaupt", "&Haupmenü"), &frmGraph3D::mnuHaupt_Click);
}

void frmGraph3D::buildDesignTabs() {
    fraTabs3_ = Floating(this, "fraTabs3");
    auto* outer = new QVBoxLayout(fraTabs3_);
    tabs_ = new QTabWidget(fraTabs3_);
    tabs_->setObjectName(QStringLiteral("tab3DDesign"));
    outer->addWidget(tabs_);
    auto* close = Named<QPushButton>(fraTabs3_, "cmdCloseTab", "Schließen");
    outer->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, fraTabs3_, &QWidget::hide);
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int t) { lastTab_ = t; });
    auto page = [this](const char* caption) {
        auto* w = new QWidget(tabs_);
        auto* g = new QGridLayout(w);
        tabs_->addTab(w, QString::fromUtf8(caption));
        return g;
    };
    auto toggle = [this](QCheckBox* c, std::function<void(bool)> f) {
        connect(c, &QCheckBox::toggled, this, [this, f](bool on) {
            f(on);
            chart_->Changed();
        });
    };
    // 0 "Funkt.-fläche"
    QGridLayout* g = page("Funkt.-fläche");
    g->addWidget(new QLabel(QStringLiteral("Farbe von vorn")), 0, 0);
    cmdVFarbe_ = Named<QPushButton>(nullptr, "cmdVFarbe", "");
    cmdVFarbe_->setFixedSize(40, 20);
    g->addWidget(cmdVFarbe_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Farbe von hinten")), 1, 0);
    cmdHFarbe_ = Named<QPushButton>(nullptr, "cmdHFarbe", "");
    cmdHFarbe_->setFixedSize(40, 20);
    g->addWidget(cmdHFarbe_, 1, 1);
    connect(cmdVFarbe_, &QPushButton::clicked, this, &frmGraph3D::cmdVFarbe_Click);
    connect(cmdHFarbe_, &QPushButton::clicked, this, &frmGraph3D::cmdHFarbe_Click);
    chkShaded_ = Named<QCheckBox>(nullptr, "chkShaded", "Schattierung");
    chkSolid_ = Named<QCheckBox>(nullptr, "chkSolid", "3D-Körper");
    chkTransparent_ = Named<QCheckBox>(nullptr, "chkTransparent", "transparent");
    g->addWidget(chkShaded_, 2, 0);
    g->addWidget(chkSolid_, 3, 0);
    g->addWidget(chkTransparent_, 4, 0);
    toggle(chkShaded_, [this](bool on) { chart_->Style().Shaded = on; });
    toggle(chkSolid_, [this](bool on) { chart_->Style().Solid = on; });
    toggle(chkTransparent_, [this](bool on) { chart_->Style().Transparent = on; });

    // 1 "Projektion"
    g = page("Projektion");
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
    toggle(chkCeilingCont_, [this](bool on) { chart_->Style().CeilingContours = on; });
    toggle(chkCeilingZon_, [this](bool on) {
        chart_->Style().CeilingZones = on;
        if (chk2D_->isChecked()) chart_->Style().Zoned = on;
    });
    connect(chk2D_, &QCheckBox::toggled, this, [this](bool on) {
        BatchScope b(chart_);
        c3::ChartStyle& s = chart_->Style();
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
        chart_->Changed();
    });

    // 2 "z-Schnitte"
    g = page("z-Schnitte");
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
    toggle(chkContoured_, [this](bool on) { chart_->Style().Contoured = on; });
    toggle(chkZoned_, [this](bool on) { chart_->Style().Zoned = on; });
    // The chart draws as many levels as the counter shows.
    connect(upIsoZ_, &QSpinBox::valueChanged, this, [this](int v) {
        labX_->setText(QString::number(v));
        chart_->Style().ContourLevels = v;
        chart_->Changed();
    });

    // 3 "Rahmen"
    g = page("Rahmen");
    chkFrame_ = Named<QCheckBox>(nullptr, "chkFrame", "Außenrahmen");
    chkCubeFrame_ = Named<QCheckBox>(nullptr, "chkCubeFrame", "Diagrammrahmen");
    g->addWidget(chkFrame_, 0, 0);
    g->addWidget(chkCubeFrame_, 1, 0);
    toggle(chkFrame_, [this](bool on) { chart_->Style().OuterFrame = on; });
    toggle(chkCubeFrame_, [this](bool on) { chart_->Style().AreaFrame = on; });

    // 4 "Gitter"
    g = page("Gitter");
    const char* const gridNames[6] = {"ChkXGrid_XY", "chkXGrid_XZ", "chkYGrid_XY",
                                      "chkYGrid_YZ", "chkZGrid_XZ", "chkZGrid_YZ"};
    const char* const gridCaptions[6] = {"xy-Ebene, x-Linie", "xz-Ebene, x-Linie",
                                         "xy-Ebene, y-Linie", "yz-Ebene, y-Linie",
                                         "xz-Ebene, z-Linie", "yz-Ebene, z-Linie"};
    for (int k = 0; k < 6; ++k) {
        chkGrid_[k] = Named<QCheckBox>(nullptr, gridNames[k], gridCaptions[k]);
        g->addWidget(chkGrid_[k], k / 2, k % 2);
        toggle(chkGrid_[k], [this, k](bool on) {
            c3::ChartStyle& s = chart_->Style();
            c3::AxisStyle& a = k < 2 ? s.X : k < 4 ? s.Y : s.Z;
            (k % 2 == 0 ? a.GridA : a.GridB) = on;
        });
    }
    g->addWidget(new QLabel(QStringLiteral("Gitterfarbe")), 3, 0);
    cmdGitterFarbe_ = Named<QPushButton>(nullptr, "cmdGitterFarbe", "");
    cmdGitterFarbe_->setFixedSize(40, 20);
    g->addWidget(cmdGitterFarbe_, 3, 1);
    connect(cmdGitterFarbe_, &QPushButton::clicked, this, &frmGraph3D::cmdGitterFarbe_Click);
    optGitter_[0] = new QRadioButton(QStringLiteral("punktiert"));
    optGitter_[0]->setObjectName(QStringLiteral("opt2Gitter(0)"));
    optGitter_[1] = new QRadioButton(QStringLiteral("volle Linie"));
    optGitter_[1]->setObjectName(QStringLiteral("opt2Gitter(1)"));
    g->addWidget(optGitter_[0], 4, 0);
    g->addWidget(optGitter_[1], 4, 1);
    for (int k = 0; k < 2; ++k)
        connect(optGitter_[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (!on) return;
            chart_->Style().GridPattern = k == 0 ? Qt::DotLine : Qt::SolidLine;
            chart_->Changed();
        });

    // 5 "Diagr.-fläche": top, height, left, width of the chart area.
    g = page("Diagr.-fläche");
    const char* const barNames[4] = {"scrVOChartArea", "scrVChartArea", "scrHLChartArea",
                                     "scrHChartArea"};
    const int ranges[4][3] = {{0, 200, 5}, {300, 1000, 10}, {0, 200, 5}, {500, 1200, 10}};
    const char* const barCaptions[4] = {"oberer Rand", "Höhe", "linker Rand", "Breite"};
    for (int k = 0; k < 4; ++k) {
        areaBars_[k] = new QScrollBar(k < 2 ? Qt::Vertical : Qt::Horizontal);
        areaBars_[k]->setObjectName(QString::fromLatin1(barNames[k]));
        areaBars_[k]->setRange(ranges[k][0], ranges[k][1]);
        areaBars_[k]->setSingleStep(ranges[k][2]);
        if (k < 2) areaBars_[k]->setMinimumHeight(90);
        g->addWidget(new QLabel(QString::fromUtf8(barCaptions[k])), k, 0);
        g->addWidget(areaBars_[k], k, 1);
        connect(areaBars_[k], &QScrollBar::valueChanged, this,
                [this, k](int v) { applyAreaBar(k, v); });
    }

    // 6 "x-y-Linien"
    g = page("x-y-Linien");
    auto group = [&](const char* caption, QLabel*& lbl, const char* lblName, QSpinBox*& up,
                     const char* upName, QCheckBox*& mesh, const char* meshName, QCheckBox*& half,
                     const char* halfName, int idx, int row) {
        auto* box = new QGroupBox(QString::fromUtf8(caption));
        auto* bl = new QGridLayout(box);
        lbl = new QLabel;
        lbl->setObjectName(QString::fromLatin1(lblName));
        up = new QSpinBox;
        up->setObjectName(QString::fromLatin1(upName));
        up->setRange(5, 80);
        auto* redraw =
            Named<QPushButton>(box, idx == 0 ? "cmdNewDraw(0)" : "cmdNewDraw(1)", "neu zeichnen");
        connect(redraw, &QPushButton::clicked, this, &frmGraph3D::cmdNewDraw_Click);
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
        chart_->Style().YLines = on;
        chkIsothermenHalbe_->setEnabled(on);
    });
    toggle(chkIsothermenHalbe_, [this](bool on) { chart_->Style().YLineStride = on ? 2 : 0; });
    toggle(chkYMesh_, [this](bool on) {
        chart_->Style().XLines = on;
        chkIsochorenHalbe_->setEnabled(on);
    });
    toggle(chkIsochorenHalbe_, [this](bool on) { chart_->Style().XLineStride = on ? 2 : 0; });
    lastTab_ = 6;
    fraTabs3_->setMinimumWidth(470);
    fraTabs3_->adjustSize();
    fraTabs3_->installEventFilter(this);
}

void frmGraph3D::buildCoordFrame() {
    fraCoord_ = Floating(this, "fraCoord3Input");
    auto* g = new QGridLayout(fraCoord_);
    g->addWidget(new QLabel(QStringLiteral(" Diagramm-Koordinaten ")), 0, 0, 1, 4);
    for (int k = 0; k < 6; ++k) {
        coordLabels_[k] = new QLabel;
        coordLabels_[k]->setObjectName(QStringLiteral("L%1").arg(k + 4));
        auto* box = new NumberBox(fraCoord_);
        connect(box, &NumberBox::enterPressed, this, [this, k] {
            coord3_[(k + 1) % 6]->setFocus();
            coord3_[(k + 1) % 6]->selectAll();
        });
        coord3_[k] = box;
        coord3_[k]->setObjectName(QStringLiteral("coord3(%1)").arg(k + 1));
        coord3_[k]->installEventFilter(this);  // Esc
        const int row = 1 + k / 2, col = (k % 2) * 2;
        g->addWidget(coordLabels_[k], row, col);
        g->addWidget(coord3_[k], row, col + 1);
    }
    auto* ok = Named<QPushButton>(fraCoord_, "cmdCoord3_OK", "neu zeichnen");
    auto* esc = Named<QPushButton>(fraCoord_, "cmdCoord3_Esc", "Abbrechen");
    g->addWidget(ok, 4, 1);
    g->addWidget(esc, 4, 3);
    connect(ok, &QPushButton::clicked, this, &frmGraph3D::cmdCoord3_OK_Click);
    connect(esc, &QPushButton::clicked, this, &frmGraph3D::cmdCoord3_Esc_Click);
    fraCoord_->adjustSize();
    fraCoord_->installEventFilter(this);
}

void frmGraph3D::buildTextFrame() {
    fraSchrift_ = Floating(this, "fraSchrift");
    auto* g = new QGridLayout(fraSchrift_);
    schriftCaption_ = new QLabel(QStringLiteral("  Kopftext  "));
    schriftCaption_->setObjectName(QStringLiteral("fraSchriftCaption"));
    g->addWidget(schriftCaption_, 0, 0, 1, 3);
    schrift_ = new QPlainTextEdit;
    schrift_->setObjectName(QStringLiteral("schrift"));
    schrift_->setFixedHeight(60);
    schrift_->installEventFilter(this);
    g->addWidget(schrift_, 1, 0, 1, 3);
    connect(schrift_, &QPlainTextEdit::textChanged, this, &frmGraph3D::schriftChanged);
    cmdFont_ = Named<QPushButton>(nullptr, "cmdFont", "Schriftart");
    cmdSchriftVFarbe_ = Named<QPushButton>(nullptr, "cmdSchriftVFarbe", "Farbe");
    cmdSchriftHFarbe_ = Named<QPushButton>(nullptr, "cmdSchriftHFarbe", "");
    cmdSchriftHFarbe_->setFixedSize(40, 20);
    labHFarbe_ = new QLabel(QStringLiteral("Hintergrundfarbe"));
    g->addWidget(cmdFont_, 2, 0);
    g->addWidget(cmdSchriftVFarbe_, 2, 1);
    g->addWidget(labHFarbe_, 3, 0);
    g->addWidget(cmdSchriftHFarbe_, 3, 1);
    chkTextFrame_ = Named<QCheckBox>(nullptr, "chkTextFrame", "gerahmt");
    g->addWidget(chkTextFrame_, 4, 0);
    fraTextShift_ = new QGroupBox(QStringLiteral("Position"));
    fraTextShift_->setObjectName(QStringLiteral("fraTextShift"));
    auto* pl = new QGridLayout(fraTextShift_);
    vScroll1_ = new QScrollBar(Qt::Vertical);
    vScroll1_->setObjectName(QStringLiteral("VScroll1"));
    hScroll1_ = new QScrollBar(Qt::Horizontal);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    for (QScrollBar* b : {vScroll1_, hScroll1_}) {
        b->setRange(0, 800);
        b->setSingleStep(3);
    }
    vScroll1_->setMinimumHeight(60);
    pl->addWidget(vScroll1_, 0, 0);
    pl->addWidget(hScroll1_, 0, 1);
    g->addWidget(fraTextShift_, 2, 2, 3, 1);
    cmdSchriftFertig_ = Named<QPushButton>(nullptr, "cmdSchriftFertig", "Schließen");
    g->addWidget(cmdSchriftFertig_, 5, 2);
    connect(cmdSchriftFertig_, &QPushButton::clicked, fraSchrift_, &QWidget::hide);
    connect(cmdFont_, &QPushButton::clicked, this, &frmGraph3D::cmdFont_Click);
    connect(cmdSchriftVFarbe_, &QPushButton::clicked, this, &frmGraph3D::cmdSchriftVFarbe_Click);
    connect(cmdSchriftHFarbe_, &QPushButton::clicked, this, &frmGraph3D::cmdSchriftHFarbe_Click);
    connect(chkTextFrame_, &QCheckBox::toggled, this, [this](bool on) {
        if (textMode_ != 1 && textMode_ != 2) return;
        (textMode_ == 1 ? chart_->Style().Header : chart_->Style().Footer).Border = on ? 4 : 0;
        chart_->Changed();
    });
    connect(vScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
        if (textMode_ != 1 && textMode_ != 2) return;
        (textMode_ == 1 ? chart_->Style().Header : chart_->Style().Footer).Top = v;
        chart_->Changed();
    });
    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int v) {
        if (textMode_ != 1 && textMode_ != 2) return;
        (textMode_ == 1 ? chart_->Style().Header : chart_->Style().Footer).Left = v;
        chart_->Changed();
    });
    fraSchrift_->adjustSize();
}

void frmGraph3D::buildPrintFrame() {
    fraPrintIt_ = Floating(this, "fraPrintIt");
    auto* v = new QVBoxLayout(fraPrintIt_);
    printCaption_ = new QLabel(QStringLiteral("Bild drucken/speichern"));
    printCaption_->setObjectName(QStringLiteral("fraPrintItCaption"));
    v->addWidget(printCaption_);
    fraFormat_ = new QFrame;
    auto* fl = new QHBoxLayout(fraFormat_);
    fl->addWidget(new QLabel(QStringLiteral("Grafik-Format")));
    cmbGraphFormat_ = new QComboBox;
    cmbGraphFormat_->setObjectName(QStringLiteral("cmbGraphFormat"));
    cmbGraphFormat_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fl->addWidget(cmbGraphFormat_);
    v->addWidget(fraFormat_);
    connect(cmbGraphFormat_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0) return;
        if (cmbGraphFormat_->count() == 2)
            pictureFormat_ = i == 0 ? 1 : 3;
        else
            pictureFormat_ = cmbGraphFormat_->itemData(i).toInt();
    });
    auto* sc = new QGroupBox(QStringLiteral("Scaling-Methoden "));
    fraScaling_ = sc;
    auto* sl = new QGridLayout(sc);
    optSM3_ = new QRadioButton(QStringLiteral("Vorgabe Höhe"));
    optSM3_->setObjectName(QStringLiteral("optSM(3)"));
    optSM4_ = new QRadioButton(QStringLiteral("Vorgabe Breite"));
    optSM4_->setObjectName(QStringLiteral("optSM(4)"));
    txtHeight_ = new NumberBox(this);
    txtHeight_->setObjectName(QStringLiteral("txtHeight_in_cm"));
    txtWidth_ = new NumberBox(this);
    txtWidth_->setObjectName(QStringLiteral("txtWidth_in_cm"));
    sl->addWidget(optSM3_, 0, 0);
    sl->addWidget(optSM4_, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("Höhe  =")), 1, 0);
    sl->addWidget(txtHeight_, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("cm")), 1, 2);
    sl->addWidget(new QLabel(QStringLiteral("Breite =")), 2, 0);
    sl->addWidget(txtWidth_, 2, 1);
    sl->addWidget(new QLabel(QStringLiteral("cm")), 2, 2);
    v->addWidget(sc);
    connect(optSM3_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        printScale_ = 3;
        txtHeight_->setEnabled(true);
        txtWidth_->setEnabled(false);
    });
    connect(optSM4_, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        printScale_ = 2;
        txtHeight_->setEnabled(false);
        txtWidth_->setEnabled(true);
    });
    auto* pos = new QGroupBox(QStringLiteral("Position"));
    fraPosition_ = pos;
    auto* pl = new QGridLayout(pos);
    txtTop_ = new NumberBox(this);
    txtTop_->setObjectName(QStringLiteral("txtTop_in_cm"));
    txtLeft_ = new NumberBox(this);
    txtLeft_->setObjectName(QStringLiteral("txtLeft_in_cm"));
    pl->addWidget(new QLabel(QStringLiteral("Rand oben =")), 0, 0);
    pl->addWidget(txtTop_, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("cm")), 0, 2);
    pl->addWidget(new QLabel(QStringLiteral("Rand links  =")), 1, 0);
    pl->addWidget(txtLeft_, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("cm")), 1, 2);
    v->addWidget(pos);
    auto* row = new QHBoxLayout;
    auto* run = Named<QPushButton>(fraPrintIt_, "cmdPrint", "Ausführen");
    auto* esc = Named<QPushButton>(fraPrintIt_, "cmdPrint_Esc", "Abbrechen");
    row->addWidget(run);
    row->addWidget(esc);
    v->addLayout(row);
    connect(run, &QPushButton::clicked, this, &frmGraph3D::cmdPrint_Click);
    connect(esc, &QPushButton::clicked, fraPrintIt_, &QWidget::hide);
}

// ------------------------------------------------------------------ set-up

void frmGraph3D::formLoad() {
    wbcore::WorkbenchState& ws = WS();
    txtTop_->setText(QStringLiteral("3"));
    txtLeft_->setText(QStringLiteral("4"));
    txtHeight_->setText(QStringLiteral("10"));
    txtWidth_->setText(QStringLiteral("15"));
    fraPrintIt_->move(0, 0);
    {
        BatchScope b(chart_);
        c3::ChartStyle& s = chart_->Style();
        s.AreaFrame = true;
        s.Header.Background = s.Background;
        s.Header.Border = 0;
        const QScreen* scr = QGuiApplication::primaryScreen();
        const int screenPx = scr ? scr->geometry().width() : 1024;
        const double size = screenPx >= 800 ? 11 : 10;
        s.Header.Font.PointSize = size;
        s.Footer.Font = s.Header.Font;
        s.Footer.Font.Bold = false;
        s.Footer.Left = 20;
        s.Footer.Top = 950;
        s.Footer.Background = s.Background;
        // Header: title and the pair of components.
        const auto& info = ws.thermo.mix.ComponentInfo;
        auto name = [&](int i) {
            return i < static_cast<int>(info.size()) ? FromL1(info[i].Name.str()).trimmed()
                                                     : QString();
        };
        s.Header.Text = FromL1(ws.ThreeDTitle) + QStringLiteral(", ") + name(1) +
                        QStringLiteral("(1) - ") + name(2) + QStringLiteral("(2)");
        // Centred over the chart area at every size until the user moves it.
        s.Header.Left = -1;
        for (c3::AxisStyle* a : {&s.X, &s.Y, &s.Z}) {
            a->TitleFont = {QStringLiteral("ARIAL"), 8, false, false};
            a->LabelFont = {QStringLiteral("ARIAL"), 8, false, false};
        }
        areaBars_[0]->setValue(s.Area.Top);
        areaBars_[1]->setValue(s.Area.Height);
        areaBars_[2]->setValue(s.Area.Left);
        areaBars_[3]->setValue(s.Area.Width);
        // View.
        storedRotation_ = -35;
        storedRoll_ = 0;
        storedElevation_ = static_cast<int>(std::lround(s.View.Elevation));
        s.View.Rotation = -35;
        s.View.Roll = 0;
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
    setCoordLabels();
    optSpin_->setChecked(true);
    OptionSpin_Click();
    optGitter_[1]->setChecked(true);
    optSM4_->setChecked(true);
    upIsoT_->setValue(35);
    upIsoV_->setValue(65);
    xLines_ = 65;
    yLines_ = 35;
    lblIsoV_->setText(QStringLiteral("65"));
    lblIsoT_->setText(QStringLiteral("35"));
    loading_ = false;
    InitGraph3D();
    RecalcSurface();
}

void frmGraph3D::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        sub && !property("placed").toBool()) {
        setProperty("placed", true);
        const QScreen* scr = QGuiApplication::primaryScreen();
        const QSize sz = scr ? scr->availableGeometry().size() : QSize(1280, 1024);
        sub->move(0, 0);
        sub->resize(static_cast<int>(sz.width() * 0.8), static_cast<int>(sz.height() * 0.8));
    }
}

void frmGraph3D::InitGraph3D() {
    const wbcore::WorkbenchState& ws = WS();
    BatchScope b(chart_);
    c3::ChartStyle& s = chart_->Style();
    s.X.Min = ws.ThreeDXMin;
    s.X.Max = ws.ThreeDXMax;
    s.Y.Min = ws.ThreeDYMin;
    s.Y.Max = ws.ThreeDYMax;
    s.Z.Min = ws.ThreeDZMin;
    s.Z.Max = ws.ThreeDZMax;
    for (int k = 0; k < 6; ++k) {
        c3::AxisStyle& a = k < 2 ? s.X : k < 4 ? s.Y : s.Z;
        (k % 2 == 0 ? a.GridA : a.GridB) = true;
        chkGrid_[k]->setChecked(k % 2 == 0 ? a.GridA : a.GridB);
    }
    s.X.Title = FromL1(ws.ThreeDXCaption);
    s.Y.Title = FromL1(ws.ThreeDYCaption);
    s.Z.Title = FromL1(ws.ThreeDZCaption);
    s.X.GridColor = s.Y.GridColor = s.Z.GridColor = QColor(128, 128, 128);
    SetButtonColour(cmdGitterFarbe_, s.X.GridColor);
    chart_->Changed();
}

void frmGraph3D::RecalcSurface() {
    wbcore::WorkbenchState& ws = WS();
    BusyScope busy;
    BatchScope b(chart_);
    std::string error;
    try {
        wbdiag::Calc_3DArray(ws, ws.Diagram3DType, xLines_, yLines_, values_);
    } catch (const std::exception& e) {
        error = e.what();
    }
    c3::SurfaceData d;
    d.Nx = values_.Columns();
    d.Ny = values_.Rows();
    d.X0 = ws.ThreeDXMin;
    d.Y0 = ws.ThreeDYMin;
    d.DX = (ws.ThreeDXMax - ws.ThreeDXMin) / static_cast<float>(xLines_);
    d.DY = (ws.ThreeDYMax - ws.ThreeDYMin) / static_cast<float>(yLines_);
    d.Hole = wbdiag::kSurfaceHole;
    d.Z = values_.Values;
    if (!error.empty()) d.Z.assign(d.Z.size(), d.Hole);
    chart_->SetData(std::move(d));
    if (!error.empty() && HasUI())
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Die Fläche konnte nicht berechnet werden:\r\n" + error);
}

void frmGraph3D::cmd3DHelp_Click() {
    UI().ShowMessage(wbcore::MsgIcon::Information, "Hinweis",
                     "Falls einmal im Koordinatenraum keine Funktionsfläche gezeichnet wird,\r\n"
                     "kann das zwei Ursachen haben:\r\n"
                     "1.) Zu wenig Speicherplatz, starten Sie das Programm neu.\r\n"
                     "2.) Untaugliche Vorgaben für die Achsenbereiche");
}

void frmGraph3D::mnuHaupt_Click() {
    if (MainLink* m = Links().main) m->FocusMain();
}

void frmGraph3D::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    formResize();
}

void frmGraph3D::formResize() {
    const int top = 24;
    frame1_->setGeometry(0, 0, width(), top);
    const int cw = width() > 23 ? width() - 3 : 0;
    const int ch = height() > 45 ? height() - top - 3 : 0;
    const int vb = vScroll_->sizeHint().width(), hb = hScroll_->sizeHint().height();
    chart_->setGeometry(vb, top + hb, std::max(0, cw - vb), std::max(0, ch - hb));
    hScroll_->setGeometry(vb, top, std::max(0, cw - vb), hb);
    vScroll_->setGeometry(0, top, vb, std::max(0, ch - hb / 2));
    fraTabs3_->adjustSize();
    fraTabs3_->move(std::max(0, cw - fraTabs3_->width()),
                    std::max(top, top + ch - fraTabs3_->height()));
    fraCoord_->adjustSize();
    fraCoord_->move(std::max(0, cw - fraCoord_->width()), top);
}

// ------------------------------------------------------------------ navigation

void frmGraph3D::setActionMap(int down, int move, int up, int esc) {
    chart_->ClearActionMap();
    chart_->AddAction(c3::kInLeftDown, 0, 0, down);
    chart_->AddAction(c3::kInMouseMove, 1, 0, move);
    chart_->AddAction(c3::kInLeftUp, 0, 0, up);
    chart_->AddAction(c3::kInKeyDown, 1, 27, esc);
}

void frmGraph3D::OptionSpin_Click() {
    // SetRotateMode runs whatever the option's state.
    setActionMap(1, 4, 2, 3);
    mouseAction_ = 4;
    CenterViewScrollBars(true, true);
    if (optSpin_->isChecked()) {
        c3::ChartStyle& s = chart_->Style();
        if (!(s.View.Elevation >= 0)) s.View.Elevation = 0;
        if (s.View.Elevation > 120) s.View.Elevation = 120;
        s.View.Roll = 0;
        chart_->Changed();
    }
}

void frmGraph3D::OptionMove_Click() {
    if (!optMove_->isChecked()) return;
    setActionMap(1, 6, 2, 3);
    mouseAction_ = 6;
    CenterViewScrollBars(true, true);
}

void frmGraph3D::OptionScale_Click() {
    if (!optScale_->isChecked()) return;
    setActionMap(1, 5, 2, 3);
    mouseAction_ = 5;
    CenterViewScrollBars(false, true);
}

void frmGraph3D::OptionZoom_Click() {
    if (!optZoom_->isChecked()) return;
    setActionMap(7, 8, 9, 10);
    mouseAction_ = 7;
    CenterViewScrollBars(false, false);
}

void frmGraph3D::CenterViewScrollBars(bool h, bool v) {
    // Ranges over the chart area in the chart's pixels.
    const QRectF area = c3::AreaOf(chart_->Style(), QRectF(chart_->rect()));
    const int hl = static_cast<int>(area.left()), hw = std::max(2, static_cast<int>(area.width()));
    const int vt = static_cast<int>(area.top()), vh = std::max(2, static_cast<int>(area.height()));
    struct Bar {
        QScrollBar* bar;
        int lo, hi;
        int* last;
        bool on;
    };
    for (Bar b :
         {Bar{hScroll_, hl, hl + hw - 1, &lastH_, h}, Bar{vScroll_, vt, vt + vh - 1, &lastV_, v}}) {
        if (!b.on) {
            b.bar->setEnabled(false);
            continue;
        }
        b.bar->blockSignals(true);
        b.bar->setRange(b.lo, b.hi);
        b.bar->setSingleStep(5);
        b.bar->setPageStep(30);
        b.bar->blockSignals(false);
        const double mid = (b.hi - b.lo) / 2.0;
        const int pos = static_cast<int>(std::nearbyint(mid)) + b.lo;
        *b.last = pos;
        b.bar->setValue(pos);
        b.bar->setEnabled(true);
    }
}

void frmGraph3D::vScrollChange(int value, bool scrolling) {
    BatchScope b(chart_);
    const int hv = hScroll_->value();
    if (scrolling) {
        if (!vRunning_) {
            chart_->CallAction(c3::kActStart, hv, lastV_);
            vRunning_ = true;
        }
        chart_->CallAction(mouseAction_, hv, value);
        return;
    }
    if (value == lastV_) return;
    if (!vRunning_) {
        chart_->CallAction(c3::kActStart, hv, lastV_);
        chart_->CallAction(mouseAction_, hv, value);
    }
    chart_->CallAction(c3::kActEnd, hv, value);
    vRunning_ = false;
    lastV_ = value;
}

void frmGraph3D::hScrollChange(int value, bool scrolling) {
    BatchScope b(chart_);
    const int vv = vScroll_->value();
    if (scrolling) {
        if (!hRunning_) {
            chart_->CallAction(c3::kActStart, lastH_, vv);
            hRunning_ = true;
        }
        chart_->CallAction(mouseAction_, value, vv);
        return;
    }
    if (value == lastH_) return;
    if (!hRunning_) {
        chart_->CallAction(c3::kActStart, lastH_, vv);
        chart_->CallAction(mouseAction_, value, vv);
    }
    chart_->CallAction(c3::kActEnd, value, vv);
    hRunning_ = false;
    lastH_ = value;
}

void frmGraph3D::cmdReset_Click() {
    {
        BatchScope b(chart_);
        c3::ChartStyle& s = chart_->Style();
        s.View.Rotation = storedRotation_;
        s.View.Roll = storedRoll_;
        s.View.Elevation = storedElevation_;
        chart_->CallAction(c3::kActReset, 0, 0);
    }
    CenterViewScrollBars(hScroll_->isEnabled(), vScroll_->isEnabled());
}

// ------------------------------------------------------------------ display options

void frmGraph3D::showStyleState() {
    const c3::ChartStyle& s = chart_->Style();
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

void frmGraph3D::cmdVFarbe_Click() {
    std::uint32_t rgb = chart_->Style().Front.rgb() & 0xFFFFFF;
    if (!UI().ChooseColor(rgb)) return;
    lastColour_ = rgb;
    chart_->Style().Front = QColor::fromRgb(static_cast<QRgb>(rgb));
    SetButtonColour(cmdVFarbe_, chart_->Style().Front);
    chart_->Changed();
}

void frmGraph3D::cmdHFarbe_Click() {
    std::uint32_t rgb = chart_->Style().Back.rgb() & 0xFFFFFF;
    if (!UI().ChooseColor(rgb)) return;
    lastColour_ = rgb;
    chart_->Style().Back = QColor::fromRgb(static_cast<QRgb>(rgb));
    SetButtonColour(cmdHFarbe_, chart_->Style().Back);
    chart_->Changed();
}

void frmGraph3D::showFloating(QFrame* f) {
    f->adjustSize();
    f->show();
    f->raise();
}

void frmGraph3D::showTabs(int tab) {
    showStyleState();
    tabs_->setCurrentIndex(tab);
    showFloating(fraTabs3_);
}

void frmGraph3D::mnuAddIsobars_Click() {
    showTabs(2);
    chart_->Style().Contoured = true;
    chkContoured_->setChecked(true);
    chart_->Changed();
}

void frmGraph3D::mnuAddProjection_Click() {
    showTabs(1);
    chkCeilingCont_->setChecked(true);
    chkCeilingZon_->setChecked(true);
}

void frmGraph3D::mnuAddFooter_Click() { mnuTextDesign_Click(2); }

void frmGraph3D::mnuDelIsobars_Click() {
    chart_->Style().Contoured = false;
    chart_->Changed();
}

void frmGraph3D::mnuDelProjection_Click() {
    chkCeilingCont_->setChecked(false);
    chkCeilingZon_->setChecked(false);
    fraTabs3_->hide();
    c3::ChartStyle& s = chart_->Style();
    s.CeilingContours = s.CeilingZones = false;
    s.Zoned = false;
    s.SurfaceVisible = true;
    s.Shaded = true;
    s.Contoured = false;
    chart_->Changed();
}

void frmGraph3D::mnuDiagramLook_Click() {
    showTabs(lastTab_);
    fraTabs3_->findChild<QPushButton*>(QStringLiteral("cmdCloseTab"))->setShortcut(Qt::Key_Escape);
}

void frmGraph3D::mnuIXIY_Click() { showTabs(6); }

void frmGraph3D::cmdGitterFarbe_Click() {
    BatchScope b(chart_);
    std::uint32_t rgb = chart_->Style().X.GridColor.rgb() & 0xFFFFFF;
    if (!UI().ChooseColor(rgb)) return;
    lastColour_ = rgb;
    const QColor c = QColor::fromRgb(static_cast<QRgb>(rgb));
    c3::ChartStyle& s = chart_->Style();
    s.X.GridColor = s.Y.GridColor = s.Z.GridColor = c;
    SetButtonColour(cmdGitterFarbe_, s.X.GridColor);
    chart_->Changed();
}

void frmGraph3D::cmdNewDraw_Click() { RecalcSurface(); }

void frmGraph3D::applyAreaBar(int which, int value) {
    if (loading_) return;
    BatchScope b(chart_);
    c3::AreaRect& a = chart_->Style().Area;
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
    chart_->Changed();
}

// ------------------------------------------------------------------ axis ranges

void frmGraph3D::setCoordLabels() {
    const int k = WS().Diagram3DType;
    QStringList l;
    const QString x0 = QStringLiteral("x2(L)(min)"), x1 = QStringLiteral("x2(L)(max)");
    if (k == 0 || k == 2)
        l = {QStringLiteral("T(min)"),
             QStringLiteral("T(max)"),
             x0,
             x1,
             k == 0 ? QStringLiteral("p(min)") : QStringLiteral("x2(V)(min)"),
             k == 0 ? QStringLiteral("p(max)") : QStringLiteral("x2(V)(max")};
    else if (k == 1 || k == 3)
        l = {QStringLiteral("p(min)"),
             QStringLiteral("p(max)"),
             x0,
             x1,
             k == 1 ? QStringLiteral("T(min)") : QStringLiteral("x2(V)(min)"),
             k == 1 ? QStringLiteral("T(max)") : QStringLiteral("x2(V)(max")};
    else
        l = {QStringLiteral("T(min)"), QStringLiteral("T(max)"), x0, x1,
             QStringLiteral("z(min)"), QStringLiteral("z(max)")};
    for (int i = 0; i < 6; ++i) coordLabels_[i]->setText(l[i]);
}

void frmGraph3D::fillCoordBoxes() {
    const wbcore::WorkbenchState& ws = WS();
    const float v[6] = {ws.ThreeDYMin, ws.ThreeDYMax, ws.ThreeDXMin,
                        ws.ThreeDXMax, ws.ThreeDZMin, ws.ThreeDZMax};
    for (int i = 0; i < 6; ++i)
        coord3_[i]->setText(Q(common::PlainNumber(v[i], common::kSingleDigits)));
}

void frmGraph3D::cmdCoord3_Click() {
    wbcore::WorkbenchState& ws = WS();
    ws.ThreeDZMin = static_cast<float>(chart_->Style().Z.Min);
    ws.ThreeDZMax = static_cast<float>(chart_->Style().Z.Max);
    fillCoordBoxes();
    showFloating(fraCoord_);
    coord3_[0]->setFocus();
    coord3_[0]->selectAll();
}

void frmGraph3D::cmdCoord3_OK_Click() {
    wbcore::WorkbenchState& ws = WS();
    float v[6];
    for (int i = 0; i < 6; ++i) v[i] = static_cast<float>(ReadNumber(coord3_[i]->text()));
    const float y0 = v[0], y1 = v[1], x0 = v[2], x1 = v[3], z0 = v[4], z1 = v[5];
    std::string msg;
    if (!(x0 < x1) || !(y0 < y1) || !(z0 < z1))
        msg = "untere Grenzen müssen kleiner als obere Grenzen sein";
    // Compositions within 0 and 1, temperatures above 0 K, pressures above 0.
    const int k = ws.Diagram3DType;
    const bool pressureAxis = k == 1 || k == 3;
    const bool badY = pressureAxis ? !(y0 > 0) : !(y0 + ws.TOutOffset > 0);
    if (x0 < 0 || x1 > 1 || badY) msg = "es wurde ein unzulässiger Wert eingegeben";
    if (!msg.empty()) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "EINGABE-FEHLER", msg);
        fillCoordBoxes();
        return;
    }
    ws.ThreeDYMin = y0;
    ws.ThreeDYMax = y1;
    ws.ThreeDXMin = x0;
    ws.ThreeDXMax = x1;
    ws.ThreeDZMin = z0;
    ws.ThreeDZMax = z1;
    fraCoord_->hide();
    InitGraph3D();
    RecalcSurface();
}

void frmGraph3D::cmdCoord3_Esc_Click() { fraCoord_->hide(); }

bool frmGraph3D::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        for (int i = 0; i < 6; ++i) {
            if (watched != coord3_[i]) continue;
            if (ke->key() == Qt::Key_Escape) {
                cmdCoord3_Esc_Click();
                return true;
            }
            return false;
        }
        if (watched == schrift_) {
            const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
            if (enter && (ke->modifiers() & Qt::ControlModifier)) {
                // Ctrl+Enter: a line break, caret to the end.
                schrift_->insertPlainText(QStringLiteral("\n"));
                schrift_->moveCursor(QTextCursor::End);
                return true;
            }
            if (enter || ke->key() == Qt::Key_Escape) {
                fraSchrift_->hide();
                return true;
            }
        }
    }
    // Dragging a floating frame by its border.
    if (watched == fraTabs3_ || watched == fraCoord_) {
        auto* f = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::MouseButtonPress) {
            f->setProperty("grab", static_cast<QMouseEvent*>(e)->position().toPoint());
            return true;
        }
        if (e->type() == QEvent::MouseMove && f->property("grab").isValid()) {
            const QPoint grab = f->property("grab").toPoint();
            const QPoint at = f->mapToParent(static_cast<QMouseEvent*>(e)->position().toPoint());
            QPoint to = at - grab;
            to.setX(std::clamp(to.x(), 0, std::max(0, width() - f->width())));
            to.setY(std::clamp(to.y(), 0, std::max(0, height() - f->height())));
            f->move(to);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            f->setProperty("grab", QVariant());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ------------------------------------------------------------------ text design

void frmGraph3D::mnuTextDesign_Click(int Index) {
    if (Index < 1 || Index > 5) return;
    textMode_ = Index;
    const bool block = Index <= 2;
    cmdSchriftVFarbe_->setEnabled(true);
    labHFarbe_->setEnabled(block);
    cmdSchriftHFarbe_->setEnabled(block);
    fraTextShift_->setEnabled(block);
    chkTextFrame_->setEnabled(block);
    c3::ChartStyle& s = chart_->Style();
    QString text;
    static const char* const captions[6] = {"",
                                            "Gestaltung Kopftext",
                                            "Gestaltung Zusatztext",
                                            "Gestaltung x-Achsenbeschriftung",
                                            "Gestaltung y-Achsenbeschriftung",
                                            "Gestaltung z-Achsenbeschriftung"};
    schriftCaption_->setText(QString::fromUtf8(captions[Index]));
    if (block) {
        c3::TextBlock& t = Index == 1 ? s.Header : s.Footer;
        // The bars start where the block stands; showing them moves nothing.
        const int left = c3::BlockLeft(s, t, QRectF(chart_->rect()), chart_);
        const int top = t.Top, border = t.Border;
        text = t.Text;
        {
            const QSignalBlocker bv(vScroll1_), bh(hScroll1_);
            vScroll1_->setValue(top);
            hScroll1_->setValue(left);
        }
        chkTextFrame_->setChecked(border == 4 || border == 1);
    } else {
        text = (Index == 3 ? s.X : Index == 4 ? s.Y : s.Z).Title;
    }
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    schrift_->setPlainText(text);
    showFloating(fraSchrift_);
    schrift_->setFocus();
    schrift_->moveCursor(QTextCursor::End);
}

void frmGraph3D::schriftChanged() {
    QString t = schrift_->toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    c3::ChartStyle& s = chart_->Style();
    if (textMode_ <= 2) {
        schrift_->setToolTip(QStringLiteral("neue Zeile einfügen: <Strg><Enter>"));
        (textMode_ == 1 ? s.Header : s.Footer).Text = t;
    } else {
        schrift_->setToolTip(QString());
        (textMode_ == 3 ? s.X : textMode_ == 4 ? s.Y : s.Z).Title = t;
    }
    chart_->Changed();
}

void frmGraph3D::cmdFont_Click() {
    BatchScope b(chart_);
    c3::ChartStyle& s = chart_->Style();
    const c3::TextStyle& cur = textMode_ == 1   ? s.Header.Font
                               : textMode_ == 2 ? s.Footer.Font
                                                : s.X.TitleFont;
    wbcore::FontChoice f;
    f.Name = U(cur.Family);
    f.Size = cur.PointSize;
    f.Bold = cur.Bold;
    f.Italic = cur.Italic;
    if (!UI().ChooseFont(f)) return;
    const c3::TextStyle chosen{Q(f.Name), f.Size > 0 ? f.Size : cur.PointSize, f.Bold, f.Italic};
    if (textMode_ == 1)
        s.Header.Font = chosen;
    else if (textMode_ == 2)
        s.Footer.Font = chosen;
    else
        for (c3::AxisStyle* a : {&s.X, &s.Y, &s.Z}) a->TitleFont = a->LabelFont = chosen;
    chart_->Changed();
}

void frmGraph3D::cmdSchriftVFarbe_Click() {
    std::uint32_t rgb = lastColour_;
    if (!UI().ChooseColor(rgb)) return;
    lastColour_ = rgb;
    const QColor c = QColor::fromRgb(static_cast<QRgb>(rgb));
    c3::ChartStyle& s = chart_->Style();
    if (textMode_ == 1)
        s.Header.Foreground = c;
    else if (textMode_ == 2)
        s.Footer.Foreground = c;
    else
        s.AxisText = c;
    chart_->Changed();
}

void frmGraph3D::cmdSchriftHFarbe_Click() {
    std::uint32_t rgb = lastColour_;
    if (!UI().ChooseColor(rgb)) return;
    lastColour_ = rgb;
    if (textMode_ != 1 && textMode_ != 2) return;
    (textMode_ == 1 ? chart_->Style().Header : chart_->Style().Footer).Background =
        QColor::fromRgb(static_cast<QRgb>(rgb));
    chart_->Changed();
}

// ------------------------------------------------------------------ pictures

void frmGraph3D::mnuBild_Click(int Index) {
    if (Index < 1 || Index > 3) return;
    cmbGraphFormat_->blockSignals(true);
    cmbGraphFormat_->clear();
    cmbGraphFormat_->blockSignals(false);
    pictureTarget_ = Index;
    if (Index == 3) {
        fraScaling_->show();
        fraPosition_->show();
        fraFormat_->hide();
        printCaption_->setText(QStringLiteral("Drucken"));
        pictureFormat_ = 1;
    } else if (Index == 1) {
        fraScaling_->hide();
        fraPosition_->hide();
        fraFormat_->show();
        printCaption_->setText(QStringLiteral("zur Zwischenablage"));
        cmbGraphFormat_->addItem(QStringLiteral("Bitmap-Grafik"), 1);
        cmbGraphFormat_->addItem(QStringLiteral("Vektor-Grafik"), 3);
        cmbGraphFormat_->setCurrentIndex(1);
    } else {
        fraScaling_->hide();
        fraPosition_->hide();
        fraFormat_->show();
        printCaption_->setText(QStringLiteral("Bildfile schreiben"));
        cmbGraphFormat_->addItem(QStringLiteral("Bitmap (.BMP)"), 1);
        cmbGraphFormat_->addItem(QStringLiteral("Bitmap (.PNG)"), 5);
        cmbGraphFormat_->addItem(QStringLiteral("Vektor-Grafik (.SVG)"), 6);
        cmbGraphFormat_->addItem(QStringLiteral("PDF-Dokument (.PDF)"), 7);
        cmbGraphFormat_->setCurrentIndex(2);
    }
    showFloating(fraPrintIt_);
}

namespace {

QByteArray SvgOf(const c3::SurfaceChart* chart, QSize size) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(size);
    gen.setViewBox(QRect(QPoint(0, 0), size));
    gen.setTitle(QStringLiteral("3D-Diagramm"));
    QPainter p(&gen);
    c3::Render(p, QRectF(QPointF(0, 0), QSizeF(size)), chart->Style(), chart->Data());
    p.end();
    return bytes;
}

}  // namespace

void frmGraph3D::cmdPrint_Click() {
    const QSize size = chart_->size().isEmpty() ? QSize(1200, 800) : chart_->size();
    if (pictureTarget_ == 1) {
        auto* mime = new QMimeData;
        mime->setImageData(chart_->ToImage(size));
        if (pictureFormat_ == 3)
            mime->setData(QStringLiteral("image/svg+xml"), SvgOf(chart_, size));
        QApplication::clipboard()->setMimeData(mime);
    } else if (pictureTarget_ == 2) {
        wbcore::SaveDialogRequest r;
        r.Title = "Speichere Bild-File";
        switch (pictureFormat_) {
            case 1:
                r.DefaultExt = ".BMP";
                r.Filter = "Bitmap-file (*.BMP)|*.BMP";
                break;
            case 5:
                r.DefaultExt = ".PNG";
                r.Filter = "PNG-file (*.PNG)|*.PNG";
                break;
            case 7:
                r.DefaultExt = ".PDF";
                r.Filter = "PDF-file (*.PDF)|*.PDF";
                break;
            default:
                r.DefaultExt = ".SVG";
                r.Filter = "SVG-file (*.SVG)|*.SVG";
                break;
        }
        r.InitialName = "*" + r.DefaultExt;
        std::string path;
        if (wbcore::ChooseSavePath(WS(), UI(), r, path)) {
            // Each picture is made in memory and written whole, or the old file stays.
            const QString file = Q(path);
            QString error;
            bool ok = false;
            if (pictureFormat_ == 1 || pictureFormat_ == 5) {
                ok = platform::SaveImage(chart_->ToImage(size), file,
                                         pictureFormat_ == 1 ? "BMP" : "PNG", error);
            } else {
                QByteArray bytes;
                bool made = false;
                if (pictureFormat_ == 7) {
                    QBuffer buf(&bytes);
                    buf.open(QIODevice::WriteOnly);
                    QPdfWriter pdf(&buf);
                    pdf.setPageSize(QPageSize(QPageSize::A4));
                    pdf.setPageOrientation(QPageLayout::Landscape);
                    QPainter p;
                    if (p.begin(&pdf)) {
                        const QRect page = p.viewport();
                        const double f = std::min(page.width() / double(size.width()),
                                                  page.height() / double(size.height()));
                        c3::Render(p, QRectF(0, 0, size.width() * f, size.height() * f),
                                   chart_->Style(), chart_->Data());
                        made = p.end() && platform::IsCompletePdf(bytes);
                    }
                } else {
                    bytes = SvgOf(chart_, size);
                    made = !bytes.isEmpty();
                }
                if (made)
                    ok = platform::WriteFileAtomic(file, bytes, error);
                else
                    error =
                        QStringLiteral("Das Bild für %1 konnte nicht erzeugt werden.").arg(file);
            }
            if (!ok) UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler", U(error));
        }
    } else if (pictureTarget_ == 3) {
        wbcore::PrintChoice choice;
        if (UI().ChoosePrinter(choice)) {
            QPrinter printer(QPrinter::HighResolution);
            if (!choice.PrinterName.empty()) printer.setPrinterName(Q(choice.PrinterName));
            // Printed to a file: the PDF replaces the target only when whole.
            std::optional<platform::PdfFileStage> stage;
            if (!choice.OutputFile.empty()) {
                stage.emplace(Q(choice.OutputFile));
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(stage->StagingPath());
            }
            printer.setCopyCount(std::max(1, choice.Copies));
            // Centimetres to printer pixels; the margin counts from 0.5 cm.
            const double tppX = 1440.0 / printer.logicalDpiX(),
                         tppY = 1440.0 / printer.logicalDpiY();
            auto px = [](double v, double tpp) {
                return static_cast<int>(std::nearbyint(static_cast<float>(v * 567 / tpp)));
            };
            const int left = px(ReadNumber(txtLeft_->text()) - 0.5, tppX);
            const int top = px(ReadNumber(txtTop_->text()) - 0.5, tppY);
            int w = px(ReadNumber(txtWidth_->text()), tppX);
            int h = px(ReadNumber(txtHeight_->text()), tppY);
            const double aspect = size.height() / double(std::max(1, size.width()));
            if (printScale_ == 2)
                h = static_cast<int>(w * aspect);
            else
                w = static_cast<int>(h / aspect);
            QPainter p;
            if (!p.begin(&printer)) {
                UI().ShowMessage(
                    wbcore::MsgIcon::Critical, "FEHLER",
                    "Der Drucker ist nicht bereit; das Diagramm wurde nicht gedruckt.");
            } else {
                if (w > 0 && h > 0)
                    c3::Render(p, QRectF(left, top, w, h), chart_->Style(), chart_->Data());
                const bool printed = p.end();
                QString error;
                if (stage && !stage->Commit(printed, error))
                    UI().ShowMessage(wbcore::MsgIcon::Critical, "FEHLER",
                                     "Das Diagramm wurde nicht gedruckt.\r\n" + U(error));
                else if (!printed)
                    UI().ShowMessage(wbcore::MsgIcon::Critical, "FEHLER",
                                     "Beim Drucken ist ein Fehler aufgetreten.");
            }
        }
    }
    fraPrintIt_->hide();
}

void frmGraph3D::mnuSaveOC3_Click() {
    wbcore::WorkbenchState& ws = WS();
    BatchScope b(chart_);
    wbcore::SaveDialogRequest r;
    r.Title = "Speichern dieser Diagrammgestaltung";
    r.Filter = "Diagramm-File (*.oc3)|*.oc3";
    r.DefaultExt = ".oc3";
    r.InitialName = "*.oc3";
    r.InitialDir = ws.Chart3DTemplateDir;
    std::string path;
    if (!wbcore::ChooseSavePath(ws, UI(), r, path)) return;
    QString err;
    if (!c3::SaveTemplate(Q(path), chart_->Style(), err)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler",
                         "Die Vorlage konnte nicht gespeichert werden:\r\n" + U(err));
        return;
    }
    ws.Chart3DTemplateDir = FolderOf(path);
}

void frmGraph3D::mnuLoadOC3_Click() {
    wbcore::WorkbenchState& ws = WS();
    {
        BatchScope b(chart_);
        wbcore::FileDialogRequest r;
        r.Title = "Laden einer abgespeicherten Diagrammvorlage";
        r.Filter = "Diagramm-File (*.oc3)|*.oc3";
        r.DefaultExt = ".oc3";
        r.InitialDir = ws.Chart3DTemplateDir;
        std::string path;
        if (!UI().OpenFileDialog(r, path)) return;
        ws.Chart3DTemplateDir = FolderOf(path);
        c3::ChartStyle s = chart_->Style();
        QString err;
        if (!c3::LoadTemplate(Q(path), s, err)) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler",
                             "Vorlage nicht lesbar\r\n" + U(err));
            return;
        }
        chart_->SetStyle(s);
        showStyleState();
    }
    formResize();
}

// ------------------------------------------------------------------ registration

void ShowDiagram3DWindow(platform::FormRegistry& forms) {
    wbcore::WorkbenchState& ws = WS();
    std::string error;
    try {
        wbdiag::ShowDiagram3D(ws);
        if (!forms.Show(QStringLiteral("frmGraph3D")))
            error = "Das 3D-Fenster konnte nicht geöffnet werden.";
    } catch (const std::exception& e) {
        error = e.what();
        forms.Unload(QStringLiteral("frmGraph3D"));
    }
    if (!error.empty() && HasUI())
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich", error);
}

// Shows results of the session's mixture and concept.
bool frmGraph3D::ClosesOn(SessionChange change) {
    return ReplacesMixture(change) || change == SessionChange::Concept;
}

}  // namespace wb
