#pragma once
// The state and clean-up of the 2D window tests: ethanol (1) / water (2)
// with NRTL (tau12 = -0.178, tau21 = 1.963, alpha = 0.2974) at 101.325 kPa.
// Include it first: the diagram fixtures use names Qt's keyword macros take.
#include "workbench/diagrams/tests/diagram_test_support.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <string>
#include <vector>

#include "wbcore/dialogs.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/registration.h"

namespace graph2dtest {

struct Box {
    wbcore::MsgIcon icon;
    std::string title, text;
};

// Records the boxes, answers the questions with `answer` and the save
// dialog with savePath (cancelled while empty).
class RecordingDialogs : public wbcore::Dialogs {
public:
    std::vector<Box> boxes;
    std::vector<std::string> questions;
    bool answer = true;
    std::string savePath;
    void ShowMessage(wbcore::MsgIcon icon, const std::string& title,
                     const std::string& text) override {
        boxes.push_back({icon, title, text});
    }
    bool AskYesNo(const std::string& title, const std::string& text) override {
        questions.push_back(title + "|" + text);
        return answer;
    }
    bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool RunOpenDialog(std::string&, std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest&, std::string& path) override {
        path = savePath;
        return !savePath.empty();
    }
};

inline wbcore::WorkbenchState EthanolWater(int curveSteps) {
    wbcore::WorkbenchState ws =
        diagtest::MakeState(solvertest::kEthanol, solvertest::kWater, common::kNrtl);
    gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
    gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
    gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
    ws.thermo.mix.ComponentInfo[1].Name = "Ethanol";
    ws.thermo.mix.ComponentInfo[2].Name = "Wasser";
    ws.FixedPressure = solvertest::kAtm;
    ws.CurveSteps = curveSteps;
    ws.ListSeparator = ";";
    return ws;
}

// The loaded 2D window; one is built and shown (on its own, without a main
// window) with frame when none is, drawing its curve at once unless told
// otherwise.
inline wb::frmGraph2D& Window(const wbdiag::Diagram2DFrame& frame,
                              wb::Graph2DOpening opening = wb::Graph2DOpening::DrawNow) {
    return wb::ShowGraph2D(opening, frame, false);
}

// A menu item of the window triggered, as a click on it does; a button of
// the window clicked (also a hidden one, which other windows press).
inline void Trigger(QWidget& w, const QString& name) {
    auto* a = w.findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name.toStdString();
    a->trigger();
}
inline void Press(QWidget& w, const char* name) {
    auto* b = w.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// The coordinate window typed into the frame "Koordinaten" and taken with OK.
inline void SetCoordinates(QWidget& w, double xMin, double xMax, double yMin, double yMax) {
    Trigger(w, "mnuCoord");
    const double v[4] = {xMin, xMax, yMin, yMax};
    for (int i = 0; i < 4; ++i)
        w.findChild<QLineEdit*>(QStringLiteral("coord%1").arg(i + 1))
            ->setText(QString::number(v[i], 'g', 9));
    Press(w, "cmdCoord_OK");
}

// The mouse moved onto, or a button pressed and released at, a canvas pixel
// of the chart. The move comes through the chart's window as the window
// system sends it: QTest moves a widget's mouse by placing the cursor, which
// the off-screen platform misplaces at a screen scale factor other than 1.
inline void MouseOnChart(QWidget& chart, QPointF px) {
    QWidget* top = chart.window();
    QTest::mouseMove(top->windowHandle(), chart.mapTo(top, px.toPoint()));
}
inline void ClickOnChart(QWidget& chart, Qt::MouseButton button, QPointF px) {
    QTest::mouseClick(&chart, button, {}, px.toPoint());
}

// A menu of the window's menu bar opened and closed again, as a look into
// it does: its items are enabled by what the window holds.
inline void LookIntoMenu(QWidget& w, const char* name) {
    auto* menu = w.findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    menu->popup(w.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    menu->hide();
}

// Opens the diagram design frame through "Gestalten..." / "Diagramm" (when
// it is closed) and its tab holding `control`.
inline void ShowDesignTabOf(QWidget& w, QWidget* control) {
    auto* frame = w.findChild<QGroupBox*>("fraTabs");
    if (!frame->isVisible()) w.findChild<QAction*>("mnuDesignMore")->trigger();
    auto* tabs = frame->findChild<QTabWidget*>("tabDesign");
    for (QWidget* p = control; p && p != frame; p = p->parentWidget()) {
        const int i = tabs->indexOf(p);
        if (i >= 0) {
            tabs->setCurrentIndex(i);
            break;
        }
    }
    QApplication::processEvents();
}

// A click of the mouse on a button, option or box of the design frame, on
// its open tab; option and check boxes are hit on their mark.
inline void ClickDesign(QWidget& w, const char* name) {
    auto* b = w.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    ShowDesignTabOf(w, b);
    ASSERT_TRUE(b->isVisible()) << name;
    const bool mark = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {},
                      mark ? QPoint(5, b->height() / 2) : b->rect().center());
}

// Text typed into a box of the design frame over what it held, then Enter.
inline void TypeIntoDesign(QWidget& w, const char* name, const QString& text) {
    auto* e = w.findChild<QLineEdit*>(name);
    ASSERT_NE(e, nullptr) << name;
    ShowDesignTabOf(w, e);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

// Unloads the window, lets its deferred deletes run and drops the test dialogs.
inline void CloseGraph2D() {
    wb::OfferedGraph2D().Unload();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    wb::SetUI(nullptr);
}

}  // namespace graph2dtest
