// Records are cut and parsed on as many threads as the reader is given and applied in file order,
// so the number of threads must never show: the result, the log, every field of the library and
// the number of notices are those of a one-thread read. The inputs: the bundled example, the real
// boards and schematics, the fuzz corpus of damaged libraries, and generated libraries with
// oddities, whole, cut off inside a record, and with a record late in the file that fails on a
// style nobody defines or carries a value that is no number; and libraries large enough to be cut
// in chunks, damaged where a chunk's guess at its first record, or the state it assumes there,
// is wrong.
#include "LibraryGenerator.h"
#include "core/MessageLog.h"
#include "library/LibraryReader.h"
#include "library/RecordCut.h"
#include "library/Scanner.h"
#include "support/LibraryDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

struct Input {
  std::string name;
  std::string text;
  std::string result = {};  // what the read must give, where a test states it
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The last occurrence of what, replaced; the text unchanged when there is none.
std::string ReplacedLast(std::string text, std::string_view what, std::string_view with) {
  const std::size_t at = text.rfind(what);
  if (at != std::string::npos) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Just after the first record that ends at or after from, between two records of the library list.
std::size_t BetweenRecordsAfter(const std::string& text, std::size_t from) {
  constexpr std::string_view kRecordEnd = "\r\n  )\r\n";
  return text.find(kRecordEnd, from) + kRecordEnd.size();
}

// The text without the ")" of the record that ends just before between.
std::string WithoutRecordEnd(const std::string& text, std::size_t between) {
  return text.substr(0, between - 3) + text.substr(between - 2);
}

std::string InsertedAt(std::string text, std::size_t at, std::string_view what) {
  text.insert(at, what);
  return text;
}

// A record near the middle given a note whose quoted text runs over many lines, each of which
// looks like the start of a record: far longer than a chunk, so that several chunks begin on one.
// Some of them hold escaped quotes, some are balanced lists of their own.
std::string WithRecordLinesInQuotes(const std::string& text) {
  std::string note = "    (note \"";
  for (int line = 0; note.size() < (600u << 10); ++line) {
    note += line % 2 == 0 ? "\r\n(patternDefExtended \\\"Fake" + std::to_string(line) + "\\\""
                          : "\r\n  (compDef Fake" + std::to_string(line) + " (x 1))";
  }
  note += "\")\r\n";
  const std::size_t record = text.find("\r\n  (", text.size() / 2);
  return InsertedAt(text, text.find("\r\n", record + 2) + 2, note);
}

std::vector<Input> MakeInputs() {
  std::vector<Input> inputs;
  inputs.push_back({"example", ReadFile(fs::path(LORVENTA_EXAMPLES) / "example.lia")});
  for (const auto& entry : fs::directory_iterator(LORVENTA_REALWORLD)) {
    if (entry.path().extension() != ".md") {
      inputs.push_back({entry.path().filename().string(), ReadFile(entry.path())});
    }
  }
  const fs::path corpus = fs::path(LORVENTA_FIXTURES) / ".." / ".." / "fuzz" / "corpus";
  for (const auto& entry : fs::directory_iterator(corpus / "library_reader")) {
    inputs.push_back({"corpus/" + entry.path().filename().string(), ReadFile(entry.path())});
  }

  bench::GeneratorOptions options;
  options.targetBytes = 600 << 10;
  options.oddities = true;
  options.seed = 5;
  const std::string generated = bench::GenerateLibrary(options);
  inputs.push_back({"generated", generated});
  for (const std::size_t cut : {generated.size() / 3, generated.size() * 2 / 3 + 17}) {
    inputs.push_back({"generated_cut_at_" + std::to_string(cut), generated.substr(0, cut)});
  }
  inputs.push_back({"generated_unknown_style_late",
                    ReplacedLast(generated, "(textStyleRef \"", "(textStyleRef \"Nobody")});
  inputs.push_back({"generated_pad_style_unknown_late",
                    ReplacedLast(generated, "(padStyleRef \"", "(padStyleRef \"Nobody")});
  inputs.push_back({"generated_no_number_late", ReplacedLast(generated, "(width ", "(width 0x")});

  options.targetBytes = 5 << 19;
  options.seed = 7;
  const std::string large = bench::GenerateLibrary(options);
  const std::size_t middle = BetweenRecordsAfter(large, large.size() / 2);
  // Both damages below stop the read at the record that ends in the middle, on its first line.
  const std::size_t damaged = large.rfind("\r\n  (", middle - 3) + 2;
  const std::string unclosed =
      "complete 0, error 900 at line "
      + std::to_string(std::count(large.begin(), large.begin() + damaged, '\n') + 1);
  inputs.push_back({"large_record_lines_in_quotes", WithRecordLinesInQuotes(large)});
  // That record loses its ")" and takes the library list's for its own.
  inputs.push_back({"large_unclosed_in_middle", WithoutRecordEnd(large, middle), unclosed});
  // The library list ends in the middle, so the records after it stand outside, where a record
  // that lacks its ")" later on takes the library list's and is closed.
  inputs.push_back({"large_extra_close_in_middle",
                    WithoutRecordEnd(InsertedAt(large, middle, ")\r\n"),
                                     BetweenRecordsAfter(large, large.size() / 4 * 3) + 3)});
  // A board's netlist follows that record: the library list has lost its ")".
  inputs.push_back({"large_netlist_in_middle",
                    InsertedAt(large, middle, "(netlist \"Net\"\r\n)\r\n"), unclosed});
  return inputs;
}

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = MakeInputs();
  return inputs;
}

struct ReadOutcome {
  std::string result;  // the result's fields, or the fatal message
  std::string log;
  std::string library;
  int notices = 0;
};

ReadOutcome ReadAt(const std::string& text, unsigned threads) {
  Library library;
  MessageLog log;
  log.CreateInMemory();
  ReadOutcome outcome;
  const auto read = ReadLibraryText(
      text, library, log, [&outcome] { ++outcome.notices; }, threads);
  if (read) {
    outcome.result = "complete " + std::to_string(read->complete) + ", error "
                     + std::to_string(read->errorCode) + " at line "
                     + std::to_string(read->errorLine);
  } else {
    outcome.result = "fatal: " + read.error().message;
  }
  outcome.log = log.MemoryText();
  outcome.library = test::DumpLibrary(library);
  return outcome;
}

TEST(ReadThreadsTest, EveryNumberOfThreadsReadsWhatOneThreadReads) {
  const std::vector<Input>& inputs = Inputs();
  ASSERT_GT(inputs.size(), 60u);
  int failedReads = 0;
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    const ReadOutcome one = ReadAt(input.text, 1);
    failedReads += one.result.starts_with("complete 0") ? 1 : 0;
    if (!input.result.empty()) {
      EXPECT_EQ(one.result, input.result);
    }
    for (const unsigned threads : {2u, 8u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      const ReadOutcome many = ReadAt(input.text, threads);
      EXPECT_EQ(many.result, one.result);
      EXPECT_EQ(many.log, one.log);
      EXPECT_EQ(many.library, one.library);
      EXPECT_EQ(many.notices, one.notices);
    }
  }
  // The damaged inputs must really stop the read somewhere, or the comparison proves little.
  EXPECT_GE(failedReads, 5);
}

TEST(ReadThreadsTest, TheDamagedGeneratedLibrariesFailWhereTheyWereDamaged) {
  for (const Input& input : Inputs()) {
    if (!input.name.starts_with("generated_") || input.name == "generated_no_number_late") {
      continue;
    }
    SCOPED_TRACE(input.name);
    const ReadOutcome one = ReadAt(input.text, 8);
    EXPECT_TRUE(one.result.starts_with("complete 0")) << one.result;
  }
  const std::vector<Input>& inputs = Inputs();
  const auto noNumber = std::find_if(inputs.begin(), inputs.end(), [](const Input& input) {
    return input.name == "generated_no_number_late";
  });
  ASSERT_NE(noNumber, inputs.end());
  const ReadOutcome read = ReadAt(noNumber->text, 8);
  EXPECT_NE(read.log.find("0x"), std::string::npos) << read.log;
}

struct CutOutcome {
  std::vector<CutRecord> records;
  std::optional<LibraryReadResult> unclosed;
  std::size_t end = 0;
  int openLists = 0;
};

CutOutcome CutAt(const std::string& text, unsigned threads, std::size_t parallelFrom) {
  Scanner scanner(text);
  const auto header = scanner.ExtractRecord();
  const bool entered = header && scanner.LastRecordClosed() && scanner.EnterList();
  const char* const libraryOpen = text.data() + scanner.Position() - (entered ? 1 : 0);
  ThreadPool pool(threads);
  RecordCut cut = CutLibraryRecords(text, scanner, libraryOpen, pool, parallelFrom);
  return {std::move(cut.records), cut.unclosed, scanner.Position(), scanner.OpenLists()};
}

// Every input, however small, cut in chunks of a few bytes up: each chunk boundary is a guess
// that may land anywhere, and the records must still be those of one pass, the same bytes of
// the file, in order, with the same numbers.
TEST(ReadThreadsTest, ChunksCutAheadGiveTheRecordsOfOnePass) {
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    const CutOutcome one = CutAt(input.text, 1, 0);
    for (const unsigned threads : {3u, 8u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      const CutOutcome many = CutAt(input.text, threads, 0);
      ASSERT_EQ(many.records.size(), one.records.size());
      const auto differ =
          std::mismatch(one.records.begin(), one.records.end(), many.records.begin(),
                        [](const CutRecord& a, const CutRecord& b) {
                          return a.text.data() == b.text.data() && a.text.size() == b.text.size()
                                 && a.kind == b.kind && a.index == b.index;
                        });
      EXPECT_EQ(differ.first - one.records.begin(), std::ssize(one.records))
          << "differs from: " << std::string_view(differ.second->text).substr(0, 60);
      ASSERT_EQ(many.unclosed.has_value(), one.unclosed.has_value());
      if (one.unclosed) {
        EXPECT_EQ(many.unclosed->errorCode, one.unclosed->errorCode);
        EXPECT_EQ(many.unclosed->errorLine, one.unclosed->errorLine);
      }
      EXPECT_EQ(many.end, one.end);
      EXPECT_EQ(many.openLists, one.openLists);
    }
  }
}

}  // namespace
}  // namespace lorventa
