/*
 * Edits mapping and character tables through their grids in the configuration dialog and checks
 * three places: the grid, the document's settings and the saved file. An accepted edit reaches the
 * settings at once, while the file is read only after Apply. A refused edit raises a message that
 * comes up later, so a test queues its answer first, types, then calls Settle before looking at
 * the outcome.
 */
#include "app/config/ConfigHarness.h"
#include "app/config/TableEditor.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <string>

namespace lorventa {
namespace {

using config::TableEditor;
using test::Q;
using Rows = std::vector<TableEditor::Row>;

class TableEditorTest : public test::ConfigDialogFixture {
 protected:
  // Lets a deferred message come up and be answered.
  void Settle() {
    // Waits in steps of 10 ms, at most 40 of them, and stops as soon as no queued answer is left.
    // The limit keeps a message that never comes from hanging the test.
    for (int i = 0; i < 40 && modals.Pending() > 0; ++i) {
      QTest::qWait(10);
    }
  }
  void Type(TableEditor* editor, int row, int column, const QString& text) {
    // Sets the item directly, without opening a cell editor; the cell must already have an item.
    // Rows and columns count from 0.
    editor->Grid()->item(row, column)->setText(text);
  }
  // The lines a save writes for one table section, without the section header.
  std::vector<std::string> SavedSection(const std::string& section) {
    Click("Apply");
    const std::string text = FileText();
    std::vector<std::string> lines;
    // The brackets and line end are part of the search, so a section whose name merely contains
    // this one does not match. A missing section gives an empty list.
    std::size_t at = text.find("[" + section + "]\r\n");
    if (at == std::string::npos) {
      return lines;
    }
    at = text.find("\r\n", at) + 2;
    // The section ends at the next line that starts with a bracket, or at the end of the text.
    while (at < text.size() && text[at] != '[') {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

TEST_F(TableEditorTest, ARepeatedKeyIsRefusedWithAMessage) {
  auto* types = Find<TableEditor>("MG_PartType");
  EXPECT_EQ(types->Grid()->horizontalHeaderItem(0)->text(), Q("Тип"));
  EXPECT_EQ(types->Grid()->horizontalHeaderItem(1)->text(), Q("Эквивалент"));
  QString message;
  modals.Then([&message](QWidget* modal) {
    EXPECT_EQ(modal->objectName(), QStringLiteral("DuplicateKey"));
    message = qobject_cast<QMessageBox*>(modal)->text();
    modal->close();
  });
  Type(types, 1, 0, QStringLiteral("DA"));  // the key of row 2
  Settle();
  EXPECT_EQ(message, Q("Ключ \"DA\" уже есть в этой таблице; у каждой строки свой ключ."));
  // The refused edit is undone in the grid and never reaches the settings: both still hold "C".
  EXPECT_EQ(types->Grid()->item(1, 0)->text(), QStringLiteral("C"));
  EXPECT_EQ(document.settings.Mapping(MappingSetting::MG_PartType)[1].key, "C");

  // Words are compared whole: "D" is a key of its own.
  Type(types, 1, 0, QStringLiteral("D"));
  EXPECT_EQ(document.settings.Mapping(MappingSetting::MG_PartType)[1].key, "D");
  EXPECT_EQ(modals.unexpected, 0);
}

TEST_F(TableEditorTest, AFilterKeyCountsByItsFirstCharacter) {
  auto* filter = Find<TableEditor>("MG_PadNameSwap");
  EXPECT_EQ(filter->Grid()->horizontalHeaderItem(0)->text(), Q("Символ"));
  EXPECT_EQ(filter->Grid()->horizontalHeaderItem(1)->text(), Q("Замена"));
  modals.Then([](QWidget* modal) { modal->close(); });
  // "/x" counts as "/", which the row at index 1 has, so the row at index 2 gets its "(" back.
  Type(filter, 2, 0, QStringLiteral("/x"));  // row 2 holds "/" already
  Settle();
  EXPECT_EQ(filter->Grid()->item(2, 0)->text(), QStringLiteral("("));

  // A key of several characters is stored with its first one; an empty replacement as 0.
  Type(filter, 2, 0, QStringLiteral("ab"));
  Type(filter, 2, 1, QString());
  // Both sides are character codes, in row order: "ab" is cut to "a", 97, and its empty
  // replacement becomes 0, while the untouched rows still map to "_", 95.
  EXPECT_EQ(SavedSection("MG_PadsNameFilter"),
            (std::vector<std::string>{"92=95", "47=95", "97=0", "41=95"}));
  EXPECT_EQ(modals.unexpected, 0);
}

TEST_F(TableEditorTest, RowsWithAnEmptyKeyAreNotStored) {
  auto* filter = Find<TableEditor>("MG_SymbolPinNameSwap");
  filter->findChild<QToolButton*>(QStringLiteral("AddRow"))->click();
  // The grid counts the new blank row, the settings do not; a replacement alone does not change
  // that, only a key does.
  EXPECT_EQ(filter->Rows().size(), 3u);
  EXPECT_EQ(document.settings.Table(CharTableSetting::MG_SymbolPinNameSwap).size(), 2u);
  Type(filter, 2, 1, QStringLiteral("_"));
  EXPECT_EQ(document.settings.Table(CharTableSetting::MG_SymbolPinNameSwap).size(), 2u);
  Type(filter, 2, 0, Q("Ё"));
  // Ё is saved as its Windows-1251 code, A8 hex or 168.
  EXPECT_EQ(SavedSection("MG_PinNameFilter"),
            (std::vector<std::string>{"32=95", "60=95", "168=95"}));
}

TEST_F(TableEditorTest, ADeletedRowIsGoneFromTheFile) {
  auto* pins = Find<TableEditor>("KI_CompPinType");
  // The current cell is in the second column, yet the whole row goes.
  pins->Grid()->setCurrentCell(0, 1);
  pins->findChild<QToolButton*>(QStringLiteral("DeleteRow"))->click();
  const std::vector<std::string> saved = SavedSection("KI_CompPinTypeReplace");
  ASSERT_EQ(saved.size(), 10u);
  EXPECT_EQ(saved.front(), "Input=I");
}

TEST_F(TableEditorTest, InsertAndCtrlDelAddAndDeleteRows) {
  auto* filter = Find<TableEditor>("KI_PadNameSwap");
  Reveal(filter);
  filter->Grid()->setFocus();
  filter->Grid()->setCurrentCell(1, 0);
  QTest::keyClick(filter->Grid(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(filter->Rows(), (Rows{
                                {"\\", "_"},
                                {"(",  "_"},
                                {")",  "_"}
  }));
  EXPECT_EQ(document.settings.Table(CharTableSetting::KI_PadNameSwap).size(), 3u);
  filter->Grid()->setCurrentCell(0, 0);
  QTest::keyClick(filter->Grid(), Qt::Key_Insert);
  EXPECT_EQ(filter->Rows().size(), 4u);
  // The current cell was in row 0, but the new row is the last one, index 3 of 4, and becomes
  // current.
  EXPECT_EQ(filter->Grid()->currentRow(), 3);
}

}  // namespace
}  // namespace lorventa
