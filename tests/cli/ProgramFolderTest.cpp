// The desktop program and the batch converter sit in one folder, in the build and when installed,
// so the settings file beside them is one and both programs convert alike.
#include "support/TempPath.h"
#include "workflow/SettingsLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lorventa {
namespace {

#ifdef LORVENTA_DESKTOP
TEST(ProgramFolderTest, BothProgramsShareTheirFolderAndItsSettingsFile) {
  const std::filesystem::path desktop(LORVENTA_DESKTOP);
  const std::filesystem::path convert(LORVENTA_CONVERT);
  ASSERT_EQ(desktop.parent_path(), convert.parent_path());

  // Without --settings the converter uses (and on a first start creates) the file the desktop
  // program chooses for itself in a writable folder.
  const auto folder = test::TestTempPath("_library");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia",
                             folder / "example.lia");
  const std::string command = "'" + convert.string() + "' -q '" + (folder / "example.lia").string()
                              + "' </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::filesystem::path shared = SettingsFilePath(desktop, true, "", "");
  EXPECT_EQ(shared, convert.parent_path() / "lorventa.ini");
  EXPECT_TRUE(std::filesystem::exists(shared));
}
#endif

TEST(ProgramFolderTest, InstallPutsTheProgramsIntoOneFolder) {
  const auto prefix = test::TestTempPath("_install");
  std::filesystem::remove_all(prefix);
  const std::string command = std::string("'") + LORVENTA_CMAKE + "' --install '"
                              + LORVENTA_BUILD_DIR + "' --prefix '" + prefix.string()
                              + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "lorventa-convert"));
#ifdef LORVENTA_DESKTOP
  EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "lorventa"));
#endif
}

}  // namespace
}  // namespace lorventa
