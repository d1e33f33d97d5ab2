// The 2D diagram window: menu bar, deletion, legend and tag switches,
// floating frames, marks, remote drawing and the mouse.
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/numformat.h"
#include "common/textfile.h"
#include "platform/mdi/placement.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/batchexchange.h"
#include "wbcore/numtext.h"
#include "workbench/chart2d/chartcodes.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/chart2d/frmGraph2D_internal.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/tabrows.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

using graph2d::Batch;
using graph2d::Q;

constexpr int kReach = 4;  // pixels within which a point counts as under the cursor

QCursor FileCursor(const char* file, Qt::CursorShape fallback) {
    const QPixmap pix(QString::fromUtf8(file));
    return pix.isNull() ? QCursor(fallback) : QCursor(pix);
}

void Colour(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
}

}  // namespace

// --- Menus -------------------------------------------------------------------

void frmGraph2D::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const char* text, const char* name, auto handler) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    mnuCoord_ = bar->addAction("&Koordinaten");
    mnuCoord_->setObjectName("mnuCoord");
    connect(mnuCoord_, &QAction::triggered, this, [this] { mnuCoord_Click(); });

    mnuMark_ = bar->addMenu("&Einfügen...");
    mnuMark_->setObjectName("mnuMark");
    connect(mnuMark_, &QMenu::aboutToShow, this, [this] { HideDesignFrames(); });
    marks_->AddInsertItems(mnuMark_);
    points_->AddInsertItem(mnuMark_);
    gap_->AddInsertItems(mnuMark_);
    connect(mnuMark_, &QMenu::aboutToShow, this, [this] { UpdateMarkItems(); });
    mnuMark_->addSeparator();
    mnuAddLegend_ = item(mnuMark_, "Legende", "mnuAddLegend", [this] { mnuAddLegend_Click(); });
    mnuAddLabels_ =
        item(mnuMark_, "alle Kurvenetiketts", "mnuAddLabels", [this] { mnuAddLabels_Click(); });

    mnuDelete_ = bar->addMenu("&Löschen...");
    mnuDelete_->setObjectName("mnuDelete");
    connect(mnuDelete_, &QMenu::aboutToShow, this, [this] { mnuDelete_Click(); });
    mnuDelTotal_ = item(mnuDelete_, "Alles", "mnuDelTotal", [this] { mnuDelTotal_Click(); });
    mnuDelKurvMenu_ = mnuDelete_->addMenu("Kurven");
    mnuDelKurvMenu_->setObjectName("mnuDelKurvMenu");
    mnuDelKurv_ = mnuDelKurvMenu_->menuAction();
    mnuDelKurv_->setObjectName("mnuDelKurv");
    for (int i = 0; i <= kCurveSlots; ++i) {
        const QString text = i == 0 ? QStringLiteral("alle") : QStringLiteral("Kurve %1").arg(i);
        QAction* a = mnuDelKurvMenu_->addAction(text);
        a->setObjectName(NumberedName("mnuSubDelKurv", i));
        connect(a, &QAction::triggered, this, [this, i] { mnuSubDelKurv_Click(i); });
        mnuSubDelKurv_[static_cast<size_t>(i)] = a;
    }
    mnuDelete_->addSeparator();
    marks_->AddDeleteItems(mnuDelete_);
    mnuDelete_->addSeparator();
    mnuDelLegendZeile_ = item(mnuDelete_, "einzelne Legendenzeilen", "mnuDelLegendZeile",
                              [this] { mnuDelLegendZeile_Click(); });
    mnuDelLegend_ =
        item(mnuDelete_, "gesamte Legende", "mnuDelLegend", [this] { mnuDelLegend_Click(); });
    mnuDelLabels_ =
        item(mnuDelete_, "alle Kurvenetiketts", "mnuDelLabels", [this] { mnuDelLabels_Click(); });
    points_->AddDeleteMenu(mnuDelete_);

    mnuDesign_ = bar->addMenu("&Gestalten...");
    mnuDesign_->setObjectName("mnuDesign");
    connect(mnuDesign_, &QMenu::aboutToShow, this, [this] { mnuDesign_Click(); });
    mnuKurvenDesign_ =
        item(mnuDesign_, "Kurven", "mnuKurvenDesign", [this] { mnuKurvenDesign_Click(); });
    mnuPunktDesign_ =
        item(mnuDesign_, "exper. Punkte", "mnuPunktDesign", [this] { mnuPunktDesign_Click(); });
    mnuDesignMore_ =
        item(mnuDesign_, "Diagramm", "mnuDesignMore", [this] { mnuDesignMore_Click(); });

    BuildPictureMenu(bar);

    mnuHaupt_ = bar->addAction("&Hauptmenü");
    mnuHaupt_->setObjectName("mnuHaupt");
    connect(mnuHaupt_, &QAction::triggered, this, [this] { mnuHaupt_Click(); });
}

void frmGraph2D::mnuHaupt_Click() {
    if (MainLink* main = Links().main) main->FocusMain();
}

void frmGraph2D::mnuDelete_Click() {
    HideDesignFrames();
    for (int i = 1; i <= kCurveSlots; ++i) {
        const bool used = !curveSlotFree_[static_cast<size_t>(i)];
        mnuSubDelKurv_[static_cast<size_t>(i)]->setEnabled(used);
        if (used) mnuSubDelKurv_[0]->setEnabled(true);
    }
}

void frmGraph2D::mnuDesign_Click() {
    HideDesignFrames();
    mnuKurvenDesign_->setEnabled(CurveCount() > 0);
    mnuPunktDesign_->setEnabled(PointSetCount() > 0);
}

// --- Deleting curves and point sets -----------------------------------------

// Deleting a slot that is already free changes nothing: the count is the
// number of occupied slots.
void frmGraph2D::mnuSubDelKurv_Click(int Index) {
    if (Index < 0 || Index > kCurveSlots) return;
    Batch batch(*chart_);
    auto clear = [this](int n) {
        chart2d::Series& s = CurveSeries(n);
        s.points.clear();
        s.visible = false;
        CurveSeries(n + 37).visible = false;
        ChartLabel(n).text = QString::fromStdString(common::PlainInt(n));
        curveSlotFree_[static_cast<size_t>(n)] = true;
        thirdValues_[static_cast<size_t>(n)].assign(1, 0.0f);
        if (binodalSlot_ == n) binodalSlot_ = 0;
        gap_->SlotReused(n);
    };
    if (Index == 0) {
        for (int i = 1; i <= kCurveSlots; ++i) clear(i);
        mnuDelKurv_->setEnabled(false);
        mnuDelLabels_->setEnabled(false);
        return;
    }
    clear(Index);
    fraKurven_->SetSlotShown(Index, false);
    mnuSubDelKurv_[static_cast<size_t>(Index)]->setEnabled(false);
    if (CurveCount() == 0) {
        fraKurven_->hide();
        mnuDelKurv_->setEnabled(false);
        mnuDelLabels_->setEnabled(false);
    }
}

void frmGraph2D::mnuDelTotal_Click() {
    mnuSubDelKurv_Click(0);
    points_->DeleteSet(0);
    marks_->DeleteAll();
    // The readout named points that are gone.
    for (QLabel* l : {lblMausPosX_, lblMausPosY_, lblMausPosZ_, lblMausPosNr_}) l->hide();
}

// --- Legend and curve tags ---------------------------------------------------

bool frmGraph2D::LegendTextsEmpty() const {
    for (int i = 1; i <= kCurveSlots; ++i)
        if (!SeriesOf(0, i).legend.isEmpty()) return false;
    return true;
}

void frmGraph2D::mnuAddLegend_Click() {
    if (LegendTextsEmpty()) {
        Message(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                "keine Legendentexte angegeben\n\n=> gestalten Kurve\n=> gestalten Messpunkte");
        return;
    }
    fraTabs_->CheckLegend(true);
    {
        Batch batch(*chart_);
        chart_->edit().legend.visible = true;
    }
    mnuDelLegend_->setEnabled(true);
    mnuDelLegendZeile_->setEnabled(true);
    mnuAddLegend_->setEnabled(false);
}

void frmGraph2D::mnuDelLegend_Click() {
    fraTabs_->CheckLegend(false);
    {
        Batch batch(*chart_);
        chart_->edit().legend.visible = false;
    }
    mnuDelLegend_->setEnabled(false);
    mnuDelLegendZeile_->setEnabled(false);
    mnuAddLegend_->setEnabled(true);
}

void frmGraph2D::mnuDelLegendZeile_Click() {
    Message(wbcore::MsgIcon::Information, "Hinweis",
            "Entfernen einer Legendenzeile:\n1. Menü Gestalten/Messpunkte bzw. /Kurve\n"
            "2. Auswahl der Nr. von Kurve bzw. Messpunktsatz\n3. Löschen des Legendentexts\n"
            "   (Eine Legendenzeile ohne Text verschwindet)");
}

void frmGraph2D::mnuAddLabels_Click() {
    mnuAddLabels_->setEnabled(false);
    mnuDelLabels_->setEnabled(true);
    Batch batch(*chart_);
    for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).visible = true;
}

void frmGraph2D::mnuDelLabels_Click() {
    mnuDelLabels_->setEnabled(false);
    mnuAddLabels_->setEnabled(true);
    Batch batch(*chart_);
    for (int i = 1; i <= kCurveSlots; ++i) ChartLabel(i).visible = false;
}

// The legend menu items follow the legend; the curve tabs' boxes follow it
// as clicks or only show it.
void frmGraph2D::LegendShown(bool on, bool byClick) {
    mnuDelLegend_->setEnabled(on);
    mnuDelLegendZeile_->setEnabled(on);
    mnuAddLegend_->setEnabled(!on);
    if (byClick)
        fraKurven_->SetLegendBoxes(on);
    else
        fraKurven_->ShowLegendBoxes(on);
}

void frmGraph2D::TagShown() { mnuDelLabels_->setEnabled(true); }

// "alle unsichtbar" also unticks every single tag box.
void frmGraph2D::TagsHidden(bool hide) {
    mnuDelLabels_->setEnabled(!hide);
    if (hide) fraKurven_->HideAllTags();
}

// --- Floating frames ---------------------------------------------------------

void frmGraph2D::BuildFrames() {
    // Coordinate window (1460, 0 twips).
    fraCoordInput_ = new Graph2DCoordFrame(*this, central_);

    // Diagram design (0, 300 twips).
    fraTabs_ = new Graph2DDesignFrame(*this, *chart_, central_);
    connect(fraTabs_, &Graph2DDesignFrame::PageChanged, this, [this] {
        if (!fraTabs_->isVisible()) return;
        GrowForFrame(fraTabs_);
        FitFrame(fraTabs_);
    });

    // Curve design (0, 300 twips): one tab per curve slot.
    fraKurven_ = new Graph2DCurveFrame(*this, *chart_, colourPreset_, central_);
    BuildExportControls();

    // Point design: one tab per point set.
    fraPunkte_ = new Graph2DPointFrame(*this, *chart_, colourPreset_, central_);
    points_ = new Graph2DPointSets(*this, *chart_, colourPreset_, *fraPunkte_, this);

    fraSchrift_ = new Graph2DTextFrame(*this, *chart_, central_);
    fraPrintIt_ = new Graph2DPictureFrame(*this, *chart_, central_);
    marks_ = new Graph2DMarks(*this, *chart_, colourPreset_, this);
    mccabe_ = new Graph2DMcCabe(*this, *chart_, *marks_, colourPreset_, this);
    gap_ = new Graph2DGapCurves(*this, *chart_, colourPreset_, this);
    fraKurven_->resize(std::max(fraKurven_->width(), 580), std::max(fraKurven_->height(), 240));

    for (QWidget* f : std::initializer_list<QWidget*>{fraTabs_, fraKurven_, fraPunkte_, fraSchrift_,
                                                      fraCoordInput_})
        f->installEventFilter(this);
}

void frmGraph2D::ShowFrame(QGroupBox* frame, QPushButton* closer) {
    GrowForFrame(frame);
    FitFrame(frame);
    frame->show();
    frame->raise();
    cancelButton_ = closer;
}

// A frame's size is its least size: it grows to what its texts need.
// One with tab rows is as wide as the window lets it be, its rows wrapped;
// one with a scroll area gets no more than the window's room below the
// command row and scrolls the rest. The frame is moved into the window.
void frmGraph2D::FitFrame(QGroupBox* frame) {
    QLayout* l = frame->layout();
    if (!l) return;
    const int top = std::clamp(frame->y(), 0, chart_->y());
    const QSize room(central_->width(), std::max(0, central_->height() - top));
    l->activate();
    if (auto* area = frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
        frame->resize(ScrolledFrameSize(frame, area, room));
    else if (l->hasHeightForWidth())
        frame->resize(WrappedFrameSize(frame, std::max(0, central_->width() - frame->x())));
    else
        frame->resize(frame->size().expandedTo(frame->sizeHint()));
    frame->move(std::clamp(frame->x(), 0, std::max(0, central_->width() - frame->width())),
                std::clamp(frame->y(), 0, std::max(0, central_->height() - frame->height())));
}

// A frame whose pages scroll in the window grows the window, an MDI child,
// by what they lack, as far as the work area has room.
void frmGraph2D::GrowForFrame(QGroupBox* frame) {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    auto* area = frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    if (!sub || !sub->mdiArea() || !area || !frame->layout()) return;
    const int top = std::clamp(frame->y(), 0, chart_->y());
    const QSize room(central_->width(), std::max(0, central_->height() - top));
    const QSize need = ScrolledFrameSize(frame, area, QSize(1 << 20, 1 << 20));
    const QSize more = (need - room).expandedTo(QSize(0, 0));
    if (more.width() == 0 && more.height() == 0) return;
    sub->resize(sub->size() + more);
    platform::MoveInsideArea(sub, sub->pos());
}

void frmGraph2D::HideDesignFrames() {
    for (QWidget* f :
         std::initializer_list<QWidget*>{fraTabs_, fraKurven_, fraSchrift_, fraPrintIt_})
        f->hide();
}

void frmGraph2D::mnuDesignMore_Click() {
    fraTabs_->ShowState();
    ShowFrame(fraTabs_, fraTabs_->CancelButton());
}

void frmGraph2D::mnuPunktDesign_Click() {
    HideDesignFrames();
    fraPunkte_->ShowStyles();
    ShowFrame(fraPunkte_, fraPunkte_->CancelButton());
}

void frmGraph2D::mnuKurvenDesign_Click() {
    HideDesignFrames();
    int first = -1;
    for (int i = 1; i <= kCurveSlots; ++i) {
        const bool used = !curveSlotFree_[static_cast<size_t>(i)];
        fraKurven_->SetSlotShown(i, used);
        if (used && first < 0) first = i - 1;
    }
    if (first >= 0) fraKurven_->SetCurrentSeries(first);
    fraKurven_->ShowStyles();
    ShowFrame(fraKurven_, fraKurven_->CancelButton());
}

void frmGraph2D::cmdMsgDelPoint_Click() {
    Message(wbcore::MsgIcon::Information, "So wird ein einzelner Kurvenpunkt gelöscht",
            "1) Schalten Sie den Kurvenstil der betreffenden Kurve\n"
            "    von \"Kurve normal\" auf \"nur Einzelpunkte\" um.\n\n"
            "2) Klicken Sie dann mit der LINKEN Maustaste\n"
            "    auf den zu löschenden Kurvenpunkt.");
}

// Frames follow the mouse while the left button holds them.
bool frmGraph2D::eventFilter(QObject* obj, QEvent* ev) {
    if (obj == central_ && ev->type() == QEvent::Resize) FitToCentral();
    auto* w = qobject_cast<QWidget*>(obj);
    if (w && (w == fraTabs_ || w == fraKurven_ || w == fraPunkte_ || w == fraSchrift_ ||
              w == fraCoordInput_)) {
        const QEvent::Type t = ev->type();
        if (t == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
            dragFrame_ = w;
            dragGrab_ = static_cast<QMouseEvent*>(ev)->position().toPoint();
            return true;
        }
        if (t == QEvent::MouseMove && dragFrame_ == w) {
            const QPoint at = static_cast<QMouseEvent*>(ev)->position().toPoint();
            w->move(w->mapToParent(at) - dragGrab_);
            return true;
        }
        if (t == QEvent::MouseButtonRelease && dragFrame_ == w) {
            dragFrame_ = nullptr;
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, ev);
}

// --- Footer ------------------------------------------------------------------

void frmGraph2D::UpdateComponentFooter() {
    wbcore::WorkbenchState& ws = WS();
    const int t = ws.DiagramType;
    Batch batch(*chart_);
    chart2d::ChartModel& m = chart_->edit();
    // The isosters and the batch diagrams (the codes from kBatchTop to 499
    // but the consistency test) name no pair below the chart.
    if (thermo::IsosterKind(t) ||
        (!thermo::ModelCurveKind(t) && t <= 499 && t != thermo::kConsistency)) {
        m.footer.text.clear();
        return;
    }
    auto entry = [&ws](int c) {
        std::string name;
        const auto& info = ws.thermo.mix.ComponentInfo;
        if (c >= 1 && c < static_cast<int>(info.size()))
            name = info[static_cast<size_t>(c)].Name.trimmed();
        const auto semi = name.find(';');
        if (semi != std::string::npos) name.resize(semi);
        return "(" + common::PlainInt(c) + ") " + name;
    };
    int& padding = memory_.FooterPadding;
    if (padding == 0) padding = static_cast<int>(std::nearbyint(m.layout.chartArea.width() / 7));
    const std::string text = entry(ws.Component1Index) +
                             std::string(static_cast<size_t>(std::max(padding, 0)), ' ') +
                             entry(ws.Component2Index);
    m.footer.text = Q(text);
    m.footer.pos.setX(static_cast<int>(chart2d::ResolvedMargins(m).left) / 2);
}

// Which insert items the diagram type offers.
void frmGraph2D::UpdateMarkItems() {
    const int t = WS().DiagramType;
    marks_->EnableItemsForType(t);
    points_->EnableInsertItem(t, WS().ExpCount);
    gap_->EnableItemsForType(t, WS().GapApplicable != 0);
}

// --- Remote drawing ----------------------------------------------------------

void frmGraph2D::cmdManuKurve_Click(const wbcore::PointSet& buf) {
    int s = 0;
    bool full = false;
    AllocateCurveSlot(s, buf, full);
    if (full) return;
    currentCurveSlot_ = s;
    const int n = buf.empty() ? 0 : std::max(0, static_cast<int>(std::lround(buf[0].X)));
    std::vector<float>& third = thirdValues_[static_cast<size_t>(s)];
    third.assign(static_cast<size_t>(n + 1), 0.0f);
    for (int i = 0; i <= n && i < static_cast<int>(buf.size()); ++i)
        third[static_cast<size_t>(i)] = buf[static_cast<size_t>(i)].Z;
    bool noneInside = false;
    DrawCurve(s, buf, noneInside);
    if (noneInside)
        Message(wbcore::MsgIcon::Exclamation, "Hinweis",
                "Kurve nicht im Koordinatenbereich\n\nVergrößern Sie den Koordinatenbereich");
}

void frmGraph2D::cmdBatchDist_Click(const wbcore::BatchCurves& table) {
    const wbcore::WorkbenchState& ws = WS();
    // Never beyond the table the front-end filled.
    const int rows = std::min(table.Rows, table.Data.upper2());
    const int curves = std::min(curvesPerDraw_, table.Data.upper1() + 1);
    std::vector<wbcore::CurvePointRec> list(static_cast<size_t>(std::max(rows, 0) + 1));
    list[0].X = static_cast<float>(rows);
    for (int k = 1; k <= curves; ++k) {
        for (int i = 1; i <= rows; ++i) {
            wbcore::CurvePointRec& r = list[static_cast<size_t>(i)];
            r.X = table.Data(0, i).X;
            r.Y = table.Data(k - 1, i).Y;
            if (ws.DiagramType == thermo::kBatchTemperatures && ws.TOutOffset == 0)
                r.Y += static_cast<float>(thermo::kT0);
            r.Z = 0;
        }
        int s = 0;
        bool full = false;
        AllocateCurveSlot(s, list, full);
        if (full) continue;
        currentCurveSlot_ = s;
        thirdValues_[static_cast<size_t>(s)].assign(static_cast<size_t>(rows + 1), 0.0f);
        bool noneInside = false;
        DrawCurve(s, list, noneInside);
        if (ws.DiagramType == thermo::kBatchTemperatures) {
            Batch batch(*chart_);
            CurveSeries(s).legend = k == 1 ? "Kopf-Temp." : "Sumpf-Temp.";
            ChartLabel(s).text = k == 1 ? "Kopf-T." : "Sumpf-T.";
        }
    }
}

// --- Mouse -------------------------------------------------------------------

void frmGraph2D::Chart2D1_MouseMove(QPointF px) {
    const chart2d::ChartModel& m = chart_->model();
    Colour(lblMausPosNr_, Qt::white);
    auto hint = [this](const char* a, const char* b, const char* c, const QColor& bg) {
        lblMausPosX_->setText(QString::fromUtf8(a));
        lblMausPosY_->setText(QString::fromUtf8(b));
        lblMausPosZ_->setText(QString::fromUtf8(c));
        for (QLabel* l : {lblMausPosX_, lblMausPosY_, lblMausPosZ_}) {
            Colour(l, bg);
            l->show();
        }
        lblMausPosNr_->hide();
    };
    auto coordinates = [this](QPointF d) {
        lblMausPosX_->setText(Q("X = " + common::FormatPattern(d.x(), "###0.0000")));
        lblMausPosY_->setText(Q("Y = " + wbcore::FormatSingle(static_cast<float>(d.y()))));
    };
    switch (chart2d::RegionAt(m, px)) {
        case chart2d::Region::Plot: {
            lblMausPosX_->show();
            lblMausPosY_->show();
            lblMausPosZ_->hide();
            const chart2d::Hit c = chart2d::NearestPoint(m, 0, px);
            if (c.series >= 0 && c.series < kCurveSlots && c.distance <= kReach) {
                const int s = c.series + 1;
                lblMausPosNr_->setText(QStringLiteral("#%1").arg(s));
                lblMausPosNr_->show();
                coordinates(m.groups[0]
                                .series[static_cast<size_t>(c.series)]
                                .points[static_cast<size_t>(c.point)]);
                setCursor(FileCursor("CsrCurv.cur", Qt::PointingHandCursor));
                const std::vector<float>& third = thirdValues_[static_cast<size_t>(s)];
                const float kind = third.empty() ? 0.0f : third[0];
                const size_t row = static_cast<size_t>(c.point) + 1;
                if (kind < 0 && row < third.size()) {
                    const int k = static_cast<int>(kind);
                    const char* prefix = k == -1   ? "  T/K = "
                                         : k == -2 ? " p/kPa= "
                                         : k == -3 ? "  v = "
                                         : k == -4 ? " y(V) = "
                                         : k == -5 ? " x2 = "
                                                   : "";
                    lblMausPosZ_->setText(Q(prefix + wbcore::FormatSingle(third[row])));
                    Colour(lblMausPosZ_, QColor(192, 255, 255));
                    lblMausPosZ_->show();
                }
                return;
            }
            const chart2d::Hit p = chart2d::NearestPoint(m, 1, px);
            if (p.series >= 0 && p.distance <= kReach) {
                lblMausPosNr_->setText(QStringLiteral("#%1").arg(p.series + 1));
                lblMausPosNr_->show();
                coordinates(m.groups[1]
                                .series[static_cast<size_t>(p.series)]
                                .points[static_cast<size_t>(p.point)]);
                setCursor(FileCursor("CsrPoint.cur", Qt::PointingHandCursor));
                return;
            }
            hint(" Klick rechts =>", "       Diagramm-", " Gestaltung", QColor(224, 224, 224));
            if (!chart_->zoomArmed()) unsetCursor();
            return;
        }
        case chart2d::Region::Legend:
            hint(" Klick rechts =>", " Legende edit.,", " verschieben", QColor(192, 255, 192));
            setCursor(Qt::SizeVerCursor);
            return;
        case chart2d::Region::Header:
        case chart2d::Region::Footer:
            hint(" Klick rechts =>", " Text editieren,", "Text verschieben", QColor(192, 255, 192));
            setCursor(Qt::SizeVerCursor);
            return;
        default:
            for (QLabel* l : {lblMausPosX_, lblMausPosY_, lblMausPosZ_, lblMausPosNr_}) l->hide();
            unsetCursor();
            return;
    }
}

void frmGraph2D::Chart2D1_MouseDown(Qt::MouseButton button, QPointF px) {
    const chart2d::ChartModel& m = chart_->model();
    if (button == Qt::RightButton) {
        switch (chart2d::RegionAt(m, px)) {
            case chart2d::Region::Plot: {
                const chart2d::Hit c = chart2d::NearestPoint(m, 0, px);
                if (c.series >= 0 && c.series < kCurveSlots && c.distance <= kReach) {
                    mnuKurvenDesign_Click();
                    fraKurven_->SetCurrentSeries(c.series);
                    return;
                }
                const chart2d::Hit p = chart2d::NearestPoint(m, 1, px);
                if (p.series < 0 || p.distance > kReach) {
                    mnuDesignMore_Click();
                } else {
                    fraPunkte_->SetCurrentSeries(p.series);
                    mnuPunktDesign_Click();
                }
                return;
            }
            case chart2d::Region::Legend:
                mnuDesignMore_Click();
                fraTabs_->ShowTab(4);
                return;
            default:
                return;
        }
    }
    if (button == Qt::LeftButton && !chart_->zoomArmed()) {
        const chart2d::Hit c = chart2d::NearestPoint(m, 0, px);
        // Only the curve slots carry deletable points.
        if (c.series >= 0 && c.series < kCurveSlots && c.distance <= kReach)
            DeleteCurvePoint(c.series + 1, c.point + 1);
    }
}

void frmGraph2D::Chart2D1_MouseUp(Qt::MouseButton) {
    if (!chart_->zoomArmed()) chart_->unsetCursor();
}

void frmGraph2D::DeleteCurvePoint(int Series, int Point) {
    if (Point < 1 || Series < 1 || Series > kCurveSlots) return;
    const std::vector<QPointF>& pts = SeriesOf(0, Series).points;
    const int n = static_cast<int>(pts.size());
    if (Point > n) return;
    const QPointF at = pts[static_cast<size_t>(Point - 1)];
    const std::string text =
        "(Hinweis: Rechts-Klick auf eine Kurve\nöffnet Kurven-Bearbeitungsfenster)\n\n\nPunkt x =" +
        wbcore::FormatSingle(static_cast<float>(at.x())) +
        ",  y =" + wbcore::FormatSingle(static_cast<float>(at.y())) + "\nwirklich löschen?\n\n";
    if (!UI().AskYesNo("Löschen eines Kurvenpunktes", text)) return;
    std::vector<wbcore::CurvePointRec> list(static_cast<size_t>(n));
    list[0].X = static_cast<float>(n - 1);
    for (int i = 1, j = 1; i <= n; ++i) {
        if (i == Point) continue;
        list[static_cast<size_t>(j)].X = static_cast<float>(pts[static_cast<size_t>(i - 1)].x());
        list[static_cast<size_t>(j)].Y = static_cast<float>(pts[static_cast<size_t>(i - 1)].y());
        ++j;
    }
    std::vector<float>& third = thirdValues_[static_cast<size_t>(Series)];
    if (static_cast<size_t>(Point) < third.size()) third.erase(third.begin() + Point);
    bool noneInside = false;
    DrawCurve(Series, list, noneInside);
}

}  // namespace wb
