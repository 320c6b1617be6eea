// A large file is read in pieces on several threads into one buffer: every byte must land where
// one thread puts it, at every size around the one where the read splits and around the pieces'
// ends, and what cannot be read is refused on every number of threads. A library of that size
// opens to the same library, log and result on every number of threads.
#include "LibraryGenerator.h"
#include "support/CaseName.h"
#include "support/LibraryDump.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/FileText.h"
#include "workflow/OpenLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kThreads[] = {1, 2, 8};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Bytes that differ from piece to piece and within each, so a piece read to the wrong place shows.
std::string Bytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245 + 12345;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

struct SizeCase {
  std::string name;
  std::size_t size;
};

class FileTextSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(FileTextSizeTest, ReadsEveryByteOnEveryNumberOfThreads) {
  const fs::path path = test::TestTempPath(".bin");
  const std::string bytes = Bytes(GetParam().size);
  WriteFile(path, bytes);
  for (const unsigned threads : kThreads) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    FileText text;
    ASSERT_TRUE(text.Read(path, threads));
    ASSERT_EQ(text.Text().size(), bytes.size());
    EXPECT_TRUE(text.Text() == bytes);
  }
  fs::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes,
    FileTextSizeTest,
    testing::Values(SizeCase{"empty", 0},
                    SizeCase{"one_byte", 1},
                    SizeCase{"just_under_the_split", kSplitReadBytes - 1},
                    SizeCase{"at_the_split", kSplitReadBytes},
                    SizeCase{"just_over_the_split", kSplitReadBytes + 1},
                    SizeCase{"pieces_and_a_few_bytes", kSplitReadBytes + 3 * kReadPieceBytes + 7},
                    SizeCase{"a_piece_short_of_a_byte", kSplitReadBytes + 2 * kReadPieceBytes - 1}),
    test::CaseName());

TEST(FileTextTest, WhatIsNoRegularFileIsRefusedOnEveryNumberOfThreads) {
  const fs::path folder = test::TestTempPath("_folder");
  const fs::path fifo = test::TestTempPath(".fifo");
  fs::remove_all(folder);
  fs::remove(fifo);
  fs::create_directories(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& path : {folder, fifo, folder / "missing.lia"}) {
    for (const unsigned threads : kThreads) {
      SCOPED_TRACE(path.string() + " on " + std::to_string(threads) + " threads");
      FileText text;
      EXPECT_FALSE(text.Read(path, threads));  // a FIFO without a writer must not be waited for
    }
  }
  fs::remove(fifo);
  fs::remove_all(folder);
}

struct Opened {
  std::string result;
  std::string log;
  std::string library;
};

Opened OpenAt(const fs::path& file, unsigned threads) {
  Document document;
  document.threads = threads;
  test::ScriptedHost host;
  const auto opened = OpenLibrary(document, file, host);
  Opened outcome;
  if (!opened) {
    outcome.result = "fatal: " + opened.error().message;
    return outcome;
  }
  outcome.result = "complete " + std::to_string(opened->complete) + ": " + opened->resultText
                   + opened->errorText;
  document.log.Close();
  outcome.log = ReadFile(LogFilePath(file));
  outcome.library = test::DumpLibrary(document.library);
  return outcome;
}

TEST(FileTextTest, ALibraryReadInPiecesOpensAsOnOneThread) {
  bench::GeneratorOptions options;
  options.targetBytes = kSplitReadBytes + kReadPieceBytes / 2;
  options.oddities = true;
  options.seed = 7;
  const fs::path file = test::TestTempPath(".lia");
  WriteFile(file, bench::GenerateLibrary(options));
  ASSERT_GT(fs::file_size(file), kSplitReadBytes);
  const Opened one = OpenAt(file, 1);
  ASSERT_TRUE(one.result.starts_with("complete 1")) << one.result;
  for (const unsigned threads : {2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const Opened many = OpenAt(file, threads);
    EXPECT_EQ(many.result, one.result);
    EXPECT_EQ(many.log, one.log);
    EXPECT_TRUE(many.library == one.library) << "the libraries differ";
  }
  fs::remove(file);
  fs::remove(LogFilePath(file));
}

}  // namespace
}  // namespace lorventa
