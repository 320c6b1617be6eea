#include "app/FileDialogs.h"
#include "app/GuiHarness.h"
#include "app/TMessageWindow.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QGroupBox>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

namespace lorventa {
namespace {

using test::FixtureCopy;
using test::Program;
using test::Q;
using test::TestName;
using Rows = std::vector<QString>;

class MainWindowTest : public testing::Test {
 protected:
  void OpenLinking() {
    program.Open(FixtureCopy("linking.lia", TestName()));
    ASSERT_EQ(program.results.size(), 1u);
  }
  // Every row of every pane unchecked through the "all" boxes.
  void UncheckEverything() {
    for (const char* all : {"AllParts", "AllCells", "AllPads", "AllSymbols"}) {
      auto* box = program.Find<QCheckBox>(all);
      while (box->checkState() != Qt::Unchecked) {
        box->click();
      }
    }
  }
  void DoubleClick(const char* widget) {
    QTest::mouseDClick(program.Find<QWidget>(widget), Qt::LeftButton);
  }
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
  EXPECT_EQ(program.dialogs.openFilters.front(),
            Q("ASCII формат библиотек PCAD200x (*.lia *.LIA);;"
              "Платы и схемы PCAD200x в формате ASCII (*.pcb *.PCB *.sch *.SCH)"));
  EXPECT_EQ(program.Rows("Parts"), (Rows{"U1", "U2", "U3"}));
  EXPECT_EQ(program.Rows("Cells"), (Rows{"C1", "C2"}));
  // Sorted by name before the first text style, whatever the file's order.
  EXPECT_EQ(program.Rows("Pads"), (Rows{"P1", "P2", "P3"}));
  EXPECT_EQ(program.Rows("Symbols"), (Rows{"S1", "S2", "S3"}));
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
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
  EXPECT_EQ(program.document().selection.parts, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(program.document().selection.padStyles, (std::vector<bool>{true, true, true}));
}

TEST_F(MainWindowTest, TitlesCountCheckedRowsAndTheAllBoxFollows) {
  OpenLinking();
  program.SetRow("Parts", 0, false);
  program.SetRow("Parts", 2, false);
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (1/3)"));
  EXPECT_EQ(program.AllState("AllParts"), Qt::PartiallyChecked);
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

TEST_F(MainWindowTest, PartsTitleLinksCellsSymbolsAndPadStyles) {
  OpenLinking();
  UncheckEverything();
  EXPECT_FALSE(Linked("PartsLabel", "Parts"));
  DoubleClick("PartsLabel");
  EXPECT_TRUE(Linked("PartsLabel", "Parts"));
  EXPECT_TRUE(program.Checked("Cells").empty());

  program.SetRow("Parts", 0, true);  // U1: cell C1 (P1, P2), symbols S1 and S2 (IEEE)
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
  EXPECT_EQ(program.Checked("Symbols"), (Rows{"S1", "S2"}));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1", "P2"}));
  EXPECT_EQ(program.Title("CellsLabel"), Q("Корпуса (1/2)"));
  EXPECT_EQ(program.Title("SymbolsLabel"), Q("УГО (2/3)"));
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (2/3)"));
  EXPECT_EQ(program.AllState("AllPads"), Qt::PartiallyChecked);
  EXPECT_EQ(program.document().selection.cells, (std::vector<bool>{true, false}));

  // Unchecking links nothing away.
  program.SetRow("Parts", 0, false);
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1", "P2"}));

  // A part without a cell adds only its symbol.
  program.SetRow("Parts", 1, true);
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
  EXPECT_EQ(program.Checked("Symbols"), (Rows{"S1", "S2", "S3"}));

  // Off again: checking a part checks nothing else.
  DoubleClick("PartsLabel");
  EXPECT_FALSE(Linked("PartsLabel", "Parts"));
  program.SetRow("Parts", 2, true);
  EXPECT_EQ(program.Checked("Cells"), (Rows{"C1"}));
}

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
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1", "P2", "P3"}));
  // Parts no longer link.
  program.SetRow("Parts", 0, true);
  EXPECT_TRUE(program.Checked("Symbols").empty());
}

TEST_F(MainWindowTest, DoubleClickInAPaneInvertsOnlyThatPane) {
  OpenLinking();
  program.SetRow("Pads", 0, false);
  QTest::mouseDClick(program.List("Pads")->viewport(), Qt::LeftButton, {}, QPoint(60, 200));
  EXPECT_EQ(program.Checked("Pads"), (Rows{"P1"}));
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (1/3)"));
  EXPECT_EQ(program.AllState("AllPads"), Qt::PartiallyChecked);
  EXPECT_EQ(program.document().selection.padStyles, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(program.Checked("Cells").size(), 2u);
  EXPECT_EQ(program.Checked("Parts").size(), 3u);
}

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
  EXPECT_EQ(program.Title("PadsLabel"), Q("КП (5/5)"));
  for (const char* name : {"AllParts", "AllCells", "AllPads", "AllSymbols"}) {
    EXPECT_FALSE(program.Find<QCheckBox>(name)->isEnabled()) << name;
  }
  for (const char* name : {"PartsLabel", "CellsLabel", "PadsLabel", "SymbolsLabel"}) {
    EXPECT_FALSE(program.Find<QLabel>(name)->isEnabled()) << name;
  }
  EXPECT_FALSE(program.Find<QToolButton>("SaveFiles")->isEnabled());
  EXPECT_EQ(program.window().StatusText(), Q("Анализ исходной библиотеки..."));
  EXPECT_TRUE(program.endCodes.empty());
  EXPECT_EQ(program.results.size(), 1u);  // no result window for the failed read
}

TEST_F(MainWindowTest, CancelledOpenChangesNothing) {
  OpenLinking();
  program.SetRow("Parts", 1, false);
  const auto log = QFileInfo(program.document().log.Path().c_str());
  const qint64 logSize = log.size();
  program.dialogs.openAnswers.push_back(std::nullopt);
  program.window().OpenClick();
  EXPECT_EQ(program.Rows("Parts"), (Rows{"U1", "U2", "U3"}));
  EXPECT_EQ(program.Checked("Parts"), (Rows{"U1", "U3"}));
  EXPECT_EQ(program.Title("PartsLabel"), Q("Компоненты (2/3)"));
  EXPECT_TRUE(program.Find<QCheckBox>("AllParts")->isEnabled());
  EXPECT_EQ(QFileInfo(program.document().log.Path().c_str()).size(), logSize);
  EXPECT_TRUE(program.modals.seen.size() == 1u);  // only the first Open's result window
}

TEST_F(MainWindowTest, FatalOpenShowsTheBoxAndEndsWithCodeOne) {
  const auto folder = std::filesystem::temp_directory_path() / ("lorventa_gui_" + TestName());
  std::filesystem::create_directories(folder);
  const auto file = folder / "noheader.lia";
  std::ofstream(file, std::ios::binary) << "no record here\r\n";
  QString errorText;
  program.modals.Then([&errorText](QWidget* modal) {
    errorText = qobject_cast<QMessageBox*>(modal)->text();
    modal->close();
  });
  program.dialogs.openAnswers.push_back(QString::fromStdString(file.string()));
  program.window().OpenClick();
  EXPECT_EQ(errorText, Q("Ошибка в заголовке файла!"));
  EXPECT_EQ(program.endCodes, (std::vector<int>{1}));
}

TEST_F(MainWindowTest, AFolderChosenAsTheLibraryIsAFileThatCannotBeRead) {
  const auto folder = std::filesystem::temp_directory_path() / ("lorventa_gui_" + TestName());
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

TEST(QtFilterTest, TranslatesDescriptionAndPatterns) {
  EXPECT_EQ(QtFilter(Q("ASCII формат библиотек PCAD200x|*.lia")),
            Q("ASCII формат библиотек PCAD200x (*.lia)"));
  EXPECT_EQ(QtFilter(Q("Expedition (hkp, sym)|*.hkp; *.1")),
            Q("Expedition (hkp, sym) (*.hkp *.1)"));
  EXPECT_EQ(QtFilter(Q("A|*.a|B|*.b;*.c")), Q("A (*.a);;B (*.b *.c)"));
}

TEST(TranslationTest, QtTextsAreRussian) {
  QApplication& application = test::GuiApplication();
  ASSERT_TRUE(LoadRussianTranslations(application));
  QMessageBox box(QMessageBox::Question, QString(), QString(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), Q("Отмена"));
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove(u'&'), Q("Нет"));
}

}  // namespace
}  // namespace lorventa
