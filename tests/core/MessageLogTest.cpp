/*
 * Exercises the message log through its numbering and its output bytes, in files and in memory. A
 * line's number is the base left by finished commands plus its place in the current command, and
 * EndCommandLog moves the count into the base. File tests call EndCommandLog before they read the
 * file back. PendingLog holds lines without numbers until Write passes them to a log.
 */
#include "core/MessageLog.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lorventa {
namespace {

// Binary mode keeps each "\r\n" as two bytes on every platform, so the expected texts can be
// compared exactly. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MessageLogTest : public testing::Test {
 protected:
  std::filesystem::path mPath = test::TestTempPath(".log");
};

TEST_F(MessageLogTest, NumbersLinesAcrossCommands) {
  MessageLog log;
  ASSERT_TRUE(log.Create(mPath));
  log.Section("Чтение и разбор исходного файла");
  // The leading %i is filled by the log itself; the caller passes arguments only for what follows
  // it, here "A" for %s.
  EXPECT_EQ(log.LogMessage("%i:\tfirst %s\r\n", "A"), 1);
  EXPECT_EQ(log.LogMessage("%i:\tsecond\r\n"), 2);
  EXPECT_EQ(log.LogMessage("%i:\tthird\r\n"), 3);
  log.EndCommandLog();
  // Three lines were logged on a base of 0, so the base becomes 3 and the count starts again at 0.
  // The next line is therefore number 4. Section headings take no number.
  EXPECT_EQ(log.logBase, 3);
  EXPECT_EQ(log.logCount, 0);

  log.Section("Экспорт");
  log.LogMessage("%i:\tfourth\r\n");
  log.LogMessage("%i:\tfifth\r\n");
  // A command's summary names its lines before EndCommandLog.
  EXPECT_EQ(log.logBase + 1, 4);
  EXPECT_EQ(log.logBase + log.logCount, 5);
  log.EndCommandLog();

  EXPECT_EQ(ReadFile(mPath),
            "\r\n\t\xD7\xF2\xE5\xED\xE8\xE5 \xE8 \xF0\xE0\xE7\xE1\xEE\xF0 \xE8\xF1\xF5\xEE\xE4\xED"
            "\xEE\xE3\xEE \xF4\xE0\xE9\xEB\xE0\r\n"
            "1:\tfirst A\r\n2:\tsecond\r\n3:\tthird\r\n"
            "\r\n\t\xDD\xEA\xF1\xEF\xEE\xF0\xF2\r\n"
            "4:\tfourth\r\n5:\tfifth\r\n");
}

TEST_F(MessageLogTest, WritesRussianFormatsAsCp1251AndKeepsLibraryBytes) {
  MessageLog log;
  ASSERT_TRUE(log.Create(mPath));
  // The part name is a CP1251 library string ("ПКН") and is written as it is.
  log.LogMessage("%i:\tНе найден корпус \"%s\".\r\n", "\xCF\xCA\xCD");
  log.EndCommandLog();
  EXPECT_EQ(ReadFile(mPath),
            "1:\t\xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED \xEA\xEE\xF0\xEF\xF3\xF1 "
            "\"\xCF\xCA\xCD\".\r\n");
}

TEST_F(MessageLogTest, CreateStartsAFreshFileAndNumbering) {
  MessageLog log;
  ASSERT_TRUE(log.Create(mPath));
  log.LogMessage("%i:\told\r\n");
  log.EndCommandLog();
  // The same object and path are used again: the base of 1 left by the first command must be
  // dropped along with the old text.
  ASSERT_TRUE(log.Create(mPath));
  EXPECT_EQ(log.LogMessage("%i:\tnew\r\n"), 1);
  log.EndCommandLog();
  EXPECT_EQ(ReadFile(mPath), "1:\tnew\r\n");
}

TEST_F(MessageLogTest, ReportsAFileThatCannotBeCreated) {
  MessageLog log;
  EXPECT_FALSE(log.Create(mPath / "no" / "such" / "folder.log"));
  EXPECT_FALSE(log.IsOpen());
}

// Lines kept for later are numbered when written, on from the lines logged before them, and come
// out byte for byte as the same lines logged at that moment.
TEST_F(MessageLogTest, PendingLinesAreNumberedWhenWritten) {
  PendingLog pending;
  // Only the first %i is left for the line number; 7 goes to the second, so the line later reads
  // "3:\t7:\tCELL." and the two library bytes.
  pending.LogMessage("%i:\t%i:\t%s.%s\r\n", 7, "CELL", "\xC3\xF0");
  pending.LogMessage("\r\n%i:\tСлишком много (%i%%)!\r\n", 3);
  pending.LogMessage("%i:\t100%% \"%s\"\r\n", "x");
  // Size counts messages, not line breaks: the second message opens with a blank line but still
  // counts once.
  EXPECT_EQ(pending.Size(), 3u);

  MessageLog direct;
  direct.CreateInMemory();
  MessageLog later;
  later.CreateInMemory();
  // Both logs are brought to the same state, base 1 and count 1, so the next line in either is
  // number 3. Starting from a non-zero base shows that both parts enter the number.
  for (MessageLog* log : {&direct, &later}) {
    log->LogMessage("%i:\tfirst\r\n");
    log->EndCommandLog();
    log->LogMessage("%i:\tsecond\r\n");
  }
  direct.LogMessage("%i:\t%i:\t%s.%s\r\n", 7, "CELL", "\xC3\xF0");
  direct.LogMessage("\r\n%i:\tСлишком много (%i%%)!\r\n", 3);
  direct.LogMessage("%i:\t100%% \"%s\"\r\n", "x");
  later.Write(pending);
  EXPECT_EQ(later.MemoryText(), direct.MemoryText());
  // One line logged directly plus three pending ones; the line before EndCommandLog is no longer
  // in the count.
  EXPECT_EQ(later.logCount, 4);
  EXPECT_NE(later.MemoryText().find("3:\t7:\tCELL.\xC3\xF0\r\n\r\n4:\t"), std::string::npos);

  // A closed log still counts the lines, as LogMessage does.
  MessageLog closed;
  closed.Write(pending);
  EXPECT_EQ(closed.logCount, 3);
}

}  // namespace
}  // namespace lorventa
