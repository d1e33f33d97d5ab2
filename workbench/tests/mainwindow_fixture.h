#pragma once
// Test fixture of the main window with a loaded binary, shared by the tests
// that reach the 2D window through the main window.
#include "thermo/tests/gemodel_support.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <memory>

#include "common/textfile.h"
#include "thermo/state.h"
#include "wbcore/mixtureload.h"
#include "wbcore/tests/test_support.h"
#include "workbench/diagrams/forms/frmTpxInput.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"
#include "workbench/tests/children.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"

namespace graph2dtest {

inline const std::string kFixtureProgramDir = OSTREL_PROGRAM_DIR;

// Answers the condition dialog that the next menu item shows modally: the
// entry, then "Sofort Kurve zeichnen". A refused entry cancels the dialog so
// that nothing hangs.
class ConditionAnswer {
public:
    explicit ConditionAnswer(QString entry) : entry_(std::move(entry)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    bool answered() const { return answered_; }
    bool refused() const { return refused_; }

private:
    void answer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<wb::frmTpxInput*>(w);
            if (!dlg || !dlg->isVisible()) continue;
            timer_.stop();
            answered_ = true;
            dlg->findChild<QLineEdit*>(QStringLiteral("txtpT"))->setText(entry_);
            dlg->findChild<QPushButton*>(QStringLiteral("cmdOKAndDraw"))->click();
            if (dlg->isVisible()) {
                refused_ = true;
                dlg->reject();
            }
            return;
        }
    }
    QString entry_;
    QTimer timer_;
    bool answered_ = false, refused_ = false;
};

// The main window on the sample databank with a binary loaded as the
// substance and model windows leave it, and the 2D menus driven with the
// condition dialog answered.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<wb::mdiOstrel>(
            wbcore::StartupContext{kFixtureProgramDir, work_.str(), false});
        w().resize(1400, 950);
        w().show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    wb::mdiOstrel& w() { return *window_; }
    QAction* menu(const char* name) {
        QAction* a = w().Menu(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    int bankIndexOf(const std::string& name) {
        for (int i = 1; i <= wb::WS().BankCount; ++i) {
            std::string n = wb::WS().BankName[static_cast<std::size_t>(i)].str();
            n = n.substr(0, n.find(';'));
            while (!n.empty() && n.back() == ' ') n.pop_back();
            if (n == name) return i;
        }
        return 0;
    }

    // The sample databank, ethanol and water as the substance selection
    // takes them, NRTL as the model window sets it, menus as after a load.
    void loadEthanolWater() { loadPair("Ethanol", "Wasser", true); }

    void loadPair(const char* a, const char* b, bool nrtl) {
        ui_.files.push_back((std::filesystem::path(kFixtureProgramDir) / "OSTRELDB.Z05").string());
        menu("mnuOpenBank")->trigger();
        ASSERT_EQ(wb::WS().BankLoaded, wbcore::kTrue);
        wbcore::WorkbenchState& ws = wb::WS();
        ws.thermo.mix.NumComponents = 2;
        ws.CompBankIndex.assign(3, 0);
        ws.CompBankIndex[1] = bankIndexOf(a);
        ws.CompBankIndex[2] = bankIndexOf(b);
        ASSERT_GT(ws.CompBankIndex[1], 0);
        ASSERT_GT(ws.CompBankIndex[2], 0);
        thermo::ReDimComponentArrays(ws.thermo, 2);
        ws.thermo.models.GEModel = common::kIdealLiquid;
        const bool ok = wbcore::LoadMixtureFromBank(ws, ui_);
        ASSERT_TRUE(ok);
        w().MixtureAccepted(ok);
        if (!nrtl) {
            w().EnableMenusAfterLoad();
            return;
        }
        ws.thermo.models.GEModel = common::kNrtl;
        ws.thermo.models.NrtlUnit = 2;
        gemodel_test::SetPairParameter(ws.thermo, 1, 1, 2, -0.178);
        gemodel_test::SetPairParameter(ws.thermo, 2, 1, 2, 1.963);
        gemodel_test::SetPairParameter(ws.thermo, 3, 1, 2, 0.2974);
        w().EnableMenusAfterLoad();
    }

    // Triggers a 2D menu item with the condition answered; the window it
    // opened.
    wb::frmGraph2D* draw(const char* item, const char* entry) {
        ConditionAnswer answer{QString::fromUtf8(entry)};
        menu(item)->trigger();
        EXPECT_TRUE(answer.answered()) << item;
        EXPECT_FALSE(answer.refused()) << item;
        QApplication::processEvents();
        return wb::LoadedGraph2D();
    }

    // Ordinate of the curve point nearest to abscissa x.
    static double At(const QList<QPointF>& pts, double x) {
        double best = 1e9, y = std::nan("");
        for (const QPointF& p : pts)
            if (std::fabs(p.x() - x) < best) best = std::fabs(p.x() - x), y = p.y();
        return best < 1e-3 ? y : std::nan("");
    }
    static QList<QPointF> Points(const wb::frmGraph2D& g, int slot) {
        const auto& v = wb::TestProbe::SeriesOf(g, 0, slot).points;
        return QList<QPointF>(v.begin(), v.end());
    }

    void shot(QWidget* widget, const char* file) {
        if (!wbtest::ShotsWanted()) return;
        QApplication::processEvents();
        wbtest::Shot(widget, QString::fromUtf8(file));
    }

    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
    std::unique_ptr<wb::mdiOstrel> window_;
};

}  // namespace graph2dtest
