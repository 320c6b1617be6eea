// A new target is one registration: the menu, the save dialog and the batch converter's --to and
// --help all take it from the descriptor, with nothing else edited.
#include "app/GuiHarness.h"
#include "cli/ConvertCommand.h"
#include "support/TempPath.h"
#include "workflow/BuiltInTargets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <cstdio>
#include <filesystem>
#include <string>

namespace lorventa {
namespace {

using test::Q;

// The rewind is needed twice over: the writer has left the position at the end, and C requires a
// repositioning between writing to a stream and reading from it. The loop appends as many bytes as
// each fread reports, so a short last block adds no leftover buffer content.
std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  return text;
}

TEST(TargetRegistrationTest, ADummyTargetReachesTheMenuTheSaveDialogAndTheConverter) {
  std::vector<SavePath> runs;
  SaveTargets targets = BuiltInSaveTargets();
  SaveTargetDescriptor dummy;
  dummy.cliName = "dummy";
  dummy.menuObjectName = "SaveDummy";
  dummy.menuCaption = "Пробный формат";
  dummy.fileTypeLabel = "Пробный (dmy)";
  dummy.patterns = {"*.dmy"};
  // The callback only records the path and reports success, so no .dmy file is written. It holds
  // runs by reference, which works because runs is declared before the targets and the program and
  // so outlives them.
  dummy.run = [&runs](SaveContext& context) -> std::expected<ExportOutcome, Fatal> {
    runs.push_back(context.path);
    return ExportOutcome::Finished;
  };
  targets.Register(dummy);
  // Register appends, so the new target has the last index. The same number picks the dialog's
  // file type in the queued answer and finds its filter text below.
  const int position = static_cast<int>(targets.Entries().size()) - 1;

  // The desktop program: a menu item, and a file type of the save dialog that runs it.
  test::Program program(targets);
  const QString library = test::FixtureCopy("linking.lia", test::TestName());
  program.Open(library);
  auto* item = program.Find<QAction>("SaveDummy");
  EXPECT_EQ(item->text(), Q("Пробный формат"));
  EXPECT_TRUE(program.Find<QMenu>("SaveAs")->actions().contains(item));
  const std::filesystem::path folder = std::filesystem::path(library.toStdString()).parent_path();
  // The answer has to be queued before the trigger, because the save dialog asks for it while the
  // trigger runs.
  program.dialogs.saveAnswers.push_back(
      SaveDialogAnswer{QString::fromStdString((folder / "out.dmy").string()), position});
  item->trigger();
  ASSERT_EQ(program.dialogs.saveRequests.size(), 1u);
  const SaveDialogRequest& request = program.dialogs.saveRequests[0];
  EXPECT_EQ(request.filters.value(position), Q("Пробный (dmy) (*.dmy)"));
  EXPECT_EQ(request.selectedFilter, position);
  EXPECT_EQ(request.fileName, QString::fromStdString((folder / "linking.dmy").string()));
  // The size is asserted before indexing, since runs[0] on an empty vector would be undefined. The
  // chosen out.dmy arrives as the name "out", without its extension.
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].name, "out");

  // The batch converter: --help names it, --to runs it.
  std::string error;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const cli::ConvertStreams streams{out, err, false};
  const auto help = cli::ParseConvertOptions({"--help"}, targets, error);
  ASSERT_TRUE(help) << error;
  EXPECT_EQ(cli::RunConvert(*help, targets, streams), cli::kExitDone);
  const std::string usage = ReadAll(out);
  const std::size_t to = usage.find("  --to ");
  ASSERT_NE(to, std::string::npos) << usage;
  // Only the text from "  --to " up to the line's end is searched, so a "dummy" elsewhere in the
  // help would not pass. If no newline follows, the count is larger than what is left and substr
  // stops at the end.
  EXPECT_NE(usage.substr(to, usage.find('\n', to) - to).find("dummy"), std::string::npos) << usage;

  // No output folder is given here, yet runs[1].folder is expected to be the library's own folder.
  const auto convert =
      cli::ParseConvertOptions({"-q", "--to", "dummy", "--name", "batch", "--settings",
                                test::TestTempPath(".ini").string(), library.toStdString()},
                               targets, error);
  ASSERT_TRUE(convert) << error;
  // The message part runs only when the check fails, so err is read back just then.
  EXPECT_EQ(cli::RunConvert(*convert, targets, streams), cli::kExitDone) << ReadAll(err);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].name, "batch");
  EXPECT_EQ(runs[1].folder, folder);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace lorventa
