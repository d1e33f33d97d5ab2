// Every window the menus open, opened as a user opens it, on the screen the
// test program runs on (CTest runs it on a 1920 x 1200 and a 1024 x 768
// screen at a scale of 1 and of 2): its frame lies inside the work area of
// the main window that fills the screen (a window of its own inside the
// screen) and each of its controls inside the window, or inside the
// contents of a scroll area of it, so that scrolling reaches it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "workbench/services/appstate.h"
#include "workbench/services/windowservices.h"
#include "workbench/shell/frmtip.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/shelldialogs.h"
#include "workbench/tests/children.h"
#include "workbench/tests/mainwindow_fixture.h"
#include "workbench/tests/shots.h"

namespace wholewindows_test {

namespace {

using wbtest::Child;

// What a maximised main window leaves of the screen's height: its title bar
// and a panel.
constexpr int kDecoration = 48;

std::string describe(const QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " " + w->objectName().toStdString();
    return s;
}

std::string rectText(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// What a control needs to be seen whole: a frame the least size of its
// layout, a label its text, a button its caption.
QSize needed(const QWidget* c) {
    if (qobject_cast<const QStatusBar*>(c)) return {0, 0};
    if (const QLayout* l = c->layout()) return l->totalMinimumSize();
    if (const auto* label = qobject_cast<const QLabel*>(c);
        label && !label->wordWrap() && !label->text().isEmpty())
        return label->minimumSizeHint();
    if (const auto* b = qobject_cast<const QAbstractButton*>(c); b && !b->text().isEmpty()) {
        if (!qobject_cast<const QPushButton*>(c)) return b->minimumSizeHint();
        // A push button's least size is the style's least button; its
        // caption needs its lines and the margins.
        int w = 0;
        const QStringList lines =
            QString(b->text()).remove(QLatin1Char('&')).split(QLatin1Char('\n'));
        for (const QString& line : lines) w = std::max(w, b->fontMetrics().horizontalAdvance(line));
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        return {w + margin, static_cast<int>(lines.size()) * b->fontMetrics().height()};
    }
    return {0, 0};
}

// The controls of top that lie outside the part of it they can be seen
// in: its own rectangle, narrowed by each frame they lie in; the contents
// of a scroll area count whole, as far as its bars scroll.
void collectOutside(const QWidget* top, const QWidget* w, const QRect& bound,
                    std::vector<std::string>& out) {
    for (const QObject* o : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (!c || c->isWindow() || !c->isVisibleTo(top) || c->size().isEmpty()) continue;
        const QRect r(c->mapTo(top, QPoint(0, 0)), c->size());
        if (!bound.contains(r)) {
            out.push_back(describe(c) + " at " + rectText(r) + " outside " + rectText(bound));
            continue;
        }
        if (const QSize need = needed(c); c->width() < need.width() || c->height() < need.height())
            out.push_back(describe(c) + " " + rectText(r) + " cut: it needs " +
                          std::to_string(need.width()) + "x" + std::to_string(need.height()));
        if (const auto* scroll = qobject_cast<const QScrollArea*>(c); scroll && scroll->widget()) {
            const QWidget* contents = scroll->widget();
            const QSize view = scroll->viewport()->size();
            const int moreX = contents->width() - view.width();
            const int moreY = contents->height() - view.height();
            if (scroll->horizontalScrollBar()->maximum() < moreX ||
                scroll->verticalScrollBar()->maximum() < moreY)
                out.push_back(describe(contents) + " " + rectText(contents->rect()) +
                              " scrolls less than it needs in " + describe(c));
            collectOutside(top, contents,
                           QRect(contents->mapTo(top, QPoint(0, 0)), contents->size()), out);
            continue;
        }
        // What another scroll area shows of its contents is its own affair;
        // a status bar shows what its width holds, as any does.
        if (qobject_cast<const QAbstractScrollArea*>(c) || qobject_cast<const QStatusBar*>(c))
            continue;
        collectOutside(top, c, r, out);
    }
}

class WholeWindows : public graph2dtest::MainWindowFixture {
protected:
    void SetUp() override {
        // The tip of the day shows at start-up.
        QSettings().setValue(QString::fromUtf8(wb::kTipsSettingKey), QStringLiteral("1"));
        MainWindowFixture::SetUp();
        // The main window gets the screen after start-up has placed the tip
        // of the day, as the program's does.
        const QRect s = screen();
        w().move(s.topLeft());
        w().resize(s.width(), s.height() - kDecoration);
        QApplication::processEvents();
        watcher_.setInterval(5);
        QObject::connect(&watcher_, &QTimer::timeout, [this] { answerModal(); });
        watcher_.start();
    }
    void TearDown() override {
        watcher_.stop();
        MainWindowFixture::TearDown();
    }

    QMdiArea* area() { return w().Area(); }
    static QRect screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static std::string screenName() {
        const QScreen* s = QGuiApplication::primaryScreen();
        return std::to_string(s->geometry().width()) + "x" +
               std::to_string(s->geometry().height()) + "at" +
               std::to_string(qRound(s->devicePixelRatio()));
    }

    // A window as it is shown: inside the work area (a window of the area)
    // or the screen (a window of its own; or the part of it given), its
    // controls inside it.
    void check(QWidget* form, const std::string& how, QRect room = screen()) {
        ASSERT_NE(form, nullptr) << how;
        QApplication::processEvents();
        QWidget* top = form;
        QRect frame = form->frameGeometry();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
            top = sub;
            room = area()->viewport()->rect();
            frame = sub->geometry();
        }
        checked_.insert(form->objectName().toStdString());
        EXPECT_TRUE(room.contains(frame)) << how << ": " << describe(form) << " at "
                                          << rectText(frame) << " in " << rectText(room);
        std::vector<std::string> outside;
        collectOutside(top, top, top->rect(), outside);
        for (const std::string& o : outside) ADD_FAILURE() << how << ": " << o;
        // A window scrolls only where the room ends: across where it could
        // be wider, down where it could be higher (a window of its own keeps
        // room for the title bar it gets from the desktop).
        if (top->isWindow())
            room.setTop(room.top() + top->style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                        2 * top->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
        for (const QScrollArea* page : form->findChildren<QScrollArea*>(
                 form->objectName() + QStringLiteral("Scroll"), Qt::FindDirectChildrenOnly)) {
            EXPECT_FALSE(page->horizontalScrollBar()->isVisible() && frame.width() < room.width())
                << how << ": scrolls across in " << rectText(frame) << " of " << rectText(room);
            EXPECT_FALSE(page->verticalScrollBar()->isVisible() && frame.height() < room.height())
                << how << ": scrolls down in " << rectText(frame) << " of " << rectText(room);
        }
        if (wbtest::ShotsWanted()) {
            QWidget* picture = top->isWindow() ? top : static_cast<QWidget*>(&w());
            wbtest::Shot(picture,
                         QString::fromStdString(screenName() + "_" +
                                                form->objectName().toStdString() + ".png"));
        }
    }

    QWidget* form(const char* name) { return w().Forms().Form(QString::fromUtf8(name)); }

    // Opens a window by a menu item and checks it; the window is closed
    // again unless keep.
    QWidget* open(const char* item, const char* name, bool keep = false) {
        menu(item)->trigger();
        QApplication::processEvents();
        QWidget* f = form(name);
        check(f, std::string(item) + " -> " + name);
        if (!keep) w().Forms().Unload(QString::fromUtf8(name));
        QApplication::processEvents();
        return f;
    }

    // Modal windows: each is checked as it opens, then answered by the
    // answer given for its name, or closed.
    void answerModal() {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || answering_ || !m->isVisible()) return;
        answering_ = true;
        check(m, "modal " + m->objectName().toStdString());
        answering_ = false;
        const auto it = modalAnswers_.find(m->objectName().toStdString());
        if (it != modalAnswers_.end())
            it->second(m);
        else
            m->close();
    }
    // The condition dialog: 101.325 (kPa or K as the diagram takes it),
    // then "Sofort Kurve zeichnen".
    void answerConditions(const char* entry) {
        modalAnswers_["frmTpxInput"] = [entry](QWidget* dlg) {
            Child<QLineEdit>(dlg, "txtpT")->setText(QString::fromUtf8(entry));
            Child<QPushButton>(dlg, "cmdOKAndDraw")->click();
            if (dlg->isVisible()) dlg->close();
        };
    }

    static void typeInto(QWidget* f, const char* box, const char* text) {
        auto* e = Child<QLineEdit>(f, box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(text));
    }

    QTimer watcher_;
    bool answering_ = false;
    std::map<std::string, std::function<void(QWidget*)>> modalAnswers_;
    std::set<std::string> checked_;
};

}  // namespace

// The tip of the day that start-up opens lies whole in the work area, and
// Esc closes it as its "Schließen" does.
TEST_F(WholeWindows, TheTipOfTheDayOpensWholeAndEscClosesIt) {
    QWidget* tip = form("frmTip");
    check(tip, "start-up -> frmTip");
    ASSERT_NE(tip, nullptr);
    const QPointer<QWidget> open = tip;
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && tip->isAncestorOf(focused) ? focused : tip, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(form("frmTip"), nullptr);
}

TEST_F(WholeWindows, EveryWindowOfTheMenusOpensWholeWithItsControlsInside) {
    w().Forms().Unload(QStringLiteral("frmTip"));
    qputenv("OSTREL_CONSOLE", "headless");
    loadPair("Benzol", "Toluol", true);
    ui_.messages.clear();

    open("mnuStoff", "frmStoffwahl");
    // The model window and its parameter dialog.
    QWidget* models = open("mnuModell", "frmVModell", true);
    QTest::mouseClick(Child<QPushButton>(models, "GEParButton"), Qt::LeftButton);
    EXPECT_TRUE(checked_.count("frmGEInput"));
    w().Forms().Unload(QStringLiteral("frmVModell"));

    open("mnuExpInput", "frmTpxEdit");
    open("mnuEditXY", "frmManuInput");
    open("mnuSubEdit(1)", "frmAEdit");
    open("mnuOUnif", "frmUnifInkr");
    open("mnuTip", "frmTip");
    menu("mnuOptions")->trigger();
    EXPECT_TRUE(checked_.count("frmOptions"));

    // The workbench's own open dialog, for a project.
    {
        wb::ShellDialogs shell;
        wb::SetUI(&shell);
        menu("mnuLoadProject")->trigger();
        wb::SetUI(&ui_);
        EXPECT_TRUE(checked_.count("frmCmnDlg"));
    }
    // The help, a window of its own.
    menu("mnuIndex")->trigger();
    QWidget* help = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QStringLiteral("HelpViewer") && t->isVisible()) help = t;
    check(help, "mnuIndex -> HelpViewer");
    wb::CloseAllHelp();

    answerConditions("70");
    QWidget* graph = open("graf(0)", "frmGraph2D", true);
    ASSERT_NE(graph, nullptr);
    // The status text with both vapour pressures, whole in its panel: on
    // one line or wrapped onto two, each line no wider than the panel.
    {
        auto* status = Child<QLabel>(graph, "StatusBar1Panel2");
        ASSERT_TRUE(status->text().contains(QStringLiteral("p0,2/kPa = "))) << status->text().toStdString();
        const QRect inside = status->contentsRect();
        const QRect text = status->fontMetrics().boundingRect(
            QRect(inside.topLeft(), QSize(inside.width(), 1000)), Qt::TextWordWrap, status->text());
        EXPECT_LE(text.width(), inside.width()) << rectText(inside);
        EXPECT_LE(text.height(), inside.height()) << rectText(inside) << " " << rectText(text);
        EXPECT_TRUE(QRect(QPoint(0, 0), graph->size())
                        .contains(QRect(status->mapTo(graph, QPoint(0, 0)), status->size())));
    }
    // "Diagramm-Gestaltung" on each of its tabs: its pages scroll only where
    // the window could not grow in the work area; on "Ränder" the four
    // Randbreite bars stand in view.
    {
        graph->findChild<QAction*>(QStringLiteral("mnuDesignMore"))->trigger();
        QApplication::processEvents();
        auto* frame = Child<QWidget>(graph, "fraTabs");
        ASSERT_TRUE(frame->isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(graph->parentWidget());
        ASSERT_NE(sub, nullptr);
        auto* pages = Child<QScrollArea>(frame, "fraTabsScroll");
        const QRect room = area()->viewport()->rect();
        auto* tabs = Child<QTabWidget>(frame, "tabDesign");
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::mouseClick(
                Child<QAbstractButton>(frame, ("tabDesignTab(" + std::to_string(i) + ")").c_str()),
                Qt::LeftButton);
            QApplication::processEvents();
            const std::string how = "design tab " + std::to_string(i);
            EXPECT_TRUE(room.contains(sub->geometry())) << how << " " << rectText(sub->geometry());
            EXPECT_FALSE(pages->verticalScrollBar()->isVisible() &&
                         sub->geometry().bottom() < room.bottom())
                << how << ": scrolls down in " << rectText(sub->geometry());
            EXPECT_FALSE(pages->horizontalScrollBar()->isVisible() &&
                         sub->geometry().right() < room.right())
                << how << ": scrolls across in " << rectText(sub->geometry());
        }
        QTest::mouseClick(Child<QAbstractButton>(frame, "tabDesignTab(3)"), Qt::LeftButton);
        QApplication::processEvents();
        if (!pages->verticalScrollBar()->isVisible())
            for (const char* bar : {"scrHL", "scrHR", "scrHO", "scrHU"}) {
                const QWidget* b = Child<QWidget>(frame, bar);
                EXPECT_TRUE(pages->viewport()->rect().contains(
                    QRect(b->mapTo(pages->viewport(), QPoint(0, 0)), b->size())))
                    << bar;
            }
        if (wbtest::ShotsWanted())
            wbtest::Shot(&w(), QString::fromStdString(screenName() + "_fraTabs_Raender.png"));
        Child<QPushButton>(frame, "cmdTabs_OK")->click();
    }
    QTest::mouseClick(Child<QPushButton>(graph, "cmdGraphCalc"), Qt::LeftButton);
    check(form("frmGraphCalc"), "Calc of the 2D window");
    w().Forms().Unload(QStringLiteral("frmGraphCalc"));
    w().Forms().Unload(QStringLiteral("frmGraph2D"));
    QApplication::processEvents();

    // "Diagramm-Erscheinung" of the 3D window on each of its tabs: its pages
    // scroll only where the window could not grow in the work area.
    {
        QWidget* graph3d = open("mnu3DSub(0)", "frmGraph3D", true);
        ASSERT_NE(graph3d, nullptr);
        graph3d->findChild<QAction*>(QStringLiteral("mnuDiagramLook"))->trigger();
        QApplication::processEvents();
        auto* frame = Child<QWidget>(graph3d, "fraTabs3");
        ASSERT_TRUE(frame->isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(graph3d->parentWidget());
        ASSERT_NE(sub, nullptr);
        auto* pages = frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(pages, nullptr);
        const QRect room = area()->viewport()->rect();
        auto* tabs = Child<QTabWidget>(frame, "tab3DDesign");
        for (int i = 0; i < tabs->count(); ++i) {
            QTest::mouseClick(
                Child<QAbstractButton>(frame, ("tab3DDesignTab(" + std::to_string(i) + ")").c_str()),
                Qt::LeftButton);
            QApplication::processEvents();
            const std::string how = "3D design tab " + std::to_string(i);
            EXPECT_TRUE(room.contains(sub->geometry())) << how << " " << rectText(sub->geometry());
            EXPECT_FALSE(pages->verticalScrollBar()->isVisible() &&
                         sub->geometry().bottom() < room.bottom())
                << how << ": scrolls down in " << rectText(sub->geometry());
            EXPECT_FALSE(pages->horizontalScrollBar()->isVisible() &&
                         sub->geometry().right() < room.right())
                << how << ": scrolls across in " << rectText(sub->geometry());
            if (wbtest::ShotsWanted() && i == tabs->count() - 1)
                wbtest::Shot(&w(), QString::fromStdString(screenName() + "_fraTabs3.png"));
        }
        w().Forms().Unload(QStringLiteral("frmGraph3D"));
        QApplication::processEvents();
    }

    menu("calc(1)")->trigger();
    QApplication::processEvents();
    check(form("frmCalcInput"), "calc(1) -> frmCalcInput");
    typeInto(form("frmCalcInput"), "txtCInput(1)", "1");
    typeInto(form("frmCalcInput"), "txtCInput(2)", "1");
    QTest::mouseClick(Child<QPushButton>(form("frmCalcInput"), "cmdWeiter"), Qt::LeftButton);
    QApplication::processEvents();
    check(form("frmCalcOut"), "Weiter -> frmCalcOut");
    w().Forms().Unload(QStringLiteral("frmCalcOut"));
    w().Forms().Unload(QStringLiteral("frmCalcInput"));
    open("calc(3)", "frmCalcInput");

    answerConditions("101.325");
    menu("mnuThiele")->trigger();
    QApplication::processEvents();
    QWidget* mccabe = form("frmThieleMcCabe");
    ASSERT_NE(mccabe, nullptr);
    // Beside its diagram where the diagram keeps half the screen's width,
    // else in the screen below the diagram's title bar and buttons; never
    // over the menus.
    QRect mccabeRoom = screen();
    if (QWidget* diagram = form("frmGraph2D");
        diagram && screen().width() - mccabe->frameGeometry().width() < screen().width() / 2)
        mccabeRoom.setTop(Child<QWidget>(diagram, "Chart2D1")->mapToGlobal(QPoint(0, 0)).y());
    check(mccabe, "mnuThiele -> frmThieleMcCabe", mccabeRoom);
    {
        QWidget* diagram = form("frmGraph2D");
        ASSERT_NE(diagram, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(diagram->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect dialog = mccabe->frameGeometry();
        const QRect beside(area()->viewport()->mapToGlobal(sub->pos()), sub->size());
        const int chartTop = Child<QWidget>(diagram, "Chart2D1")->mapToGlobal(QPoint(0, 0)).y();
        const QRect head(beside.topLeft(), QPoint(beside.right(), chartTop - 1));
        const QRect menus(w().menuBar()->mapToGlobal(QPoint(0, 0)), w().menuBar()->size());
        EXPECT_FALSE(dialog.intersects(head)) << rectText(dialog) << " over " << rectText(head);
        EXPECT_FALSE(dialog.intersects(menus)) << rectText(dialog) << " over " << rectText(menus);
        if (screen().width() - dialog.width() >= screen().width() / 2) {
            EXPECT_FALSE(dialog.intersects(beside))
                << rectText(dialog) << " over " << rectText(beside);
        }
        if (wbtest::ShotsWanted()) {
            QPixmap both = w().grab();
            QPainter paint(&both);
            paint.drawPixmap(mccabe->geometry().topLeft() - w().geometry().topLeft(),
                             mccabe->grab());
            paint.end();
            wbtest::Shot(both, QString::fromStdString(screenName() + "_McCabeWithDiagram.png"));
        }
    }
    // Its result and protocol.
    QTest::mouseClick(Child<QAbstractButton>(mccabe, "OptKontDest(0)"), Qt::LeftButton);
    for (const auto& [box, value] : {std::pair{"txtX(0)", "0.8"}, std::pair{"txtX(1)", "0.3"},
                                     std::pair{"txtX(2)", "0.05"}, std::pair{"txtX(3)", "3"}})
        typeInto(mccabe, box, value);
    QTest::mouseClick(Child<QPushButton>(mccabe, "cmdCalc"), Qt::LeftButton);
    check(mccabe, "cmdCalc -> frmThieleMcCabe", mccabeRoom);
    QTest::mouseClick(Child<QPushButton>(mccabe, "cmdProtokoll"), Qt::LeftButton);
    check(form("frmDistProtokoll"), "cmdProtokoll -> frmDistProtokoll");
    w().Forms().Unload(QStringLiteral("frmDistProtokoll"));
    w().Forms().Unload(QStringLiteral("frmThieleMcCabe"));

    menu("mnuBatchDist")->trigger();
    QApplication::processEvents();
    check(form("frmBatchDist"), "mnuBatchDist -> frmBatchDist");
    check(form("frmCalcInput"), "mnuBatchDist -> frmCalcInput");
    w().Forms().Unload(QStringLiteral("frmBatchDist"));
    w().Forms().Unload(QStringLiteral("frmCalcInput"));

    // Five measured points typed in, which the fitting and the consistency
    // test take.
    QWidget* editor = open("mnuExpInput", "frmTpxEdit", true);
    const char* points[5][4] = {{"82.3", "101.325", "0.1", "0.045"},
                                {"87.6", "101.325", "0.3", "0.15"},
                                {"92.2", "101.325", "0.5", "0.29"},
                                {"98.6", "101.325", "0.7", "0.5"},
                                {"106.1", "101.325", "0.9", "0.79"}};
    for (const auto& p : points) {
        for (int i = 0; i < 4; ++i)
            typeInto(editor, QStringLiteral("y%1").arg(i).toUtf8().constData(), p[i]);
        QTest::mouseClick(Child<QPushButton>(editor, "OKinput"), Qt::LeftButton);
    }
    ASSERT_EQ(wb::WS().ExpCount, 5);
    w().Forms().Unload(QStringLiteral("frmTpxEdit"));
    menu("mnuFit")->trigger();
    EXPECT_TRUE(checked_.count("frmFitting"));
    w().Forms().Unload(QStringLiteral("frmVModell"));
    checked_.erase("frmFitting");
    menu("mnuKonsTest")->trigger();
    EXPECT_TRUE(checked_.count("frmFitting"));
    open("mnuExpEdit", "frmTpxEdit");

    for (const auto& m : ui_.messages) ADD_FAILURE() << m.title << ": " << m.text;
    for (const auto& u : ui_.unexpected) ADD_FAILURE() << u;
}

}  // namespace wholewindows_test
