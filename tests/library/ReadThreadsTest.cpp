// Records are cut and parsed on as many threads as the reader is given and applied in file order,
// and a complete library is completed on as many (summaries, indexes, extents, texts), so the
// number of threads must never show: the result, the log, every field of the completed library,
// what its key indexes find and the number of notices are those of one thread. The inputs: the
// bundled example, the real boards and schematics, the fuzz corpus of damaged libraries, and
// generated libraries with oddities, whole, cut off inside a record, with a record late in the file
// that fails on a style nobody defines, in its parse after some of its items, or carries a value
// that is no number, and with components after all symbols or each after its symbol; and
// libraries large enough to be cut in chunks, damaged where a chunk's guess at its first record,
// or the state it assumes there, is wrong.
#include "LibraryGenerator.h"
#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "library/LayerKey.h"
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
#include <set>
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
  // The last pattern, symbol and component each fail in their parse, after some of their items
  // have been read: on one thread those went straight into the library, and must leave it again.
  inputs.push_back({"generated_pattern_fails_late",
                    ReplacedLast(generated, "(layerNumRef ", "(layerNumRef 999")});
  inputs.push_back({"generated_symbol_fails_late",
                    ReplacedLast(generated, "(justify Center) )", "(justify Nowhere) )")});
  inputs.push_back({"generated_component_fails_late",
                    ReplacedLast(generated, "\"Generated\" (textStyleRef",
                                 "\"Generated\" (justify Nowhere) (textStyleRef")});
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
  // A text style at the end of the list: no record before it can be settled ahead of its turn.
  const std::size_t style = generated.find("  (textStyleDef");
  const std::string styleRecord =
      generated.substr(style, generated.find("\r\n  (", style) + 2 - style);
  inputs.push_back({"grouped_text_style_at_the_end",
                    InsertedAt(generated, generated.rfind("\r\n)") + 2, styleRecord)});
  options.pairedSymbolsAndParts = false;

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

// The items every key of a collection finds, keys in order.
template <class Item>
void DumpKeys(std::string& out,
              std::string_view name,
              const KeyIndex& index,
              const std::vector<Item>& items) {
  std::set<ItemKey> keys;
  for (const Item& item : items) {
    keys.insert(item.key);
  }
  for (const ItemKey key : keys) {
    out += std::string(name) + " " + std::to_string(key) + ":";
    for (const int item : index.Find(key)) {
      out += " " + std::to_string(item);
    }
    out += '\n';
  }
}

std::string DumpKeyIndexes(const Library& library) {
  const KeyIndexes& keys = library.keys;
  std::string out;
  DumpKeys(out, "cellPads", keys.cellPads, library.cellPads);
  DumpKeys(out, "cellLines", keys.cellLines, library.cellLines);
  DumpKeys(out, "cellArcs", keys.cellArcs, library.cellArcs);
  DumpKeys(out, "cellCircles", keys.cellCircles, library.cellCircles);
  DumpKeys(out, "cellPolys", keys.cellPolys, library.cellPolys);
  DumpKeys(out, "cellAttrs", keys.cellAttrs, library.cellAttrs);
  DumpKeys(out, "cellTexts", keys.cellTexts, library.cellTexts);
  DumpKeys(out, "symbolPins", keys.symbolPins, library.symbolPins);
  DumpKeys(out, "symbolLines", keys.symbolLines, library.symbolLines);
  DumpKeys(out, "symbolArcs", keys.symbolArcs, library.symbolArcs);
  DumpKeys(out, "symbolCircles", keys.symbolCircles, library.symbolCircles);
  DumpKeys(out, "symbolPolys", keys.symbolPolys, library.symbolPolys);
  DumpKeys(out, "symbolAttrs", keys.symbolAttrs, library.symbolAttrs);
  DumpKeys(out, "symbolTexts", keys.symbolTexts, library.symbolTexts);
  DumpKeys(out, "partPins", keys.partPins, library.partPins);
  DumpKeys(out, "partAttrs", keys.partAttrs, library.partAttrs);
  return out;
}

struct ReadOutcome {
  std::string result;  // the result's fields, or the fatal message
  std::string log;
  std::string library;  // after completing it, when the read was complete
  std::string keys;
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
    if (read->complete) {
      // On one thread the extents and the item key indexes come from the read, on several from
      // the completion.
      CompleteLibrary(library, threads, read->itemsCompleted);
      outcome.keys = DumpKeyIndexes(library);
    }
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
      EXPECT_EQ(many.keys, one.keys);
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

// The first line in which two dumps differ, for a message that names it.
std::string FirstDifference(const std::string& one, const std::string& other) {
  const auto [at, otherAt] = std::mismatch(one.begin(), one.end(), other.begin(), other.end());
  const std::size_t start = one.rfind('\n', static_cast<std::size_t>(at - one.begin()));
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  return one.substr(from, one.find('\n', from) - from);
}

// Made in code, large enough that every pass of completing it falls into many pieces, with what
// makes the pieces' work differ: texts of several lines, of none, skipped already and with
// escapes; mirrored and turned labels; parts without a cell or pins, pins of no part, symbols
// that do not exist.
Library ManyPieces() {
  Library library;
  library.textStyles.resize(2);
  library.textStyles[0].ttFontHeight = 1.5;
  library.textStyles[1].ttFontHeight = 0.7;
  library.padStyles.resize(1);
  library.padStyles[0].shapes[kTopShape] = {"r1", 1, 2, "Rect"};
  for (int c = 0; c < 200; ++c) {
    Cell& cell = library.cells.emplace_back();
    cell.name = "C" + std::to_string(c);
    for (int g = 0; g < 2; ++g) {
      CellGraphic& graphic = cell.graphics.emplace_back();
      graphic.name = "G" + std::to_string(g);
      graphic.AddLayer(c % 3 == 0 && g == 0 ? 5 : kPadLayer, LayerKey::For(c, g, 0));
      for (int k = 0; k < 3; ++k) {
        PadInstance& pad = library.cellPads.emplace_back();
        pad.key = LayerKey::For(c, g, 0);
        pad.padStyle = k == 2 ? kNoIndex : 0;
        pad.x = c + k;
        pad.rotation = static_cast<float>(90 * k);
        Line& line = library.cellLines.emplace_back();
        line.key = pad.key;
        line.x1 = -k;
        line.y2 = c;
      }
    }
  }
  for (int s = 0; s < 50; ++s) {
    library.symbols.emplace_back().name = "S" + std::to_string(s);
  }

  const char* const lines[] = {"one",    "two\\r\\nlines", "a\\r\\nb\\r\\nc",  "",
                               "\\r\\n", "esc\\\\rx\\",    "\\r\\nafter\\r\\n"};
  for (int i = 0; i < 6000; ++i) {
    Text text;
    text.key = i % 97 == 0 ? kSkippedKey : LayerKey::For(i / 30, i / 10 % 3, i % 2);
    text.text = lines[i % std::size(lines)];
    text.x = i * 0.25;
    text.y = -i * 0.5;
    text.rotation = 90 * (i % 5);  // 360 is a turn like no other
    text.flipped = i % 3 == 0;
    text.justify = static_cast<Justification>(1 + i % 9);
    text.textStyle = i % 4 - 1;  // kNoIndex, 0, 1, and 2 which no style has
    library.cellTexts.push_back(text);
    library.symbolTexts.push_back(text);
  }
  for (int i = 0; i < 20000; ++i) {
    SymbolPin& pin = library.symbolPins.emplace_back();
    pin.key = i / 40;
    pin.flipped = i % 2 == 0;
    pin.desRotation = static_cast<float>(90 * (i % 4));
    pin.desFlipped = i % 3 == 0;
    pin.desJustify = static_cast<Justification>(1 + i % 9);
    pin.nameRotation = static_cast<float>(90 * (i / 4 % 4));
    pin.nameFlipped = i % 5 < 2;
    pin.nameJustify = static_cast<Justification>(9 - i % 9);
    Attr& attr = library.symbolAttrs.emplace_back();
    attr.key = i / 7;
    attr.rotation = 90 * (i % 4);
    attr.flipped = i % 2 == 1;
    attr.justify = static_cast<Justification>(1 + i / 3 % 9);
  }
  for (int p = 0; p < 2000; ++p) {
    Part& part = library.parts.emplace_back();
    part.name = "P" + std::to_string(p);
    part.cell = p % 230 - 10;  // some before the first cell, some after the last
  }
  for (int i = 0; i < 30000; ++i) {
    PartPin& pin = library.partPins.emplace_back();
    // Mostly grouped by part, some out of turn, some of no part at all.
    pin.key = i % 11 == 0 ? (i * 7) % 2010 - 5 : i / 15;
    for (std::size_t slot = 0; slot < pin.symbolRefs.size(); ++slot) {
      pin.symbolRefs[slot] = static_cast<int>((i + 13 * slot) % 53) - 1;
    }
  }
  return library;
}

TEST(ReadThreadsTest, CompletingOnManyThreadsGivesWhatOneThreadGives) {
  const Library made = ManyPieces();
  Library one = made;
  CompleteLibrary(one, 1);
  // Lines were appended and texts skipped, or the comparison proves little.
  ASSERT_GT(one.cellTexts.size(), made.cellTexts.size() + 1000);
  ASSERT_GT(one.symbolTexts.size(), made.symbolTexts.size() + 1000);
  const std::string oneLibrary = test::DumpLibrary(one);
  const std::string oneKeys = DumpKeyIndexes(one);
  for (const unsigned threads : {2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    Library many = made;
    CompleteLibrary(many, threads);
    const std::string manyLibrary = test::DumpLibrary(many);
    EXPECT_TRUE(manyLibrary == oneLibrary) << FirstDifference(oneLibrary, manyLibrary);
    const std::string manyKeys = DumpKeyIndexes(many);
    EXPECT_TRUE(manyKeys == oneKeys) << FirstDifference(oneKeys, manyKeys);
  }
}

struct CutOutcome {
  std::vector<CutRecord> records;
  std::optional<LibraryReadResult> unclosed;
  std::size_t end = 0;
  int openLists = 0;
};

bool SameIndex(const ListIndex& a, const ListIndex& b) {
  if (a.Count() != b.Count()) {
    return false;
  }
  for (std::uint32_t list = 0; list < a.Count(); ++list) {
    if (a.At(list).open != b.At(list).open || a.At(list).close != b.At(list).close
        || a.At(list).end != b.At(list).end || a.Prefixes()[list] != b.Prefixes()[list]) {
      return false;
    }
  }
  return true;
}

// threads 0: one record at a time, each record's index checked against one of its own text.
CutOutcome CutAt(const std::string& text, unsigned threads, std::size_t parallelFrom) {
  Scanner scanner(text);
  const auto header = scanner.ExtractRecord();
  const bool entered = header && scanner.LastRecordClosed() && scanner.EnterList();
  const char* const libraryOpen = text.data() + scanner.Position() - (entered ? 1 : 0);
  if (threads == 0) {
    CutOutcome outcome;
    RecordCutter cutter(text, scanner);
    ListIndex index;
    ListIndex own;
    while (const auto record = cutter.Next(index)) {
      if (record->kind != RecordKind::Unknown) {
        own.Build(std::string_view(record->text.data(), record->text.size() + 1));
        EXPECT_TRUE(SameIndex(index, own)) << record->text.substr(0, 60);
      }
      outcome.records.push_back(*record);
    }
    outcome.unclosed = cutter.Finish(libraryOpen);
    outcome.end = scanner.Position();
    outcome.openLists = scanner.OpenLists();
    return outcome;
  }
  ThreadPool pool(threads);
  RecordCut cut = CutLibraryRecords(text, scanner, libraryOpen, pool, parallelFrom);
  return {std::move(cut.records), cut.unclosed, scanner.Position(), scanner.OpenLists()};
}

// Every input, however small, cut in chunks of a few bytes up: each chunk boundary is a guess
// that may land anywhere, and the records must still be those of one pass, the same bytes of
// the file, in order, with the same numbers. So must the records cut one at a time, each indexed
// on the way.
TEST(ReadThreadsTest, ChunksCutAheadGiveTheRecordsOfOnePass) {
  for (const Input& input : Inputs()) {
    SCOPED_TRACE(input.name);
    const CutOutcome one = CutAt(input.text, 1, 0);
    for (const unsigned threads : {0u, 3u, 8u}) {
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
