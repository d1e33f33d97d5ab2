// The mouse wheel over the windows where a turn could change a setting: the
// model window, the substance data and options, the 2D design frame and the
// 3D design tabs. A wheel turned over a combo box, tab bar, spin box or
// slider that the user has not clicked or tabbed into changes no value and
// sends no announcement; on a page with scroll bars it scrolls the page.
// The wheel comes as the window system sends it: to the widget under the
// pointer, spontaneous, so that Qt passes it on to the parents and gives the
// focus by it where a control asks for that.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/mdi/wheelguard.h"
#include "workbench/services/appstate.h"
#include "workbench/tests/children.h"
#include "workbench/tests/mainwindow_fixture.h"

namespace wheel_test {

namespace {

using wbtest::Child;

std::string nameOf(const QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " " + w->objectName().toStdString();
    return s;
}

// Where the pointer stands over a control: a tab bar's first tab, else the
// middle.
QPoint pointOver(const QWidget* c) {
    if (const auto* bar = qobject_cast<const QTabBar*>(c); bar && bar->count() > 0)
        return bar->tabRect(0).center();
    return c->rect().center();
}

// One notch of the wheel (angle 120 up, -120 down) at `at` of `over`, sent to
// the widget under the pointer in its window. That widget.
QWidget* Wheel(QWidget* over, QPoint at, int angle) {
    QWidget* top = over->window();
    const QPoint inTop = over->mapTo(top, at);
    QWidget* target = top->childAt(inTop);
    if (!target) target = top;
    QWheelEvent ev(QPointF(target->mapFrom(top, inTop)), QPointF(over->mapToGlobal(at)), QPoint(),
                   QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QApplication::instance()->notify(target, &ev);
    QApplication::processEvents();
    return target;
}

// What each control of a window shows, its value or choice, by the
// control's name and place among the window's children.
std::map<std::string, std::string> Values(const QWidget* window) {
    std::map<std::string, std::string> v;
    int k = 0;
    for (const QWidget* c : window->findChildren<QWidget*>()) {
        if (!platform::WheelChangesValue(c)) continue;
        QString value;
        if (const auto* combo = qobject_cast<const QComboBox*>(c))
            value = QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(c))
            value = spin->text();
        else if (const auto* slider = qobject_cast<const QAbstractSlider*>(c))
            value = QString::number(slider->value());
        else if (const auto* bar = qobject_cast<const QTabBar*>(c))
            value = QString::number(bar->currentIndex());
        v[nameOf(c) + " #" + std::to_string(k++)] = value.toStdString();
    }
    return v;
}

class Wheels : public graph2dtest::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        QObject::connect(&wb::Session(), &wb::SessionEvents::Changed, &counter_,
                         [this](wb::SessionChange) { ++announced_; });
        loadPair("Benzol", "Toluol", true);
        ui_.messages.clear();
    }

    // Every control of `window` the wheel could change, on every page of
    // its tab widgets (each opened by a click on its tab): scrolled into
    // view, the focus taken off it by the Tab key where it has it, then the
    // wheel turned up and down over it. Nothing changes, nothing is
    // announced, and the control does not take the focus. The number of
    // controls turned over.
    int turnOverEveryControl(QWidget* window) {
        int turned = 0;
        const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
        auto overVisible = [&] {
            for (QWidget* c : window->findChildren<QWidget*>()) {
                if (!platform::WheelChangesValue(c) || !c->isVisible() || !c->isEnabled())
                    continue;
                for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
                    if (auto* page = qobject_cast<QScrollArea*>(p)) page->ensureWidgetVisible(c);
                QApplication::processEvents();
                while (c->hasFocus()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                const auto before = Values(window);
                const int announcedBefore = announced_;
                for (const int angle : {120, -120, -120}) {
                    QWidget* hit = Wheel(c, pointOver(c), angle);
                    EXPECT_TRUE(hit == c || c->isAncestorOf(hit))
                        << nameOf(c) << " is covered by " << nameOf(hit);
                }
                EXPECT_EQ(Values(window), before) << "wheel over " << nameOf(c);
                EXPECT_EQ(announced_, announcedBefore) << "wheel over " << nameOf(c);
                EXPECT_FALSE(c->hasFocus()) << nameOf(c);
                ++turned;
            }
        };
        overVisible();
        for (QTabWidget* t : tabs) {
            if (!t->isVisible()) continue;
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabEnabled(i)) continue;
                if (t->tabBar()->isVisible()) {
                    QTest::mouseClick(t->tabBar(), Qt::LeftButton, {},
                                      t->tabBar()->tabRect(i).center());
                } else {
                    auto* tab = window->findChild<QAbstractButton*>(
                        t->objectName() + QStringLiteral("Tab(%1)").arg(i));
                    if (!tab) continue;
                    QTest::mouseClick(tab, Qt::LeftButton);
                }
                EXPECT_EQ(t->currentIndex(), i) << t->objectName().toStdString();
                overVisible();
            }
        }
        return turned;
    }

    QWidget* openForm(const char* item, const char* name) {
        menu(item)->trigger();
        QApplication::processEvents();
        return w().Forms().Form(QString::fromUtf8(name));
    }

    // A window of a menu item handed to body: a modal one while it is open
    // (then closed), another one after it opened (then unloaded).
    void withForm(const char* item, const char* name, const std::function<void(QWidget*)>& body) {
        bool modal = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || modal || m->objectName() != QString::fromUtf8(name)) return;
            modal = true;
            watch.stop();
            body(m);
            m->close();
        });
        watch.start();
        QWidget* f = openForm(item, name);
        watch.stop();
        if (modal) return;
        ASSERT_NE(f, nullptr) << name;
        body(f);
        w().Forms().Unload(QString::fromUtf8(name));
        QApplication::processEvents();
    }

    QObject counter_;
    int announced_ = 0;
};

}  // namespace

// The model window, the substance data editor and the options: no turn of
// the wheel changes a model, an equation, a tab or the number of points.
TEST_F(Wheels, ModelAndInputWindowsKeepTheirSettings) {
    const struct {
        const char* item;
        const char* form;
        int least;  // controls that must have been turned over at least
    } cases[] = {
        {"mnuModell", "frmVModell", 8},
        {"mnuSubEdit(1)", "frmAEdit", 1},
        {"mnuOptions", "frmOptions", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const wbcore::WorkbenchState& ws = wb::WS();
        const int ge = ws.thermo.models.GEModel, vapour = ws.thermo.models.VapourModel,
                  steps = ws.CurveSteps;
        bool seen = false;
        withForm(c.item, c.form, [&](QWidget* f) {
            seen = true;
            EXPECT_GE(turnOverEveryControl(f), c.least);
        });
        EXPECT_TRUE(seen);
        EXPECT_EQ(ws.thermo.models.GEModel, ge);
        EXPECT_EQ(ws.thermo.models.VapourModel, vapour);
        EXPECT_EQ(ws.CurveSteps, steps);
    }
    EXPECT_TRUE(ui_.messages.empty());
}

// The model window too small for its page: the wheel over the phiPhi tabs
// and over the gE model scrolls the page and leaves the phiPhi and the
// model; once clicked into, the gE combo takes the wheel.
TEST_F(Wheels, ModelWindowScrollsUnderThePointerAndAChosenComboTakesTheWheel) {
    QWidget* f = openForm("mnuModell", "frmVModell");
    ASSERT_NE(f, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(sub->width(), sub->minimumSizeHint().height() + 120);
    QApplication::processEvents();
    auto* page = f->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    QScrollBar* down = page->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);

    auto* tabs = Child<QTabWidget>(f, "tabModellKonzept");
    const int phiPhi = wb::WS().thermo.models.PhiPhiConcept;
    page->ensureWidgetVisible(tabs->tabBar());
    const int scrolled = down->value();
    // Down the page, the pointer on the tabs.
    Wheel(tabs->tabBar(), pointOver(tabs->tabBar()), -120);
    EXPECT_GT(down->value(), scrolled);
    EXPECT_EQ(tabs->currentIndex(), phiPhi != 0 ? 1 : 0);
    EXPECT_EQ(wb::WS().thermo.models.PhiPhiConcept, phiPhi);

    auto* ge = Child<QComboBox>(f, "GEKombi");
    page->ensureWidgetVisible(ge);
    QApplication::processEvents();
    while (ge->hasFocus()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const int model = wb::WS().thermo.models.GEModel;
    const int at = down->value();
    Wheel(ge, ge->rect().center(), 120);
    EXPECT_EQ(wb::WS().thermo.models.GEModel, model);
    EXPECT_LT(down->value(), at);

    // Clicked into (its list opened and closed again with Esc), it turns.
    page->ensureWidgetVisible(ge);
    QApplication::processEvents();
    const int index = ge->currentIndex();
    QTest::mouseClick(ge, Qt::LeftButton);
    QApplication::processEvents();
    if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_TRUE(ge->hasFocus());
    ASSERT_LT(index + 1, ge->count());
    Wheel(ge, ge->rect().center(), -120);
    EXPECT_EQ(ge->currentIndex(), index + 1);
    EXPECT_NE(wb::WS().thermo.models.GEModel, model);
}

// The design frame of the 2D window and the design tabs of the 3D window,
// every tab opened in turn.
TEST_F(Wheels, DesignFramesKeepTheirSettings) {
    wb::frmGraph2D* graph = draw("graf(0)", "70");
    ASSERT_NE(graph, nullptr);
    graph->findChild<QAction*>(QStringLiteral("mnuDesignMore"))->trigger();
    auto* frame2d = Child<QWidget>(graph, "fraTabs");
    ASSERT_TRUE(frame2d->isVisible());
    EXPECT_GE(turnOverEveryControl(frame2d), 2);
    w().Forms().Unload(QStringLiteral("frmGraph2D"));
    QApplication::processEvents();

    graph2dtest::ConditionAnswer answer{QStringLiteral("70")};
    menu("mnu3DSub(0)")->trigger();
    QApplication::processEvents();
    QWidget* graph3d = w().Forms().Form(QStringLiteral("frmGraph3D"));
    ASSERT_NE(graph3d, nullptr);
    graph3d->findChild<QAction*>(QStringLiteral("mnuDiagramLook"))->trigger();
    QApplication::processEvents();
    auto* frame3d = Child<QWidget>(graph3d, "fraTabs3");
    ASSERT_TRUE(frame3d->isVisible());
    EXPECT_GE(turnOverEveryControl(frame3d), 3);
    EXPECT_TRUE(ui_.messages.empty());
}

}  // namespace wheel_test
