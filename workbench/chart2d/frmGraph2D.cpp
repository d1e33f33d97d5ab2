// The 2D diagram window: building, life cycle, drawing of computed curves,
// the coordinate window, the component swap and the change of the fixed
// condition.
#include "workbench/chart2d/frmGraph2D.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <charconv>
#include <cmath>

#include "common/numformat.h"
#include "common/textfile.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/numtext.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/diagrams/equilibrium.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/statusline.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;
using graph2d::Q;

using graph2d::BoxSingle;

// A 32-bit value in the system's default number format (legend texts).

std::string Pattern(double v, const char* pattern) {
    std::string s = common::FormatPattern(v, pattern);
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

QFont Arial(int size, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(size);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

bool Inside(const wbcore::CoordWindowRec& w, float x, float y) {
    return w.XMin < x && x < w.XMax && w.YMin < y && y < w.YMax;
}

// Types with the composition on the abscissa.
bool CompositionAbscissa(int type) {
    return thermo::ModelCurveKind(type) && !thermo::IsosterKind(type);
}

constexpr int kTwipsTop = 22;  // height of the command row (330 twips)

}  // namespace

float graph2d::BoxSingle(const QLineEdit* e) {
    const double v = ReadNumber(e->text());
    float f = 0;
    return common::RoundToSingle(v, f) ? f : 0.0f;
}

// --- Unloading ---------------------------------------------------------------

void frmGraph2D::Unload() {
    if (inModal_) {
        // Called from inside one of the window's own handlers (the condition
        // dialog): the handler closes the window when it returns.
        pendingUnload_ = true;
        hide();
        return;
    }
    CloseWindow();
}

// Inside an MDI area the frame goes with the window.
void frmGraph2D::CloseWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->close();
    } else {
        close();
    }
}

// --- What the other windows ask of it -----------------------------------------

void frmGraph2D::DrawManualPoints(const wbcore::PointSet& points,
                                  const ConsistencyVerdict* verdict) {
    points_->cmdManuPoints_Click(points, verdict);
}
wbdiag::McCabeResult frmGraph2D::DrawStages(const wbdiag::McCabeInput& in) {
    return mccabe_->Draw(in);
}
void frmGraph2D::ClearStages() { mccabe_->Clear(); }
void frmGraph2D::MarkY0() { marks_->MarkY0(); }
void frmGraph2D::MarkConsistency() { marks_->Marky_Konsistenz(); }
void frmGraph2D::DrawTangent(double intercept, double slope, double x) {
    marks_->cmdTangente_Click(intercept, slope, x);
}

void frmGraph2D::PrepareForXyEditor() {
    statusBar()->hide();
    lblMausPosZ_->hide();
    for (QPushButton* b : {cmdTausch_, cmdZInput_, cmdGraphCalc_}) b->hide();
    cmdDraw_->setEnabled(false);
}

// --- Loading -----------------------------------------------------------------

frmGraph2D::frmGraph2D(Graph2DOpening opening, bool distillation,
                       const wbdiag::Diagram2DFrame& frame, Graph2DMemory& memory, QWidget* parent)
    : QMainWindow(parent), memory_(memory), distillation_(distillation) {
    setObjectName("frmGraph2D");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Graph");
    BuildControls();
    BuildFrames();
    BuildMenus();
    Form_Load(opening, frame);
}

frmGraph2D::~frmGraph2D() = default;

void frmGraph2D::BuildControls() {
    central_ = new QWidget(this);
    setCentralWidget(central_);
    central_->installEventFilter(this);
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), central_);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdDraw_ = button("cmdDraw", "Zeichne Kurve");
    cmdZInput_ = button("cmdZInput", "T/K =");
    cmdTausch_ = button("cmdTausch", "1<=>2");
    cmdGraphCalc_ = button("cmdGraphCalc", "Calc");
    cmdFarbe_ = button("cmdFarbe", "Farbe");
    cmdFarbVorwahl_ = button("cmdFarbVorwahl", "");
    cmdZoom_ = button("cmdZoom", "Zoom");
    cmdZoomReset_ = button("cmdZoomReset", "Reset");
    cmdFarbe_->setToolTip(" Farbvorwahl für Kurve etc. ");
    cmdFarbVorwahl_->setToolTip(" Farbvorwahl für Kurve etc. ");
    PlaceCommandRow();
    auto label = [this](const char* name, const char* text, int left, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), central_);
        l->setObjectName(name);
        l->setGeometry(left, 2, width, kTwipsTop - 4);
        l->setAutoFillBackground(true);
        return l;
    };
    const int x = cmdZoomReset_->geometry().right() + 9;
    lblMausPosNr_ = label("lblMausPosNr", "#", x, 30);
    lblMausPosX_ = label("lblMausPosX", "X =   ", x + 32, 110);
    lblMausPosY_ = label("lblMausPosY", "Y =   ", x + 144, 110);
    lblMausPosZ_ = label("lblMausPosZ", "Z =   ", x + 256, 130);
    for (QLabel* l : {lblMausPosNr_, lblMausPosX_, lblMausPosY_, lblMausPosZ_}) l->hide();

    chart_ = new chart2d::ChartView(central_);
    chart_->setObjectName("Chart2D1");
    chart_->move(0, kTwipsTop);
    connect(chart_, &chart2d::ChartView::mouseMoved, this,
            [this](QPointF p, Qt::MouseButtons) { Chart2D1_MouseMove(p); });
    connect(chart_, &chart2d::ChartView::mousePressed, this,
            [this](QPointF p, Qt::MouseButton b) { Chart2D1_MouseDown(b, p); });
    connect(chart_, &chart2d::ChartView::mouseReleased, this,
            [this](QPointF, Qt::MouseButton b) { Chart2D1_MouseUp(b); });
    connect(chart_, &chart2d::ChartView::zoomApplied, this, [this](QRectF r) { ZoomApplied(r); });
    connect(chart_, &chart2d::ChartView::zoomCancelled, this, [this] { ZoomEnded(); });

    // The second panel's text is shown whole, on two lines where one is too
    // short.
    statusPanel_[0] = new QLabel(this);
    statusPanel_[1] = new StatusLine(this);
    for (int i = 0; i < 2; ++i)
        statusPanel_[i]->setObjectName(NumberedName("StatusBar1Panel", i + 1));
    statusBar()->setObjectName("StatusBar1");
    statusBar()->addWidget(statusPanel_[0]);
    statusBar()->addWidget(statusPanel_[1], 1);

    connect(cmdDraw_, &QPushButton::clicked, this, [this] { cmdDraw_Click(); });
    connect(cmdZInput_, &QPushButton::clicked, this, [this] { cmdZInput_Click(); });
    connect(cmdTausch_, &QPushButton::clicked, this, [this] { cmdTausch_Click(); });
    connect(cmdGraphCalc_, &QPushButton::clicked, this, [this] { cmdGraphCalc_Click(); });
    connect(cmdZoom_, &QPushButton::clicked, this, [this] { cmdZoom_Click(); });
    connect(cmdZoomReset_, &QPushButton::clicked, this, [this] { cmdZoomReset_Click(); });
    auto preset = [this] {
        QColor c;
        if (!PickColour(UI(), colourPreset_, c)) return;
        colourPreset_ = c;
        SetButtonColour(cmdFarbVorwahl_, c);
    };
    connect(cmdFarbe_, &QPushButton::clicked, this, preset);
    connect(cmdFarbVorwahl_, &QPushButton::clicked, this, preset);
}

void frmGraph2D::PlaceCommandRow() {
    struct Geo {
        QPushButton* b;
        int w;
    };
    int x = 0;
    const int margin = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin);
    for (const Geo g : {Geo{cmdDraw_, 90}, Geo{cmdZInput_, 120}, Geo{cmdTausch_, 44},
                        Geo{cmdGraphCalc_, 40}, Geo{cmdFarbe_, 44}, Geo{cmdFarbVorwahl_, 20},
                        Geo{cmdZoom_, 44}, Geo{cmdZoomReset_, 44}}) {
        // At least the design width.
        const int w = std::max(g.w, g.b->fontMetrics().horizontalAdvance(g.b->text()) + margin);
        g.b->setGeometry(x, 0, w, kTwipsTop);
        x += w + 2;
    }
}

void frmGraph2D::SetStatus(int panel, const QString& text) {
    if (auto* line = dynamic_cast<StatusLine*>(statusPanel_[panel - 1]))
        line->SetText(text);
    else
        statusPanel_[panel - 1]->setText(text);
}

double frmGraph2D::DisplayFraction(double x) const { return wbdiag::DisplayFraction(WS(), x); }

void frmGraph2D::MarkDrawn() { mnuDelTotal_->setEnabled(true); }

int frmGraph2D::NewCurveSlot(const std::vector<wbcore::CurvePointRec>& points, bool current) {
    int s = 0;
    bool full = false;
    AllocateCurveSlot(s, points, full);
    if (full) return 0;
    if (current) currentCurveSlot_ = s;
    thirdValues_[static_cast<size_t>(s)].assign(1, 0.0f);
    return s;
}

void frmGraph2D::DrawIntoSlot(int slot, const std::vector<wbcore::CurvePointRec>& points) {
    bool noneInside = false;
    DrawCurve(slot, points, noneInside);
}

void frmGraph2D::Message(wbcore::MsgIcon icon, const char* title, const std::string& text) {
    UI().ShowMessage(icon, title, text);
}

chart2d::Series& frmGraph2D::CurveSeries(int n) {
    return chart_->edit().groups[0].series[static_cast<size_t>(n - 1)];
}

chart2d::Label& frmGraph2D::ChartLabel(int n) {
    return chart_->edit().labels[static_cast<size_t>(n - 1)];
}

const chart2d::Series& frmGraph2D::SeriesOf(int g, int n) const {
    return chart_->model().groups[static_cast<size_t>(g)].series[static_cast<size_t>(n - 1)];
}

const chart2d::Label& frmGraph2D::LabelOf(int n) const {
    return chart_->model().labels[static_cast<size_t>(n - 1)];
}

int frmGraph2D::CurveCount() const {
    int n = 0;
    for (int i = 1; i <= kCurveSlots; ++i)
        if (!curveSlotFree_[static_cast<size_t>(i)]) ++n;
    return n;
}

namespace {

// The curve and point groups and the labels of a new chart: the curve slots in
// the preset colour, the point sets with their symbols, the curve tags and the
// mark texts, all hidden.
void SlotsAndLabels(chart2d::ChartModel& m, const QColor& preset, int small) {
    constexpr int kCurveSeries = frmGraph2D::kCurveSeries, kCurveSlots = frmGraph2D::kCurveSlots,
                  kPointSets = frmGraph2D::kPointSets;
    // Curve group: slots, corner, marks, partners.
    m.groups[0].series.assign(kCurveSeries, chart2d::Series{});
    for (int i = 1; i <= kCurveSeries; ++i) {
        chart2d::Series& s = m.groups[0].series[static_cast<size_t>(i - 1)];
        s.style.lineColor = s.style.symbolColor = preset;
        s.style.pattern = chart2d::LinePattern::Solid;
        s.style.symbol = chart2d::Symbol::None;
        s.style.symbolSize = 1;
        s.visible = i <= kCurveSlots;
    }
    // Point group.
    m.groups[1].series.assign(kPointSets, chart2d::Series{});
    for (int i = 1; i <= kPointSets; ++i) {
        chart2d::Series& s = m.groups[1].series[static_cast<size_t>(i - 1)];
        s.style.pattern = chart2d::LinePattern::None;
        s.style.symbolSize = 5;
        s.style.symbolColor = preset;
        s.style.symbol = chartcodes::PointStyleEntry(i - 1);
    }
    // Labels: curve tags 1-24, label 25, mark texts 26-37.
    m.labels.assign(37, chart2d::Label{});
    for (int i = 1; i <= kCurveSlots; ++i) {
        chart2d::Label& l = m.labels[static_cast<size_t>(i - 1)];
        l.text = QString::fromStdString(common::PrintInt(i));
        l.toPoint = true;
        l.group = 0;
        l.series = i - 1;
        l.point = 0;
        l.offset = 10;
        l.color = Qt::black;
        // Transparent: an opaque box would cut the tag's own curve.
        l.background = Qt::transparent;
        l.font = Arial(9 - small);
        l.visible = false;
    }
    for (int i = 26; i <= 37; ++i) {
        chart2d::Label& l = m.labels[static_cast<size_t>(i - 1)];
        l.offset = 3;
        l.font = Arial(9 - small, true, true);
        l.visible = false;
    }
}

}  // namespace

void frmGraph2D::Form_Load(Graph2DOpening opening, const wbdiag::Diagram2DFrame& frame) {
    wbcore::WorkbenchState& ws = WS();
    // The diagram's coordinate window, which its curves are computed in.
    ws.CoordinateWindow = frame.Window;
    curvesPerDraw_ = frame.CurvesPerDraw;
    int screenW = 1024, screenH = 768;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        screenW = s->geometry().width();
        screenH = s->geometry().height();
    }
    {
        const platform::BusyScope busy;
        narrow_ = screenW < 800;
        const int small = narrow_ ? 1 : 0;
        curveSlotFree_.fill(true);
        for (auto& t : thirdValues_) t.assign(1, 0.0f);
        const double f = opening == Graph2DOpening::ForXyEditor ? 0.78 : 1.0;
        move(0, 0);
        // Never narrower than its row of buttons.
        const int row = cmdZoomReset_->geometry().right() + 4;
        resize(std::max(static_cast<int>(0.75 * f * screenW), row),
               static_cast<int>(0.8 * f * screenH));
        FormResize();

        Batch batch(*chart_);
        chart2d::ChartModel& m = chart_->edit();
        const QSizeF canvas = m.layout.canvas;
        m = chart2d::ChartModel{};
        m.layout.canvas = canvas;

        SlotsAndLabels(m, colourPreset_, small);

        // Chart area, margins, colours.
        m.layout.outerBorder = chartcodes::BorderType(0);
        m.layout.outerBorderWidth = 1;
        m.layout.chartAreaBorder = chart2d::Border::None;
        m.layout.chartArea = QRectF(5, 16, 0.8 * canvas.width(), 0.9 * canvas.height());
        m.layout.chartAreaBackground = Qt::white;
        m.layout.margins = chart2d::Margins{};
        m.layout.plotBox = true;

        // Axes.
        m.x.visible = m.y.visible = true;
        m.y2.visible = false;
        m.x.title = Q(frame.XCaption);
        m.y.title = Q(frame.YCaption);
        m.y.titleVertical = true;
        for (chart2d::Axis* a : {&m.x, &m.y, &m.y2}) {
            a->titleFont = a->numberFont = Arial(10 - small);
            a->numbers = chartcodes::NumberPosition(2);
            a->crossing = chartcodes::Crossing(2);
        }

        // Legend.
        m.legend.visible = false;
        m.legend.borderWidth = 1;
        m.legend.border = chartcodes::BorderType(4);
        m.legend.font = Arial(8);
        m.legend.orientation = chart2d::Orientation::Vertical;
        m.legend.pos = QPointF(m.layout.chartArea.width() - 10, m.layout.chartArea.height() / 2);

        // Header and footer.
        m.header.text = Q(frame.Title);
        m.header.font = Arial(11 - small);
        m.header.border = chart2d::Border::None;
        m.header.pos = QPointF(
            std::max(1.0, (m.layout.chartArea.width() - chart2d::TextSize(m.header).width()) / 2),
            5);
        m.footer.font = Arial(10 - small);
        m.footer.pos = QPointF(5, m.layout.chartArea.height() - 5);

        // White sheet.
        graph2d::WhiteSheet(m, fraTabs_->GridLinePattern());
        m.legend.background = fraTabs_->LegendColourPreset();
    }
    SetButtonColour(cmdFarbVorwahl_, colourPreset_);
    marks_->DisableDeleteItems();
    for (QAction* a : {mnuDelLegend_, mnuDelLegendZeile_, mnuPunktDesign_, mnuDelKurv_})
        a->setEnabled(false);
    for (int i = 0; i <= kCurveSlots; ++i)
        mnuSubDelKurv_[static_cast<size_t>(i)]->setEnabled(false);
    points_->Reset();

    // The coordinate window through the boxes, as the user's OK would.
    ApplyCoordinateWindow();
    fraCoordInput_->SetBoxes(ws.CoordinateWindow);
    fraCoordInput_->TakeBoxes();
    fraTabs_->RunScaling({0});
    SetZInputCaption();
    cancelButton_ = nullptr;  // Esc closes the window (cmdEscGraph)

    if (opening == Graph2DOpening::DrawNow && thermo::ModelCurveKind(ws.DiagramType)) {
        cmdDraw_Click();
        UpdateComponentFooter();
    }
    if (opening == Graph2DOpening::ConsistencyTest) {
        for (QPushButton* b :
             {cmdDraw_, cmdGraphCalc_, cmdZInput_, cmdFarbe_, cmdFarbVorwahl_, cmdTausch_})
            b->hide();
        SetStatus(2,
                  "Datenanalyse: Durchschnittswert delta(y) < 0,01 bedeutet brauchbare "
                  "exper. Dampfphasenwerte  ");
        mnuDelLabels_Click();
    }
    if (distillation_) {
        cmdDraw_->hide();
        mnuDelLabels_Click();
        if (thermo::BatchKind(ws.DiagramType))
            for (QPushButton* b : {cmdGraphCalc_, cmdZInput_, cmdTausch_}) b->hide();
    }
    Form_Activate();
}

void frmGraph2D::SetZInputCaption() {
    const wbcore::WorkbenchState& ws = WS();
    switch (ws.DiagramMode) {
        case wbcore::kIsotherm:
            fixedTFormat_ = ws.TInOffset == 0 ? "######0.00# K" : "#####0.00# °C";
            cmdZInput_->setText(Q(" T = " + Pattern(ws.FixedTemperature - ws.TInOffset,
                                                    fixedTFormat_.toUtf8().constData())));
            break;
        case wbcore::kIsobar:
            cmdZInput_->setText(Q(" p = " + Pattern(ws.FixedPressure, "######0.0## kPa")));
            break;
        case wbcore::kIsoster:
            cmdZInput_->setText(Q(" x2(L) = " + Pattern(ws.FixedX2, "0.00#")));
            break;
        default:
            break;
    }
    PlaceCommandRow();
}

// --- Activation, resizing, closing -------------------------------------------

bool frmGraph2D::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    if (e->type() == QEvent::ParentChange) {
        // As an MDI child the window is activated through its frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this, &frmGraph2D::FrameStateChanged,
                    Qt::UniqueConnection);
    }
    return QMainWindow::event(e);
}

void frmGraph2D::FrameStateChanged(Qt::WindowStates was, Qt::WindowStates now) {
    if ((now & Qt::WindowActive) && !(was & Qt::WindowActive)) Form_Activate();
}

void frmGraph2D::Form_Activate() {
    const wbcore::WorkbenchState& ws = WS();
    const int t = ws.DiagramType;
    mnuPunktDesign_->setEnabled(!SeriesOf(1, 1).points.empty());
    // An isoster's composition is fixed: nothing to swap.
    if (thermo::IsosterKind(t)) cmdTausch_->setEnabled(false);
    marks_->ShowItemsForType(t);
    UpdateMarkItems();
    SetStatus(1, ws.thermo.models.PhiPhiConcept != 0 ? "GLOBAL-Calc." : "PARTIAL-Calc.");
}

void frmGraph2D::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    FitToCentral();
}

void frmGraph2D::FitToCentral() {
    if (chart_ && central_->size() != fittedTo_) {
        fittedTo_ = central_->size();
        FormResize();
        UpdateComponentFooter();
        // A shown frame keeps within the window.
        for (QGroupBox* f : std::initializer_list<QGroupBox*>{fraTabs_, fraKurven_})
            if (f->isVisible()) FitFrame(f);
    }
}

void frmGraph2D::FormResize() {
    const int w = central_->width(), h = central_->height();
    Batch batch(*chart_);
    const bool wide = w > 23, high = h > kTwipsTop + 23;
    chart_->resize(wide ? w - 3 : 0, high ? h - kTwipsTop - 2 : 0);
    chart2d::ChartModel& m = chart_->edit();
    m.layout.canvas = QSizeF(chart_->width(), chart_->height());
    if (wide) {
        m.layout.chartArea.setWidth(0.8 * chart_->width());
        m.legend.pos.setX(m.layout.chartArea.width() - 10);
    }
    if (high) {
        m.layout.chartArea.setHeight(0.9 * chart_->height());
        m.legend.pos.setY(m.layout.chartArea.height() / 2);
    }
    m.footer.pos.setY(m.layout.chartArea.height() - 5);
    ShowSwapState();
}

void frmGraph2D::ShowSwapState() {
    cmdTausch_->setStyleSheet(WS().Component1Index == 2 ? "background-color: rgb(255, 224, 192)"
                                                        : "");
}

void frmGraph2D::closeEvent(QCloseEvent* e) {
    chart_->disarmZoom();
    unsetCursor();
    emit Closing();
    e->accept();
}

void frmGraph2D::cmdEscGraph_Click() { CloseWindow(); }

void frmGraph2D::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (chart_->zoomArmed()) {
            chart_->disarmZoom();
            ZoomEnded();
        } else if (cancelButton_) {
            cancelButton_->click();
        } else {
            cmdEscGraph_Click();
        }
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// --- Drawing computed curves -------------------------------------------------

void frmGraph2D::cmdDraw_Click() {
    wbcore::WorkbenchState& ws = WS();
    std::vector<wbcore::CurvePointRec> curve1(2), curve2(2), copy;
    std::vector<double> X(static_cast<size_t>(ws.thermo.mix.NumComponents + 1), 0.0);
    HideDesignFrames();
    thermo::Flag outside = 0, abort = 0;
    std::string label;
    {
        const platform::BusyScope busy;
        wbdiag::CurveSink sink;
        sink.Messages = &UI();
        sink.StatusText = [this](std::string_view t) { SetStatus(2, Q(t)); };
        const float tLimit = static_cast<float>(ws.CoordinateWindow.YMax + ws.TOutOffset);
        wbdiag::CalcCurve(ws, sink, ws.DiagramType, ws.FixedTemperature, ws.FixedPressure,
                          ws.FixedX2, curve1, curve2, X, ws.Component1Index, ws.Component2Index,
                          outside, ws.DrawRealCurve, tLimit, ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2,
                          ws.GapVapour, label, abort);
    }
    if (abort != 0) return;
    if (outside != 0)
        Message(wbcore::MsgIcon::Exclamation, "WARNUNG",
                "Kurve außerhalb des aktuellen Koordinatenfensters\n\n"
                "Vergrößern Sie das Koordinatenfenster.");
    mnuDelKurv_->setEnabled(true);
    mnuSubDelKurv_[0]->setEnabled(true);

    const int type = ws.DiagramType;
    const std::string T = wbcore::FormatSingle(static_cast<float>(ws.FixedTemperature));
    const std::string p = wbcore::FormatSingle(static_cast<float>(ws.FixedPressure));
    const std::string x2 = wbcore::FormatSingle(ws.FixedX2);
    const std::string i1 = common::PlainInt(ws.Component1Index);
    const std::string i2 = common::PlainInt(ws.Component2Index);
    for (int a = 1; a <= curvesPerDraw_; ++a) {
        copy = a == 2 ? curve2 : curve1;
        if (type == thermo::kBinodalIsobar && binodalSlot_ > 0) mnuSubDelKurv_Click(binodalSlot_);
        bool full = false;
        AllocateCurveSlot(currentCurveSlot_, copy, full);
        if (full) return;
        const int slot = currentCurveSlot_;
        if (type == thermo::kBinodalIsobar) binodalSlot_ = slot;
        // Every third value of the curve, however long it is.
        const int count = copy.empty() ? 0 : static_cast<int>(copy[0].X);
        std::vector<float>& third = thirdValues_[static_cast<size_t>(slot)];
        third.assign(static_cast<size_t>(std::max(count, 0) + 1), 0.0f);
        for (int i = 0; i <= count && i < static_cast<int>(copy.size()); ++i)
            third[static_cast<size_t>(i)] = copy[static_cast<size_t>(i)].Z;

        std::string legend, tag;
        bool hasText = true;
        switch (type) {
            case thermo::kPxIsotherm:
                legend = (a == 1 ? " LV" : " VL") + T + " K ";
                tag = a == 1 ? "LV" : "VL";
                break;
            case thermo::kTxIsobar:
                legend = (a == 1 ? " LV" : " VL") + p + " kPa ";
                tag = a == 1 ? "LV" : "VL";
                break;
            case thermo::kKValuesIsotherm:
            case thermo::kKValuesIsobar:
                legend = tag = "K" + (a == 1 ? i1 : i2);
                break;
            case thermo::kVapourPressureIsoster:
            case thermo::kDensityIsoster:
                legend = "x2 =" + x2;
                tag = common::PlainInt(slot);
                break;
            case thermo::kGammaIsotherm:
            case thermo::kGammaIsobar:
                legend = tag = "f" + (a == 1 ? i2 : i1);
                break;
            case thermo::kLnGammaIsotherm:
            case thermo::kLnGammaIsobar:
                legend = tag = "ln(f" + (a == 1 ? i2 : i1) + ")";
                break;
            case thermo::kBinodalIsobar:
                legend = "Binodalkurve";
                tag.clear();
                break;
            default:
                hasText = false;
                break;
        }
        {
            Batch batch(*chart_);
            chart2d::Series& s = CurveSeries(slot);
            if (hasText) {
                s.legend = Q(legend);
                ChartLabel(slot).text = Q(tag);
            }
            if (type == thermo::kBinodalIsobar) {
                s.style.symbol = chartcodes::Shape(10);
                s.style.symbolSize = 4;
                s.style.pattern = chartcodes::Pattern(1);
            } else {
                s.style.symbol = chartcodes::Shape(1);
                s.style.pattern = chartcodes::Pattern(2);
            }
        }
        bool noneInside = false;
        DrawCurve(slot, copy, noneInside);
        if (LabelOf(slot).visible) mnuDelLabels_->setEnabled(true);
        if (a == 1 && ws.DrawRealCurve != 0 && ws.GapFound != 0 && ws.GapApplicable != 0)
            gap_->DrawTieLine(ws.GapX1, ws.GapY1, ws.GapX2, ws.GapY2);
    }
    if (thermo::EquilibriumCurveKind(type)) marks_->MarkDiagonal();
    if (type == thermo::kLnGammaRatio) marks_->MarkY0();
    if (type == thermo::kGammaIsotherm) marks_->MarkY1();
    if (type == thermo::kTxIsobar && ws.DrawRealCurve != 0 && ws.GapFound != 0) {
        float tLimit = ws.GapY1;  // the binodal below the three-phase line
        gap_->DrawBinodalCurve(tLimit);
    }
}

void frmGraph2D::AllocateCurveSlot(int& Slot, const std::vector<wbcore::CurvePointRec>& Points,
                                   bool& Full) {
    Full = false;
    int free = 0;
    for (int i = 1; i <= kCurveSlots && free == 0; ++i)
        if (curveSlotFree_[static_cast<size_t>(i)]) free = i;
    if (free == 0) {
        Full = true;
        Message(wbcore::MsgIcon::Exclamation, "WARNUNG",
                "Maximal " + common::PlainNumber(kCurveSlots, common::kSingleDigits) +
                    " Kurven möglich\nLöschen Sie vorhandene Kurven");
        return;
    }
    Slot = free;
    const wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    const int count = Points.empty() ? 0 : std::max(0, static_cast<int>(Points[0].X));
    Batch batch(*chart_);
    chart2d::Series& s = CurveSeries(Slot);
    s.legend = QString::fromStdString(common::PlainInt(Slot));
    s.points.assign(static_cast<size_t>(count), QPointF(0, 0));
    curveSlotFree_[static_cast<size_t>(Slot)] = false;
    gap_->SlotReused(Slot);
    s.style.lineColor = s.style.symbolColor = colourPreset_;
    mnuDelKurv_->setEnabled(true);
    mnuSubDelKurv_[0]->setEnabled(true);
    // Tags of different slots sit at different places along their curves.
    int n = 0;
    for (int i = std::min(count, static_cast<int>(Points.size()) - 1); i >= 1 && n == 0; --i)
        if (Points[static_cast<size_t>(i)].X < w.XMax) n = i;
    const double at = std::nearbyint(n / 1.2 - 0.03 * n * Slot);
    chart2d::Label& tag = ChartLabel(Slot);
    tag.toPoint = true;
    tag.group = 0;
    tag.series = Slot - 1;
    tag.point = std::max(0, static_cast<int>(at) - 1);
}

void frmGraph2D::DrawCurve(int Slot, const std::vector<wbcore::CurvePointRec>& Points,
                           bool& NoneInside) {
    NoneInside = true;
    const wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    const int count = Points.empty() ? 0 : std::max(0, static_cast<int>(Points[0].X));
    Batch batch(*chart_);
    chart2d::Series& s = CurveSeries(Slot);
    s.visible = true;
    s.points.assign(static_cast<size_t>(count), QPointF(0, 0));
    const int have = std::min(count, static_cast<int>(Points.size()) - 1);
    for (int i = 1; i <= have; ++i) {
        const wbcore::CurvePointRec& r = Points[static_cast<size_t>(i)];
        s.points[static_cast<size_t>(i - 1)] = QPointF(r.X, r.Y);
        if (NoneInside && Inside(w, r.X, r.Y)) NoneInside = false;
    }
    if (have < count) {
        s.points.resize(static_cast<size_t>(std::max(have, 0)));
        Message(wbcore::MsgIcon::Critical, "Message from SUB DrawCurve",
                "Index außerhalb des gültigen Bereichs");
        return;
    }
    chart2d::Label& tag = ChartLabel(Slot);
    tag.visible = true;
    // The tag keeps clear of the tags already shown: curves drawn after a
    // swap come to lie where the mirrored ones have theirs. Distances count
    // in fractions of the axis ranges, so they hold at any window size.
    const chart2d::ChartModel& m = chart_->model();
    const auto place = [&m](const chart2d::Label& l, QPointF& at) {
        if (!l.toPoint || l.group != 0 || l.series < 0 ||
            l.series >= static_cast<int>(m.groups[0].series.size()))
            return false;
        const auto& pts = m.groups[0].series[static_cast<size_t>(l.series)].points;
        if (l.point < 0 || l.point >= static_cast<int>(pts.size())) return false;
        const QPointF d = pts[static_cast<size_t>(l.point)];
        at = QPointF((d.x() - m.x.min) / (m.x.max - m.x.min),
                     (d.y() - m.y.min) / (m.y.max - m.y.min));
        return std::isfinite(at.x()) && std::isfinite(at.y());
    };
    const auto clear = [&](int point) {
        chart2d::Label probe = tag;
        probe.point = point;
        QPointF p;
        if (!place(probe, p) || p.x() < 0.02 || p.x() > 0.98 || p.y() < 0.02 || p.y() > 0.98)
            return false;
        for (int i = 1; i <= kCurveSlots; ++i) {
            const chart2d::Label& o = m.labels[static_cast<size_t>(i - 1)];
            QPointF q;
            if (i == Slot || !o.visible || o.text.isEmpty() || !place(o, q)) continue;
            if (std::fabs(p.x() - q.x()) < 0.08 && std::fabs(p.y() - q.y()) < 0.05) return false;
        }
        return true;
    };
    const int n = static_cast<int>(s.points.size());
    if (n > 0 && !clear(tag.point)) {
        for (int k = 1; k <= 24; ++k) {
            const int step = std::max(1, n / 24) * ((k + 1) / 2) * (k % 2 == 1 ? -1 : 1);
            const int candidate = tag.point + step;
            if (candidate >= 0 && candidate < n && clear(candidate)) {
                tag.point = candidate;
                break;
            }
        }
    }
}

// --- Coordinate window -------------------------------------------------------

void frmGraph2D::mnuCoord_Click() {
    HideDesignFrames();
    fraCoordInput_->Open();
    ShowFrame(fraCoordInput_, fraCoordInput_->CancelButton());
    fraCoordInput_->FocusFirst();
}

void frmGraph2D::CoordinatesTaken(bool accepted) {
    if (accepted) ApplyCoordinateWindow();
    fraTabs_->RunScaling({1, 0, 1, 0});
}

void frmGraph2D::ApplyCoordinateWindow() {
    const wbcore::CoordWindowRec& w = WS().CoordinateWindow;
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    m.x.min = w.XMin;
    m.x.max = w.XMax;
    m.y.min = m.y2.min = w.YMin;
    m.y.max = m.y2.max = w.YMax;
    chart2d::Series& corner = CurveSeries(25);
    corner.visible = false;
    corner.points = {QPointF(w.XMin, w.YMin), QPointF(w.XMax, w.YMax)};
}

// --- Zoom --------------------------------------------------------------------

void frmGraph2D::cmdZoom_Click() {
    HideDesignFrames();
    chart_->setCursor(Qt::CrossCursor);
    {
        Batch batch(*chart_);
        chart2d::ChartModel& m = chart_->edit();
        m.x.crossing = chartcodes::Crossing(2);
        m.y.crossing = chartcodes::Crossing(2);
    }
    chart_->armZoom();
    chart_->setFocus();
}

// Only the end of an armed zoom writes the coordinate window, and only a
// window with increasing limits.
void frmGraph2D::ZoomApplied(QRectF area) {
    wbcore::WorkbenchState& ws = WS();
    wbcore::CoordWindowRec w{};
    float v[4];
    const double raw[4] = {area.left(), area.top(), area.right(), area.bottom()};
    bool ok = true;
    for (int i = 0; i < 4; ++i) ok = ok && common::RoundToSingle(raw[i], v[i]);
    if (ok) {
        w = {v[0], v[1], v[2], v[3]};
        if (CompositionAbscissa(ws.DiagramType)) {
            w.XMin = std::max(w.XMin, 0.0f);
            w.XMax = std::min(w.XMax, 1.0f);
        }
        ok = w.XMin < w.XMax && w.YMin < w.YMax;
    }
    if (ok) ws.CoordinateWindow = w;
    {
        Batch batch(*chart_);
        chart2d::ChartModel& m = chart_->edit();
        const wbcore::CoordWindowRec& c = ws.CoordinateWindow;
        m.x.min = c.XMin;
        m.x.max = c.XMax;
        m.y.min = m.y2.min = c.YMin;
        m.y.max = m.y2.max = c.YMax;
        chart2d::UpdateAutoSpacings(m);
    }
    ZoomEnded();
}

void frmGraph2D::ZoomEnded() { chart_->unsetCursor(); }

void frmGraph2D::cmdZoomReset_Click() {
    Batch batch(*chart_);
    chart_->disarmZoom();
    chart_->unsetCursor();
    fraCoordInput_->TakeBoxes();
}

// --- Swap and fixed condition -----------------------------------------------

namespace {

// Quantities that change sign when the components swap: ln(f2/f1) and the
// odd x2-derivatives of gE and delta(M)g (d/dx2 = -d/dx1).
bool SignChangesOnSwap(int type) {
    return type == thermo::kLnGammaRatio ||
           (thermo::DerivativeKind(type) && thermo::DerivativeOrder(type) % 2 == 1);
}

}  // namespace

void frmGraph2D::cmdTausch_Click() {
    wbcore::WorkbenchState& ws = WS();
    const int type = ws.DiagramType;
    const bool fixedComposition = thermo::IsosterKind(type);
    const bool xy = thermo::EquilibriumCurveKind(type);
    const bool negate = SignChangesOnSwap(type);
    const auto mirrorY = [xy, negate](QPointF& pt) {
        if (xy) pt.setY(1 - pt.y());
        if (negate && pt.y() != chart2d::kMissing) pt.setY(-pt.y());
    };
    if (!fixedComposition) {
        const int a = ws.Component1Index;
        ws.Component1Index = 3 - a;
        ws.Component2Index = a;
        ShowSwapState();
        UpdateComponentFooter();
        {
            Batch batch(*chart_);
            for (int i = 1; i <= kCurveSlots; ++i)
                for (QPointF& pt : CurveSeries(i).points) {
                    pt.setX(1 - pt.x());
                    mirrorY(pt);
                }
        }
        marks_->Swapped(distillation_);
        Batch batch(*chart_);
        for (int i = 1; i <= kPointSets; ++i)
            for (QPointF& pt : chart_->edit().groups[1].series[static_cast<size_t>(i - 1)].points) {
                pt.setX(1 - pt.x());
                mirrorY(pt);
            }
    }
    if (CalcLink* calc = Links().calc) calc->RecomputePointCalculator();
}

void frmGraph2D::cmdZInput_Click() {
    wbcore::WorkbenchState& ws = WS();
    inModal_ = true;
    ConditionsLink* conditions = Links().conditions;
    const ConditionsAnswer answer =
        conditions ? conditions->ShowConditions(this, distillation_) : ConditionsAnswer::Cancelled;
    inModal_ = false;
    if (pendingUnload_) {
        CloseWindow();
        return;
    }
    if (answer == ConditionsAnswer::Cancelled) return;
    // The dialog has put the accepted conditions into the state, with
    // FuncUnitFactor at an isotherm's temperature.
    switch (ws.DiagramMode) {
        case wbcore::kIsotherm:
            SetZInputCaption();
            break;
        case wbcore::kIsobar:
            SetZInputCaption();
            binodalSlot_ = 0;
            break;
        case wbcore::kIsoster:
            SetZInputCaption();
            break;
        default:
            break;
    }
    if (answer == ConditionsAnswer::DrawNow) cmdDraw_Click();
}

void frmGraph2D::cmdGraphCalc_Click() {
    if (CalcLink* calc = Links().calc) calc->ShowPointCalculator();
}

// Shows results of the session's mixture and models.
bool frmGraph2D::ClosesOn(SessionChange change) { return ChangesResults(change); }

}  // namespace wb
