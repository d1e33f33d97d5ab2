// What the windows share belongs to one Workbench: a new one starts empty and
// is the current one while it lives, and the one before it comes back with
// everything it held.
#include <gtest/gtest.h>

#include "wbcore/tests/test_support.h"
#include "workbench/services/appstate.h"
#include "workbench/tests/link_stubs.h"

namespace workbench_context_test {

namespace {

TEST(Workbench, TheNewestIsCurrentAndTheOneBeforeComesBack) {
    wbtest::FakeDialogs outerUi, innerUi;
    wbtest::Diagram2DStub graph;
    wb::SetUI(&outerUi);
    wb::WS().ExpCount = 7;
    wb::Links().graph2d = &graph;
    int outerHeard = 0, innerHeard = 0;
    QObject::connect(&wb::Session(), &wb::SessionEvents::Changed,
                     [&outerHeard](wb::SessionChange) { ++outerHeard; });
    {
        wb::Workbench inner;
        EXPECT_EQ(wb::WS().ExpCount, 0);
        EXPECT_EQ(wb::Links().graph2d, nullptr);
        wb::SetUI(&innerUi);
        wb::UI().ShowMessage(wbcore::MsgIcon::Information, "innen", "");
        QObject::connect(&wb::Session(), &wb::SessionEvents::Changed,
                         [&innerHeard](wb::SessionChange) { ++innerHeard; });
        wb::Session().Announce(wb::SessionChange::Mixture);
        EXPECT_EQ(innerHeard, 1);
        EXPECT_EQ(outerHeard, 0);
    }
    EXPECT_EQ(wb::WS().ExpCount, 7);
    EXPECT_EQ(wb::Links().graph2d, &graph);
    wb::Session().Announce(wb::SessionChange::Units);
    EXPECT_EQ(outerHeard, 1);
    EXPECT_EQ(innerHeard, 1);
    wb::UI().ShowMessage(wbcore::MsgIcon::Information, "außen", "");
    ASSERT_EQ(innerUi.messages.size(), 1u);
    EXPECT_EQ(innerUi.messages[0].title, "innen");
    ASSERT_EQ(outerUi.messages.size(), 1u);
    EXPECT_EQ(outerUi.messages[0].title, "außen");
    wb::SetUI(nullptr);
}

}  // namespace

}  // namespace workbench_context_test
