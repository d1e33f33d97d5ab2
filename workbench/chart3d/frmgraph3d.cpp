/*
 * Shows one computed surface in an MDI child window and passes its menu commands to floating
 * helper frames. The limits in frame_ drive everything: InitGraph3D copies them to the axes, then
 * RecalcSurface computes the grid from them and hands it to the chart, and SetLimits repeats both
 * steps. Appearance is changed directly in chart_->Style(), followed by Changed(), or through the
 * helper frames. The constructor creates navigation, chart and frames before formLoad, which uses
 * all of them. FrameRoom gives the space below the top bar, in which formResize places the chart
 * and two of the frames.
 */
#include "workbench/chart3d/frmgraph3d.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <stdexcept>

#include "platform/chart3d/chart3dtemplate.h"
#include "platform/codepage/qtext.h"
#include "platform/mdi/busycursor.h"
#include "platform/mdi/placement.h"
#include "wbcore/workfolder.h"
#include "workbench/chart3d/graph3dcoordframe.h"
#include "workbench/chart3d/graph3ddesigntabs.h"
#include "workbench/chart3d/graph3dnavigation.h"
#include "workbench/chart3d/graph3dpictureframe.h"
#include "workbench/chart3d/graph3dtextframe.h"
#include "workbench/diagrams/diagrams.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace c3 = platform::chart3d;

namespace {

using platform::Q;
using platform::Utf8;

using BatchScope = ChartBatch;

using platform::BusyScope;

// Gives the folder to start the next file dialog in: C:/data/a.oc3 becomes C:/data. A relative
// path is resolved against the current directory.
std::string FolderOf(const std::string& path) {
    const QFileInfo fi(Q(path));
    return Utf8(fi.absolutePath());
}

}  // namespace

// frame_ is a copy, so later limit changes stay within this window. The helper frames get this
// window as their host and are created after the chart, so Chart() already returns it to them.
frmGraph3D::frmGraph3D(const wbdiag::Diagram3DFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
    setObjectName(QStringLiteral("frmGraph3D"));
    setWindowTitle(QStringLiteral("3D-Diagramm"));
    // Closing deletes the window, so it must be created with new and no pointer to it may be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    nav_ = new Graph3DNavigation(*this, this);
    connect(nav_->HelpButton(), &QPushButton::clicked, this, &frmGraph3D::cmd3DHelp_Click);
    chart_ = new c3::SurfaceChart(this);
    chart_->setObjectName(QStringLiteral("Chart3D1"));
    nav_->AddViewBars();
    // The arguments are references, so the view is corrected in place: roll is forced to 0 and
    // elevation kept within 0 to 120, so -5 becomes 0 and 130 becomes 120.
    chart_->ViewChanged = [](double& elevation, double& roll) {
        roll = 0;
        // Written as a negated comparison so that NaN also becomes 0; elevation < 0 would let it
        // through.
        if (!(elevation >= 0)) elevation = 0;
        if (elevation > 120) elevation = 120;
    };
    connect(chart_, &c3::SurfaceChart::RightClicked, this, [this] { mnuDiagramLook_Click(); });
    fraTabs3_ = new Graph3DDesignTabs(*this, this);
    fraCoord_ = new Graph3DCoordFrame(*this, this);
    fraSchrift_ = new Graph3DTextFrame(*this, this);
    fraPrintIt_ = new Graph3DPictureFrame(*this, this);
    buildMenus();
    // Comes last because it fills the helper frames and computes the first surface.
    formLoad();
}

// ------------------------------------------------------------------ building

void frmGraph3D::buildMenus() {
    // Registers each top-level menu in menus_, which MdiMenus hands out, so the order of the calls
    // is the order of the list. Submenus made with addMenu are not in it.
    auto menu = [this](const char* name, const char* caption) {
        auto* m = new QMenu(QString::fromUtf8(caption), this);
        m->setObjectName(QString::fromUtf8(name));
        menus_ << m;
        return m;
    };
    auto item = [](QMenu* m, const char* name, const char* caption) {
        QAction* a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(name));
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
        // The signal arrives while the menu is still opening, so closing it is left to the event
        // loop by a zero timer, while the handler runs at once. With m as the timer's context,
        // nothing is called on a deleted menu.
        connect(m, &QMenu::aboutToShow, this, [this, m, handler] {
            QTimer::singleShot(0, m, &QMenu::close);
            (this->*handler)();
        });
        // Triggering the menu's own action runs the same handler without the menu being shown.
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
    // Text numbers start at 1, hence i - 1 for the caption. Number 2 is the extra text that
    // mnuAddFooter_Click opens as well.
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "mnuTextDesign(" + std::to_string(i) + ")";
        connect(item(texts, name.c_str(), captions[i - 1]), &QAction::triggered, this,
                [this, i] { mnuTextDesign_Click(i); });
    }

    command(menu("mnuHaupt", "&Haupmenü"), &frmGraph3D::mnuHaupt_Click);
}

// ------------------------------------------------------------------ set-up

void frmGraph3D::formLoad() {
    wbcore::WorkbenchState& ws = WS();
    fraPrintIt_->LoadDefaults();
    {
        BatchScope b(chart_);
        c3::ChartStyle& s = chart_->Style();
        s.AreaFrame = true;
        s.Header.Background = s.Background;
        s.Header.Border = 0;
        const QScreen* scr = QGuiApplication::primaryScreen();
        const int screenPx = scr ? scr->geometry().width() : 1024;
        // A screen at least 800 pixels wide gets size 11, a narrower one 10. Without a screen the
        // assumed 1024 leads to 11.
        const double size = screenPx >= 800 ? 11 : 10;
        s.Header.Font.PointSize = size;
        // Copied after the size is set, so the footer has the same size; bold is then switched off
        // in the copy only.
        s.Footer.Font = s.Header.Font;
        s.Footer.Font.Bold = false;
        s.Footer.Left = 20;
        s.Footer.Top = 950;
        s.Footer.Background = s.Background;
        // Header: title and the pair of components.
        const auto& info = ws.thermo.mix.ComponentInfo;
        // Gives an empty string for a missing component instead of reading past the end. Entries 1
        // and 2 are used, so the list needs three entries for both names to appear.
        auto name = [&](int i) {
            return i < static_cast<int>(info.size()) ? Q(info[i].Name.str()).trimmed() : QString();
        };
        // With the title GE and the components Ethanol and Water this gives "GE, Ethanol(1) -
        // Water(2)".
        s.Header.Text = Q(frame_.Title) + QStringLiteral(", ") + name(1) +
                        QStringLiteral("(1) - ") + name(2) + QStringLiteral("(2)");
        // Centred over the chart area at every size until the user moves it.
        s.Header.Left = -1;
        for (c3::AxisStyle* a : {&s.X, &s.Y, &s.Z}) {
            a->TitleFont = {QStringLiteral("ARIAL"), 8, false, false};
            a->LabelFont = {QStringLiteral("ARIAL"), 8, false, false};
        }
        // View.
        nav_->StoreView(-35, 0, static_cast<int>(std::lround(s.View.Elevation)));
        s.View.Rotation = -35;
        s.View.Roll = 0;
        // Last in the block, so the tabs see the style with all the settings above.
        fraTabs3_->LoadDefaults(s);
    }
    fraCoord_->SetLabels(ws.Diagram3DType);
    nav_->StartRotating();
    fraTabs3_->FinishLoad();
    InitGraph3D();
    RecalcSurface();
}

// Sizes the window only the first time it is shown inside an MDI subwindow. Show events come again
// after hiding, and the "placed" property keeps a size the user has chosen since. Shown without a
// subwindow, it is not marked and is still sized later.
void frmGraph3D::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        sub && !property("placed").toBool()) {
        setProperty("placed", true);
        const QScreen* scr = QGuiApplication::primaryScreen();
        const QSize sz = scr ? scr->availableGeometry().size() : QSize(1280, 1024);
        // Takes 80 percent of the available screen, not of the work area: 1280 x 1024 gives 1024 x
        // 819.
        sub->resize(static_cast<int>(sz.width() * 0.8), static_cast<int>(sz.height() * 0.8));
        platform::MoveInsideArea(sub, QPoint(0, 0));
    }
}

// Runs at loading and after each change of limits. Besides the limits it sets the axis titles back
// to the captions of frame_ and switches all grid planes on.
void frmGraph3D::InitGraph3D() {
    const wbdiag::SurfaceLimits& l = frame_.Limits;
    BatchScope b(chart_);
    c3::ChartStyle& s = chart_->Style();
    s.X.Min = l.XMin;
    s.X.Max = l.XMax;
    s.Y.Min = l.YMin;
    s.Y.Max = l.YMax;
    s.Z.Min = l.ZMin;
    s.Z.Max = l.ZMax;
    for (int k = 0; k < 6; ++k) {
        // Two values of k for each axis, even for GridA and odd for GridB: k = 3 switches on GridB
        // of the y axis.
        c3::AxisStyle& a = k < 2 ? s.X : k < 4 ? s.Y : s.Z;
        (k % 2 == 0 ? a.GridA : a.GridB) = true;
    }
    s.X.Title = Q(frame_.XCaption);
    s.Y.Title = Q(frame_.YCaption);
    s.Z.Title = Q(frame_.ZCaption);
    s.X.GridColor = s.Y.GridColor = s.Z.GridColor = QColor(128, 128, 128);
    fraTabs3_->ShowGrid(s);
    // s refers to the chart's own style, so the chart has to be told about the edits made through
    // it.
    chart_->Changed();
}

// Computes the grid synchronously with the limits of frame_ and the line counts of the design
// tabs. A std::exception from the calculation ends in a message, and the chart still receives a
// grid.
void frmGraph3D::RecalcSurface() {
    wbcore::WorkbenchState& ws = WS();
    const wbdiag::SurfaceLimits& l = frame_.Limits;
    BusyScope busy;
    BatchScope b(chart_);
    std::string error;
    try {
        wbdiag::Calc_3DArray(ws, ws.Diagram3DType, l, XLineCount(), YLineCount(), values_);
    } catch (const std::exception& e) {
        error = e.what();
    }
    c3::SurfaceData d;
    d.Nx = values_.Columns();
    d.Ny = values_.Rows();
    d.X0 = l.XMin;
    d.Y0 = l.YMin;
    // The line count serves as the number of steps: a range of 0 to 1 with 20 lines gives 0.05. It
    // must be the count passed to Calc_3DArray, or the points would stand at the wrong places.
    d.DX = (l.XMax - l.XMin) / static_cast<float>(XLineCount());
    d.DY = (l.YMax - l.YMin) / static_cast<float>(YLineCount());
    d.Hole = wbdiag::kSurfaceHole;
    d.Z = values_.Values;
    // After a failure values_ may hold a half-filled or earlier grid, so every point is set to
    // Hole. The size stays, so the values still fit Nx and Ny.
    if (!error.empty()) d.Z.assign(d.Z.size(), d.Hole);
    chart_->SetData(std::move(d));
    // Reported only after SetData, so the chart no longer holds the previous surface while the
    // message is open.
    if (!error.empty())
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
    // Without a registered main window the command does nothing.
    if (MainLink* m = Links().main) m->FocusMain();
}

void frmGraph3D::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    formResize();
}

void frmGraph3D::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Another font or style can change the height of the top bar without any resize event, so the
    // layout is redone here.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) formResize();
}

// The space below the top bar, less 3 pixels at the right and bottom and never negative. A window
// of 800 x 600 with a bar of 40 gives 797 x 557 at (0, 40).
QRect frmGraph3D::FrameRoom() const {
    const int top = nav_->BarHeight(width());
    return {0, top, std::max(0, width() - 3), std::max(0, height() - top - 3)};
}

// A child of the work area grows there by what the room lacks.
void frmGraph3D::GrowFor(QSize need) {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) return;
    // Negative differences become 0, so the window never shrinks: needing 500 x 200 in a room of
    // 400 x 300 adds 100 to the width and nothing to the height.
    const QSize more = (need - FrameRoom().size()).expandedTo(QSize(0, 0));
    if (more.width() == 0 && more.height() == 0) return;
    sub->resize(sub->size() + more);
    // The larger window may reach beyond the work area, so it is placed again from its present
    // position.
    platform::MoveInsideArea(sub, sub->pos());
}

void frmGraph3D::formResize() {
    // The bar takes more rows in a narrow window; the chart and the frames
    // stand below it.
    const QRect room = FrameRoom();
    const int top = room.top();
    // A window too small for a useful chart gives it size 0. At width 23 the chart width is 0, at
    // 24 it is 21; the height follows the same pattern below the bar.
    const int cw = width() > 23 ? room.width() : 0;
    const int ch = height() > top + 21 ? room.height() : 0;
    // Place gets the space for the chart and returns the rectangle the chart is to fill.
    chart_->setGeometry(nav_->Place(width(), top, cw, ch));
    fraTabs3_->FitInto(room);
    // Bottom right corner, worked out after FitInto because that call may change the size. The
    // lower bounds keep a frame larger than the room from starting left of the window or over the
    // bar.
    fraTabs3_->move(std::max(0, cw - fraTabs3_->width()),
                    std::max(top, top + ch - fraTabs3_->height()));
    // Adjusted first, since the position at the top right depends on the final width.
    fraCoord_->adjustSize();
    fraCoord_->move(std::max(0, cw - fraCoord_->width()), top);
}

// ------------------------------------------------------------------ navigation

int frmGraph3D::MouseActionCode() const { return nav_->MouseActionCode(); }

// ------------------------------------------------------------------ menus

void frmGraph3D::mnuAddIsobars_Click() { fraTabs3_->AddContours(); }

// Opens the tab along with the projection, so the user has its settings at hand.
void frmGraph3D::mnuAddProjection_Click() {
    fraTabs3_->ShowTab(1);
    fraTabs3_->SetProjection(true);
}

void frmGraph3D::mnuAddFooter_Click() { mnuTextDesign_Click(2); }

void frmGraph3D::mnuDelIsobars_Click() {
    chart_->Style().Contoured = false;
    chart_->Changed();
}

// Returns to the plain shaded surface, so the section lines on the surface go as well. The flags
// are set after SetProjection, which makes the result independent of what the tab leaves in the
// style.
void frmGraph3D::mnuDelProjection_Click() {
    fraTabs3_->SetProjection(false);
    fraTabs3_->hide();
    c3::ChartStyle& s = chart_->Style();
    s.CeilingContours = s.CeilingZones = false;
    s.Zoned = false;
    s.SurfaceVisible = true;
    s.Shaded = true;
    s.Contoured = false;
    chart_->Changed();
}

void frmGraph3D::mnuDiagramLook_Click() { fraTabs3_->ShowLastTab(); }

void frmGraph3D::mnuIXIY_Click() { fraTabs3_->ShowTab(6); }

// The z limits the chart holds now (a loaded template's) become the window's.
void frmGraph3D::cmdCoord3_Click() {
    // Only z is taken from the chart; x and y stay as in frame_. This precedes Open so that
    // Limits() already returns these values to the frame.
    frame_.Limits.ZMin = static_cast<float>(chart_->Style().Z.Min);
    frame_.Limits.ZMax = static_cast<float>(chart_->Style().Z.Max);
    fraCoord_->Open();
}

// The limits are stored first because both calls read them from frame_. The whole grid is computed
// again.
void frmGraph3D::SetLimits(const wbdiag::SurfaceLimits& limits) {
    frame_.Limits = limits;
    InitGraph3D();
    RecalcSurface();
}

void frmGraph3D::mnuTextDesign_Click(int Index) { fraSchrift_->Open(Index); }

// ------------------------------------------------------------------ pictures

void frmGraph3D::mnuBild_Click(int Index) { fraPrintIt_->Open(Index); }

// The tabs frame holds the line counts; the calculation and the step widths both read them here,
// so they agree.
int frmGraph3D::XLineCount() const { return fraTabs3_->XLines(); }
int frmGraph3D::YLineCount() const { return fraTabs3_->YLines(); }
int frmGraph3D::PrintScaleMethod() const { return fraPrintIt_->PrintScaleMethod(); }
int frmGraph3D::TextDesignMode() const { return fraSchrift_->TextDesignMode(); }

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
    // Cancelling leaves everything as it was. The folder is remembered only after the file has
    // been written.
    if (!wbcore::ChooseSavePath(ws, UI(), r, path)) return;
    QString err;
    if (!c3::SaveTemplate(Q(path), chart_->Style(), err)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler",
                         "Die Vorlage konnte nicht gespeichert werden:\r\n" + Utf8(err));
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
        // Remembered as soon as a file is chosen, even if it then proves unreadable, unlike in
        // mnuSaveOC3_Click.
        ws.Chart3DTemplateDir = FolderOf(path);
        // Loads into a copy of the present style, so a failed load leaves the chart unchanged.
        c3::ChartStyle s = chart_->Style();
        QString err;
        if (!c3::LoadTemplate(Q(path), s, err)) {
            UI().ShowMessage(wbcore::MsgIcon::Critical, "Fehler",
                             "Vorlage nicht lesbar\r\n" + Utf8(err));
            return;
        }
        chart_->SetStyle(s);
        // The design tabs have to follow the new style, or they would go on showing the settings
        // of the old one.
        fraTabs3_->ShowStyleState();
    }
    // Runs after the batch has ended; cancelling or a failed load returns before it.
    formResize();
}

// Shows results of the session's mixture and models.
// Its axes and values are in the units it was opened with.
bool frmGraph3D::ClosesOn(SessionChange change) {
    // For any other change the answer is false.
    return ChangesResults(change) || change == SessionChange::Units;
}

}  // namespace wb
