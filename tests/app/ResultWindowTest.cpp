// The result window shows every line of its text: a word longer than a line widens it, a long text
// makes it taller up to most of the screen and then scrolls.
#include "app/GuiHarness.h"
#include "app/TMessageWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <filesystem>

namespace lorventa {
namespace {

using test::Program;
using test::Q;

// What the window showed of its text while it was up.
struct Shown {
  QSize window;
  bool wordsFitTheLines = true;
  bool textWithinView = true;  // nothing of the text lies right of what the view shows
  bool everyLineReachable = true;
};

Shown Inspect(QWidget* modal) {
  Shown shown;
  shown.window = modal->size();
  auto* text = modal->findChild<QLabel*>(QStringLiteral("Text"));
  auto* box = modal->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
  const QFontMetrics metrics(text->font());
  const int lineWidth = text->contentsRect().width() - 2 * text->margin();
  for (const QString& word : text->text().split(QRegularExpression(QStringLiteral("\\s+")))) {
    shown.wordsFitTheLines = shown.wordsFitTheLines && metrics.horizontalAdvance(word) <= lineWidth;
  }
  shown.textWithinView = text->width() <= box->viewport()->width();
  const int hidden = text->height() - box->viewport()->height();
  shown.everyLineReachable = hidden <= 0 || box->verticalScrollBar()->maximum() >= hidden;
  return shown;
}

class ResultWindowTest : public testing::Test {
 protected:
  Shown Show(const QString& text) {
    Shown shown;
    program.modals.Then([&shown](QWidget* modal) {
      shown = Inspect(modal);
      modal->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
    });
    program.window().host().ShowResult(text.toStdString());
    return shown;
  }
  Program program;
};

TEST_F(ResultWindowTest, AShortTextKeepsTheWindowsOwnSize) {
  const Shown shown =
      Show(Q("Библиотека \"example\" была успешно прочитана.\n\rИнформационных "
             "сообщений сгенерировано не было."));
  EXPECT_EQ(shown.window, QSize(390, 136));
  EXPECT_TRUE(shown.wordsFitTheLines);
  EXPECT_TRUE(shown.textWithinView);
}

TEST_F(ResultWindowTest, ALongLibraryNameIsShownWhole) {
  // Open of a library whose name has 45 characters: the log's name in quotes is one word.
  const auto folder = std::filesystem::path(testing::TempDir()) / "result_window_long_name";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto library = folder / "Библиотека_разъёмов_и_микросхем_серии_К155ЛА3.lia";
  std::filesystem::copy_file(test::FixturePath("linking.lia").toStdString(), library);
  Shown shown;
  program.modals.Then([&shown](QWidget* modal) {
    shown = Inspect(modal);
    modal->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
  });
  program.window().OpenLibraryFile(QString::fromStdString(library.string()));
  ASSERT_EQ(program.modals.seen, (std::vector<QString>{Q("MessageWindow")}));
  EXPECT_GT(shown.window.width(), 390);
  EXPECT_TRUE(shown.wordsFitTheLines);
  EXPECT_TRUE(shown.textWithinView);
  EXPECT_TRUE(shown.everyLineReachable);
}

TEST_F(ResultWindowTest, ALongTextGrowsTheWindowThenScrolls) {
  QString some;
  for (int line = 1; line <= 3; ++line) {
    some += Q("Строка сообщения номер %1.\n").arg(line);
  }
  const Shown grown = Show(some + some + some);
  EXPECT_GT(grown.window.height(), 136);
  EXPECT_TRUE(grown.everyLineReachable);

  QString many;
  for (int line = 1; line <= 300; ++line) {
    many += Q("Строка сообщения номер %1.\n").arg(line);
  }
  const Shown scrolled = Show(many);
  EXPECT_LE(scrolled.window.height(), QGuiApplication::primaryScreen()->availableSize().height());
  EXPECT_TRUE(scrolled.everyLineReachable);
  EXPECT_TRUE(scrolled.textWithinView);
}

}  // namespace
}  // namespace lorventa
