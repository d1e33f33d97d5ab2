// The number box of the widget kit, driven as a user does: keys and pastes go
// to the focused box, and the box's value is what it shows.
#include "workbench/widgets/widgetkit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cfloat>
#include <memory>

#include "workbench/tests/fixed_pitch.h"
#include "workbench/tests/probes.h"

namespace widgetkit_test {

namespace {

// A shown window holding one focused number box.
class NumberBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        auto* l = new QVBoxLayout(window_.get());
        box_ = new wb::NumberBox(window_.get());
        l->addWidget(box_);
        l->addWidget(new QLineEdit(window_.get()));  // somewhere else to be
        window_->show();
        window_->activateWindow();
        box_->setFocus();
        QApplication::processEvents();
        QGuiApplication::clipboard()->clear();
    }
    // The focused widget, where the keys go.
    QWidget* focused() const {
        QWidget* f = QApplication::focusWidget();
        EXPECT_EQ(f, box_);
        return f ? f : box_;
    }
    void paste(const QString& clip) {
        QGuiApplication::clipboard()->setText(clip);
        QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    }

    std::unique_ptr<QWidget> window_;
    wb::NumberBox* box_ = nullptr;
};

TEST_F(NumberBoxTest, TypedKeysMakeOnlyNumbers) {
    struct Case {
        const char* keys;
        const char* shown;
        double value;
    };
    const Case cases[] = {
        {"3,5", "3.5", 3.5},   // a comma becomes the point
        {"12a3", "123", 123},  // letters are dropped
        {"-1.5e-3", "-1.5e-3", -1.5e-3},
        {"1E5", "1E5", 1e5},
        {"1..2", "1.2", 1.2},  // a second point would make no number
        {"--4", "-4", -4},
        {"e5", "5", 5},     // no exponent before a digit
        {"2-3", "23", 23},  // a minus inside the number
        {"7 %", "7", 7},
        {"-2,5E-999", "-2.5E-999", 0},  // below the double range: a true zero
        {"1e999", "", 0},               // beyond it: refused whole, the box as before
    };
    for (const Case& c : cases) {
        box_->clear();
        QTest::keyClicks(focused(), QString::fromUtf8(c.keys));
        EXPECT_EQ(box_->text(), QString::fromUtf8(c.shown)) << c.keys;
        EXPECT_DOUBLE_EQ(box_->Value(), c.value) << c.keys;
    }
    // Letters beyond ASCII.
    box_->setText("8");
    box_->setCursorPosition(1);
    QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_Adiaeresis, QStringLiteral("ä"),
                        Qt::NoModifier);
    EXPECT_EQ(box_->text(), "8");
    // Backspace and Delete edit as usual.
    box_->setText("125");
    box_->setCursorPosition(3);
    QTest::keyClick(focused(), Qt::Key_Backspace);
    box_->setCursorPosition(0);
    QTest::keyClick(focused(), Qt::Key_Delete);
    EXPECT_EQ(box_->text(), "2");
}

TEST_F(NumberBoxTest, EnterAndPlusAreReported) {
    QSignalSpy enter(box_, &wb::NumberBox::enterPressed);
    QSignalSpy plus(box_, &wb::NumberBox::plusPressed);
    box_->setText("4");
    box_->setCursorPosition(1);
    QTest::keyClick(focused(), Qt::Key_Return);
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(focused(), "+");
    EXPECT_EQ(enter.count(), 2);
    EXPECT_EQ(plus.count(), 1);
    EXPECT_EQ(box_->text(), "4");
}

TEST_F(NumberBoxTest, PastesAreTakenOnlyAsWholeNumbers) {
    struct Case {
        const char* before;  // whole text selected before the paste
        const char* clip;
        const char* shown;  // box text afterwards
        bool refused;
    };
    const Case cases[] = {
        {"1", "abc", "1", true},
        {"1", "12abc", "1", true},
        {"300", "340.5\t99.9", "300", true},  // two cells of a table
        {"300", "340.5\n", "340.5", false},   // one cell with its line end
        {"0", " 3,5 ", "3.5", false},
        {"0", "-1.25E-03", "-1.25E-03", false},
        {"0", "1,234.5", "0", true},
        {"0", "", "0", true},
        {"0", "1e999", "0", true},  // would be read as 0
        {"0", "-1E+309", "0", true},
    };
    for (const Case& c : cases) {
        box_->setText(QString::fromUtf8(c.before));
        box_->selectAll();
        QSignalSpy refusals(box_, &wb::NumberBox::pasteRefused);
        paste(QString::fromUtf8(c.clip));
        EXPECT_EQ(box_->text(), QString::fromUtf8(c.shown)) << c.clip;
        EXPECT_EQ(refusals.count(), c.refused ? 1 : 0) << c.clip;
        EXPECT_DOUBLE_EQ(box_->Value(), wb::ReadNumber(QString::fromUtf8(c.shown))) << c.clip;
        if (c.refused) {
            EXPECT_TRUE(wb::TestProbe::LastRefusal(*box_).contains("keine Zahl")) << c.clip;
        }
    }
    // A paste that fits the number around it, and one that would break it.
    box_->setText("1E");
    box_->setCursorPosition(2);
    paste("-5");
    EXPECT_EQ(box_->text(), "1E-5");
    box_->setText("12");
    box_->setCursorPosition(1);
    paste("-3");
    EXPECT_EQ(box_->text(), "12");
    EXPECT_EQ(wb::TestProbe::LastRefusal(*box_),
              "Nicht eingefügt: mit „-3“ stünde keine Zahl im Feld.");
}

// A box for a field stored as a float refuses what the float cannot hold.
TEST_F(NumberBoxTest, ALimitedBoxRefusesLargerNumbers) {
    box_->SetMaxMagnitude(FLT_MAX);
    // Typed, the number is refused whole with the reason: no part of it stays.
    box_->setText(QStringLiteral("2"));
    box_->selectAll();
    QTest::keyClicks(focused(), QStringLiteral("-4e38"));
    EXPECT_EQ(box_->text(), QStringLiteral("2"));
    EXPECT_EQ(wb::TestProbe::LastRefusal(*box_),
              QStringLiteral("Nicht übernommen: „-4e38“ ist zu groß für "
                             "dieses Feld (Betrag höchstens 3.4E+38)."));
    // Keys after the refused one go with it; a cursor key starts a new edit.
    QTest::keyClicks(focused(), QStringLiteral("5"));
    EXPECT_EQ(box_->text(), QStringLiteral("2"));
    QTest::keyClick(focused(), Qt::Key_End);
    QTest::keyClicks(focused(), QStringLiteral("5"));
    EXPECT_EQ(box_->text(), QStringLiteral("25"));
    box_->clear();
    struct Case {
        const char* clip;
        const char* shown;
        const char* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {"3e38", "3e38", nullptr},
        {"1e39", "3e38",
         "Nicht eingefügt: „1e39“ ist zu groß für dieses Feld (Betrag höchstens "
         "3.4E+38)."},
        {"abc", "3e38", "Nicht eingefügt: „abc“ ist keine Zahl."},
    };
    for (const Case& c : cases) {
        box_->selectAll();
        paste(QString::fromUtf8(c.clip));
        EXPECT_EQ(box_->text(), QString::fromUtf8(c.shown)) << c.clip;
        EXPECT_EQ(wb::TestProbe::LastRefusal(*box_), QString::fromUtf8(c.refusal ? c.refusal : ""))
            << c.clip;
    }
}

// A box of two decimals refuses a third as it is typed or pasted, with the
// reason, and keeps the number it shows; an exponent stays free.
TEST_F(NumberBoxTest, TwoDecimalsAtMost) {
    box_->SetMaxDecimals(2);
    box_->clear();
    QTest::keyClicks(focused(), QStringLiteral("3,456"));
    EXPECT_EQ(box_->text(), QStringLiteral("3.45"));
    EXPECT_DOUBLE_EQ(box_->Value(), 3.45);
    EXPECT_EQ(wb::TestProbe::LastRefusal(*box_),
              QStringLiteral("Nicht übernommen: „3.456“ hat mehr "
                             "Nachkommastellen, als dieses Feld hält "
                             "(höchstens 2)."));
    box_->clear();
    QTest::keyClicks(focused(), QStringLiteral("1.5E+3"));
    EXPECT_DOUBLE_EQ(box_->Value(), 1500);
    box_->selectAll();
    paste(QStringLiteral(".985"));
    EXPECT_EQ(box_->text(), QStringLiteral("1.5E+3"));
    EXPECT_EQ(wb::TestProbe::LastRefusal(*box_),
              QStringLiteral("Nicht eingefügt: mit „.985“ hätte die Zahl "
                             "mehr Nachkommastellen, als dieses Feld hält "
                             "(höchstens 2)."));
}

TEST(NumberTexts, ReaderAndShape) {
    EXPECT_DOUBLE_EQ(wb::ReadNumber("3,5"), 3.5);
    EXPECT_DOUBLE_EQ(wb::ReadNumber(" .5"), 0.5);
    EXPECT_DOUBLE_EQ(wb::ReadNumber(""), 0.0);
    for (const char* t : {"", "-", ".", " 1.", "1E-", " 1E+10", "3,5"})
        EXPECT_TRUE(wb::IsNumberPrefix(QString::fromUtf8(t))) << t;
    for (const char* t : {"E5", "1-", "1.2.3", "abc", "1 2", "1E5E", "1e999", "-1,8e308"})
        EXPECT_FALSE(wb::IsNumberPrefix(QString::fromUtf8(t))) << t;
    for (const char* t : {"1", " .5 ", "-1.5E-03", "3,5", "1.7e308", "1e-999"})
        EXPECT_TRUE(wb::IsCompleteNumber(QString::fromUtf8(t))) << t;
    for (const char* t : {"", "-", ".", "1E-", "1e999"})
        EXPECT_FALSE(wb::IsCompleteNumber(QString::fromUtf8(t))) << t;
}

// Lists lined up with blanks need a fixed-pitch face whatever the family
// resolves to on this machine (a proportional one, a fixed one without
// fontconfig's spacing property, none at all): measured glyph by glyph.
TEST(FixedPitchFont, AlwaysFixedPitchAtTheSize) {
    for (const char* family : {"Courier New", "Courier", "Noto Sans Mono", "DejaVu Sans",
                               "Sans Serif", "monospace", "xyz"}) {
        for (const int size : {8, 9, 12}) {
            const QFont f = wb::FixedPitchFont(QString::fromUtf8(family), size);
            EXPECT_EQ(f.pointSize(), size) << family;
            EXPECT_TRUE(wbtest::EqualAdvances(
                f, QString::fromUtf8(" iW0.ßMlfd.# Formel T/K p/kPa xL(2) ÄÖÜäöü-+E")))
                << family << " " << size;
        }
    }
}

}  // namespace

}  // namespace widgetkit_test
