// The editable grid layer: block text, paste limits, selection order and
// which changes reach the callbacks.
#include "platform/grid/grid.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/grid/textprint.h"
#include "platform/testsupport/probe.h"

namespace grid_test {

namespace {

platform::Grid* makeGrid() {
    auto* g = new platform::Grid;
    g->SetColumns({30, 20, 80, 80}, 2);
    g->SetCheckColumn(1);
    for (int r = 0; r < 4; ++r) g->AddRow(QStringLiteral("%1\t\ta%1\tb%1").arg(r + 1));
    return g;
}

}  // namespace

TEST(Grid, BlockLinesAcceptEveryLineEnd) {
    using platform::Grid;
    EXPECT_EQ(Grid::BlockLines(QStringLiteral("1\t2\r\n3\t4")).size(), 2);
    EXPECT_EQ(Grid::BlockLines(QStringLiteral("1\t2\r\n3\t4\r\n")).size(), 2);
    EXPECT_EQ(Grid::BlockLines(QStringLiteral("1\r2\r3\r")).size(), 3);
    EXPECT_EQ(Grid::BlockLines(QStringLiteral("1\n\n2\n")).size(), 3);  // inner empty line stays
    EXPECT_EQ(Grid::BlockLines(QStringLiteral("x")).size(), 1);
}

TEST(Grid, PasteIsCutAtTheSelectionAndSkipsTheCheckColumn) {
    std::unique_ptr<platform::Grid> g(makeGrid());
    g->SetCurrent(1, 2);
    platform::TestProbe::SetSelectionEnd(*g, 2, 3);
    platform::TestProbe::PasteBlock(*g, QStringLiteral("p\tq\tr\ns\tt\nu\tv"));
    EXPECT_EQ(g->Text(1, 2), QStringLiteral("p"));
    EXPECT_EQ(g->Text(1, 3), QStringLiteral("q"));
    EXPECT_EQ(g->Text(2, 3), QStringLiteral("t"));
    EXPECT_EQ(g->Text(3, 2), QStringLiteral("a4")) << "beyond the selection";
    EXPECT_EQ(g->BlockText(), QStringLiteral("p\tq\r\ns\tt"));

    g->SetCurrent(0, 0);
    platform::TestProbe::SetSelectionEnd(*g, 0, 2);
    platform::TestProbe::PasteBlock(*g, QStringLiteral("9\tx\t8"));
    EXPECT_EQ(g->Text(0, 0), QStringLiteral("9"));
    EXPECT_EQ(g->Text(0, 1), QString()) << "the check column takes no text";
    EXPECT_EQ(g->Text(0, 2), QStringLiteral("8"));
}

TEST(Grid, SelectionIsNormalised) {
    std::unique_ptr<platform::Grid> g(makeGrid());
    g->SetCurrent(3, 3);
    platform::TestProbe::SetSelectionEnd(*g, 1, 2);  // made from bottom to top
    const platform::GridSelection s = g->Selection();
    EXPECT_EQ(s.row1, 1);
    EXPECT_EQ(s.row2, 3);
    EXPECT_EQ(s.col1, 2);
    EXPECT_EQ(s.col2, 3);
}

TEST(Grid, OnlyTheUsersChangesAreReported) {
    std::unique_ptr<platform::Grid> g(makeGrid());
    int moves = 0, checks = 0;
    g->RowColChange = [&] { ++moves; };
    g->AfterEdit = [&](int, int) { ++checks; };
    g->SetCurrent(2, 2);
    g->SetChecked(2, true);
    g->SetText(2, 3, QStringLiteral("z"));
    g->Clear();
    for (int r = 0; r < 3; ++r) g->AddRow(QStringLiteral("%1\t\t1\t2").arg(r));
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(checks, 0);
    g->setCurrentCell(1, 3);  // as a click does
    g->item(1, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(g->Checked(1));
    EXPECT_FALSE(g->item(0, 0)->flags() & Qt::ItemIsEditable) << "fixed column";
    EXPECT_TRUE(g->item(0, 2)->flags() & Qt::ItemIsEditable);
}

TEST(Grid, EditorKeysGoThroughTheFilterAndEnterCommitsFirst) {
    std::unique_ptr<platform::Grid> g(makeGrid());
    QString seenAtEnter;
    g->KeyPressEdit = [&](int row, int col, int& key) {
        if (key == 13) seenAtEnter = g->Text(row, col);
        if (key == 'x') key = 0;
        if (key == ',') key = '.';
    };
    g->setCurrentCell(0, 2);
    g->editItem(g->item(0, 2));
    auto* ed = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr);
    ed->selectAll();
    QTest::keyClicks(ed, QStringLiteral("1x,5"));
    EXPECT_EQ(ed->text(), QStringLiteral("1.5"));
    QTest::keyClick(ed, Qt::Key_Return);
    EXPECT_EQ(seenAtEnter, QStringLiteral("1.5"));
}

TEST(TextPrint, ItemsStandAtTheirColumns) {
    platform::PrintLine line{{{12, QStringLiteral("1")}, {18, QStringLiteral(" 298.15")}}, false};
    EXPECT_EQ(platform::LayoutPrintLine(line), QStringLiteral("           1      298.15"));
    // An item that would overlap follows right after its neighbour.
    line = {{{1, QStringLiteral("abcdef")}, {3, QStringLiteral("g")}}, false};
    EXPECT_EQ(platform::LayoutPrintLine(line), QStringLiteral("abcdefg"));
}

}  // namespace grid_test
