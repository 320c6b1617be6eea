// The preview windows driven by real mouse-move and wheel events over the panes of the desktop
// program, on the bundled example: DIP8 (one graphic), КОРПУС_2 (Основной, Плотный), HOLE; the
// symbols NAND2, NAND2_IEEE, POWER, ДИОД; the part К155ЛА3 drawn by several symbols.
#include "app/GuiHarness.h"
#include "app/preview/Placement.h"
#include "app/preview/ToolTipRules.h"
#include "platform/qt/QtImageWriter.h"
#include "preview/ViewSettings.h"
#include "support/CaseName.h"
#include "support/TempPath.h"
#include "workflow/ImageSetTarget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <filesystem>
#include <functional>
#include <utility>

namespace lorventa {
namespace {

using preview::PreviewWindows;
using test::Program;
using test::Q;

// A target to save to, so that Save runs (and hides the previews first).
SaveTargets DummyTarget() {
  SaveTargets targets;
  SaveTargetDescriptor target;
  target.cliName = "images";
  target.menuObjectName = "SaveBMP";
  target.fileTypeLabel = "Изображения (bmp)";
  target.patterns = {"*.bmp"};
  target.run = [](SaveContext&) {
    return std::expected<ExportOutcome, Fatal>(ExportOutcome::Finished);
  };
  targets.Register(std::move(target));
  return targets;
}

// The real image set, drawn with the Qt writer.
SaveTargets ImageSetTarget() {
  static qt::QtImageWriter* writer = new qt::QtImageWriter;  // never destroyed, as Qt wants
  SaveTargets targets;
  RegisterImageSetTarget(targets, *writer);
  return targets;
}

class PreviewWindowsTest : public testing::Test {
 protected:
  explicit PreviewWindowsTest(const SaveTargets& targets = DummyTarget()) : program(targets) {}

  void SetUp() override {
    const auto folder = test::TestTempPath("");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia",
                               folder / "example.lia");
    // Settings of this test alone, at their defaults.
    program.document().settingsFile = folder / "lorventa.ini";
    program.window().FormActivate();
    program.Open(QString::fromStdString((folder / "example.lia").string()));
    ASSERT_EQ(program.document().library.cells.size(), 3u);
    mFolder = folder;
  }

  PreviewWindows& previews() { return program.windows().previews(); }
  PaneView& View(PaneId id) { return program.window().panes().View(id); }

  QPoint RowPoint(PaneId id, int row) {
    return View(id).visualRect(View(id).model()->index(row, 0)).center();
  }
  // A move with no button held, as the person's mouse makes it.
  QPoint Move(PaneId id, int row, QPoint nudge = {}) {
    PaneView& view = View(id);
    const QPoint local =
        (row >= 0 ? RowPoint(id, row) : QPoint(20, view.viewport()->height() - 5)) + nudge;
    const QPoint global = view.viewport()->mapToGlobal(local);
    QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    return global;
  }
  // A real wheel event over the row; true when it was used up (by the preview: the example's
  // panes are too short to scroll).
  bool Wheel(int row, int delta) {
    PaneView& view = View(PaneId::Cells);
    const QPoint local = RowPoint(PaneId::Cells, row);
    QWheelEvent wheel(local, view.viewport()->mapToGlobal(local), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setAccepted(false);
    QApplication::sendEvent(view.viewport(), &wheel);
    return wheel.isAccepted();
  }
  QString CellCaption() {
    return previews().cells().findChild<QLabel*>(QStringLiteral("CellName"))->text();
  }
  int Band() {
    const int ppi = preview::HintWindow::PixelsPerInchAt(previews().cells().pos());
    return CaptionMetricsOf(program.document().settings, ppi).band;
  }

  Program program;
  std::filesystem::path mFolder;
};

TEST_F(PreviewWindowsTest, ACellRowShowsItsPictureAndTheSameRowOnlyMovesIt) {
  auto& cells = previews().cells();
  const QPoint first = Move(PaneId::Cells, 0);
  ASSERT_TRUE(cells.isVisible());
  EXPECT_EQ(cells.objectName(), Q("W_HintCells"));
  EXPECT_EQ(CellCaption(), Q("DIP8.Primary"));
  // 300 wide; under the caption band the drawing (300) and the legend of two pad styles (36).
  EXPECT_EQ(cells.size(), QSize(300, Band() + 300 + 2 * 15 + 6));
  EXPECT_EQ(cells.Picture().size(), QSize(300, 336));
  EXPECT_EQ(cells.Renders(), 1);

  const QPoint second = Move(PaneId::Cells, 0, QPoint(3, 2));
  EXPECT_EQ(cells.Renders(), 1);  // moved, not drawn again
  EXPECT_EQ(cells.pos(),
            preview::PlaceBeside(second, cells.frameGeometry().size(),
                                 QGuiApplication::screenAt(second)->availableGeometry()));
  EXPECT_NE(cells.pos(),
            preview::PlaceBeside(first, cells.frameGeometry().size(),
                                 QGuiApplication::screenAt(first)->availableGeometry()));

  Move(PaneId::Cells, 1);
  EXPECT_EQ(cells.Renders(), 2);
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Основной"));
  EXPECT_EQ(cells.shownCellIndex, 1);
}

TEST_F(PreviewWindowsTest, MovesWithNoButtonReachThePanesThroughTheWindowSystem) {
  // Delivered as the platform delivers them, so the viewport must track the mouse.
  EXPECT_TRUE(View(PaneId::Cells).viewport()->hasMouseTracking());
  program.window().activateWindow();
  QTest::mouseMove(View(PaneId::Cells).viewport(), RowPoint(PaneId::Cells, 2));
  QCoreApplication::processEvents();
  ASSERT_TRUE(previews().cells().isVisible());
  EXPECT_EQ(CellCaption(), Q("HOLE.Primary"));
}

TEST_F(PreviewWindowsTest, TheWheelStepsAndWrapsThroughTheGraphicsEverySecondNotch) {
  auto& cells = previews().cells();
  Move(PaneId::Cells, 1);
  ASSERT_EQ(CellCaption(), Q("КОРПУС_2.Основной"));
  // Towards the person: the first notch only arms, the second steps to the next graphic.
  EXPECT_TRUE(Wheel(1, -120));
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Основной"));
  EXPECT_TRUE(Wheel(1, -120));
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Плотный"));
  EXPECT_EQ(cells.shownGraphicIndex, 1);
  // From the last graphic the next step wraps to the first.
  Wheel(1, -120);
  Wheel(1, -120);
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Основной"));
  // Away from the person from the first goes to the last; a touchpad's small deltas add up.
  for (int i = 0; i < 8; ++i) {
    Wheel(1, 30);
  }
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Плотный"));
  EXPECT_EQ(cells.Renders(), 4);
  EXPECT_EQ(cells.wheelStep, 0);
  EXPECT_FALSE(cells.wheelArmed);
}

TEST_F(PreviewWindowsTest, TheWheelOverAnotherRowStartsItsCellAtTheFirstGraphic) {
  Move(PaneId::Cells, 0);
  ASSERT_EQ(CellCaption(), Q("DIP8.Primary"));
  Wheel(1, -120);
  Wheel(1, -120);
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Основной"));
  EXPECT_EQ(previews().cells().shownCellIndex, 1);
}

TEST_F(PreviewWindowsTest, TheWheelScrollsThePaneWhereThereIsNothingToStep) {
  EXPECT_FALSE(Wheel(0, -120));  // DIP8 has one graphic
  EXPECT_FALSE(Wheel(2, -120));
  // A cell without a named graphic: nothing to step to (it would be graphic -1).
  program.document().library.cells[1].graphics[0].name.clear();
  EXPECT_FALSE(Wheel(1, -120));
  EXPECT_FALSE(Wheel(1, -120));
  Move(PaneId::Cells, 1);
  EXPECT_TRUE(previews().cells().isVisible());
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2"));  // its caption only
}

TEST_F(PreviewWindowsTest, ASymbolRowShowsItsPictureAndOneWindowShowsAtATime) {
  Move(PaneId::Cells, 0);
  ASSERT_TRUE(previews().cells().isVisible());
  Move(PaneId::Symbols, 0);
  auto& symbols = previews().symbols();
  ASSERT_TRUE(symbols.isVisible());
  EXPECT_FALSE(previews().cells().isVisible());
  EXPECT_EQ(symbols.findChild<QLabel*>(QStringLiteral("SymbolName"))->text(), Q("NAND2"));
  EXPECT_EQ(symbols.size(), QSize(200, Band() + 250));
  Move(PaneId::Symbols, 0, QPoint(2, 1));
  EXPECT_EQ(symbols.Renders(), 1);
  Move(PaneId::Symbols, 3);
  EXPECT_EQ(symbols.findChild<QLabel*>(QStringLiteral("SymbolName"))->text(), Q("ДИОД"));
  EXPECT_EQ(symbols.Renders(), 2);
  // Back to the same cell: its window returns with the picture it kept.
  Move(PaneId::Cells, 0);
  EXPECT_TRUE(previews().cells().isVisible());
  EXPECT_FALSE(symbols.isVisible());
  EXPECT_EQ(previews().cells().Renders(), 1);
}

TEST_F(PreviewWindowsTest, APartRowListsItsSymbolsAndCellsAndIsRedrawnOnEveryMove) {
  auto& parts = previews().parts();
  Move(PaneId::Parts, 0);
  ASSERT_TRUE(parts.isVisible());
  EXPECT_EQ(parts.objectName(), Q("W_HintParts"));
  EXPECT_EQ(parts.findChild<QLabel*>(QStringLiteral("PartName"))->text(), Q("К155ЛА3"));
  const QString symbols = parts.findChild<QLabel*>(QStringLiteral("SymbolName"))->text();
  EXPECT_TRUE(symbols.contains(Q("NAND2"))) << symbols.toStdString();
  EXPECT_TRUE(symbols.contains(Q("; "))) << symbols.toStdString();
  EXPECT_TRUE(parts.findChild<QLabel*>(QStringLiteral("CellName"))->text().contains(Q("DIP8")));
  EXPECT_GE(parts.width(), 300);  // PartHintWidth
  Move(PaneId::Parts, 0, QPoint(1, 1));
  EXPECT_EQ(parts.Renders(), 2);
  Move(PaneId::Parts, -1);  // the empty part: nothing changes
  EXPECT_EQ(parts.Renders(), 2);
  EXPECT_TRUE(parts.isVisible());
}

TEST_F(PreviewWindowsTest, LeavingThePanesHidesAllAndComingBackDrawsAgain) {
  Move(PaneId::Cells, 0);
  ASSERT_TRUE(previews().cells().isVisible());
  LibraryPanes& box = program.window().panes();
  const QPoint outside(2, box.height() / 2);
  QMouseEvent move(QEvent::MouseMove, outside, box.mapToGlobal(outside), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&box, &move);
  EXPECT_FALSE(previews().cells().isVisible());
  EXPECT_EQ(previews().cells().shownCellIndex, -1);
  Move(PaneId::Cells, 0);
  EXPECT_EQ(previews().cells().Renders(), 2);
}

TEST_F(PreviewWindowsTest, MovingOntoAWindowOrSavingHidesThem) {
  Move(PaneId::Symbols, 1);
  auto& symbols = previews().symbols();
  ASSERT_TRUE(symbols.isVisible());
  QMouseEvent onto(QEvent::MouseMove, QPoint(5, 5), symbols.mapToGlobal(QPoint(5, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&symbols, &onto);
  EXPECT_FALSE(symbols.isVisible());

  Move(PaneId::Cells, 2);
  ASSERT_TRUE(previews().cells().isVisible());
  program.window().SaveFilesClick();  // the save dialog is cancelled; the windows went first
  EXPECT_FALSE(previews().cells().isVisible());
}

class PreviewAfterExportTest : public PreviewWindowsTest {
 protected:
  PreviewAfterExportTest() : PreviewWindowsTest(ImageSetTarget()) {}
};

TEST_F(PreviewAfterExportTest, TheImageSetLeavesThePreviewsAsTheyWere) {
  auto& cells = previews().cells();
  auto& symbols = previews().symbols();
  // HOLE and ДИОД are the last rows the image set draws; DIP8 and NAND2 are shown when it runs.
  Move(PaneId::Cells, 2);
  const QImage hole = cells.Picture();
  Move(PaneId::Symbols, 3);
  const QImage diode = symbols.Picture();
  Move(PaneId::Symbols, 0);
  const QImage nand2 = symbols.Picture();
  Move(PaneId::Cells, 0);
  ASSERT_TRUE(cells.isVisible());
  ASSERT_EQ(CellCaption(), Q("DIP8.Primary"));
  const QImage dip8 = cells.Picture();

  QStringList results;
  program.modals.Then([&results](QWidget* modal) {
    results << modal->findChild<QLabel*>(QStringLiteral("Text"))->text();
    modal->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
  });
  program.dialogs.saveAnswers.push_back(
      SaveDialogAnswer{QString::fromStdString((mFolder / "set.bmp").string()), 0});
  program.Find<QAction>("SaveBMP")->trigger();
  ASSERT_EQ(results.size(), 1);
  ASSERT_TRUE(results[0].startsWith(Q("Сформировано "))) << results[0].toStdString();
  ASSERT_TRUE(std::filesystem::is_directory(mFolder / "set" / "Корпуса"));
  EXPECT_FALSE(cells.isVisible());

  const auto symbolName = [&symbols] {
    return symbols.findChild<QLabel*>(QStringLiteral("SymbolName"))->text();
  };
  // The last rows the export drew first (had it left its state behind, they would count as
  // shown already), then the rows shown before.
  Move(PaneId::Cells, 2);
  ASSERT_TRUE(cells.isVisible());
  EXPECT_EQ(CellCaption(), Q("HOLE.Primary"));
  EXPECT_EQ(cells.Picture(), hole);
  Move(PaneId::Cells, 0);
  ASSERT_TRUE(cells.isVisible());
  EXPECT_EQ(CellCaption(), Q("DIP8.Primary"));
  EXPECT_EQ(cells.Picture(), dip8);
  Move(PaneId::Symbols, 3);
  ASSERT_TRUE(symbols.isVisible());
  EXPECT_EQ(symbolName(), Q("ДИОД"));
  EXPECT_EQ(symbols.Picture(), diode);
  Move(PaneId::Symbols, 0);
  ASSERT_TRUE(symbols.isVisible());
  EXPECT_EQ(symbolName(), Q("NAND2"));
  EXPECT_EQ(symbols.Picture(), nand2);
  EXPECT_EQ(program.modals.unexpected, 0);
}

// Runs once, when the watched window is shown: that happens inside its drawing.
class OnFirstShow : public QObject {
 public:
  explicit OnFirstShow(std::function<void()> action) : mAction(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && mAction) {
      std::exchange(mAction, nullptr)();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> mAction;
};

TEST_F(PreviewWindowsTest, AMoveArrivingWhileACellIsDrawnIsIgnored) {
  auto& cells = previews().cells();
  bool moved = false;
  OnFirstShow nested([&] {
    Move(PaneId::Cells, 1);
    moved = true;
  });
  const std::size_t modals = program.modals.seen.size();
  cells.installEventFilter(&nested);
  Move(PaneId::Cells, 0);
  cells.removeEventFilter(&nested);
  ASSERT_TRUE(moved);
  EXPECT_EQ(program.modals.seen.size(), modals);  // no box either
  EXPECT_EQ(CellCaption(), Q("DIP8.Primary"));
  EXPECT_EQ(cells.shownCellIndex, 0);
  EXPECT_EQ(cells.Renders(), 1);
  // Once drawn, the next move is taken.
  Move(PaneId::Cells, 1);
  EXPECT_EQ(CellCaption(), Q("КОРПУС_2.Основной"));
  EXPECT_EQ(cells.Renders(), 2);
}

TEST_F(PreviewWindowsTest, TranslucencyFollowsOnAlphaBlendForAllThree) {
  Move(PaneId::Cells, 0);
  EXPECT_NEAR(previews().cells().windowOpacity(), 240.0 / 255.0, 0.01);
  emit program.windows().config().AlphaBlendChanged(false);
  for (QWidget* window : std::initializer_list<QWidget*>{&previews().parts(), &previews().cells(),
                                                         &previews().symbols()}) {
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0) << window->objectName().toStdString();
  }
  program.document().settings.SetFlag(FlagSetting::OnAlphaBlend, false);
  Move(PaneId::Symbols, 0);
  EXPECT_DOUBLE_EQ(previews().symbols().windowOpacity(), 1.0);
  emit program.windows().config().AlphaBlendChanged(true);
  EXPECT_NEAR(previews().parts().windowOpacity(), 240.0 / 255.0, 0.01);
}

TEST_F(PreviewWindowsTest, NoPreviewWhileHintsAreOffAndPadRowsShowTheirTextAsATooltip) {
  program.window().SetHintsEnabled(false);
  Move(PaneId::Cells, 0);
  EXPECT_FALSE(previews().cells().isVisible());
  program.window().SetHintsEnabled(true);

  const QAbstractItemModel& pads = *View(PaneId::Pads).model();
  EXPECT_EQ(pads.index(0, 0).data(Qt::ToolTipRole), pads.index(0, 0).data(Qt::DisplayRole));
  EXPECT_FALSE(View(PaneId::Cells).model()->index(0, 0).data(Qt::ToolTipRole).isValid());
}

TEST_F(PreviewWindowsTest, HostileSettingsNeverHangOrCrashAPreview) {
  Settings& settings = program.document().settings;
  settings.SetIntegerText(IntegerSetting::CellHintWidth, "0");
  settings.SetIntegerText(IntegerSetting::HintBorderWidth, "100000");
  settings.SetFlag(FlagSetting::CellHintWidthFix, false);
  settings.SetFlag(FlagSetting::CellHintProporc, true);
  settings.SetFlag(FlagSetting::CellHintMultFix, true);
  settings.SetIntegerText(IntegerSetting::CellHintMult, "99999");
  settings.SetIntegerText(IntegerSetting::FontSize, "abc");
  settings.SetIntegerText(IntegerSetting::PartHintWidth, "-5");
  for (const int row : {0, 1, 2}) {
    Move(PaneId::Cells, row);
    EXPECT_LE(previews().cells().width(), 500);
    EXPECT_GE(previews().cells().width(), 150);
  }
  // A graphic of nothing but a polygon, and a symbol of nothing but texts.
  program.document().library.cellPads.clear();
  RebuildKeyIndexes(program.document().library);
  Library& library = program.document().library;
  library.cells[0].graphics[0].minX = 1000000;
  library.cells[0].graphics[0].maxX = -1000000;
  library.symbols[2].minX = kSymbolBoxStart;
  library.symbols[2].maxX = -kSymbolBoxStart;
  previews().GB1MouseMove();
  Move(PaneId::Cells, 0);
  Move(PaneId::Symbols, 2);
  Move(PaneId::Parts, 0);
  EXPECT_TRUE(previews().parts().isVisible());
  EXPECT_GE(previews().parts().width(), 150);
}

// ---- placement and tooltips, without windows

struct PlaceCase {
  const char* name;
  QPoint mouse;
  QPoint expected;
};

class PlacementTest : public testing::TestWithParam<PlaceCase> {};

// A 300 × 355 window on a 1366 × 768 screen.
TEST_P(PlacementTest, BesideTheMouseFlippedAtTheEdges) {
  EXPECT_EQ(preview::PlaceBeside(GetParam().mouse, QSize(300, 355), QRect(0, 0, 1366, 768)),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Screen,
                         PlacementTest,
                         testing::Values(
                             PlaceCase{
                                 "middle", {500, 300},
                                  {510, 300}
},
                             // 300 + 1056 + 10 is not less than 1366: to the left, 10 pixels away.
                             PlaceCase{"right_edge_exactly", {1056, 300}, {746, 300}},
                             PlaceCase{"just_inside_the_right_edge", {1055, 300}, {1065, 300}},
                             // 355 + 413 is not less than 768: above the mouse point.
                             PlaceCase{"bottom_edge_exactly", {500, 413}, {510, 58}},
                             PlaceCase{"just_inside_the_bottom_edge", {500, 412}, {510, 412}},
                             PlaceCase{"bottom_right_corner", {1300, 700}, {990, 345}},
                             PlaceCase{"top_left_corner", {0, 0}, {10, 0}}),
                         test::CaseName{});

TEST(PlacementTest, OnTheScreenThatHoldsTheMouseAndNeverOffIt) {
  // A second screen to the right of the first: the rule counts from that screen's corner.
  const QRect second(1366, 0, 1920, 1080);
  EXPECT_EQ(preview::PlaceBeside({1400, 100}, QSize(300, 355), second), QPoint(1410, 100));
  EXPECT_EQ(preview::PlaceBeside({3200, 1000}, QSize(300, 355), second), QPoint(2890, 645));
  // A window wider than the room left of the mouse stays on the screen.
  EXPECT_EQ(preview::PlaceBeside({100, 100}, QSize(1300, 355), QRect(0, 0, 1366, 768)),
            QPoint(0, 100));
}

TEST(ToolTipRulesTest, TooltipsComeBackAfter300MsAndBreakAt400Pixels) {
  QApplication& application = test::GuiApplication();
  preview::ApplyToolTipRules(application);
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);
  QString words;
  for (int i = 0; i < 60; ++i) {
    words += QStringLiteral("слово%1 ").arg(i);
  }
  const QString wrapped = preview::WrapToolTip(words, preview::kToolTipMaxWidth);
  const QFontMetrics metrics(QToolTip::font());
  EXPECT_GT(wrapped.count(u'\n'), 2);
  for (const QString& line : wrapped.split(u'\n')) {
    EXPECT_LE(metrics.horizontalAdvance(line), 400) << line.toStdString();
  }
  EXPECT_EQ(preview::WrapToolTip(QStringLiteral("short"), 400), QStringLiteral("short"));
}

TEST(JoinedEntriesTest, UpToTheFirstEmptyEntryAndAtMost1023Characters) {
  EXPECT_EQ(preview::JoinedEntries({"A", "B", "", "C"}), QStringLiteral("A; B"));
  EXPECT_EQ(preview::JoinedEntries({"\xC4\xC8\xCE\xC4"}), Q("ДИОД"));
  EXPECT_EQ(preview::JoinedEntries(std::vector<std::string>(400, "ABCD")).size(), 1023);
}

}  // namespace
}  // namespace lorventa
