/*
 * Drives the main window as a user would and compares the panes, titles and "all" boxes with the
 * document's selection. Tests of the fixture get their own Program, and those that need a library
 * open a copy of linking.lia through OpenLinking. Answers for the file dialog and handlers for
 * modal windows are queued before the action that uses them, because the action runs to its end
 * before it returns. The two tests at the end need no main window: they check the conversion of
 * file filters and the Russian texts of Qt's own buttons.
 */
#include "app/FileDialogs.h"
#include "app/GuiHarness.h"
#include "app/PaneView.h"
#include "app/TMessageWindow.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <filesystem>
#include <fstream>

namespace lorventa {
namespace {

using test::FixtureCopy;
using test::Program;
using test::Q;
using test::TestName;
using Rows = std::vector<QString>;

// GoogleTest builds a new fixture for each test, so checked rows and linking start afresh with a
// new Program.
class MainWindowTest : public testing::Test {
 protected:
  // The count of 1 means this helper fits one call per test, before any other successful read. A
  // failed ASSERT here leaves the helper but not the test that called it.
  void OpenLinking() {
    program.Open(FixtureCopy("linking.lia", TestName()));
    ASSERT_EQ(program.results.size(), 1u);
  }
  // Every row of every pane unchecked through the "all" boxes.
  void UncheckEverything() {
    for (const char* all : {"AllParts", "AllCells", "AllPads", "AllSymbols"}) {
      auto* box = program.Find<QCheckBox>(all);
      // A loop, because a click on a grayed box checks all rows first: from partly checked it
      // takes two clicks to reach unchecked.
      while (box->checkState() != Qt::Unchecked) {
        box->click();
      }
    }
  }
  void DoubleClick(const char* widget) {
    QTest::mouseDClick(program.Find<QWidget>(widget), Qt::LeftButton);
  }
  // Returns whether the title is underlined, and also expects the list's background to have the
  // tooltip colour exactly when it is. A call therefore fails the test if the two signs of linking
  // disagree, whatever the caller expects.
  bool Linked(const char* label, const char* list) {
    const bool underlined = program.Find<QLabel>(label)->font().underline();
    const QColor base = program.List(list)->palette().color(QPalette::Base);
    const QColor tint = QApplication::palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(underlined, base == tint) << label;
    return underlined;
  }

  Program program;
};

TEST_F(MainWindowTest, OpenFillsThePanesInRecordOrderAndEnablesTheCommands) {
  OpenLinking();
  // Two file types, separated by ";;" as Qt wants, with the library type first.
  EXPECT_EQ(program.dialogs.openFilters.front(),
            Q("ASCII формат библиотек PCAD200x (*.lia *.LIA);;"
              "Платы и схемы PCAD200x в формате ASCII (*.pcb *.PCB *.sch *.SCH)"));
  EXPECT_EQ(program.Rows("Parts"), (Rows{"U1", "U2", "U3"}));
  EXPECT_EQ(program.Rows("Cells"), (Rows{"C1", "C2"}));
  // Sorted by name before the first text style, whatever the file's order.
  EXPECT_EQ(program.Rows("Pads"), (Rows{"P1", "P2", "P3"}));
  EXPECT_EQ(program.Rows("Symbols"), (Rows{"S1", "S2", "S3"}));
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
  // The numbers in a title are checked rows, then all rows. A newly opened library has everything
  // checked, hence 3/3.
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (3/3)"));
  EXPECT_EQ(program.Title("CellsLabel"), Q("Корпуса (2/2)"));
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (3/3)"));
  EXPECT_EQ(program.Title("SymbolsLabel"), Q("УГО (3/3)"));
  EXPECT_EQ(program.Find<QGroupBox>("GB1")->title(), Q("Библиотека: linking"));
  for (const char* all : {"AllParts", "AllCells", "AllPads", "AllSymbols"}) {
    EXPECT_TRUE(program.Find<QCheckBox>(all)->isEnabled()) << all;
    EXPECT_EQ(program.AllState(all), Qt::Checked) << all;
  }
  EXPECT_TRUE(program.Find<QLabel>("PartsLabel")->isEnabled());
  EXPECT_TRUE(program.window().HintsEnabled());
  EXPECT_EQ(program.window().StatusText(), QString());
  // The result text's "\n\r" is a line break on screen.
  EXPECT_TRUE(program.results[0].startsWith(Q("Библиотека \"linking\" была успешно прочитана.\n")));
  EXPECT_FALSE(program.results[0].contains(u'\r'));
  // The selection holds one flag per row in pane order, so index 1 of parts is U2.
  EXPECT_EQ(program.document().selection.parts, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(program.document().selection.padStyles, (std::vector<bool>{true, true, true}));
}

TEST_F(MainWindowTest, TitlesCountCheckedRowsAndTheAllBoxFollows) {
  OpenLinking();
  program.SetRow("Parts", 0, false);
  program.SetRow("Parts", 2, false);
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (1/3)"));
  EXPECT_EQ(program.AllState("AllParts"), Qt::PartiallyChecked);
  // Rows 0 and 2 are off, which leaves U2: one of three in the title, a grayed box, and a single
  // true in the middle of the selection.
  EXPECT_EQ(program.document().selection.parts, (std::vector<bool>{false, true, false}));

  // Clicking the grayed box checks every row.
  program.Find<QCheckBox>("AllParts")->click();
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (3/3)"));
  EXPECT_EQ(program.AllState("AllParts"), Qt::Checked);

  program.Find<QCheckBox>("AllParts")->click();
  EXPECT_TRUE(program.Checked("Parts").empty());
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (0/3)"));
  EXPECT_EQ(program.AllState("AllParts"), Qt::Unchecked);
  EXPECT_EQ(program.document().selection.parts, (std::vector<bool>{false, false, false}));

  // From unchecked one click checks everything again (the box passes through grayed).
  program.Find<QCheckBox>("AllParts")->click();
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
  EXPECT_EQ(program.AllState("AllParts"), Qt::Checked);
  // The other panes never moved.
  EXPECT_EQ(program.Title("CellsLabel"), Q("Корпуса (2/2)"));
}

// Follows parts linking from on to off. While it is on, checking a part also checks its cell, its
// symbols and the pad styles of that cell; the panes start empty so that the added rows stand out.
TEST_F(MainWindowTest, PartsTitleLinksCellsSymbolsAndPadStyles) {
  OpenLinking();
  UncheckEverything();
  EXPECT_FALSE(Linked("PartsLabel", "Parts"));
  DoubleClick("PartsLabel");
  EXPECT_TRUE(Linked("PartsLabel", "Parts"));
  // Switching linking on with no part checked adds nothing.
  EXPECT_TRUE(program.Checked("Cells").empty());

  program.SetRow("Parts", 0, true);  // U1: cell C1 (P1, P2), symbols S1 and S2 (IEEE)
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
  EXPECT_EQ(program.Checked("Symbols"), (Rows{"S1", "S2"}));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1", "P2"}));
  EXPECT_EQ(program.Title("CellsLabel"), Q("Корпуса (1/2)"));
  EXPECT_EQ(program.Title("SymbolsLabel"), Q("УГО (2/3)"));
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (2/3)"));
  EXPECT_EQ(program.AllState("AllPads"), Qt::PartiallyChecked);
  // Linked checks reach the document as well as the view: C1 is index 0, so the first flag is set.
  EXPECT_EQ(program.document().selection.cells, (std::vector<bool>{true, false}));

  // Unchecking links nothing away.
  program.SetRow("Parts", 0, false);
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1", "P2"}));

  // A part without a cell adds only its symbol.
  program.SetRow("Parts", 1, true);
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
  // S3 comes from U2. S1 and S2 are left over from U1, because unchecking U1 did not take them
  // away.
  EXPECT_EQ(program.Checked("Symbols"), (Rows{"S1", "S2", "S3"}));

  // Off again: checking a part checks nothing else.
  DoubleClick("PartsLabel");
  EXPECT_FALSE(Linked("PartsLabel", "Parts"));
  program.SetRow("Parts", 2, true);
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
}

// One title links at a time, so the double click on the cells title ends the linking of parts. It
// also applies to rows that are already checked: C2 was checked earlier, and P3 appears without
// touching C2 again.
TEST_F(MainWindowTest, CellsTitleTakesLinkingOverAndChecksPadStylesAtOnce) {
  OpenLinking();
  UncheckEverything();
  program.SetRow("Cells", 1, true);  // C2 holds P3; no linking yet
  EXPECT_TRUE(program.Checked("Pads").empty());

  DoubleClick("PartsLabel");
  DoubleClick("CellsLabel");
  EXPECT_FALSE(Linked("PartsLabel", "Parts"));
  EXPECT_TRUE(Linked("CellsLabel", "Cells"));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P3"}));

  program.SetRow("Cells", 0, true);
  // C1 brings P1 and P2, which join the P3 already checked through C2.
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1", "P2", "P3"}));
  // Parts no longer link.
  program.SetRow("Parts", 0, true);
  // With parts linking still on, U1 would have checked S1 and S2 here.
  EXPECT_TRUE(program.Checked("Symbols").empty());
}

TEST_F(MainWindowTest, DoubleClickInAPaneInvertsOnlyThatPane) {
  OpenLinking();
  program.SetRow("Pads", 0, false);
  // Sent to the viewport, since that is the child widget that receives mouse events in a Qt item
  // view. With P1 off and P2 and P3 on, the inversion leaves P1 alone.
  QTest::mouseDClick(program.List("Pads")->viewport(), Qt::LeftButton, {}, QPoint(60, 200));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1"}));
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (1/3)"));
  EXPECT_EQ(program.AllState("AllPads"), Qt::PartiallyChecked);
  EXPECT_EQ(program.document().selection.padStyles, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(program.Checked("Cells").size(), 2u);
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
}

// A width of 1000 gives four columns of 250. The panes start 8 pixels into their columns and are
// 234 wide, so the gap between neighbours is 16 (8 + 234 = 242, next at 258) and the last pane
// ends 8 pixels before the edge.
TEST_F(MainWindowTest, PanesShareTheGroupBoxWidth) {
  auto* box = program.Find<QGroupBox>("GB1");
  box->resize(1000, 500);
  const char* lists[] = {"Parts", "Cells", "Pads", "Symbols"};
  const char* alls[] = {"AllParts", "AllCells", "AllPads", "AllSymbols"};
  const int lefts[] = {8, 258, 508, 758};
  for (int i = 0; i < 4; ++i) {
    const QRect pane = program.List(lists[i])->geometry();
    EXPECT_EQ(pane.left(), lefts[i]) << lists[i];
    EXPECT_EQ(pane.width(), 234) << lists[i];
    EXPECT_EQ(pane.height(), 500 - 75) << lists[i];
    EXPECT_EQ(program.Find<QCheckBox>(alls[i])->geometry().left(), lefts[i] + 3) << alls[i];
  }
  EXPECT_EQ(program.window().minimumSize(), QSize(600, 400));
}

// A reader error in the second library must replace the first one's rows with what was read up to
// the error, and must switch off the commands that the first library had enabled.
TEST_F(MainWindowTest, ReaderErrorKeepsTheRowsReadAndTheCommandsOff) {
  test::FakeFileDialogs& dialogs = program.dialogs;
  OpenLinking();  // a library with its commands on, to see them go off
  QString errorText;
  dialogs.openAnswers.push_back(FixtureCopy("tenth.lia", TestName()));
  program.modals.Then([&errorText](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    errorText = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  program.window().OpenClick();

  EXPECT_EQ(errorText, Q("Ошибка 102 в строке 61"));
  EXPECT_EQ(program.Rows("Pads"), (Rows{"A1", "A2", "A3", "A4", "A5"}));
  EXPECT_EQ(program.Rows("Cells"), (Rows{"K1", "K2"}));
  EXPECT_EQ(program.Rows("Symbols"), (Rows{"G1", "G2"}));
  EXPECT_TRUE(program.Rows("Parts").empty());
  // The rows that were read are still checked and counted, although the title itself is disabled.
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (5/5)"));
  for (const char* name : {"AllParts", "AllCells", "AllPads", "AllSymbols"}) {
    EXPECT_FALSE(program.Find<QCheckBox>(name)->isEnabled()) << name;
  }
  for (const char* name : {"PartsLabel", "CellsLabel", "PadsLabel", "SymbolsLabel"}) {
    EXPECT_FALSE(program.Find<QLabel>(name)->isEnabled()) << name;
  }
  EXPECT_FALSE(program.Find<QToolButton>("SaveFiles")->isEnabled());
  // The text of the analysis stage stays, unlike after a successful read, which leaves the status
  // empty.
  EXPECT_EQ(program.window().StatusText(), Q("Анализ исходной библиотеки..."));
  // This error does not end the program. The fatal ones, tested further down, record end code 1.
  EXPECT_TRUE(program.endCodes.empty());
  EXPECT_EQ(program.results.size(), 1u);  // no result window for the failed read
}

TEST_F(MainWindowTest, CancelledOpenChangesNothing) {
  OpenLinking();
  // U2 is unchecked so that a reload would show: reading the library again would check all three
  // rows.
  program.SetRow("Parts", 1, false);
  const auto log = QFileInfo(program.document().log.Path().c_str());
  const qint64 logSize = log.size();
  // An empty optional stands for the dialog being cancelled.
  program.dialogs.openAnswers.push_back(std::nullopt);
  program.window().OpenClick();
  EXPECT_EQ(program.Rows("Parts"), (Rows{"U1", "U2", "U3"}));
  EXPECT_EQ(program.Checked("Parts"), (Rows{"U1", "U3"}));
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (2/3)"));
  EXPECT_TRUE(program.Find<QCheckBox>("AllParts")->isEnabled());
  // A new QFileInfo is built because the earlier one may keep the size it has cached. An equal
  // size shows that cancelling wrote nothing to the log.
  EXPECT_EQ(QFileInfo(program.document().log.Path().c_str()).size(), logSize);
  EXPECT_TRUE(program.modals.seen.size() == 1u);  // only the first Open's result window
}

TEST_F(MainWindowTest, FatalOpenShowsTheBoxAndEndsWithCodeOne) {
  const auto folder = std::filesystem::temp_directory_path() / ("lorventa_gui_" + TestName());
  std::filesystem::create_directories(folder);
  const auto file = folder / "noheader.lia";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // window opens the file.
  std::ofstream(file, std::ios::binary) << "no record here\r\n";
  QString errorText;
  program.modals.Then([&errorText](QWidget* modal) {
    errorText = qobject_cast<QMessageBox*>(modal)->text();
    modal->close();
  });
  program.dialogs.openAnswers.push_back(QString::fromStdString(file.string()));
  program.window().OpenClick();
  EXPECT_EQ(errorText, Q("Ошибка в заголовке файла!"));
  // The harness records the end code instead of leaving the process, which is why the test can go
  // on after OpenClick.
  EXPECT_EQ(program.endCodes, (std::vector<int>{1}));
}

TEST_F(MainWindowTest, TitlesAndAllBoxesWaitForALibraryLikeTheCommands) {
  const char* const labels[] = {"PartsLabel", "CellsLabel", "PadsLabel", "SymbolsLabel"};
  const char* const alls[] = {"AllParts", "AllCells", "AllPads", "AllSymbols"};
  // Used twice, before and after a library is opened, so both states are checked on the same set
  // of widgets.
  const auto expectEnabled = [&](bool on) {
    for (const char* name : labels) {
      EXPECT_EQ(program.Find<QLabel>(name)->isEnabled(), on) << name;
    }
    for (const char* name : alls) {
      EXPECT_EQ(program.Find<QCheckBox>(name)->isEnabled(), on) << name;
    }
    for (const char* name : {"B_LibValidate", "B_Filters"}) {
      EXPECT_EQ(program.Find<QToolButton>(name)->isEnabled(), on) << name;
    }
  };
  expectEnabled(false);
  // With no library, linking cannot be switched on and the boxes check nothing.
  DoubleClick("PartsLabel");
  EXPECT_FALSE(Linked("PartsLabel", "Parts"));
  // QAbstractButton ignores click() while it is disabled, so the state must stay unchecked.
  program.Find<QCheckBox>("AllParts")->click();
  EXPECT_EQ(program.AllState("AllParts"), Qt::Unchecked);

  OpenLinking();
  expectEnabled(true);
}

TEST_F(MainWindowTest, SpaceOnARowTogglesItsCheckThroughTheView) {
  OpenLinking();
  QListView* parts = program.List("Parts");
  parts->setFocus();
  // The key acts on the current index, so row 1 (U2) has to be made current first.
  parts->setCurrentIndex(program.Row("Parts", 1));
  QTest::keyClick(parts, Qt::Key_Space);
  EXPECT_EQ(program.Checked("Parts"), (Rows{"U1", "U3"}));
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (2/3)"));
  EXPECT_EQ(program.AllState("AllParts"), Qt::PartiallyChecked);
  EXPECT_EQ(program.document().selection.parts, (std::vector<bool>{true, false, true}));
  QTest::keyClick(parts, Qt::Key_Space);
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
}

TEST_F(MainWindowTest, PaneViewsTellTheRowUnderTheMouse) {
  OpenLinking();
  PaneView& cells = program.window().panes().View(PaneId::Cells);
  std::vector<int> moves;
  std::vector<std::pair<int, int>> wheels;
  QObject::connect(&cells, &PaneView::MouseMoved, [&](int row, QPoint) { moves.push_back(row); });
  QObject::connect(&cells, &PaneView::WheelTurned,
                   [&](int row, int delta, QPoint) { wheels.emplace_back(row, delta); });
  // visualRect gives viewport coordinates, the same ones the events below carry.
  const QPoint second = cells.visualRect(program.Row("Cells", 1)).center();
  // Five pixels above the bottom edge, below the two rows, where the view must report row -1.
  const QPoint empty(20, cells.viewport()->height() - 5);
  for (const QPoint point : {second, empty}) {
    QMouseEvent move(QEvent::MouseMove, point, cells.viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cells.viewport(), &move);
  }
  // The vertical angle of 120 is one notch of an ordinary wheel, and the signal must pass it on
  // unchanged with row 1.
  QWheelEvent wheel(second, cells.viewport()->mapToGlobal(second), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(cells.viewport(), &wheel);
  EXPECT_EQ(moves, (std::vector<int>{1, -1}));
  EXPECT_EQ(wheels, (std::vector<std::pair<int, int>>{
                        {1, 120}
  }));
}

TEST_F(MainWindowTest, WindowTitlesNameTheProgramOnce) {
  // Qt appends a display name to every window title once one is set; the program sets none.
  const QString name = QCoreApplication::applicationName();
  // Qt falls back to the application name when no display name was set. Getting "probe" back
  // therefore proves that none was, and the old name is restored because it is shared by the whole
  // process.
  QCoreApplication::setApplicationName(QStringLiteral("probe"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
  QCoreApplication::setApplicationName(name);

  EXPECT_EQ(program.window().windowTitle(), Q("Lorventa — транслятор библиотек PCAD200x"));
  OpenLinking();
  // An open library puts its name, without folder or extension, before the program's title.
  EXPECT_EQ(program.window().windowTitle(),
            Q("linking — Lorventa — транслятор библиотек PCAD200x"));
  EXPECT_EQ(program.Find<QDialog>("ExitConfirm")->windowTitle(), Q("Выход"));
  EXPECT_EQ(program.Find<QDialog>("Confirm")->windowTitle(), QString());
  EXPECT_EQ(program.Find<QDialog>("MessageWindow")->windowTitle(), QString());
}

TEST_F(MainWindowTest, MinimumSizeKeepsEveryPaneTitleWhole) {
  // A large desktop font makes the titles wider than a quarter of 600 pixels.
  QFont large = program.window().font();
  large.setPixelSize(24);
  program.window().setFont(large);
  OpenLinking();
  // The width grows with the titles while the height stays at its usual 400.
  EXPECT_GT(program.window().minimumWidth(), 600);
  EXPECT_EQ(program.window().minimumHeight(), 400);
  program.window().resize(program.window().minimumSize());
  // Lets pending resize and layout events reach the labels before their widths are measured.
  QCoreApplication::processEvents();
  for (const char* name : {"PartsLabel", "CellsLabel", "PadsLabel", "SymbolsLabel"}) {
    const QLabel* label = program.Find<QLabel>(name);
    // The size hint is the width the label asks for to show its text, so a narrower label would
    // cut the title.
    EXPECT_GE(label->width(), label->sizeHint().width()) << name;
  }
}

TEST_F(MainWindowTest, AFolderChosenAsTheLibraryIsAFileThatCannotBeRead) {
  const auto folder = std::filesystem::temp_directory_path() / ("lorventa_gui_" + TestName());
  // The folder is named like a library, so its extension does not give it away. The error must
  // come from the attempt to read it, name the full path and end with code 1, as a bad header
  // does.
  const auto chosen = folder / "dir.lia";
  std::filesystem::create_directories(chosen);
  QString errorText;
  program.modals.Then([&errorText](QWidget* modal) {
    errorText = qobject_cast<QMessageBox*>(modal)->text();
    modal->close();
  });
  program.dialogs.openAnswers.push_back(QString::fromStdString(chosen.string()));
  program.window().OpenClick();
  EXPECT_EQ(errorText,
            Q("Не удалось прочитать файл \"") + QString::fromStdString(chosen.string()) + Q("\"!"));
  EXPECT_EQ(program.endCodes, (std::vector<int>{1}));
}

// The input is a list of description|patterns pairs. In the result the patterns stand in brackets,
// separated by spaces, and the pairs are joined with ";;".
TEST(QtFilterTest, TranslatesDescriptionAndPatterns) {
  EXPECT_EQ(QtFilter(Q("ASCII формат библиотек PCAD200x|*.lia")),
            Q("ASCII формат библиотек PCAD200x (*.lia)"));
  // Brackets and commas inside the description stay as they are, and the space after the semicolon
  // does not double the one between patterns.
  EXPECT_EQ(QtFilter(Q("Expedition (hkp, sym)|*.hkp; *.1")),
            Q("Expedition (hkp, sym) (*.hkp *.1)"));
  // Two pairs in one string: A with one pattern, B with two, and no space after the semicolon this
  // time.
  EXPECT_EQ(QtFilter(Q("A|*.a|B|*.b;*.c")), Q("A (*.a);;B (*.b *.c)"));
}

TEST(TranslationTest, QtTextsAreRussian) {
  QApplication& application = test::GuiApplication();
  // An ASSERT, since without the translations the button texts below could not be Russian.
  ASSERT_TRUE(LoadRussianTranslations(application));
  // Built after the translations are loaded, because the standard buttons get their texts when
  // they are created.
  QMessageBox box(QMessageBox::Question, QString(), QString(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), Q("Отмена"));
  // Qt marks a button's shortcut letter with "&". Removing it compares the word alone, wherever
  // the mark stands.
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), Q("Нет"));
}

}  // namespace
}  // namespace lorventa
