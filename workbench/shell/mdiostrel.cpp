#include "workbench/shell/mdiostrel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "common/liquidmodels.h"
#include "platform/mdi/menuswitch.h"
#include "platform/mdi/placement.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/databank.h"
#include "wbcore/expdatafile.h"
#include "wbcore/helpers.h"
#include "wbcore/mixtureload.h"
#include "wbcore/projectfile.h"
#include "wbcore/session.h"
#include "wbcore/workfolder.h"
#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/services/windowservices_qt.h"
#include "workbench/shell/menutables.h"
#include "workbench/shell/shellforms.h"
#include "workbench/widgets/widgetkit.h"

namespace wb {

namespace {

// 2D menu captions by item; empty = separator. The conditions (2D) and the
// function (3D) stand in the menu's second column, after the tab.
const char* const kGrafCaptions[21] = {
    "p-x-Diagramm\t(isotherm)",
    "Gleichgewichtsdiagramm x(V) vs. x(L)\t(isotherm)",
    "T-x-Diagramm\t(isobar)",
    "Gleichgewichtsdiagramm x(V) vs. x(L)\t(isobar)",
    "Dampfdruckkurve p=Fu(T)\t(isoster)",
    "",
    "Aktivitätskoeffizienten\t(isotherm / isobar)",
    "ln(f2/f1)\t(isotherm)",
    "",
    "relative Flüchtigkeit\t(isotherm / isobar)",
    "K-Werte\t(isotherm / isobar)",
    "",
    "Freie Exzessenthalpie\t(isotherm)",
    "Freie Mischungsenthalpie\t(isotherm)",
    "Mischungsenthalpie\t(isotherm)",
    "Exzessentropie T*SE\t(isotherm)",
    "Exzesswärmekapazität\t(isotherm)",
    "",
    "Dichte rhoL, rhoV vs. x\t(isotherm)",
    "Dichte rhoL, rhoV vs. x\t(isobar)",
    "Dichte rhoL, rhoV vs. T\t(isoster)",
};

const char* const k3DCaptions[9] = {
    "Druck\tp = Fu (x2(L), T)",
    "Temperatur\tT = Fu (x2(L), p)",
    "Dampfphase\tx2(V) = Fu (x2(L), T)",
    "Dampfphase\tx2(V) = Fu (x2(L), p)",
    "",
    "Freie Exzessenthalpie\tgE = Fu(x2(L), T)",
    "Freie Mischungsenthalpie\tgM = Fu(x2(L), T)",
    "Mischungsenthalpie\thE = Fu(x2(L), T)",
    "Exzessentropie\tT * sE = Fu(x2(L), T)",
};

// The links an item needs besides registered windows.
const QString kDriver2D = QStringLiteral("ShowDiagram2D");
const QString kDriver3D = QStringLiteral("ShowDiagram3D");
const QString kConditions = QStringLiteral("ShowConditions");

}  // namespace

mdiOstrel::mdiOstrel(const wbcore::StartupContext& ctx, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mdiOstrel"));
    setWindowTitle(QStringLiteral(
        "Ostrel-6   Phasengleichgewichte Dampf-Flüssigkeit-(Flüssigkeit) und Mischungsfunktionen"));
    area_ = new QMdiArea;
    area_->setBackground(QColor(0x5a, 0x6e, 0x82));
    // A window becomes active as it is, beside a maximised one: a tool
    // window is never maximised, the empty main-menu child neither.
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    forms_.SetArea(area_);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area_, 1);
    buildFirstUserPanel();
    layout->addWidget(picture1_);
    setCentralWidget(central);

    buildToolbar();
    buildMenus();
    menuSwitch_ = new platform::MdiMenuSwitch(area_, menuBar());
    RegisterWorkbenchForms(forms_, *this);
    connect(&Session(), &SessionEvents::Changed, this, [this](SessionChange change) {
        if (change == SessionChange::MeasuredPoints) enablePointItems();
        // (The substance-data editor may have renamed a substance.)
        if (change == SessionChange::Models) FillSubstanceMenu();
    });
    MDIForm_Load(ctx);
}

mdiOstrel::~mdiOstrel() {
    if (Links().main == this) Links() = {};
}

// ---------------------------------------------------------------- layout

void mdiOstrel::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(24, 24));
    struct Button {
        int index;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    // Buttons 1, 3 and 5 carry no action: they separate the groups.
    const Button buttons[] = {{2, QStyle::SP_FileIcon, " Neues Projekt  "},
                              {4, QStyle::SP_BrowserReload, " Letzte Sitzung laden "},
                              {6, QStyle::SP_DirOpenIcon, " ein existierendes Projekt laden "},
                              {7, QStyle::SP_DialogSaveButton, " aktuelles Projekt speichern "}};
    for (const Button& b : buttons) {
        if (b.index != 7) toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(style()->standardIcon(b.icon), QString());
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString name = IndexedName("Toolbar1", b.index);
        a->setObjectName(name);
        actions_.insert(name, a);
        stateEnabled_.insert(name, true);
        const int index = b.index;
        connect(a, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
    }
    auto* spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    cmdErstnutzer_ = new QPushButton(QStringLiteral("Tip für Erstnutzer          (ein/aus)"));
    cmdErstnutzer_->setObjectName(QStringLiteral("cmdErstnutzer"));
    cmdErstnutzer_->setDefault(true);
    connect(cmdErstnutzer_, &QPushButton::clicked, this, &mdiOstrel::cmdErstnutzer_Click);
    toolbar_->addWidget(cmdErstnutzer_);
    auto* margin = new QWidget;
    margin->setFixedWidth(Px(200));
    toolbar_->addWidget(margin);
}

void mdiOstrel::buildFirstUserPanel() {
    picture1_ = new QFrame;
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFixedHeight(Px(1644));
    picture1_->setAutoFillBackground(true);
    QPalette pal = picture1_->palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    picture1_->setPalette(pal);
    picture1_->installEventFilter(this);
    const char* const captions[5] = {
        "Falls Sie noch nicht mit Ostrel vertraut sind: ",
        "(1)  Beginnen Sie mit einem neuen Projekt (Klick auf  Icon links oben)",
        "(2)  Wählen Sie eine Datenbank, dann die gewünschten Stoffe. Wenn im Fenster "
        "\"Gemisch-Komponenten\" alle gewünscheten Stoffe stehen => Klick \"Gemisch OK\" ",
        "(3)  Wählen Sie die gewünschten Rechenmodelle; für den Anfang am besten "
        "\"Aktivitätskoeffizienten/UNIFAC\" einstellen",
        "(4) Danach steht im Hauptmenü die Ausführung von  2D/3D-Diagramm-,  Destillations- oder "
        "Flash-Berechnungen bereit "};
    const int tops[5] = {120, 480, 720, 960, 1200};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]), picture1_);
        l->setObjectName(IndexedName("Label1", i));
        l->move(Px(120), Px(tops[i]));
        if (i == 0) {
            QFont f = l->font();
            f.setBold(true);
            f.setUnderline(true);
            l->setFont(f);
        }
        l->installEventFilter(this);
        labels_ << l;
    }
}

QAction* mdiOstrel::addItem(QMenu* menu, const QString& name, const QString& caption,
                            const QStringList& needs) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    actions_.insert(name, a);
    menuOrder_ << name;
    stateEnabled_.insert(name, true);
    if (!needs.isEmpty()) needs_.insert(name, needs);
    return a;
}

QMenu* mdiOstrel::addMenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* m = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    actions_.insert(name, m->menuAction());
    menuOrder_ << name;
    stateEnabled_.insert(name, true);
    return m;
}

// The menu bar in its order: Daten, Stoffwahl, Modelle, the 2D and 3D
// diagrams, Destillation, Berechnungen, Optionen, Fenster, Hilfe; then the
// X-Y editor's pop-up menu.
void mdiOstrel::buildMenus() {
    BuildDataMenu();
    onClick(addTopItem("mnuStoff", "&Stoffwahl", "frmStoffwahl"), &mdiOstrel::mnuStoff_Click);
    onClick(addTopItem("mnuModell", "&Modelle", "frmVModell"), &mdiOstrel::mnuModell_Click);

    BuildDiagram2DMenu();
    BuildDiagram3DMenu();
    BuildDistillationAndCalcMenus();
    onClick(addTopItem("mnuOptions", "&Optionen", "frmOptions"), &mdiOstrel::mnuOptions_Click);

    // "&Fenster...": the open child windows.
    mnuWindow_ = addMenu(nullptr, QStringLiteral("mnuWindow"), QStringLiteral("&Fenster..."));
    connect(mnuWindow_, &QMenu::aboutToShow, this, &mdiOstrel::fillWindowMenu);

    QMenu* help = addMenu(nullptr, QStringLiteral("mnuHelp"), QStringLiteral("&Hilfe..."));
    onClick(addItem(help, "mnuAbout", "Über dieses Programm"), &mdiOstrel::mnuAbout_Click);
    onClick(addItem(help, "mnuIndex", "Hilfeindex"), &mdiOstrel::mnuIndex_Click);
    onClick(addItem(help, "mnuTip", "Tipps zeigen"), &mdiOstrel::mnuTip_Click);
    onClick(addItem(help, "mnuInfo", "Copyright, Kontakt"), &mdiOstrel::mnuInfo_Click);

    BuildXyEditorPopup();

    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        if (!menuOrder_.contains(it.key())) menuOrder_ << it.key();
}

// " &Daten...": databank, sessions and projects, measured data, fitting,
// substance data, UNIFAC tables, exit.
void mdiOstrel::BuildDataMenu() {
    QMenu* daten = addMenu(nullptr, QStringLiteral("mnuDaten"), QStringLiteral(" &Daten..."));
    connect(daten, &QMenu::aboutToShow, this, &mdiOstrel::mnuDaten_Click);
    onClick(addItem(daten, "mnuOpenBank", "Datenbank öffnen / neues Projekt"),
            &mdiOstrel::mnuOpenBank_Click);
    daten->addSeparator();
    onClick(addItem(daten, "mnuLoadLastSession", "letzte Sitzung laden"),
            &mdiOstrel::mnuLoadLastSession_Click);
    onClick(addItem(daten, "mnuLoadProject", "ein Projekt laden"),
            &mdiOstrel::mnuLoadProject_Click);
    onClick(addItem(daten, "mnuSaveProject", "aktuelles Projekt speichern unter ..."),
            &mdiOstrel::mnuSaveProject_Click);
    daten->addSeparator();
    QMenu* status = addMenu(daten, QStringLiteral("mnuStatus"), QStringLiteral("Status ..."));
    onClick(addItem(status, "mnuKompStatus", "Datenbank/Mischungskomponenten"),
            &mdiOstrel::mnuKompStatus_Click);
    onClick(addItem(status, "mnuBatchStatus", "T-p-x-Daten"), &mdiOstrel::mnuBatchStatus_Click);
    daten->addSeparator();
    onClick(addItem(daten, "mnuExpInput", "exp. T-p-x-Daten  Neueingabe / Laden (*.EX5)",
                    {"frmTpxEdit"}),
            &mdiOstrel::mnuExpInput_Click);
    onClick(addItem(daten, "mnuExpEdit", "exp. T-p-x-Daten  Sichten / Editieren ", {"frmTpxEdit"}),
            &mdiOstrel::mnuExpEdit_Click);
    daten->addSeparator();
    onClick(addItem(daten, "mnuEditXY", "XY-Editor (X-Y-Daten laden | eingeben | editieren)",
                    {"frmManuInput"}),
            &mdiOstrel::mnuEditXY_Click);
    daten->addSeparator();
    onClick(addItem(daten, "mnuFit", "Fitting von kij- bzw. GE-Modell-Param. an exp. Daten",
                    {"frmFitting"}),
            &mdiOstrel::mnuFit_Click);
    onClick(
        addItem(daten, "mnuKonsTest", "Konsistenztest für experimentelle Daten", {"frmFitting"}),
        &mdiOstrel::mnuKonsTest_Click);
    daten->addSeparator();
    QMenu* edit = addMenu(daten, QStringLiteral("mnuEdit"),
                          QStringLiteral("Stoffdaten einsehen/editieren für Stoff ... "));
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        QAction* a = addItem(edit, IndexedName("mnuSubEdit", i), QStringLiteral("Stoff%1").arg(i),
                             {"frmAEdit"});
        connect(a, &QAction::triggered, this, [this, i] { mnuSubEdit_Click(i); });
    }
    daten->addSeparator();
    onClick(addItem(daten, "mnuOUnif", "UNIFAC Strukturgruppen-Tabelle"),
            &mdiOstrel::mnuOUnif_Click);
    onClick(addItem(daten, "mnuMUnif", "Mod. UNIFAC Strukturgruppen-Tabelle"),
            &mdiOstrel::mnuMUnif_Click);
    daten->addSeparator();
    QAction* exit = addItem(daten, "mnuExit", "Exit");
    exit->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    exit->setShortcutContext(Qt::WindowShortcut);
    onClick(exit, &mdiOstrel::mnuExit_Click);
}

// "Diagramme-&2D (binär)..." with the derivative sub-menus of gE and
// delta(M)g.
void mdiOstrel::BuildDiagram2DMenu() {
    const QStringList diagram2D{kConditions, kDriver2D};
    QMenu* g2 =
        addMenu(nullptr, QStringLiteral("mnuGraph2D"), QStringLiteral("Diagramme-&2D (binär)..."));
    // The models may have changed in a child window since the main window
    // was last activated.
    connect(g2, &QMenu::aboutToShow, this, &mdiOstrel::showDerivativeItems);
    for (int i = 0; i <= 20; ++i) {
        const QString caption = QString::fromUtf8(kGrafCaptions[i]);
        if (caption.isEmpty()) {
            g2->addSeparator();
            continue;
        }
        if (i == 12 || i == 13) {
            const bool mixing = i == 13;
            QMenu* sub = addMenu(g2, IndexedName("graf", i), caption);
            needs_.insert(IndexedName("graf", i), diagram2D);
            connect(sub, &QMenu::aboutToShow, this, [this, i] { graf_Click(i); });
            const char* base = mixing ? "graf1" : "graf2";
            for (int k = 0; k <= 7; ++k) {
                if (k == 1) {
                    sub->addSeparator();
                    continue;
                }
                const QString text = k == 0 ? (mixing ? QStringLiteral("0. Ableitung delta(M)g")
                                                      : QStringLiteral("0. Ableitung GE"))
                                            : QStringLiteral("%1. Ableitung nach x2").arg(k - 1);
                QAction* a = addItem(sub, IndexedName(base, k), text, diagram2D);
                connect(a, &QAction::triggered, this, [this, mixing, k] {
                    if (mixing)
                        graf1_Click(k);
                    else
                        graf2_Click(k);
                });
            }
            continue;
        }
        QAction* a = addItem(g2, IndexedName("graf", i), caption, diagram2D);
        connect(a, &QAction::triggered, this, [this, i] { graf_Click(i); });
    }
}

// "Diagramme-&3D (binär)...".
void mdiOstrel::BuildDiagram3DMenu() {
    QMenu* g3 =
        addMenu(nullptr, QStringLiteral("mnuGraph3D"), QStringLiteral("Diagramme-&3D (binär)..."));
    for (int i = 0; i <= 8; ++i) {
        if (i == 4) {
            g3->addSeparator();
            continue;
        }
        QAction* a =
            addItem(g3, IndexedName("mnu3DSub", i), QString::fromUtf8(k3DCaptions[i]), {kDriver3D});
        connect(a, &QAction::triggered, this, [this, i] { mnu3DSub_Click(i); });
    }
}

// "D&estillation..." and "&Berechungen...".
void mdiOstrel::BuildDistillationAndCalcMenus() {
    // "D&estillation..."
    QMenu* dest = addMenu(nullptr, QStringLiteral("mnuDest"), QStringLiteral("D&estillation..."));
    onClick(addItem(dest, "mnuThiele", "Trennstufen nach Thiele/McCabe (binär)",
                    {kConditions, kDriver2D, QStringLiteral("frmThieleMcCabe")}),
            &mdiOstrel::mnuThiele_Click);
    dest->addSeparator();
    onClick(addItem(dest, "mnuBatchDist", "Batch-Mehrstoff-Destillation",
                    {kConditions, QStringLiteral("frmBatchDist")}),
            &mdiOstrel::mnuBatchDist_Click);

    // "&Berechungen..."
    QMenu* calc = addMenu(nullptr, QStringLiteral("mnuCalc"), QStringLiteral("&Berechungen..."));
    connect(addItem(calc, "calc(1)", "T-p-eta(V)-(Dichte)-Berechnungen (Flash)", {"frmCalcInput"}),
            &QAction::triggered, this, [this] { calc_Click(1); });
    calc->addSeparator();
    connect(addItem(calc, "calc(3)", "Aktivitätskoeffizienten, ...", {"frmCalcInput"}),
            &QAction::triggered, this, [this] { calc_Click(3); });
}

// The X-Y editor's pop-up menu; not in the menu bar.
void mdiOstrel::BuildXyEditorPopup() {
    mnuEdit2_ = new QMenu(QStringLiteral("PopUp-menue für Xy-editor"), this);
    mnuEdit2_->setObjectName(QStringLiteral("mnuEdit2"));
    actions_.insert(QStringLiteral("mnuEdit2"), mnuEdit2_->menuAction());
    menuOrder_ << QStringLiteral("mnuEdit2");
    stateEnabled_.insert(QStringLiteral("mnuEdit2"), true);
    mnuEdit2_->menuAction()->setVisible(false);
    onClick(addItem(mnuEdit2_, "mnuCopy2", "Kopieren", {"frmManuInput"}),
            &mdiOstrel::mnuCopy2_Click);
    onClick(addItem(mnuEdit2_, "mnuPaste2", "Einfügen", {"frmManuInput"}),
            &mdiOstrel::mnuPaste2_Click);
    QMenu* erase = addMenu(mnuEdit2_, QStringLiteral("mnuErase2"), QStringLiteral("Löschen"));
    onClick(addItem(erase, "mnuSubDelNull2", "markierte Zelle(n) => 0", {"frmManuInput"}),
            &mdiOstrel::mnuSubDelNull2_Click);
    onClick(addItem(erase, "mnuSubDelLine2", "markierte Zeile(n) entfernen", {"frmManuInput"}),
            &mdiOstrel::mnuSubDelLine2_Click);
}

QAction* mdiOstrel::addTopItem(const char* name, const char* caption, const char* form) {
    QAction* a = menuBar()->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromUtf8(name));
    actions_.insert(a->objectName(), a);
    menuOrder_ << a->objectName();
    stateEnabled_.insert(a->objectName(), true);
    needs_.insert(a->objectName(), {QString::fromUtf8(form)});
    return a;
}

void mdiOstrel::onClick(QAction* a, void (mdiOstrel::*slot)()) {
    connect(a, &QAction::triggered, this, slot);
}

void mdiOstrel::fillWindowMenu() {
    mnuWindow_->clear();
    const QList<QMdiSubWindow*> subs = area_->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        QAction* a = mnuWindow_->addAction(sub->windowTitle());
        a->setCheckable(true);
        a->setChecked(sub == area_->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] {
            if (area_->subWindowList().contains(sub)) area_->setActiveSubWindow(sub);
        });
    }
}

// ---------------------------------------------------------------- menu state

QAction* mdiOstrel::Menu(const QString& name) const { return actions_.value(name, nullptr); }

bool mdiOstrel::available(const QString& name) const {
    for (const QString& need : needs_.value(name)) {
        const WindowLinks& links = Links();
        if (need == kDriver2D) {
            if (!links.graph2d) return false;
        } else if (need == kDriver3D) {
            if (!links.graph3d) return false;
        } else if (need == kConditions) {
            if (!links.conditions) return false;
        } else if (!forms_.Available(need)) {
            return false;
        }
    }
    return true;
}

void mdiOstrel::applyEnabled(const QString& name) {
    if (QAction* a = Menu(name)) a->setEnabled(stateEnabled_.value(name, true) && available(name));
}

void mdiOstrel::SetMenuEnabled(const QString& name, bool enabled) {
    if (!actions_.contains(name)) return;
    stateEnabled_[name] = enabled;
    applyEnabled(name);
}

void mdiOstrel::SetMenuVisible(const QString& name, bool visible) {
    if (QAction* a = Menu(name)) a->setVisible(visible);
}

void mdiOstrel::RefreshMenus() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) applyEnabled(it.key());
}

void mdiOstrel::unload(std::initializer_list<const char*> names) {
    for (const char* n : names) forms_.Unload(QString::fromUtf8(n));
}

// ---------------------------------------------------------------- start-up

void mdiOstrel::MDIForm_Load(const wbcore::StartupContext& ctx) {
    wbcore::WorkbenchState& ws = WS();
    wbcore::InitSessionDefaults(ws, ctx, &UI());
    picture1_->hide();
    for (const char* base : {"graf1", "graf2"})
        for (int k = 4; k <= 7; ++k) Menu(IndexedName(base, k))->setVisible(false);

    for (const char* off :
         {"mnuStatus", "mnuExpInput", "mnuExpEdit", "mnuEdit", "mnuStoff", "mnuModell",
          "mnuGraph2D", "mnuGraph3D", "mnuDest", "mnuCalc", "mnuOptions", "mnuFit", "mnuKonsTest"})
        stateEnabled_[QString::fromUtf8(off)] = false;
    RefreshMenus();

    // frmPhantom: the empty child window without menus.
    auto* phantom = new QWidget;
    phantom->setObjectName(QStringLiteral("frmPhantom"));
    phantom->setWindowTitle(QStringLiteral("Hauptfenster"));
    phantom_ = area_->addSubWindow(phantom, Qt::FramelessWindowHint);
    phantom_->setObjectName(QStringLiteral("frmPhantomWindow"));
    phantom_->setMinimumSize(0, 0);
    phantom->setMinimumSize(0, 0);
    phantom_->resize(0, 0);
    phantom_->show();
    forms_.Adopt(QStringLiteral("frmPhantom"), phantom);

    SetMenuEnabled(QStringLiteral("mnuSaveProject"), false);
    SetMenuEnabled(QStringLiteral("Toolbar1(7)"), false);

    if (QWidget* tip = ShowTips(area_, false)) forms_.Adopt(QStringLiteral("frmTip"), tip);
}

bool mdiOstrel::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) MDIForm_Activate();
    return QMainWindow::event(e);
}

// The 3rd to 6th derivatives only for an analytic activity model.
void mdiOstrel::showDerivativeItems() {
    const bool higher = HigherDerivativesVisible(WS());
    for (const char* base : {"graf1", "graf2"})
        for (int k = 4; k <= 7; ++k) Menu(IndexedName(base, k))->setVisible(higher);
}

void mdiOstrel::MDIForm_Activate() {
    showDerivativeItems();
    for (const char* m : {"mnuGraph2D", "mnuGraph3D", "mnuDest", "mnuCalc"})
        Menu(QString::fromUtf8(m))->setVisible(true);
}

void mdiOstrel::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    MDIForm_Resize();
}

void mdiOstrel::MDIForm_Resize() {
    // The button sits at the toolbar's right end with a margin of 200 twips;
    // the labels of the panel span the screen.
    const QScreen* screen = this->screen();
    const int width = screen ? screen->geometry().width() : this->width();
    for (QLabel* l : labels_) l->setFixedWidth(std::max(width, l->sizeHint().width()));
}

void mdiOstrel::cmdErstnutzer_Click() { picture1_->setVisible(!picture1_->isVisible()); }

bool mdiOstrel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease &&
        (watched == picture1_ || labels_.contains(qobject_cast<QLabel*>(watched)))) {
        picture1_->hide();
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void mdiOstrel::FocusPhantom() {
    if (phantom_) {
        area_->setActiveSubWindow(phantom_);
        menuSwitch_->Follow(phantom_);
    }
}

// ---------------------------------------------------------------- data menu

void mdiOstrel::mnuDaten_Click() {
    unload({"frmTip"});
    enablePointItems();
}

// The items of measured points follow the session's points.
void mdiOstrel::enablePointItems() {
    const wbcore::WorkbenchState& ws = WS();
    const bool fit = ws.ExpCount > 4 && ws.thermo.mix.NumComponents == 2;
    SetMenuEnabled(QStringLiteral("mnuFit"), fit);
    SetMenuEnabled(QStringLiteral("mnuExpEdit"), ws.ExpCount > 0);
    SetMenuEnabled(QStringLiteral("mnuKonsTest"),
                   fit && ws.thermo.models.PhiPhiConcept == wbcore::kFalse);
    SetMenuEnabled(QStringLiteral("mnuCopy2"), ws.XyPointCount > 0);
    SetMenuEnabled(QStringLiteral("mnuErase2"), ws.XyPointCount > 0);
}

void mdiOstrel::SelectAndLoadBank(bool& BErr) {
    wbcore::WorkbenchState& ws = WS();
    BErr = false;
    wbcore::FileDialogRequest r;
    r.Title = wbcore::kBankDialogTitle;
    r.Filter = wbcore::kBankDialogFilter;
    r.DefaultExt = wbcore::kBankDialogDefaultExt;
    r.InitialName = ws.BankFileName;
    r.InitialDir = ws.BankDir;
    std::string path;
    if (!UI().OpenFileDialog(r, path)) {
        BErr = true;
        return;
    }
    BErr = wbcore::OpenChosenBank(ws, path, UI());
}

void mdiOstrel::mnuOpenBank_Click() {
    wbcore::WorkbenchState& ws = WS();
    unload({"frmStoffwahl"});
    bool BErr = false;
    SelectAndLoadBank(BErr);
    if (BErr) return;
    wbcore::ResetProject(ws);
    Session().Announce(SessionChange::Bank);
    for (const char* m :
         {"mnuModell", "mnuCalc", "mnuOptions", "mnuGraph2D", "mnuGraph3D", "mnuDest"})
        SetMenuEnabled(QString::fromUtf8(m), false);
    SetMenuEnabled(QStringLiteral("mnuStatus"), true);
    SetMenuEnabled(QStringLiteral("mnuStoff"), true);
    ws.thermo.mix.NumComponents = 0;
    // No mixture: nothing to save, no substance to edit.
    for (const char* m : {"mnuSaveProject", "Toolbar1(7)", "mnuEdit"})
        SetMenuEnabled(QString::fromUtf8(m), false);
    mnuStoff_Click();
}

void mdiOstrel::EnableMenusAfterLoad() {
    for (const char* m : {"mnuStoff", "mnuModell", "mnuStatus", "mnuCalc", "mnuOptions", "mnuDest",
                          "mnuExpInput", "mnuEdit", "mnuSaveProject", "Toolbar1(7)"})
        SetMenuEnabled(QString::fromUtf8(m), true);
    enableMixtureItems();
}

// The items that the mixture's size and the concept decide: the binary
// diagrams and McCabe-Thiele need two components, the batch distillation
// and the activity coefficients the gamma-phi concept.
void mdiOstrel::enableMixtureItems() {
    const wbcore::WorkbenchState& ws = WS();
    const bool binary = ws.thermo.mix.NumComponents == 2;
    for (const char* m : {"mnuGraph2D", "mnuGraph3D", "mnuThiele"})
        SetMenuEnabled(QString::fromUtf8(m), binary);
    const bool gammaPhi = ws.thermo.models.PhiPhiConcept == wbcore::kFalse;
    SetMenuEnabled(QStringLiteral("mnuBatchDist"), gammaPhi);
    SetMenuEnabled(QStringLiteral("calc(3)"), gammaPhi);
}

void mdiOstrel::afterProjectLoad() {
    wbcore::WorkbenchState& ws = WS();
    ws.Component1Index = 1;
    ws.Component2Index = 2;
    Session().Announce(SessionChange::Project);
    EnableMenusAfterLoad();
    FillSubstanceMenu();
    forms_.Show(QStringLiteral("frmVModell"));
    mnuKompStatus_Click();
}

void mdiOstrel::mnuLoadLastSession_Click() {
    wbcore::WorkbenchState& ws = WS();
    bool OK = false;
    // The loader checks the mixture's data; on any failure the session stays.
    wbcore::LoadLastSession(ws, OK, UI(), wbcore::BankMixtureLoader(UI()));
    if (!OK) return;
    afterProjectLoad();
}

void mdiOstrel::mnuLoadProject_Click() {
    bool OK = false;
    wbcore::OpenProject(WS(), OK, UI(), wbcore::BankMixtureLoader(UI()));
    if (!OK) return;
    afterProjectLoad();
}

void mdiOstrel::mnuSaveProject_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (!wbcore::HasLoadedMixture(ws)) return;
    wbcore::SaveDialogRequest r;
    r.Title = "Projekt speichern unter ...";
    r.Filter = "Ostrel-Projektfile (*.OSC)|*.OSC";
    r.DefaultExt = ".OSC";
    r.InitialName = ws.ProjectFileName;
    r.InitialDir = ws.ProjectDir;
    std::string path;
    if (!wbcore::ChooseSavePath(ws, UI(), r, path)) return;
    ws.ProjectFileName = path;
    wbcore::SaveProjectFile(ws, path, UI());
}

void mdiOstrel::mnuKompStatus_Click() { ShowKompStatus(WS(), UI()); }

void mdiOstrel::mnuBatchStatus_Click() { ShowBatchStatus(WS(), UI()); }

void mdiOstrel::mnuExpInput_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.thermo.mix.NumComponents != 2) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Nur für 2-Stoff-Gemische möglich.");
        return;
    }
    // Points not yet saved are offered for saving before they are cleared.
    if (!offerUnsavedExpData()) return;
    wbcore::ClearExpData(ws);
    ws.ExpUnsaved = wbcore::kTrue;
    // An open editor starts afresh on the cleared points.
    unload({"frmTpxEdit"});
    ShowTpxEditor(forms_, true);
}

void mdiOstrel::mnuExpEdit_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.ExpCount <= 0) return;
    QWidget* editor = ShowTpxEditor(forms_, false);
    if (!editor) return;
    // The file name behind its first folder separator.
    QString name = Q(ws.ExpFileName);
    const int cut = name.indexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
    if (cut >= 0) name = name.mid(cut + 1);
    editor->setWindowTitle(QStringLiteral("Daten editieren ") + name);
}

void mdiOstrel::mnuEditXY_Click() {
    unload({"frmManuInput"});
    forms_.Show(QStringLiteral("frmManuInput"));
}

void mdiOstrel::mnuFit_Click() {
    forms_.Show(QStringLiteral("frmFitting"));
    forms_.Show(QStringLiteral("frmVModell"));
}

void mdiOstrel::mnuSubEdit_Click(int Index) {
    if (SetupLink* setup = Links().setup) setup->ShowSubstanceEditor(Index);
}

void mdiOstrel::mnuStoff_Click() { forms_.Show(QStringLiteral("frmStoffwahl")); }
void mdiOstrel::mnuModell_Click() { forms_.Show(QStringLiteral("frmVModell")); }
void mdiOstrel::mnuOptions_Click() { forms_.Show(QStringLiteral("frmOptions")); }

void mdiOstrel::FillSubstanceMenu() {
    const thermo::MixtureData& mix = WS().thermo.mix;
    const int n = mix.NumComponents;
    if (n <= 0) return;
    for (int i = 1; i <= common::kMaxComponents; ++i) {
        QAction* a = Menu(IndexedName("mnuSubEdit", i));
        if (i <= n && i < static_cast<int>(mix.ComponentInfo.size())) {
            a->setText(Q(mix.ComponentInfo[static_cast<std::size_t>(i)].Name.str()));
            a->setVisible(true);
        } else {
            a->setVisible(false);
        }
    }
}

void mdiOstrel::MixtureAccepted(bool dataLoadedOK) {
    for (const char* m :
         {"mnuModell", "mnuStoff", "mnuExpInput", "mnuEdit", "mnuSaveProject", "Toolbar1(7)"})
        SetMenuEnabled(QString::fromUtf8(m), dataLoadedOK);
    FillSubstanceMenu();
}

void mdiOstrel::ModelsAccepted(bool complete) {
    const wbcore::WorkbenchState& ws = WS();
    const bool gammaPhi = ws.thermo.models.PhiPhiConcept == wbcore::kFalse;
    SetMenuEnabled(QStringLiteral("graf(6)"), gammaPhi);
    SetMenuEnabled(QStringLiteral("graf(7)"), gammaPhi);
    for (const char* g : {"graf(18)", "graf(19)", "graf(20)"})
        SetMenuEnabled(QString::fromUtf8(g), !gammaPhi);
    for (const char* v : {"mnuGraph2D", "mnuGraph3D", "mnuCalc", "mnuDest"})
        SetMenuVisible(QString::fromUtf8(v), true);
    showDerivativeItems();
    if (!complete) return;
    for (const char* m : {"mnuCalc", "mnuOptions", "mnuDest"})
        SetMenuEnabled(QString::fromUtf8(m), true);
    enableMixtureItems();
}

void mdiOstrel::MixtureRefused() {
    for (const char* m : {"mnuModell", "mnuDest", "mnuGraph2D", "mnuGraph3D", "mnuCalc",
                          "mnuOptions", "mnuSaveProject", "Toolbar1(7)"})
        SetMenuEnabled(QString::fromUtf8(m), false);
}

void mdiOstrel::ShowOUnifacTable() {
    if (QWidget* w = wb::ShowUnifacTable(area_, false))
        forms_.Adopt(QStringLiteral("frmUnifInkr"), w);
}

void mdiOstrel::ShowFracText(const QString& text) {
    if (QWidget* w = wb::ShowFracText(area_, text)) forms_.Adopt(QStringLiteral("frmFracText"), w);
}

void mdiOstrel::UnloadLater(QWidget* window) {
    QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(window)] {
        if (!w) return;
        for (const QString& name : forms_.LoadedNames())
            if (forms_.Form(name) == w) {
                forms_.Unload(name);
                return;
            }
        QWidget* top = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) top = sub;
        top->close();
    });
}

void mdiOstrel::ShowMUnifacTable() {
    if (QWidget* w = wb::ShowUnifacTable(area_, true))
        forms_.Adopt(QStringLiteral("frmUnifInkr"), w);
}

// ---------------------------------------------------------------- diagrams, calculations

void mdiOstrel::showDiagram2D(ConditionsAnswer answer, bool distillation) {
    if (Diagram2DLink* graph = Links().graph2d)
        graph->ShowDiagram(WS().DiagramType, answer == ConditionsAnswer::DrawNow, distillation);
}

ConditionsAnswer mdiOstrel::askConditions(bool distillation) {
    ConditionsLink* conditions = Links().conditions;
    return conditions ? conditions->ShowConditions(this, distillation)
                      : ConditionsAnswer::Cancelled;
}

void mdiOstrel::graf_Click(int Index) {
    wbcore::WorkbenchState& ws = WS();
    unload({"frmGraph2D"});
    bool subMenu = false;
    if (!ApplyDiagram2DMenu(ws, Index, subMenu) || subMenu) return;
    const ConditionsAnswer answer = askConditions(false);
    if (answer == ConditionsAnswer::Cancelled) return;
    if (ws.thermo.models.GEModel == common::kIdealLiquid &&
        ws.DiagramType == thermo::kLnGammaRatio) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "keine Ausführung",
                         "für ideales Mischungsverhalten ist der Test\r\n"
                         "auf Konsistenz der Aktivitätskoeffizienten nicht sinnvoll.\r\n");
        return;
    }
    showDiagram2D(answer, false);
}

void mdiOstrel::graf1_Click(int Index) {
    wbcore::WorkbenchState& ws = WS();
    if (!ApplyDiagram2DSubMenu(ws, true, Index)) return;
    const ConditionsAnswer answer = askConditions(false);
    if (answer != ConditionsAnswer::Cancelled) showDiagram2D(answer, false);
}

void mdiOstrel::graf2_Click(int Index) {
    wbcore::WorkbenchState& ws = WS();
    if (!ApplyDiagram2DSubMenu(ws, false, Index)) return;
    const ConditionsAnswer answer = askConditions(false);
    if (answer != ConditionsAnswer::Cancelled) showDiagram2D(answer, false);
}

void mdiOstrel::mnu3DSub_Click(int Index) {
    const int kind = Diagram3DTypeOfItem(Index);
    if (kind < 0) return;
    try {
        unload({"frmGraph3D"});
        WS().Diagram3DType = kind;
        if (Diagram3DLink* graph = Links().graph3d) graph->ShowDiagram3D();
    } catch (const std::exception& e) {
        // The fixed text, and what actually went wrong.
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         std::string("Das 3D-Graphikmodul wurde bei der Installation nicht "
                                     "ordnungsgemäß registriert.\r\nBitte versuchen Sie eine "
                                     "manuelle Registrierung (s. unsere Website).\r\n\r\nUrsache: ") +
                             e.what());
    }
}

void mdiOstrel::mnuThiele_Click() {
    wbcore::WorkbenchState& ws = WS();
    unload({"frmGraph2D"});
    ApplyThieleMenu(ws);
    unload({"frmThieleMcCabe", "frmBatchDist", "frmDistProtokoll", "frmGraph2D", "frmGraph3D",
            "frmCalcInput", "frmCalcOut"});
    const ConditionsAnswer answer = askConditions(true);
    if (answer != ConditionsAnswer::Cancelled) {
        showDiagram2D(answer, true);
        forms_.Show(QStringLiteral("frmThieleMcCabe"));
        placeMcCabeBesideItsDiagram();
    }
}

// The McCabe-Thiele dialog beside its diagram where the diagram keeps half
// the screen's width; else at the screen's right edge below the diagram's
// title bar and buttons, where it can be moved by its title bar.
void mdiOstrel::placeMcCabeBesideItsDiagram() {
    QWidget* dialog = forms_.Form(QStringLiteral("frmThieleMcCabe"));
    QWidget* graph = forms_.Form(QStringLiteral("frmGraph2D"));
    auto* sub = graph ? qobject_cast<QMdiSubWindow*>(graph->parentWidget()) : nullptr;
    if (!dialog || !sub || !dialog->screen()) return;
    const QWidget* chart = graph->findChild<QWidget*>(QStringLiteral("Chart2D1"));
    const int clearBelow = (chart ? chart : graph)->mapToGlobal(QPoint(0, 0)).y();
    platform::PlaceBeside(sub, dialog, dialog->screen()->availableGeometry().width() / 2,
                          clearBelow);
}

void mdiOstrel::mnuBatchDist_Click() {
    wbcore::WorkbenchState& ws = WS();
    if (BatchDistRefused(ws)) {
        UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                         "Für die Batch-Destillation ist das Aktivitätskoeffizienten-Modell\r\n"
                         "nach REDLICH/KISTER nicht implementiert.\r\n"
                         "Wählen Sie im Fenster \"Modelle\" ein anderes Modell. ");
        return;
    }
    unload({"frmGraph2D"});
    ApplyBatchDistMenu(ws);
    unload({"frmBatchDist", "frmThieleMcCabe", "frmDistProtokoll", "frmGraph2D", "frmGraph3D",
            "frmCalcInput", "frmCalcOut"});
    if (askConditions(true) != ConditionsAnswer::Cancelled)
        forms_.Show(QStringLiteral("frmBatchDist"));
    StartBatchDistLog(ws);
}

void mdiOstrel::calc_Click(int Index) {
    wbcore::WorkbenchState& ws = WS();
    const std::string oldLog = ws.LogFileName;
    const int kind = CalcKindOfMenuItem(Index);
    bool lost = false;
    if (!ApplyCalcMenu(ws, kind, lost)) return;
    if (lost)
        UI().ShowMessage(
            wbcore::MsgIcon::Exclamation, "Warnung",
            "Die Protokollzeilen konnten nicht in die Datei " + oldLog + " geschrieben werden.");
    unload({"frmBatchDist", "frmThieleMcCabe", "frmDistProtokoll", "frmGraph2D", "frmGraph3D",
            "frmCalcInput", "frmCalcOut"});
    if (CalcLink* calc = Links().calc) calc->ShowCalcInput(static_cast<wbcore::CalcKindCode>(kind));
}

void mdiOstrel::mnuKonsTest_Click() {
    if (ApplyConsistencyTest(WS())) {
        if (FrontendLink* f = Links().frontends) f->ShowFitting(true);
        return;
    }
    UI().ShowMessage(wbcore::MsgIcon::Critical, "Ausführung nicht möglich",
                     "Für einen Konsistenztest müssen Flüssigkeits-\r\n"
                     "und Dampfphasenzusammensetzung gegeben sein.");
}

// ---------------------------------------------------------------- help, toolbar, pop-up

void mdiOstrel::mnuAbout_Click() { ShowHelpContext(this, 33390); }
void mdiOstrel::mnuIndex_Click() { ShowHelpContext(this, 33410); }

void mdiOstrel::mnuTip_Click() {
    if (QWidget* tip = ShowTips(area_, true)) forms_.Adopt(QStringLiteral("frmTip"), tip);
}

void mdiOstrel::mnuInfo_Click() { ShowInfo(UI()); }

void mdiOstrel::Toolbar1_ButtonClick(int Index) {
    unload({"frmGraph2D", "frmGraph3D", "frmAEdit", "frmCalcInput", "frmCalcOut", "frmVModell"});
    switch (Index) {
        case 2:
            unload({"frmTip"});
            mnuOpenBank_Click();
            break;
        case 4:
            unload({"frmTip"});
            mnuLoadLastSession_Click();
            break;
        case 6:
            unload({"frmTip"});
            mnuLoadProject_Click();
            break;
        case 7:
            unload({"frmTip"});
            mnuSaveProject_Click();
            break;
        default:
            break;
    }
}

// The X-Y editor's commands of its pop-up menu.
void mdiOstrel::mnuCopy2_Click() {
    if (XyEditorLink* e = Links().xyEditor) e->CopyToClipboard();
}
void mdiOstrel::mnuPaste2_Click() {
    if (XyEditorLink* e = Links().xyEditor) e->PasteFromClipboard();
}
void mdiOstrel::mnuSubDelNull2_Click() {
    if (XyEditorLink* e = Links().xyEditor) e->EraseSelected();
}
void mdiOstrel::mnuSubDelLine2_Click() {
    if (XyEditorLink* e = Links().xyEditor) e->EraseLine();
}

// ---------------------------------------------------------------- exit

void mdiOstrel::mnuExit_Click() { close(); }

bool mdiOstrel::offerUnsavedExpData() {
    wbcore::WorkbenchState& ws = WS();
    if (ws.ExpCount <= 0 || ws.ExpUnsaved == wbcore::kFalse) return true;
    switch (UI().AskYesNoCancel(" Experimentelle Daten noch nicht gespeichert", "Speichern?")) {
        case wbcore::Answer::Cancel:
            return false;
        case wbcore::Answer::Yes: {
            bool failed = false;
            wbcore::SaveExpData(ws, failed, UI());
            if (failed) return false;
            ws.ExpUnsaved = wbcore::kFalse;
            break;
        }
        case wbcore::Answer::No:
            break;
    }
    return true;
}

bool mdiOstrel::runExit() {
    wbcore::WorkbenchState& ws = WS();
    // Measured points typed but not saved are offered for saving first.
    if (!offerUnsavedExpData()) return false;
    std::string logError;
    if (!wbcore::ExitSession(ws, UI(), logError)) {
        // Protocol rows that could not be written are lost unless the user
        // stays, which Enter chooses.
        if (!UI().AskYesNoDefaultNo(" Protokoll nicht gespeichert",
                                    logError + "\r\nDie protokollierten Zeilen gehen beim Beenden "
                                               "verloren.\r\nProgramm trotzdem beenden?"))
            return false;
    }
    ws.BankFile.reset();
    CloseAllHelp();
    exitDone_ = true;
    return true;
}

void mdiOstrel::closeEvent(QCloseEvent* e) {
    if (!exitDone_ && !runExit()) {
        e->ignore();
        return;
    }
    // The program ends at once: the child windows go with the main window
    // without their own close questions.
    e->accept();
    QCoreApplication::quit();
}

}  // namespace wb
