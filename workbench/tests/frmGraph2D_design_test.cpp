// The 2D diagram window's picture export, printing, templates and sheet
// colours, off screen, on the ethanol (1) / water (2) T-x diagram (NRTL).
#include "wbcore/tests/test_support.h"
#include "workbench/tests/graph2d_fixture.h"
// clang-format off
#include "workbench/chart2d/frmGraph2D.h"
// clang-format on

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/tests/filesizelimit.h"
#include "common/textfile.h"
#include "platform/chart2d/serialize.h"
#include "workbench/services/appstate.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"
#include "workbench/widgets/widgetkit.h"

namespace frmGraph2D_design_test {

namespace {

using wbcore::WorkbenchState;
namespace fs = std::filesystem;

class Graph2DDesign : public ::testing::Test {
protected:
    // The window opens on its own, without a main window.
    wb::Graph2DOnItsOwn onItsOwn_;
    void SetUp() override {
        WorkbenchState& ws = wb::WS();
        ws = graph2dtest::EthanolWater(100);
        wb::SetUI(&ui);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { graph2dtest::CloseGraph2D(); }

    // Also after CloseGraph2D, which drops the test's dialogs.
    wb::frmGraph2D& Open(int type = thermo::kTxIsobar,
                         wb::Graph2DOpening opening = wb::Graph2DOpening::DrawNow) {
        wb::SetUI(&ui);
        WorkbenchState& ws = wb::WS();
        ws.DiagramType = type;
        ws.DiagramMode = wbcore::kIsobar;
        auto& w = graph2dtest::Window(wbdiag::ShowDiagram2D(ws, type).Frame(), opening);
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
        return w;
    }

    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    static QByteArray Read(const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Saves a picture through the menu, the frame and the file dialog.
    void ExportFile(wb::frmGraph2D& w, int listEntry, const std::string& path) {
        w.findChild<QAction*>("mnuBild2")->trigger();
        w.findChild<QComboBox*>("cmbGraphFormat")->setCurrentIndex(listEntry);
        ui.files.push_back(path);
        w.findChild<QPushButton*>("cmdPrint")->click();
    }

    wbtest::ScriptedDialogs ui;
    QTemporaryDir dir;
};

TEST_F(Graph2DDesign, PictureFileFormatsAreWrittenAndValid) {
    wb::frmGraph2D& w = Open();
    ASSERT_FALSE(wb::TestProbe::CurveSlotFree(w, 1));

    // PNG, in the device pixels of the screen: the points of curve 1 land
    // where the chart maps them.
    ExportFile(w, 0, Path("bild.png"));
    EXPECT_EQ(wb::TestProbe::FormatChosen(w), wb::PictureFormat::Png);
    EXPECT_EQ(ui.fileRequests.back().Title, "Speichere Bild-File");
    EXPECT_EQ(ui.fileRequests.back().DefaultExt, ".PNG");
    EXPECT_TRUE(ui.fileRequests.back().OverwritePrompt);
    const QImage png(QString::fromStdString(Path("bild.png")));
    ASSERT_FALSE(png.isNull());
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    const double dpr = wb::TestProbe::Chart(w).devicePixelRatioF();
    EXPECT_EQ(png.size(), (m.layout.canvas * dpr).toSize());
    const chart2d::Series& s = wb::TestProbe::SeriesOf(w, 0, 1);
    const QColor line = s.style.lineColor;
    int checked = 0, hits = 0;
    for (size_t i = 0; i < s.points.size(); i += 10) {
        const QPointF px = chart2d::DataToPixel(m, s.points[i]);
        if (!QRectF(QPointF(0, 0), m.layout.canvas).contains(px)) continue;
        ++checked;
        bool found = false;
        for (int dx = -2; dx <= 2 && !found; ++dx)
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                const QPoint q(static_cast<int>(std::lround(px.x() * dpr)) + dx,
                               static_cast<int>(std::lround(px.y() * dpr)) + dy);
                // Antialiased: a pixel of the line's hue, not the exact colour.
                if (!png.valid(q)) continue;
                const QColor c = png.pixelColor(q);
                found = std::abs(c.hue() - line.hue()) < 10 && c.saturation() > 100;
            }
        hits += found;
    }
    EXPECT_GT(checked, 5);
    EXPECT_EQ(hits, checked);

    // SVG: a well-formed document Qt can render.
    ExportFile(w, 1, Path("bild.svg"));
    EXPECT_EQ(ui.fileRequests.back().DefaultExt, ".SVG");
    const QByteArray svg = Read(Path("bild.svg"));
    QXmlStreamReader xml(svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(QSvgRenderer(svg).isValid());

    // BMP, as the 3D window offers it.
    ExportFile(w, 3, Path("bild.bmp"));
    EXPECT_EQ(ui.fileRequests.back().DefaultExt, ".BMP");
    EXPECT_TRUE(Read(Path("bild.bmp")).startsWith("BM"));
    EXPECT_EQ(QImage(QString::fromStdString(Path("bild.bmp"))).size(),
              (wb::TestProbe::Chart(w).model().layout.canvas * dpr).toSize());

    // PDF: header and one page.
    ExportFile(w, 2, Path("bild.pdf"));
    const QByteArray pdf = Read(Path("bild.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains("/Type /Page"));

    // A cancelled dialog writes nothing; a failed write is reported.
    w.findChild<QAction*>("mnuBild2")->trigger();
    ui.files.push_back(std::nullopt);
    w.findChild<QPushButton*>("cmdPrint")->click();
    EXPECT_TRUE(ui.messages.empty());
    ExportFile(w, 0, Path("kein/ordner/bild.png"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "FEHLER");
    EXPECT_TRUE(ui.unexpected.empty());
}

// A picture that cannot be written whole leaves the old file as it was, no
// partial or temporary file beside it, and says which file and why: a full
// disk, a folder without write permission, a folder that does not exist and a
// path whose temporary file cannot be made (also for root).
TEST_F(Graph2DDesign, FailedPictureWritesKeepTheOldFile) {
    wb::frmGraph2D& w = Open();
    const struct {
        const char* what;
        int listEntry;  // PNG, SVG, PDF; 3: printed to a PDF file
        int blockedBy;  // 0 full disk, 1 read-only folder, 2 temporary name taken by a
                        // folder, 3 no such folder
        const char* why;
    } cases[] = {
        {"PNG, Platte voll", 0, 0, "Datei zu groß"},
        {"SVG, Platte voll", 1, 0, "Datei zu groß"},
        {"PDF, Platte voll", 2, 0, "Datei zu groß"},
        {"Druck in PDF, Platte voll", 3, 0, "nicht erzeugt"},
        {"PNG, Ordner schreibgeschützt", 0, 1, "Zugriff verweigert"},
        {"PDF, Ordner schreibgeschützt", 2, 1, "Zugriff verweigert"},
        {"PNG, Ordner fehlt", 0, 3, "Ordner oder Datei nicht gefunden"},
        {"SVG, Ordner fehlt", 1, 3, "Ordner oder Datei nicht gefunden"},
        {"PDF, Ordner fehlt", 2, 3, "Ordner oder Datei nicht gefunden"},
        {"Druck in PDF, Ordner fehlt", 3, 3, "Ordner oder Datei nicht gefunden"},
        {"PNG, nicht ersetzbar", 0, 2, "existiert"},
        {"SVG, nicht ersetzbar", 1, 2, "existiert"},
        {"PDF, nicht ersetzbar", 2, 2, "existiert"},
        {"Druck in PDF, nicht ersetzbar", 3, 2, "existiert"},
    };
    const fs::path folder = fs::path(Path("ziel"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.blockedBy == 1 && ::geteuid() == 0) continue;  // root writes anywhere
        fs::create_directories(folder);
        const fs::path old = folder / "bild.dat";
        { std::ofstream(old, std::ios::binary) << "altes Bild"; }
        const fs::path file = c.blockedBy == 3 ? folder / "fehlt" / "bild.dat" : old;
        ui.messages.clear();
        {
            std::optional<common::testing::FileSizeLimit> limit;
            if (c.blockedBy == 0) limit.emplace(2048);
            if (c.blockedBy == 1)
                fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            if (c.blockedBy == 2) fs::create_directories(common::AtomicTempPath(old));
            if (c.listEntry < 3) {
                ExportFile(w, c.listEntry, file.string());
            } else {
                w.findChild<QAction*>("mnuBild3")->trigger();
                wbcore::PrintChoice pc;
                pc.OutputFile = file.string();
                ui.printers.push_back(pc);
                w.findChild<QPushButton*>("cmdPrint")->click();
            }
        }
        fs::permissions(folder, fs::perms::owner_all);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "FEHLER");
        EXPECT_NE(ui.messages[0].text.find(file.string()), std::string::npos)
            << ui.messages[0].text;
        EXPECT_NE(ui.messages[0].text.find(c.why), std::string::npos) << ui.messages[0].text;
        EXPECT_EQ(Read(old.string()), "altes Bild");
        EXPECT_EQ(wbtest::FilesIn(folder), std::vector<std::string>{"bild.dat"});
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
        fs::remove_all(folder);
    }
    EXPECT_TRUE(ui.unexpected.empty());
}

// The picture frame shows its options and boxes whole, and every bar of the
// "Zeichenfläche" tab says what it moves, at the usual and a larger font.
TEST_F(Graph2DDesign, PrintFrameAndChartAreaBarsShowTheirCaptions) {
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        wb::frmGraph2D& w = Open();
        auto* frame = w.findChild<QGroupBox*>("fraPrintIt");
        for (const char* item : {"mnuBild3", "mnuBild2", "mnuBild1"}) {
            w.findChild<QAction*>(item)->trigger();
            ASSERT_TRUE(frame->isVisible()) << item;
            wbtest::Settle(frame);
            wbtest::FrameShot(frame, QStringLiteral("fraPrintIt_%1_%2").arg(item).arg(delta));
            std::string cut;
            for (const std::string& c : wbtest::CutCaptions(frame)) cut += "\n  " + c;
            EXPECT_EQ(cut, "") << item << " font +" << delta;
            // No sliver boxes: a box holds a few digits.
            for (QLineEdit* e : frame->findChildren<QLineEdit*>()) {
                if (!e->isVisibleTo(frame)) continue;
                EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance("00000"))
                    << e->objectName().toStdString();
            }
        }
        for (const char* name :
             {"scrHLChartArea", "scrHChartArea", "scrVOChartArea", "scrVChartArea"}) {
            auto* bar = w.findChild<QScrollBar*>(name);
            ASSERT_NE(bar, nullptr) << name;
            auto* row = dynamic_cast<wb::LabelledBar*>(bar->parentWidget());
            ASSERT_NE(row, nullptr) << name;
            EXPECT_FALSE(wb::TestProbe::Caption(*row)->text().isEmpty()) << name;
        }
        graph2dtest::CloseGraph2D();
    }
}

// "Diagramm-Gestaltung" shows all eleven tabs inside the frame, which stays
// inside the window; each opens by a click on it. The curve frame's
// "Position" bar beside "Kurvenetikett" has a track and a thumb. At the
// usual and a larger font (the suite also runs at a screen scale of 2).
TEST_F(Graph2DDesign, DesignFrameShowsEveryTabAndTheTagBarItsThumb) {
    for (const int delta : {0, 4}) {
        SCOPED_TRACE(delta);
        wbtest::LargerFont font(delta);
        wb::frmGraph2D& w = Open();
        graph2dtest::Trigger(w, "mnuDesignMore");
        auto* frame = w.findChild<QGroupBox*>("fraTabs");
        ASSERT_TRUE(frame->isVisible());
        wbtest::Settle(frame);
        auto* tabs = frame->findChild<QTabWidget*>("tabDesign");
        auto* rows = frame->findChild<QWidget*>("tabDesignRows");
        ASSERT_NE(rows, nullptr);
        EXPECT_TRUE(wbtest::TabRowsInView(rows, frame));
        EXPECT_GE(frame->height(), frame->layout()->totalHeightForWidth(frame->width()));
        ASSERT_EQ(tabs->count(), 11);
        for (int i = 0; i < tabs->count(); ++i) {
            auto* tab =
                frame->findChild<QAbstractButton*>(QStringLiteral("tabDesignTab(%1)").arg(i));
            ASSERT_NE(tab, nullptr) << i;
            ASSERT_TRUE(tab->isVisible()) << i;
            EXPECT_EQ(tab->text(), tabs->tabText(i));
            EXPECT_TRUE(rows->rect().contains(tab->geometry())) << i;
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            EXPECT_EQ(tabs->currentIndex(), i);
        }
        wbtest::Settle(frame);
        EXPECT_EQ(wbtest::CutCaptionText(frame), "");
        wbtest::FrameShot(frame, QStringLiteral("fraTabs_font%1").arg(delta));

        graph2dtest::Trigger(w, "mnuKurvenDesign");
        auto* curves = w.findChild<QGroupBox*>("fraKurven");
        ASSERT_TRUE(curves->isVisible());
        wbtest::Settle(curves);
        auto* bar = curves->findChild<QScrollBar*>("scrShiftLab1");
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_GT(bar->maximum(), 10);
        EXPECT_EQ(wbtest::BarUnusable(bar), "");
        EXPECT_TRUE(curves->rect().contains(wbtest::RectIn(bar, curves)));
        wbtest::FrameShot(curves, QStringLiteral("fraKurven_font%1").arg(delta));
        graph2dtest::CloseGraph2D();
    }
}

// "Diagramm-Gestaltung" in a small window and in one as large as the screen:
// the frame keeps within the window, "Schließen" stands whole in view, and
// every control of every tab can be scrolled into view and clicked there.
// The legend's position bar shows its arrows, a track and a thumb. Also
// after the window shrinks under the open frame.
TEST_F(Graph2DDesign, DesignFrameScrollsEveryControlIntoASmallWindow) {
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const QSize size : {QSize(660, 520), QSize(480, 360), screen}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        wb::frmGraph2D& w = Open();
        w.resize(1000, 800);
        QApplication::processEvents();
        graph2dtest::Trigger(w, "mnuDesignMore");
        w.resize(size);
        auto* frame = w.findChild<QGroupBox*>("fraTabs");
        ASSERT_TRUE(frame->isVisible());
        wbtest::Settle(frame);
        QWidget* view = frame->parentWidget();
        auto* area = frame->findChild<QScrollArea*>("fraTabsScroll");
        ASSERT_NE(area, nullptr);
        // In view as far as the view's size lets it be: a bar longer than the
        // view fills it and scrolls to either end.
        const auto inView = [&](const QWidget* c) {
            const QRect port = area->viewport()->rect();
            const QRect r = wbtest::RectIn(c, area->viewport());
            const QRect seen = r & port;
            return view->rect().contains(wbtest::RectIn(area->viewport(), view)) &&
                   seen.width() >= std::min(r.width(), port.width()) &&
                   seen.height() >= std::min(r.height(), port.height());
        };
        // Scrolled as a user scrolls: until the whole control is in view
        // (ensureWidgetVisible shows only a text box's cursor).
        const auto scrollTo = [&](QWidget* c) {
            QApplication::processEvents();
            const QRect r(c->mapTo(area->widget(), QPoint(0, 0)), c->size());
            const QSize port = area->viewport()->size();
            area->ensureVisible(r.center().x(), r.center().y(),
                                std::min(r.width() / 2 + 1, port.width() / 2),
                                std::min(r.height() / 2 + 1, port.height() / 2));
            QApplication::processEvents();
        };
        EXPECT_TRUE(view->rect().contains(frame->geometry()));
        auto* close = frame->findChild<QPushButton*>("cmdTabs_OK");
        EXPECT_TRUE(view->rect().contains(wbtest::RectIn(close, view)));
        auto* tabs = frame->findChild<QTabWidget*>("tabDesign");
        for (int i = 0; i < tabs->count(); ++i) {
            auto* tab =
                frame->findChild<QAbstractButton*>(QStringLiteral("tabDesignTab(%1)").arg(i));
            scrollTo(tab);
            ASSERT_TRUE(inView(tab)) << i;
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            ASSERT_EQ(tabs->currentIndex(), i);
            wbtest::Settle(frame);
            int controls = 0;
            for (QWidget* c : tabs->widget(i)->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(tabs->widget(i)) || c->objectName().startsWith("qt_")) continue;
                if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLineEdit*>(c) &&
                    !qobject_cast<QAbstractSlider*>(c) && !qobject_cast<QAbstractSpinBox*>(c))
                    continue;
                ++controls;
                scrollTo(c);
                EXPECT_TRUE(inView(c)) << tabs->tabText(i).toStdString() << ": "
                                       << c->objectName().toStdString();
            }
            EXPECT_GT(controls, 0) << i;
        }
        // Reached as a user reaches them: scrolled to, then clicked.
        for (const char* name :
             {"optXZiffern2", "optLegOrient0", "optLegOrient1", "chkLegTransparent"}) {
            auto* b = frame->findChild<QAbstractButton*>(name);
            ASSERT_NE(b, nullptr) << name;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(b)) tabs->setCurrentIndex(i);
            wbtest::Settle(frame);
            scrollTo(b);
            const bool was = b->isChecked();
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
            if (b->autoExclusive())
                EXPECT_TRUE(b->isChecked()) << name;
            else
                EXPECT_NE(b->isChecked(), was) << name;
        }
        tabs->setCurrentIndex(4);
        wbtest::Settle(frame);
        auto* bar = frame->findChild<QScrollBar*>("scrlegV");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(wbtest::BarUnusable(bar), "");
        scrollTo(bar);
        EXPECT_TRUE(inView(bar));
        wbtest::FrameShot(&w, QStringLiteral("fraTabs_%1x%2").arg(size.width()).arg(size.height()));
        graph2dtest::CloseGraph2D();
    }
}

TEST_F(Graph2DDesign, PrintFrameDefaultsScalingAndPdfPrinter) {
    wb::frmGraph2D& w = Open();
    auto* frame = w.findChild<QGroupBox*>("fraPrintIt");
    w.findChild<QAction*>("mnuBild3")->trigger();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->title(), "Drucken");
    EXPECT_EQ(wb::TestProbe::ScalingChosen(w), wb::PrintScaling::GivenWidth);
    EXPECT_EQ(w.findChild<QLineEdit*>("txtTop_in_cm")->text(), "3 ");
    EXPECT_EQ(w.findChild<QLineEdit*>("txtLeft_in_cm")->text(), "3.5");
    EXPECT_FALSE(w.findChild<QLineEdit*>("txtHeight_in_cm")->isEnabled());
    w.findChild<QRadioButton*>("optSM2")->click();
    EXPECT_EQ(wb::TestProbe::ScalingChosen(w), wb::PrintScaling::WholePage);
    w.findChild<QRadioButton*>("optSM3")->click();
    EXPECT_EQ(wb::TestProbe::ScalingChosen(w), wb::PrintScaling::GivenHeight);
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtHeight_in_cm")->isEnabled());
    EXPECT_FALSE(w.findChild<QLineEdit*>("txtWidth_in_cm")->isEnabled());

    // A decimal comma is a decimal sign; the print goes to a PDF printer.
    w.findChild<QLineEdit*>("txtLeft_in_cm")->setText("3,5");
    wbcore::PrintChoice pc;
    pc.OutputFile = Path("druck.pdf");
    ui.printers.push_back(pc);
    w.findChild<QPushButton*>("cmdPrint")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(Read(Path("druck.pdf")).startsWith("%PDF-"));

    // Not a number: refused before the printer dialog.
    w.findChild<QAction*>("mnuBild3")->trigger();
    w.findChild<QLineEdit*>("txtTop_in_cm")->setText("drei");
    w.findChild<QPushButton*>("cmdPrint")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "EINGABE-FEHLER");
    EXPECT_TRUE(ui.unexpected.empty());
}

TEST_F(Graph2DDesign, SheetPresetsSetTheirColours) {
    wb::frmGraph2D& w = Open();
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    const QColor plot = m.layout.plotBackground;

    graph2dtest::ClickDesign(w, "cmdRandColGrau");
    const QColor grey(210, 210, 210);
    EXPECT_EQ(m.layout.outerBackground, grey);
    EXPECT_EQ(m.layout.chartAreaBackground, grey);
    EXPECT_EQ(m.header.background, grey);
    EXPECT_EQ(m.footer.background, grey);
    EXPECT_EQ(m.header.color, QColor(Qt::black));
    EXPECT_EQ(m.layout.plotBackground, plot);
    EXPECT_EQ(m.legend.background.alpha(), 0);

    graph2dtest::ClickDesign(w, "cmdFullBlack");
    EXPECT_EQ(m.layout.outerBackground, QColor(Qt::black));
    EXPECT_EQ(m.layout.plotBackground, QColor(Qt::black));
    EXPECT_EQ(m.header.color, QColor(Qt::white));
    EXPECT_EQ(m.x.color, QColor(Qt::white));
    EXPECT_EQ(m.legend.color, QColor(Qt::white));
    for (const chart2d::Axis* a : {&m.x, &m.y}) {
        EXPECT_EQ(a->gridPattern, chart2d::LinePattern::Dot);
        EXPECT_EQ(a->gridColor, QColor(150, 150, 150));
    }

    // The black sheet asks before any picture; No keeps the frame closed.
    ui.answers.push_back(wbcore::Answer::No);
    w.findChild<QAction*>("mnuBild1")->trigger();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].first, "WARNUNG");
    EXPECT_FALSE(w.findChild<QGroupBox*>("fraPrintIt")->isVisible());

    graph2dtest::ClickDesign(w, "cmdFullWhite");
    EXPECT_EQ(m.layout.outerBackground, QColor(Qt::white));
    EXPECT_EQ(m.layout.plotBackground, QColor(Qt::white));
    EXPECT_EQ(m.x.gridColor, QColor(143, 143, 143));

    // A chosen plot colour reaches the chart; Cancel changes nothing.
    ui.colors.push_back(0x102030u);
    graph2dtest::ClickDesign(w, "cmdColorPlotArea");
    EXPECT_EQ(m.layout.plotBackground, QColor(0x10, 0x20, 0x30));
    ui.colors.push_back(std::nullopt);
    graph2dtest::ClickDesign(w, "cmdRandCol_out");
    EXPECT_EQ(m.layout.outerBackground, QColor(Qt::white));
    EXPECT_TRUE(ui.unexpected.empty());
}

// Curve tags and mark texts stand straight on the sheet: on the black sheet
// they are drawn light, on the white one dark again, and a colour the user
// chose for the tags stays. Read from the saved picture around each text.
TEST_F(Graph2DDesign, SheetPresetsKeepTagsAndMarkTextsReadable) {
    wb::WS().FixedTemperature = 360;                // normal pressure inside the p range
    wb::frmGraph2D& w = Open(thermo::kPxIsotherm);  // p-x isotherm: tags "LV" and "VL"
    graph2dtest::Trigger(w, "mnuMarkPnp");
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    std::vector<int> texts;
    for (int i = 1; i <= static_cast<int>(m.labels.size()); ++i)
        if (m.labels[static_cast<size_t>(i - 1)].visible &&
            !m.labels[static_cast<size_t>(i - 1)].text.trimmed().isEmpty())
            texts.push_back(i);
    ASSERT_EQ(texts.size(), 3u);  // two tags and "Normal-p"
    EXPECT_EQ(m.labels[28].text, "Normal-p");

    // Pixels near label i (inside the plot area, off its border lines) for
    // which the test holds.
    auto count = [&](const QImage& img, int i, auto test) {
        QPointF at;
        EXPECT_TRUE(chart2d::LabelAnchor(m, m.labels[static_cast<size_t>(i - 1)], at)) << i;
        const QRect plot = chart2d::PlotRect(m).toAlignedRect().adjusted(3, 3, -3, -3);
        const QRect box = QRect(at.toPoint() - QPoint(45, 45), QSize(91, 91)) & plot;
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) n += test(img.pixelColor(x, y));
        return n;
    };
    auto light = [](const QColor& c) { return std::min({c.red(), c.green(), c.blue()}) > 200; };
    auto dark = [](const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) < 60; };
    auto picture = [&](const char* name) {
        QString error;
        EXPECT_TRUE(wb::TestProbe::SavePicture(w, QString::fromStdString(Path(name)),
                                               wb::PictureFormat::Png, error))
            << error.toStdString();
        return QImage(QString::fromStdString(Path(name)));
    };

    graph2dtest::ClickDesign(w, "cmdFullBlack");
    QImage img = picture("schwarz.png");
    ASSERT_FALSE(img.isNull());
    for (int i : texts) EXPECT_GT(count(img, i, light), 10) << "label " << i << " on black";
    // The tag colour button shows the colour the preset gave the tags.
    auto tagButton = [&] {
        auto* b = w.findChild<QAbstractButton*>("cmdLabelFColor");
        EXPECT_NE(b, nullptr);
        return b ? b->property("colour").value<QColor>() : QColor();
    };
    EXPECT_EQ(tagButton(), QColor(Qt::white));

    graph2dtest::ClickDesign(w, "cmdFullWhite");
    img = picture("weiss.png");
    for (int i : texts) EXPECT_GT(count(img, i, dark), 10) << "label " << i << " on white";
    EXPECT_EQ(tagButton(), QColor(Qt::black));

    // Red tags chosen on the tag tab stay red on the black sheet.
    ui.colors.push_back(0xC00000u);
    graph2dtest::ClickDesign(w, "cmdLabelFColor");
    graph2dtest::ClickDesign(w, "cmdFullBlack");
    EXPECT_EQ(m.labels[0].color, QColor(0xC0, 0, 0));
    EXPECT_EQ(tagButton(), QColor(0xC0, 0, 0));
    EXPECT_EQ(m.labels[28].color, QColor(Qt::white));
    EXPECT_TRUE(ui.unexpected.empty());
}

TEST_F(Graph2DDesign, TemplateRoundTripRebuildsAFreshWindow) {
    wb::frmGraph2D& w = Open();
    graph2dtest::ClickDesign(w, "cmdRandColGrau");
    {
        chart2d::ChartModel& m = wb::TestProbe::Chart(w).edit();
        m.header.text = "Kopf\nzweite Zeile";
        m.x.title = "x(Ethanol)";
        m.legend.visible = true;
        m.groups[1].series[2].points = {QPointF(0.3, 355), QPointF(0.5, 353)};
    }
    w.findChild<QAction*>("mnuCoord")->trigger();
    w.findChild<QLineEdit*>("coord1")->setText("0.1");
    w.findChild<QLineEdit*>("coord2")->setText("0.9");
    w.findChild<QPushButton*>("cmdCoord_OK")->click();
    const QByteArray before = chart2d::ToText(wb::TestProbe::Chart(w).model());
    ui.files.push_back(Path("vorlage.oc2"));
    w.findChild<QAction*>("mnuSaveOC2")->trigger();
    EXPECT_EQ(ui.fileRequests.back().Title, "Speichern dieser Diagrammgestaltung");
    EXPECT_TRUE(ui.fileRequests.back().OverwritePrompt);
    EXPECT_EQ(wb::WS().Chart2DTemplateDir, dir.path().toStdString() + "/");
    ASSERT_TRUE(Read(Path("vorlage.oc2")).startsWith("{"));

    wb::OfferedGraph2D().Unload();
    QApplication::processEvents();
    wb::frmGraph2D& fresh = Open(thermo::kTxIsobar, wb::Graph2DOpening::Empty);
    ui.files.push_back(Path("vorlage.oc2"));
    fresh.findChild<QAction*>("mnuLoadOC2")->trigger();
    EXPECT_EQ(ui.messages.size(), 1u);  // the one-time hint
    EXPECT_EQ(ui.messages[0].title, "einmaliger Hinweis");
    EXPECT_EQ(chart2d::ToText(wb::TestProbe::Chart(fresh).model()), before);
    EXPECT_FALSE(wb::TestProbe::CurveSlotFree(fresh, 1));
    EXPECT_FALSE(wb::TestProbe::CurveSlotFree(fresh, 2));
    EXPECT_TRUE(wb::TestProbe::CurveSlotFree(fresh, 3));
    EXPECT_FALSE(wb::TestProbe::PointSetFree(fresh, 3));
    EXPECT_EQ(wb::TestProbe::PointSetCount(fresh), 1);
    EXPECT_FLOAT_EQ(wb::WS().CoordinateWindow.XMin, 0.1f);
    EXPECT_FLOAT_EQ(wb::WS().CoordinateWindow.XMax, 0.9f);
    // The design frame shows the grey margins the template brought.
    for (const char* b : {"cmdRandCol_out", "cmdRandCol_in"})
        EXPECT_EQ(fresh.findChild<QPushButton*>(b)->property("colour").value<QColor>(),
                  wb::TestProbe::Chart(fresh).model().layout.outerBackground)
            << b;
    EXPECT_NE(wb::TestProbe::Chart(fresh).model().layout.outerBackground, QColor(Qt::white));

    // The hint comes once per run.
    ui.files.push_back(Path("vorlage.oc2"));
    fresh.findChild<QAction*>("mnuLoadOC2")->trigger();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.unexpected.empty());
}

// The scaling boxes show the spacings the chart draws at its present size,
// and "manuell" takes them over without moving a line.
TEST_F(Graph2DDesign, ScalingBoxesShowTheSpacingsInUse) {
    wb::frmGraph2D& w = Open();
    w.resize(1400, 1000);  // the automatic spacings of the load no longer fit
    QApplication::processEvents();
    const QSize size = wb::TestProbe::Chart(w).size();
    const QImage before = wb::TestProbe::Chart(w).toImage(size);
    w.findChild<QAction*>("mnuDesignMore")->trigger();
    w.findChild<QTabWidget*>("tabDesign")->setCurrentIndex(6);
    auto* manual = w.findChild<QRadioButton*>("optScaling1");
    QTest::mouseClick(manual, Qt::LeftButton, {}, QPoint(5, manual->height() / 2));
    ASSERT_TRUE(manual->isChecked());
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    EXPECT_FALSE(m.y.grid.automatic);
    EXPECT_EQ(wb::TestProbe::Chart(w).toImage(size), before);
    // The boxes hold what the chart now keeps.
    const auto box = [&w](const char* name) {
        return w.findChild<QLineEdit*>(name)->text().trimmed().toDouble();
    };
    EXPECT_DOUBLE_EQ(box("txtXGridValue"), m.x.grid.value);
    EXPECT_DOUBLE_EQ(box("txtYGridValue"), m.y.grid.value);
    EXPECT_DOUBLE_EQ(box("txtYTickValue"), m.y.tick.value);
    // At 1400 x 1000 the x axis (0..1) has more than five intervals.
    EXPECT_LT(m.x.grid.value, 0.2 + 1e-12);
    EXPECT_TRUE(ui.unexpected.empty());
}

// "Gestalten..." / "Diagramm" of a newly loaded window opens the design
// frame on "Zeichenfläche".
TEST_F(Graph2DDesign, DesignFrameOpensOnTheChartArea) {
    wb::frmGraph2D& w = Open();
    graph2dtest::Trigger(w, "mnuDesignMore");
    auto* frame = w.findChild<QGroupBox*>("fraTabs");
    ASSERT_TRUE(frame->isVisible());
    auto* tabs = frame->findChild<QTabWidget*>("tabDesign");
    EXPECT_EQ(tabs->currentIndex(), 5);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Zeichenfläche"));
}

// The fixed hints of four tabs stand on their own tab, whole, once the tab
// is clicked open, also at a larger font.
TEST_F(Graph2DDesign, DesignTabsShowTheirHints) {
    const struct {
        const char* tab;
        const char* hint;
    } cases[] = {
        {"Gitter", "(s. a. unter Skalierung)"},
        {"Zeichenfläche", "(die Randbreiten können separat eingestellt werden,  s. 'Ränder')"},
        {"Legende", "Legendentext ändern:  => Gestalten Kurve          => Gestalten  Messpkte"},
        {"Kurven-Etikett", "(Texteingabe unter \"Gestalten.../Kurven\")"},
    };
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        wb::frmGraph2D& w = Open();
        graph2dtest::Trigger(w, "mnuDesignMore");
        auto* frame = w.findChild<QGroupBox*>("fraTabs");
        ASSERT_TRUE(frame->isVisible());
        auto* tabs = frame->findChild<QTabWidget*>("tabDesign");
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.tab << ", font +" << delta);
            const QString hint = QString::fromUtf8(c.hint);
            int on = -1;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QString::fromUtf8(c.tab)) on = i;
            ASSERT_GE(on, 0);
            auto* tab =
                frame->findChild<QAbstractButton*>(QStringLiteral("tabDesignTab(%1)").arg(on));
            QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
            wbtest::Settle(frame);
            int found = 0;
            for (int i = 0; i < tabs->count(); ++i)
                for (QLabel* l : tabs->widget(i)->findChildren<QLabel*>())
                    if (l->text() == hint) {
                        ++found;
                        EXPECT_EQ(i, on);
                        EXPECT_TRUE(l->isVisible());
                        EXPECT_GE(l->height(), l->wordWrap() ? l->heightForWidth(l->width())
                                                             : l->sizeHint().height());
                    }
            EXPECT_EQ(found, 1);
            EXPECT_EQ(wbtest::CutCaptionText(frame), "");
        }
        graph2dtest::CloseGraph2D();
    }
}

TEST_F(Graph2DDesign, DamagedForeignOrOtherTypeTemplateChangesNothing) {
    wb::frmGraph2D& w = Open();
    ui.files.push_back(Path("gut.oc2"));
    w.findChild<QAction*>("mnuSaveOC2")->trigger();
    const QByteArray good = Read(Path("gut.oc2"));
    ASSERT_FALSE(good.isEmpty());
    QByteArray otherType = good;
    otherType.replace("\"diagramType\": 4", "\"diagramType\": 5");
    ASSERT_NE(otherType, good);
    // A template with one value of its chart part changed.
    const auto edited = [](const QByteArray& text, const char* part, const char* key,
                           const QJsonValue& v) {
        QJsonObject o = QJsonDocument::fromJson(text).object();
        QJsonObject chart = o["chart"].toObject();
        QJsonObject sub = chart[part].toObject();
        sub[key] = v;
        chart[part] = sub;
        o["chart"] = chart;
        return QJsonDocument(o).toJson();
    };
    const QByteArray swapped = edited(edited(good, "x", "min", 2.0), "x", "max", 1.0);
    QString headerFont = QJsonDocument::fromJson(good)
                             .object()["chart"]
                             .toObject()["header"]
                             .toObject()["font"]
                             .toString();
    QStringList fontFields = headerFont.split(',');
    ASSERT_GT(fontFields.size(), 2);
    fontFields[1] = "100000";
    const QByteArray hugeFont = edited(good, "header", "font", fontFields.join(','));
    const QByteArray hugeArea = edited(good, "layout", "chartArea", QJsonArray{5, 16, 1e9, 1e9});
    const QByteArray farHeader = edited(good, "header", "pos", QJsonArray{1e6, 5});
    fontFields[1] = "0";
    const QByteArray noSizeFont = edited(good, "header", "font", fontFields.join(','));
    const QByteArray wideFrame = edited(good, "layout", "outerBorderWidth", 100);
    const QByteArray oddGrid = edited(good, "x", "gridPattern", 9);
    // The frame width refused with the range the window's own box offers.
    auto* frameWidth = w.findChild<QSpinBox*>("UpDownRBreite");
    ASSERT_NE(frameWidth, nullptr);
    const std::string frameRange =
        QStringLiteral("Rahmenbreite (100) liegt nicht zwischen %1 und %2.")
            .arg(frameWidth->minimum())
            .arg(frameWidth->maximum())
            .toStdString();

    // Some curve changes after the save, so a load would be visible.
    graph2dtest::ClickDesign(w, "cmdFullBlack");
    const QByteArray before = chart2d::ToText(wb::TestProbe::Chart(w).model());
    const struct {
        const char* name;
        QByteArray text;
        std::string message;
    } cases[] = {
        {"abgeschnitten", good.left(good.size() / 2), "Vorlage nicht lesbar"},
        {"fremd",
         QByteArray("\x4f\x43\x32\x00\x01"
                    "binary",
                    11),
         "Vorlage nicht lesbar"},
        {"leer", QByteArray(), "Vorlage nicht lesbar"},
        {"typ", otherType, "anderen Diagrammtyp"},
        {"grenzen", swapped, "Vorlage nicht lesbar"},
        {"fläche", hugeArea, "Breite der Zeichenfläche (1e+09) liegt nicht zwischen 300 und 1400"},
        {"schrift", hugeFont, "Schriftgröße (Kopftext) (100000) liegt nicht zwischen 1 und 200."},
        {"schrift 0", noSizeFont, "Schriftgröße (Kopftext) (0) liegt nicht zwischen 1 und 200."},
        {"position", farHeader, "Position (Kopftext waagerecht) (1e+06)"},
        {"rahmen", wideFrame, frameRange},
        {"gitter", oddGrid, "Linienart des Gitters (X-Achse) (9) liegt nicht zwischen 0 und 5."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        ui.messages.clear();
        ui.files.push_back(path);
        w.findChild<QAction*>("mnuLoadOC2")->trigger();
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_NE(ui.messages.back().text.find(c.message), std::string::npos)
            << ui.messages.back().text;
        // Values are named in German, never by the file's own keys.
        EXPECT_EQ(ui.messages.back().text.find('"'), std::string::npos) << ui.messages.back().text;
        EXPECT_EQ(chart2d::ToText(wb::TestProbe::Chart(w).model()), before);
    }
    EXPECT_TRUE(ui.unexpected.empty());
}

}  // namespace

namespace {

TEST_F(Graph2DDesign, AxisTabsSetGridSpacingCrossingNumbersAndLog) {
    wb::frmGraph2D& w = Open();
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();

    // Grid: "volle Linie" under "ohne Gitter" draws nothing; then "nur y-Gitter".
    graph2dtest::ClickDesign(w, "opt1Gitter0");
    graph2dtest::ClickDesign(w, "opt2Gitter1");
    EXPECT_EQ(m.x.gridPattern, chart2d::LinePattern::None);
    EXPECT_EQ(m.y.gridPattern, chart2d::LinePattern::None);
    graph2dtest::ClickDesign(w, "opt1Gitter1");
    EXPECT_EQ(m.x.gridPattern, chart2d::LinePattern::None);
    EXPECT_EQ(m.y.gridPattern, chart2d::LinePattern::Solid);

    // Spacing: a decimal comma is taken; empty, zero and negative are refused.
    graph2dtest::ClickDesign(w, "optScaling1");
    auto* box = w.findChild<QLineEdit*>("txtXGridValue");
    ASSERT_TRUE(box->isEnabled());
    ui.messages.clear();
    graph2dtest::TypeIntoDesign(w, "txtXGridValue", "0,05");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(box->text(), "0.05");
    EXPECT_FALSE(m.x.grid.automatic);
    EXPECT_DOUBLE_EQ(m.x.grid.value, 0.05);
    for (const char* bad : {"", "0", "-1", "abc"}) {
        SCOPED_TRACE(bad);
        ui.messages.clear();
        graph2dtest::TypeIntoDesign(w, "txtXGridValue", bad);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "EINGABE-FEHLER");
        EXPECT_DOUBLE_EQ(m.x.grid.value, 0.05);
    }

    // Crossing and number places.
    graph2dtest::ClickDesign(w, "optStandardOrigin1");
    graph2dtest::ClickDesign(w, "optXOrigin1");
    EXPECT_EQ(m.x.crossing, chart2d::Placement::Zero);
    graph2dtest::ClickDesign(w, "optYZiffern2");
    EXPECT_EQ(m.y.numbers, chart2d::NumberPlace::AtMax);

    // Log: refused while x(min) is 0; taken with positive limits, twice is linear.
    ui.messages.clear();
    ASSERT_LE(m.x.min, 0.0);
    graph2dtest::ClickDesign(w, "cmdXLog");
    EXPECT_FALSE(m.x.logarithmic);
    ASSERT_EQ(ui.messages.size(), 1u);
    ASSERT_GT(m.y.min, 0.0);
    graph2dtest::ClickDesign(w, "cmdYLog");
    EXPECT_TRUE(m.y.logarithmic);
    EXPECT_TRUE(m.y.grid.automatic);
    graph2dtest::ClickDesign(w, "cmdYLog");
    EXPECT_FALSE(m.y.logarithmic);
    EXPECT_TRUE(ui.unexpected.empty());
}

// The texts a picture file of the chart holds (an SVG's text elements).
std::vector<QString> SvgTexts(const QByteArray& svg) {
    std::vector<QString> texts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QStringLiteral("text"))
            texts.push_back(xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
    return texts;
}

// A typed number spacing ("Ziffern-Abstand") of either axis is drawn, shown
// again when the frame is reopened and saved in a template as a fixed step.
TEST_F(Graph2DDesign, TypedNumberSpacingIsDrawnKeptAndSaved) {
    wb::frmGraph2D& w = Open();
    graph2dtest::SetCoordinates(w, 0, 1, 340, 380);
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    graph2dtest::ClickDesign(w, "optScaling1");
    ui.messages.clear();
    graph2dtest::TypeIntoDesign(w, "txtXZiffValue", "0,25");
    graph2dtest::TypeIntoDesign(w, "txtYZiffValue", "8");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(m.x.number.automatic);
    EXPECT_DOUBLE_EQ(m.x.number.value, 0.25);
    EXPECT_FALSE(m.y.number.automatic);
    EXPECT_DOUBLE_EQ(m.y.number.value, 8);

    // Drawn: numbers every 0.25 on x and every 8 K on y (multiples of 8
    // between 340 and 380), none of a 0.1 or 0.2 step.
    ExportFile(w, 1, Path("ziffern.svg"));
    wbtest::Shot(&w, QStringLiteral("frmGraph2D_number_spacing.png"));
    const std::vector<QString> texts = SvgTexts(Read(Path("ziffern.svg")));
    const auto has = [&texts](const char* t) {
        return std::find(texts.begin(), texts.end(), QString::fromUtf8(t)) != texts.end();
    };
    for (const char* t :
         {"0.00", "0.25", "0.50", "0.75", "1.00", "344", "352", "360", "368", "376"})
        EXPECT_TRUE(has(t)) << t;
    for (const char* t : {"0.2", "0.4", "0.10", "0.20", "345", "350"}) EXPECT_FALSE(has(t)) << t;

    // A step too fine to draw is refused; the typed one stays.
    ui.messages.clear();
    graph2dtest::TypeIntoDesign(w, "txtXZiffValue", "1e-5");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "EINGABE-FEHLER");
    EXPECT_DOUBLE_EQ(m.x.number.value, 0.25);
    EXPECT_EQ(w.findChild<QLineEdit*>("txtXZiffValue")->text().trimmed(), QStringLiteral("0.25"));

    // Closed and reopened, the frame shows the manual spacings.
    graph2dtest::Press(w, "cmdTabs_OK");
    ASSERT_FALSE(w.findChild<QGroupBox*>("fraTabs")->isVisible());
    w.findChild<QAction*>("mnuDesignMore")->trigger();
    EXPECT_TRUE(w.findChild<QRadioButton*>("optScaling1")->isChecked());
    EXPECT_EQ(w.findChild<QLineEdit*>("txtXZiffValue")->text().trimmed(), QStringLiteral("0.25"));
    EXPECT_EQ(w.findChild<QLineEdit*>("txtYZiffValue")->text().trimmed(), QStringLiteral("8"));
    EXPECT_DOUBLE_EQ(m.x.number.value, 0.25);

    // The template keeps both as fixed steps.
    ui.files.push_back(Path("ziffern.oc2"));
    w.findChild<QAction*>("mnuSaveOC2")->trigger();
    const QJsonObject root =
        QJsonDocument::fromJson(Read(Path("ziffern.oc2"))).object()["chart"].toObject();
    for (const auto& [axis, step] : {std::pair{"x", 0.25}, std::pair{"y", 8.0}}) {
        const QJsonObject number = root[axis].toObject()["number"].toObject();
        EXPECT_FALSE(number["automatic"].toBool(true)) << axis;
        EXPECT_DOUBLE_EQ(number["value"].toDouble(), step) << axis;
    }
    EXPECT_TRUE(ui.unexpected.empty());
}

// Pictures to look at: set OSTREL_SHOTS to write them.
TEST_F(Graph2DDesign, ShotsOfStyledDiagrams) {
    if (!wbtest::ShotsWanted()) GTEST_SKIP() << "OSTREL_SHOTS not set";
    wb::frmGraph2D& w = Open();
    const std::string d = wbtest::ShotFolder().toStdString() + "/";
    QString error;
    graph2dtest::ClickDesign(w, "cmdRandColGrau");
    EXPECT_TRUE(wb::TestProbe::SavePicture(w, QString::fromStdString(d + "grau.png"),
                                           wb::PictureFormat::Png, error));
    graph2dtest::ClickDesign(w, "cmdYLog");
    EXPECT_TRUE(wb::TestProbe::SavePicture(w, QString::fromStdString(d + "grau_log.png"),
                                           wb::PictureFormat::Png, error));
    EXPECT_TRUE(wb::TestProbe::SavePicture(w, QString::fromStdString(d + "grau_log.svg"),
                                           wb::PictureFormat::Svg, error));
    {
        // The SVG as Qt draws it back.
        QSvgRenderer svg(QString::fromStdString(d + "grau_log.svg"));
        QImage img(svg.defaultSize(), QImage::Format_ARGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        svg.render(&p);
        p.end();
        img.save(QString::fromStdString(d + "grau_log_svg.png"));
    }
    EXPECT_TRUE(wb::TestProbe::SavePicture(w, QString::fromStdString(d + "grau_log.pdf"),
                                           wb::PictureFormat::Pdf, error));
    graph2dtest::ClickDesign(w, "cmdFullBlack");
    EXPECT_TRUE(wb::TestProbe::SavePicture(w, QString::fromStdString(d + "schwarz.png"),
                                           wb::PictureFormat::Png, error));
    w.findChild<QAction*>("mnuDesignMore")->trigger();
    w.findChild<QTabWidget*>("tabDesign")->setCurrentIndex(6);
    w.grab().save(QString::fromStdString(d + "fenster.png"));
}

}  // namespace

namespace {

TEST_F(Graph2DDesign, TextFrameEditsHeaderAxisTitlesAndFooterPadding) {
    wb::frmGraph2D& w = Open();
    const QString firstFooter = wb::TestProbe::Chart(w).model().footer.text;
    ASSERT_TRUE(firstFooter.startsWith(QStringLiteral("(1) Ethanol ")));
    {
        chart2d::ChartModel& m = wb::TestProbe::Chart(w).edit();
        m.header.text = "Titel   ";
        m.y.title = "T/K  ";
    }
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    auto* box = w.findChild<QPlainTextEdit*>("schrift");

    // Header: trailing blanks go; Ctrl+Enter breaks the line at the caret.
    w.findChild<QAction*>("mnuTextDesign1")->trigger();
    EXPECT_EQ(w.findChild<QGroupBox*>("fraSchrift")->title(), "Kopftext gestalten");
    EXPECT_EQ(m.header.text, "Titel");
    QTextCursor c = box->textCursor();
    c.setPosition(2);
    box->setTextCursor(c);
    QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(m.header.text, "Ti\rtel");
    EXPECT_EQ(box->textCursor().position(), box->toPlainText().size());
    QTest::keyClick(box, Qt::Key_Return);  // a plain Enter adds nothing
    EXPECT_EQ(m.header.text, "Ti\rtel");

    w.findChild<QCheckBox*>("chkTextFrame")->click();
    EXPECT_NE(m.header.border, chart2d::Border::None);
    w.findChild<QScrollBar*>("HScroll1")->setValue(900);
    EXPECT_DOUBLE_EQ(m.header.pos.x(), 800);

    // "Schriftart/-farbe": the font, then the colour of the text.
    ui.fonts.push_back(wbcore::FontChoice{"Courier", 14, true, false, false, false});
    ui.colors.push_back(0x800000);
    QTest::mouseClick(w.findChild<QPushButton*>("cmdFont"), Qt::LeftButton);
    EXPECT_EQ(m.header.font.family(), "Courier");
    EXPECT_TRUE(m.header.font.bold());
    EXPECT_EQ(m.header.color, QColor(128, 0, 0));
    // A cancelled colour keeps the colour; the x axis colours its title too.
    ui.fonts.push_back(wbcore::FontChoice{"Courier", 12, false, false, false, false});
    ui.colors.push_back(std::nullopt);
    w.findChild<QPushButton*>("cmdFont")->click();
    EXPECT_EQ(m.header.color, QColor(128, 0, 0));
    EXPECT_EQ(m.header.font.pointSizeF(), 12);
    w.findChild<QAction*>("mnuTextDesign3")->trigger();
    ui.fonts.push_back(wbcore::FontChoice{"Courier", 11, false, false, false, false});
    ui.colors.push_back(0x0000C0);
    w.findChild<QPushButton*>("cmdFont")->click();
    EXPECT_EQ(m.x.color, QColor(0, 0, 192));
    EXPECT_EQ(m.x.titleFont.family(), "Courier");

    // The y title keeps its blanks; the y options are open only for it.
    w.findChild<QAction*>("mnuTextDesign4")->trigger();
    EXPECT_EQ(box->toPlainText(), "T/K  ");
    EXPECT_TRUE(w.findChild<QGroupBox*>("fraYText")->isEnabled());
    EXPECT_FALSE(w.findChild<QGroupBox*>("fraTextShift")->isEnabled());
    w.findChild<QRadioButton*>("optOrientYAxText0")->click();
    EXPECT_FALSE(m.y.titleVertical);

    // Closing counts every blank of the box as the footer padding.
    w.findChild<QAction*>("mnuTextDesign2")->trigger();
    box->setPlainText("(1) Ethanol     (2) Wasser");
    w.findChild<QPushButton*>("cmdSchriftFertig")->click();
    EXPECT_EQ(m.footer.text, "(1) Ethanol     (2) Wasser");
    EXPECT_TRUE(ui.unexpected.empty());

    // The next window names the pair with those 7 blanks between them ...
    graph2dtest::CloseGraph2D();
    wb::frmGraph2D& next = Open();
    EXPECT_EQ(wb::TestProbe::Chart(next).model().footer.text, QStringLiteral("(1) Ethanol") +
                                                                  QString(7, QLatin1Char(' ')) +
                                                                  QStringLiteral("(2) Wasser"));
    // ... until the session announces another mixture: the footer of the
    // window after that is the first one again.
    wb::Session().Announce(wb::SessionChange::Mixture);
    graph2dtest::CloseGraph2D();
    EXPECT_EQ(wb::TestProbe::Chart(Open()).model().footer.text, firstFooter);
    EXPECT_TRUE(ui.unexpected.empty());
}

}  // namespace

namespace {

TEST_F(Graph2DDesign, AreaMarginsAndFramesReachTheChart) {
    wb::frmGraph2D& w = Open();
    const chart2d::ChartModel& m = wb::TestProbe::Chart(w).model();
    const double right = m.layout.chartArea.right();
    w.findChild<QScrollBar*>("scrHLChartArea")->setValue(30);
    EXPECT_DOUBLE_EQ(m.layout.chartArea.left(), 30);
    EXPECT_DOUBLE_EQ(m.layout.chartArea.right(), right);  // right edge stays
    w.findChild<QScrollBar*>("scrHChartArea")->setValue(600);
    EXPECT_DOUBLE_EQ(m.layout.chartArea.width(), 600);
    EXPECT_DOUBLE_EQ(m.legend.pos.x(), 598);

    w.findChild<QCheckBox*>("chkAutoRand")->click();
    EXPECT_TRUE(w.findChild<QGroupBox*>("frRandBreite")->isEnabled());
    w.findChild<QScrollBar*>("scrHU")->setValue(10);  // below its range: 30
    EXPECT_DOUBLE_EQ(m.layout.margins.bottom, 30);
    EXPECT_FALSE(m.layout.margins.autoBottom);
    w.findChild<QCheckBox*>("chkAutoRand")->click();
    EXPECT_TRUE(m.layout.margins.autoBottom);

    graph2dtest::ClickDesign(w, "optFrameType3");
    EXPECT_EQ(m.layout.outerBorder, chart2d::Border::Double);
    auto* spin = w.findChild<QSpinBox*>("UpDownRBreite");
    EXPECT_TRUE(spin->isEnabled());
    spin->setValue(4);
    EXPECT_EQ(m.layout.outerBorderWidth, 4);
    graph2dtest::ClickDesign(w, "optFrameType0");
    EXPECT_FALSE(spin->isEnabled());
    w.findChild<QCheckBox*>("chkDiaFrame")->click();
    EXPECT_FALSE(m.layout.plotBox);
}

}  // namespace

namespace {

TEST_F(Graph2DDesign, CurveTagTabSetsAllTwentyFourTags) {
    wb::frmGraph2D& w = Open();
    ui.colors.push_back(0xFF0000u);
    graph2dtest::ClickDesign(w, "cmdLabelFColor");
    w.findChild<QCheckBox*>("chkLabelFrame")->click();
    w.findChild<QCheckBox*>("chkLabelNotVisible")->click();
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wb::TestProbe::LabelOf(w, i).color, QColor(255, 0, 0));
        EXPECT_NE(wb::TestProbe::LabelOf(w, i).border, chart2d::Border::None);
        EXPECT_FALSE(wb::TestProbe::LabelOf(w, i).visible);
    }
    EXPECT_TRUE(ui.unexpected.empty());
}

}  // namespace

}  // namespace frmGraph2D_design_test
