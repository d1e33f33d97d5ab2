// The frames of the main window's child windows as a user meets them: the
// tool windows with a fixed frame and no minimise or maximise button, the
// point calculator at the right of the work area, and maximised windows
// that fill the area and get their own size back when restored.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/children.h"
#include "workbench/tests/mainwindow_fixture.h"
#include "workbench/tests/shots.h"

namespace mdi_frames_test {

namespace {

using graph2dtest::ConditionAnswer;
using wbtest::Child;

class MdiFrames : public graph2dtest::MainWindowFixture {
protected:
    QMdiArea* area() { return w().Area(); }
    QRect workArea() { return area()->viewport()->rect(); }
    static QMdiSubWindow* frameOf(QWidget* form) {
        return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
    }
    QWidget* form(const char* name) { return w().Forms().Form(QString::fromUtf8(name)); }

    // A double click on the middle of the title bar, after the pointer
    // came there, as a user maximises a window or restores it.
    static void doubleClickTitle(QMdiSubWindow* sub) {
        const QPoint at(sub->width() / 2, sub->contentsMargins().top() / 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), sub->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sub, &move);
        QTest::mouseDClick(sub, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Clicks the close button of sub's title bar where the style draws it,
    // the pointer come there over the window's contents, as a user closes
    // a window. The frame takes the places of its buttons anew a moment
    // after it was sized; until then the pointer there is over the edge to
    // drag it by, and the frame sets the pointer's shape for that.
    static void clickCloseButton(QMdiSubWindow* sub) {
        const QPoint at = titleButton(sub, QStyle::SC_TitleBarCloseButton).center();
        const auto moveTo = [sub](QPoint p) {
            QMouseEvent move(QEvent::MouseMove, QPointF(p), sub->mapToGlobal(QPointF(p)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sub, &move);
        };
        const auto pointTo = [&] {
            moveTo(sub->rect().center());
            moveTo(at);
            return !sub->testAttribute(Qt::WA_SetCursor);
        };
        ASSERT_TRUE(QTest::qWaitFor(pointTo, 10000));
        for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(t, QPointF(at), sub->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(sub, &click);
        }
        QApplication::processEvents();
    }

    // Every maximised child fills the work area.
    void expectMaximisedFill() {
        for (QMdiSubWindow* sub : area()->subWindowList()) {
            if (sub->isMaximized()) {
                EXPECT_EQ(sub->geometry(), workArea()) << sub->widget()->objectName().toStdString();
            }
        }
    }

    // Types text into a box as a user does: focus, the whole text
    // selected, keys.
    static void typeInto(QWidget* form, const char* box, const char* text) {
        auto* e = Child<QLineEdit>(form, box);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
    // The calculation input of menu item `item` with 1 kmol of each
    // component, and its result by "Weiter".
    void calculate(const char* item) {
        menu(item)->trigger();
        typeInto(form("frmCalcInput"), "txtCInput(1)", "1");
        typeInto(form("frmCalcInput"), "txtCInput(2)", "1");
        QTest::mouseClick(Child<QPushButton>(form("frmCalcInput"), "cmdWeiter"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // A window opened by a menu item whose condition dialog is answered
    // with 101.325 kPa.
    void openAt1Atm(const char* item) {
        ConditionAnswer answer{QStringLiteral("101.325")};
        menu(item)->trigger();
        EXPECT_TRUE(answer.answered()) << item;
        QApplication::processEvents();
    }
    // The McCabe-Thiele dialog computed below the azeotrope, continuous, and
    // its protocol opened by "protokollieren".
    void mccabeProtocol(QWidget* mccabe) {
        QTest::mouseClick(Child<QAbstractButton>(mccabe, "OptKontDest(0)"), Qt::LeftButton);
        for (const auto& [box, value] : {std::pair{"txtX(0)", "0.8"}, std::pair{"txtX(1)", "0.3"},
                                         std::pair{"txtX(2)", "0.05"}, std::pair{"txtX(3)", "3"}})
            typeInto(mccabe, box, value);
        QTest::mouseClick(Child<QPushButton>(mccabe, "cmdCalc"), Qt::LeftButton);
        ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
        QTest::mouseClick(Child<QPushButton>(mccabe, "cmdProtokoll"), Qt::LeftButton);
        QApplication::processEvents();
    }

    // The size a 2D window gives itself: three quarters of the screen's
    // width, four fifths of its height, as far as the work area holds it
    // with its frame.
    QSize own2DSize(QWidget* g) {
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        const QSize frame = frameOf(g)->size() - g->size();
        return QSize(static_cast<int>(0.75 * s.width()), static_cast<int>(0.8 * s.height()))
            .boundedTo(workArea().size() - frame);
    }

    // The place of a button of sub's title bar as the style draws it for the
    // window; empty where the style draws no such button.
    static QRect titleButton(QMdiSubWindow* sub, QStyle::SubControl button) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = sub->windowState();
        opt.icon = sub->windowIcon();
        opt.rect = QRect(0, 0, sub->width(),
                         sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
        return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, button, sub);
    }
    // The spread of lightness in the part at of a picture of sub: a glyph
    // drawn there spreads far, a bare title bar little.
    static int lightnessSpread(QMdiSubWindow* sub, const QRect& at) {
        const QImage picture = sub->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        const QRect px = QRectF(QPointF(at.topLeft()) * scale, QSizeF(at.size()) * scale)
                             .toAlignedRect()
                             .intersected(picture.rect());
        int lo = 255, hi = 0;
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x) {
                const int l = QColor(picture.pixel(x, y)).lightness();
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        return hi - lo;
    }

    // A fixed tool-window frame: title, close button where it has one and
    // no other button in the title bar, as drawn; a size that cannot be
    // dragged and that holds its contents, and no maximising by a double
    // click on the title.
    void expectFixedToolFrame(QMdiSubWindow* sub, bool closeButton) {
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->windowFlags() & Qt::WindowTitleHint);
        for (const QStyle::SubControl b :
             {QStyle::SC_TitleBarMinButton, QStyle::SC_TitleBarMaxButton,
              QStyle::SC_TitleBarNormalButton, QStyle::SC_TitleBarShadeButton})
            EXPECT_TRUE(titleButton(sub, b).isEmpty()) << b;
        const QRect close = titleButton(sub, QStyle::SC_TitleBarCloseButton);
        EXPECT_EQ(!close.isEmpty(), closeButton);
        if (closeButton && !close.isEmpty()) {
            EXPECT_GE(lightnessSpread(sub, close), 100);
        }
        // No system menu behind an icon: nothing drawn where it would be.
        if (const QRect menu = titleButton(sub, QStyle::SC_TitleBarSysMenu); !menu.isEmpty()) {
            EXPECT_LT(lightnessSpread(sub, menu), 40);
        }
        EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
        QWidget* inner = sub->widget();
        EXPECT_GE(inner->width(), inner->minimumSizeHint().width());
        EXPECT_GE(inner->height(), inner->minimumSizeHint().height());
        const QRect before = sub->geometry();
        doubleClickTitle(sub);
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(sub->geometry(), before);
    }
};

}  // namespace

// Each tool window opened as a user opens it: the flash input from the
// menu, its result by "Weiter", the point calculator by "Calc" of a 2D
// window, the McCabe-Thiele dialog from the menu and its protocol by
// "Ergebnis protokollieren", the batch window from the menu, the tips from
// the help menu.
TEST_F(MdiFrames, ToolWindowsHaveAFixedFrameWithoutMinimiseOrMaximise) {
    loadEthanolWater();
    calculate("calc(3)");
    SCOPED_TRACE("frmCalcInput");
    expectFixedToolFrame(frameOf(form("frmCalcInput")), true);
    ASSERT_NE(form("frmCalcOut"), nullptr);
    {
        SCOPED_TRACE("frmCalcOut");
        expectFixedToolFrame(frameOf(form("frmCalcOut")), true);
    }
    w().Forms().Unload(QStringLiteral("frmCalcOut"));
    w().Forms().Unload(QStringLiteral("frmCalcInput"));

    wb::frmGraph2D* g = draw("graf(0)", "70");
    ASSERT_NE(g, nullptr);
    QTest::mouseClick(Child<QPushButton>(g, "cmdGraphCalc"), Qt::LeftButton);
    {
        SCOPED_TRACE("frmGraphCalc");
        expectFixedToolFrame(frameOf(form("frmGraphCalc")), true);
    }

    openAt1Atm("mnuThiele");
    QWidget* mccabe = form("frmThieleMcCabe");
    ASSERT_NE(mccabe, nullptr);
    {
        SCOPED_TRACE("frmThieleMcCabe");
        // A window of its own beside the main window.
        EXPECT_TRUE(mccabe->isWindow());
        const Qt::WindowFlags f = mccabe->windowFlags();
        EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(mccabe->minimumSize(), mccabe->maximumSize());
    }
    mccabeProtocol(mccabe);
    {
        SCOPED_TRACE("frmDistProtokoll");
        expectFixedToolFrame(frameOf(form("frmDistProtokoll")), true);
    }
    QTest::mouseClick(Child<QPushButton>(mccabe, "cmdClose"), Qt::LeftButton);
    QApplication::processEvents();

    openAt1Atm("mnuBatchDist");
    {
        SCOPED_TRACE("frmBatchDist");
        expectFixedToolFrame(frameOf(form("frmBatchDist")), true);
    }

    menu("mnuTip")->trigger();
    QApplication::processEvents();
    {
        SCOPED_TRACE("frmTip");
        expectFixedToolFrame(frameOf(form("frmTip")), false);
    }
}

// Each tool window closes by the button of its title bar, the still-pot
// filling of the batch distillation among them, which has no other way.
TEST_F(MdiFrames, ToolWindowsCloseByTheButtonOfTheirTitleBar) {
    w().resize(1400, 1000);
    w().show();
    QApplication::processEvents();
    loadEthanolWater();
    auto closeByTitle = [&](const char* name) {
        SCOPED_TRACE(name);
        QMdiSubWindow* sub = frameOf(form(name));
        ASSERT_NE(sub, nullptr);
        expectFixedToolFrame(sub, true);
        clickCloseButton(sub);
        EXPECT_EQ(form(name), nullptr);
    };
    calculate("calc(1)");
    closeByTitle("frmCalcOut");
    closeByTitle("frmCalcInput");

    wb::frmGraph2D* g = draw("graf(0)", "70");
    ASSERT_NE(g, nullptr);
    QTest::mouseClick(Child<QPushButton>(g, "cmdGraphCalc"), Qt::LeftButton);
    QApplication::processEvents();
    closeByTitle("frmGraphCalc");

    openAt1Atm("mnuBatchDist");
    // The batch window opens with its still-pot filling.
    ASSERT_NE(form("frmBatchDist"), nullptr);
    ASSERT_NE(form("frmCalcInput"), nullptr);
    EXPECT_EQ(form("frmCalcInput")->windowTitle(),
              QStringLiteral("Anfangsfüllung der Destillationsblase"));
    closeByTitle("frmCalcInput");
    closeByTitle("frmBatchDist");
    EXPECT_TRUE(ui_.messages.empty());
}

// In a work area the size a 1920 x 1200 screen gives at a scale of 2, each
// window opens whole inside it: the flash result, the point calculator, the
// McCabe-Thiele protocol, the batch window and, below it once a run has
// expanded it, its protocol.
TEST_F(MdiFrames, WindowsOpenWholeInsideASmallWorkArea) {
    qputenv("OSTREL_CONSOLE", "headless");
    w().resize(960, 600);
    w().show();
    QApplication::processEvents();
    loadEthanolWater();
    auto expectInside = [&](const char* name) {
        QMdiSubWindow* sub = frameOf(form(name));
        ASSERT_NE(sub, nullptr) << name;
        EXPECT_TRUE(workArea().contains(sub->geometry()))
            << name << " at " << sub->x() << ", " << sub->y() << ", " << sub->width() << " x "
            << sub->height() << " in " << workArea().width() << " x " << workArea().height();
    };

    calculate("calc(1)");
    expectInside("frmCalcInput");
    expectInside("frmCalcOut");
    w().Forms().Unload(QStringLiteral("frmCalcOut"));
    w().Forms().Unload(QStringLiteral("frmCalcInput"));

    wb::frmGraph2D* g = draw("graf(0)", "70");
    ASSERT_NE(g, nullptr);
    QTest::mouseClick(Child<QPushButton>(g, "cmdGraphCalc"), Qt::LeftButton);
    QApplication::processEvents();
    expectInside("frmGraphCalc");
    w().Forms().Unload(QStringLiteral("frmGraphCalc"));

    openAt1Atm("mnuThiele");
    QWidget* mccabe = form("frmThieleMcCabe");
    ASSERT_NE(mccabe, nullptr);
    mccabeProtocol(mccabe);
    expectInside("frmDistProtokoll");
    QTest::mouseClick(Child<QPushButton>(mccabe, "cmdClose"), Qt::LeftButton);
    QApplication::processEvents();

    openAt1Atm("mnuBatchDist");
    QWidget* batch = form("frmBatchDist");
    ASSERT_NE(batch, nullptr);
    expectInside("frmBatchDist");
    ASSERT_NE(form("frmCalcInput"), nullptr);  // the still-pot filling
    expectInside("frmCalcInput");
    typeInto(form("frmCalcInput"), "txtCInput(1)", "50");
    typeInto(form("frmCalcInput"), "txtCInput(2)", "50");
    ui_.messages.clear();
    QTest::mouseClick(Child<QPushButton>(batch, "cmdCalc"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    expectInside("frmBatchDist");
    QTest::mouseClick(Child<QPushButton>(batch, "cmdProtokoll"), Qt::LeftButton);
    QApplication::processEvents();
    expectInside("frmDistProtokoll");
    expectInside("frmBatchDist");
    shot(&w(), "mdi_small_area_batch_protocol.png");
}

// The 3D window maximised, then a 2D diagram (2nd derivative of gE) and its
// point calculator: every maximised window fills the work area, the 2D
// window opens with its own size (as far as the area holds it), the
// calculator opens at the right of the area clear of the 2D window's
// buttons and never maximises, and the 2D window maximised and restored gets
// its own size back.
TEST_F(MdiFrames, MaximisedWindowsFillTheAreaAndTheCalculatorStaysAtTheRight) {
    loadEthanolWater();
    menu("mnu3DSub(5)")->trigger();
    QMdiSubWindow* g3 = frameOf(form("frmGraph3D"));
    ASSERT_NE(g3, nullptr);
    doubleClickTitle(g3);
    ASSERT_TRUE(g3->isMaximized());
    expectMaximisedFill();

    emit menu("graf(12)")->menu()->aboutToShow();
    QPointer<wb::frmGraph2D> g = draw("graf2(3)", "70");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(wb::WS().DiagramType, thermo::kExcessGibbs + 2);
    QMdiSubWindow* g2 = frameOf(g);
    ASSERT_NE(g2, nullptr);
    QApplication::processEvents();
    expectMaximisedFill();
    if (!g2->isMaximized()) {
        EXPECT_EQ(g->size(), own2DSize(g));
    }
    EXPECT_TRUE(g->isVisible());

    QTest::mouseClick(Child<QPushButton>(g, "cmdGraphCalc"), Qt::LeftButton);
    QApplication::processEvents();
    QMdiSubWindow* calc = frameOf(form("frmGraphCalc"));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(area()->activeSubWindow(), calc);
    EXPECT_FALSE(calc->isMaximized());
    expectMaximisedFill();
    // Left edge 50 twips (15 to the pixel) from the right of the area; top
    // edge the screen's height in pixels taken as twips.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(calc->x(),
              workArea().width() - calc->width() - static_cast<int>(std::lround(50 / 15.0)));
    EXPECT_EQ(calc->y(), static_cast<int>(std::lround(screenHeight / 15.0)));
    EXPECT_TRUE(workArea().contains(calc->geometry()));
    for (const char* b : {"cmdDraw", "cmdZInput", "cmdTausch", "cmdGraphCalc"}) {
        QWidget* button = Child<QWidget>(g, b);
        const QRect at(button->mapTo(area()->viewport(), QPoint(0, 0)), button->size());
        EXPECT_FALSE(calc->geometry().intersects(at)) << b;
    }
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g2->isMinimized());
    shot(&w(), "mdi_calc_at_the_right.png");

    // The 2D window maximised: it fills the area; the calculator made
    // active stays as it is, above it.
    doubleClickTitle(g2);
    ASSERT_TRUE(g2->isMaximized());
    expectMaximisedFill();
    // Brought to the front as a click into it does.
    area()->setActiveSubWindow(calc);
    QApplication::processEvents();
    EXPECT_EQ(area()->activeSubWindow(), calc);
    EXPECT_FALSE(calc->isMaximized());
    EXPECT_TRUE(g2->isMaximized());
    expectMaximisedFill();
    shot(&w(), "mdi_calc_over_maximised.png");

    // "Hauptmenü" of the maximised 2D window: the empty child without menus
    // becomes active as it is; the 2D window stays maximised in view.
    g->findChild<QAction*>(QStringLiteral("mnuHaupt"))->trigger();
    QApplication::processEvents();
    QWidget* phantom = form("frmPhantom");
    ASSERT_NE(phantom, nullptr);
    EXPECT_EQ(area()->activeSubWindow(), frameOf(phantom));
    EXPECT_FALSE(frameOf(phantom)->isMaximized());
    EXPECT_TRUE(g2->isMaximized());
    expectMaximisedFill();

    // Restored, the 2D window has its own size again.
    g2->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(g2->isMaximized());
    EXPECT_EQ(g->size(), own2DSize(g));
}

}  // namespace mdi_frames_test
