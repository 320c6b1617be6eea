/*
 * Drives two tool commands through the complete main window and compares what the person sees with
 * what the document holds. Each test starts with agree.lia already opened by the fixture, then
 * presses a menu action or its tool button. The first follows the pin-name command through the
 * symbol list, the selection, the status line and the enabled state, up to the next Open. The
 * second catches the message box that the filter check raises.
 */
#include "app/GuiHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

namespace lorventa {
namespace {

using test::FixtureCopy;
using test::Program;
using test::Q;
using test::TestName;
using Rows = std::vector<QString>;

class ToolsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The copy carries the test's name, so tests do not work on the same file. A failed assertion
    // here is fatal and keeps the test body from running on an unopened library.
    program.Open(FixtureCopy("agree.lia", TestName()));
    ASSERT_EQ(program.results.size(), 1u);
  }
  Program program;
};

TEST_F(ToolsTest, PinNameAgreementAppendsCheckedCopiesAndRunsOnce) {
  auto* command = program.Find<QAction>("LibValidate");
  auto* button = program.Find<QToolButton>("B_LibValidate");
  ASSERT_TRUE(command->isEnabled());
  ASSERT_TRUE(button->isEnabled());
  // S1 is unchecked first so that old and new rows can be told apart: the appended U2#1 comes
  // checked while S1 stays as it was. That gives one checked of two, the "1/2" in the title, and
  // {false, true} in the selection.
  program.SetRow("Symbols", 0, false);

  // U1 names its pin like S1 and reserves it; U2 names it otherwise and gets its own copy.
  button->click();
  EXPECT_EQ(program.Rows("Symbols"), (Rows{"S1", "U2#1"}));
  EXPECT_EQ(program.Checked("Symbols"), (Rows{"U2#1"}));
  EXPECT_EQ(program.Title("SymbolsLabel"), Q("УГО (1/2)"));
  EXPECT_EQ(program.document().selection.symbols, (std::vector<bool>{false, true}));
  EXPECT_EQ(program.window().StatusText(), Q("Библиотека откорректирована."));
  EXPECT_FALSE(command->isEnabled());
  EXPECT_FALSE(button->isEnabled());

  // A new Open enables it again.
  program.Open(FixtureCopy("agree.lia", TestName() + "_again"));
  // The command was spent on the previous library, and a fresh Open gives both the enabled state
  // and the single original row back.
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(program.Rows("Symbols"), (Rows{"S1"}));
}

TEST_F(ToolsTest, FilterCheckReportsCollisionsWithItsBox) {
  QString message;
  // The handler goes in before the trigger because the box appears during it. It must copy the
  // text out before closing the box, as the comparison comes after the trigger has returned.
  program.modals.Then([&message](QWidget* modal) {
    message = qobject_cast<QMessageBox*>(modal)->text();
    modal->close();
  });
  // SO(8) and SO_8_ meet under the Expedition cell-name filter.
  program.Find<QAction>("MG_Filters")->trigger();
  EXPECT_EQ(message, Q("Есть повторения, смотри log-файл"));
  EXPECT_EQ(program.window().StatusText(),
            Q("Проверка фильтров для MentorGraphics завершилась с замечаниями (см.log-файл)."));
  EXPECT_EQ(program.Find<QAction>("MG_Filters")->text(), Q("Вельтара"));
  EXPECT_EQ(program.Find<QToolButton>("B_Filters")->menu()->actions().size(), 3);
}

}  // namespace
}  // namespace lorventa
