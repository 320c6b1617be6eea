// Records are parsed on as many threads as the reader is given and applied in file order, so the
// number of threads must never show: the result, the log, every field of the library and the
// number of notices are those of a one-thread read. The inputs: the bundled example, the real
// boards and schematics, the fuzz corpus of damaged libraries, and generated libraries with
// oddities, whole, cut off inside a record, and with a record late in the file that fails on a
// style nobody defines or carries a value that is no number.
#include "LibraryGenerator.h"
#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "library/LibraryReader.h"
#include "support/LibraryDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

struct Input {
  std::string name;
  std::string text;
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

std::vector<Input> Inputs() {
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
  // Components after all symbols are cross-checked on the threads that parse them; components
  // among the symbols wait for the symbol before them, each at its own turn. A name they miss is
  // logged, and the read goes on.
  options.pairedSymbolsAndParts = true;
  const std::string paired = bench::GenerateLibrary(options);
  inputs.push_back({"paired", paired});
  for (const auto& [name, text] : {
           std::pair{"grouped", generated},
           std::pair{"paired",  paired   }
  }) {
    inputs.push_back({std::string(name) + "_unknown_symbol_late",
                      ReplacedLast(text, "(symbolName \"", "(symbolName \"Nobody")});
    inputs.push_back({std::string(name) + "_unknown_pattern_late",
                      ReplacedLast(text, "(patternName \"", "(patternName \"Nobody")});
  }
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
  const std::vector<Input> inputs = Inputs();
  ASSERT_GT(inputs.size(), 60u);
  int failedReads = 0;
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.name);
    const ReadOutcome one = ReadAt(input.text, 1);
    failedReads += one.result.starts_with("complete 0") ? 1 : 0;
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
  const std::vector<Input> inputs = Inputs();
  const auto noNumber = std::find_if(inputs.begin(), inputs.end(), [](const Input& input) {
    return input.name == "generated_no_number_late";
  });
  ASSERT_NE(noNumber, inputs.end());
  const ReadOutcome read = ReadAt(noNumber->text, 8);
  EXPECT_NE(read.log.find("0x"), std::string::npos) << read.log;
}

TEST(ReadThreadsTest, AComponentNamingNothingIsLoggedInWhicheverOrderTheRecordsStand) {
  for (const Input& input : Inputs()) {
    if (!input.name.ends_with("_unknown_symbol_late")
        && !input.name.ends_with("_unknown_pattern_late")) {
      continue;
    }
    SCOPED_TRACE(input.name);
    const ReadOutcome read = ReadAt(input.text, 8);
    EXPECT_TRUE(read.result.starts_with("complete 1")) << read.result;
    const std::string missing = input.name.ends_with("_unknown_symbol_late")
                                    ? Utf8ToCp1251("Не найден символ \"Nobody")
                                    : Utf8ToCp1251("Не найден корпус \"Nobody");
    EXPECT_NE(read.log.find(missing), std::string::npos);
  }
}

}  // namespace
}  // namespace lorventa
