#include "library/LibraryReader.h"

#include "core/Cp1251.h"
#include "core/HugePages.h"
#include "core/ThreadPool.h"
#include "library/CellExtents.h"
#include "library/CellReader.h"
#include "library/FieldReader.h"
#include "library/ItemPieces.h"
#include "library/PartReader.h"
#include "library/PartSummaries.h"
#include "library/RecordCut.h"
#include "library/Scanner.h"
#include "library/StyleReader.h"
#include "library/SymbolReader.h"
#include "library/TextPlacement.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace lorventa {
namespace {

struct RecordKeyword {
  std::string_view text;  // compared over its whole length
  RecordKind kind;
};

// symbolDef and compDef are recognised by their first nine and seven characters, as the original
// reader did; a hand-edited "(symbolDe..." record therefore still reaches the symbol reader.
constexpr RecordKeyword kKeywords[] = {
    {"(padStyleDef",        RecordKind::PadStyle },
    {"(viaStyleDef",        RecordKind::ViaStyle },
    {"(textStyleDef",       RecordKind::TextStyle},
    {"(patternDefExtended", RecordKind::Pattern  },
    {"(symbolDe",           RecordKind::Symbol   },
    {"(compDe",             RecordKind::Component},
};

// Records are small: a thread takes this many at a time, so that handing them over costs little
// against parsing them.
constexpr std::size_t kRecordsPerGrain = 32;

// What parsing one record gave, until its turn comes.
struct ParsedRecord {
  ReadStatus status;
  StyleUses styles;
  PendingLog log;
  std::variant<std::monostate, PadStyle, TextStyle, ParsedCell, ParsedSymbol, ParsedPart> content;

  // The library whose item collections the content holds, lent to it for a parse on one thread.
  class Loan {
   public:
    Loan() = default;
    Loan(Loan&& other) noexcept : mLibrary(std::exchange(other.mLibrary, nullptr)) {}
    Loan& operator=(Loan&&) = delete;

    void Take(Library& library) { mLibrary = &library; }
    Library* End() { return std::exchange(mLibrary, nullptr); }

   private:
    Library* mLibrary = nullptr;
  };
  Loan loan;

  ParsedRecord() = default;
  ParsedRecord(ParsedRecord&&) = default;
  ParsedRecord& operator=(ParsedRecord&&) = delete;
  // A record that is never applied leaves the library as if it had never been read.
  ~ParsedRecord() { GiveBack(false); }

  // The collections back to the library they were lent from, if any, with the record's items
  // or without them.
  void GiveBack(bool keepItems) {
    Library* const library = loan.End();
    if (library == nullptr) {
      return;
    }
    std::visit(
        [&](auto& parsed) {
          if constexpr (requires { GiveBackCollections(parsed, keepItems, *library); }) {
            GiveBackCollections(parsed, keepItems, *library);
          }
        },
        content);
  }
};

// The parsed cell, symbol or part, holding the collections of library when it is given.
template <class Parsed>
Parsed& Borrowing(ParsedRecord& record, Parsed& parsed, Library* library) {
  if (library != nullptr) {
    LendCollections(*library, parsed);
    record.loan.Take(*library);
  }
  return parsed;
}

// Parses a record whose lists are indexed in lists. direct, when given, is the library the record
// is applied to next, on this thread: a cell's, symbol's or component's items are then appended
// straight to its collections of that kind (see Lend in ItemPieces.h), which stay lent to the
// record until ApplyRecord or its end, so nothing may read or change them in between (no other
// record parsed for it, no pad-style sort). Null: the items go to the record's own lists, and the
// library is not touched.
ParsedRecord ParseIndexedRecord(const CutRecord& record,
                                FileUnits units,
                                const ListIndex& lists,
                                Library* direct) {
  ParsedRecord parsed;
  if (record.kind == RecordKind::Unknown) {
    return parsed;
  }
  const ParseContext context{units, &lists, parsed.styles, record.text, &parsed.log};
  switch (record.kind) {
    case RecordKind::PadStyle:
      parsed.status = ParsePadStyle(record.text, context, parsed.content.emplace<PadStyle>());
      break;
    case RecordKind::ViaStyle:
      parsed.status = ParseViaStyle(record.text, context, parsed.content.emplace<PadStyle>());
      break;
    case RecordKind::TextStyle:
      parsed.status = ParseTextStyle(record.text, context, parsed.content.emplace<TextStyle>());
      break;
    case RecordKind::Pattern:
      parsed.status = ParseCell(record.text, context, record.index,
                                Borrowing(parsed, parsed.content.emplace<ParsedCell>(), direct));
      break;
    case RecordKind::Symbol:
      parsed.status =
          ParseSymbol(record.text, context, record.index,
                      Borrowing(parsed, parsed.content.emplace<ParsedSymbol>(), direct));
      break;
    case RecordKind::Component:
      parsed.status = ParsePart(record.text, context, record.index,
                                Borrowing(parsed, parsed.content.emplace<ParsedPart>(), direct));
      break;
    case RecordKind::Unknown:
      break;
  }
  return parsed;
}

// Indexes a record's lists in lists and parses it into lists of its own.
ParsedRecord ParseRecord(const CutRecord& record, FileUnits units, ListIndex& lists) {
  if (record.kind == RecordKind::Unknown) {
    return {};
  }
  // A record that is read ends with its own ")", just after its text.
  lists.Build(std::string_view(record.text.data(), record.text.size() + 1));
  return ParseIndexedRecord(record, units, lists, nullptr);
}

// The items of a record wait until the join in lists that grew as they were parsed, with room for
// up to as many again; trimmed on the thread that parsed them, they hold little more memory than
// the library's collections will.
void FitWaitingItems(ParsedRecord& parsed) {
  const auto fit = [](auto&... lists) { (lists.shrink_to_fit(), ...); };
  const auto fitGraphics = [&fit](GraphicItemLists& graphics) {
    fit(graphics.lines, graphics.arcs, graphics.circles, graphics.polys, graphics.attrs,
        graphics.texts);
  };
  if (auto* cell = std::get_if<ParsedCell>(&parsed.content)) {
    fit(cell->pads);
    fitGraphics(cell->graphics);
  } else if (auto* symbol = std::get_if<ParsedSymbol>(&parsed.content)) {
    fit(symbol->pins);
    fitGraphics(symbol->graphics);
  } else if (auto* part = std::get_if<ParsedPart>(&parsed.content)) {
    fit(part->pins, part->attrs);
  }
}

ReadStatus ApplyContent(
    RecordKind kind, ParsedRecord& parsed, Library& library, ItemPieces& pieces, MessageLog& log) {
  switch (kind) {
    case RecordKind::PadStyle:
    case RecordKind::ViaStyle:
      if (parsed.status.Ok()) {
        AppendPadStyle(library, std::move(std::get<PadStyle>(parsed.content)));
      }
      return parsed.status;
    case RecordKind::TextStyle:
      if (parsed.status.Ok()) {
        AppendTextStyle(library, std::move(std::get<TextStyle>(parsed.content)));
      }
      return parsed.status;
    case RecordKind::Pattern:
      return ApplyCell(std::get<ParsedCell>(parsed.content), parsed.status, parsed.styles, library,
                       pieces, log);
    case RecordKind::Symbol:
      return ApplySymbol(std::get<ParsedSymbol>(parsed.content), parsed.status, parsed.styles,
                         library, pieces);
    case RecordKind::Component:
      return ApplyPart(std::get<ParsedPart>(parsed.content), parsed.status, parsed.styles, library,
                       pieces, log);
    case RecordKind::Unknown:
      break;
  }
  return ReadStatus::Accepted();
}

// Applies a record parsed for this library, directly or not; a record that fails is not applied,
// and leaves the library as if it had never been read.
ReadStatus ApplyRecord(
    RecordKind kind, ParsedRecord& parsed, Library& library, ItemPieces& pieces, MessageLog& log) {
  log.Write(parsed.log);
  const ReadStatus status = ApplyContent(kind, parsed, library, pieces, log);
  parsed.GiveBack(status.Ok());
  return status;
}

// Settles a parsed cell, symbol or component ahead of its turn (see SettleOrder).
void SettleRecord(ParsedRecord& parsed, const Library& library, const ItemPieces& pieces) {
  if (auto* cell = std::get_if<ParsedCell>(&parsed.content)) {
    SettleCell(*cell, parsed.status, parsed.styles, library);
  } else if (auto* symbol = std::get_if<ParsedSymbol>(&parsed.content)) {
    SettleSymbol(*symbol, parsed.status, parsed.styles, library);
  } else if (auto* part = std::get_if<ParsedPart>(&parsed.content)) {
    SettlePart(*part, parsed.status, parsed.styles, library, pieces);
  }
}

constexpr std::size_t kRecordKinds = static_cast<std::size_t>(RecordKind::Component) + 1;

// For each kind, how many records from the start of the file must have been applied before a
// record of that kind can be settled ahead: up to the last record of a kind its look-ups read.
// Cells and symbols look up styles; components look up styles, cells and symbols.
struct SettleOrder {
  std::size_t after[kRecordKinds] = {};

  std::size_t After(RecordKind kind) const { return after[static_cast<std::size_t>(kind)]; }
};

SettleOrder SettleOrderOf(const std::vector<CutRecord>& records) {
  std::size_t styles = 0;  // past the last style record
  std::size_t owners = 0;  // past the last style, pattern or symbol record
  for (std::size_t i = 0; i < records.size(); ++i) {
    switch (records[i].kind) {
      case RecordKind::PadStyle:
      case RecordKind::ViaStyle:
      case RecordKind::TextStyle:
        styles = i + 1;
        owners = i + 1;
        break;
      case RecordKind::Pattern:
      case RecordKind::Symbol:
        owners = i + 1;
        break;
      case RecordKind::Component:
      case RecordKind::Unknown:
        break;
    }
  }
  SettleOrder order;
  // Nothing else is ever settled ahead.
  std::fill(std::begin(order.after), std::end(order.after), records.size() + 1);
  order.after[static_cast<std::size_t>(RecordKind::Pattern)] = styles;
  order.after[static_cast<std::size_t>(RecordKind::Symbol)] = styles;
  order.after[static_cast<std::size_t>(RecordKind::Component)] = owners;
  return order;
}

// What a sample of a kind's records holds, to be scaled to all of them.
struct ItemCounts {
  std::size_t pads = 0;
  std::size_t pins = 0;
  std::size_t lines = 0;
  std::size_t arcs = 0;
  std::size_t circles = 0;
  std::size_t polys = 0;
  std::size_t attrs = 0;
  std::size_t texts = 0;
};

void CountItems(const GraphicItemLists& graphics, ItemCounts& counts) {
  const GraphicItemLists::Starts& starts = graphics.starts;
  counts.lines += graphics.lines.size() - starts.lines;
  counts.arcs += graphics.arcs.size() - starts.arcs;
  counts.circles += graphics.circles.size() - starts.circles;
  counts.polys += graphics.polys.size() - starts.polys;
  counts.attrs += graphics.attrs.size() - starts.attrs;
  counts.texts += graphics.texts.size() - starts.texts;
}

// What the reservation knows of one kind of record: how many the file holds and their bytes, or
// estimates of both, and a few of them spread over the file.
struct KindSample {
  std::size_t records = 0;
  std::size_t bytes = 0;
  bool estimated = false;
  std::vector<CutRecord> sampled;
};

constexpr RecordKind kSampledKinds[] = {RecordKind::Pattern, RecordKind::Symbol,
                                        RecordKind::Component};
using KindSamples = std::array<KindSample, std::size(kSampledKinds)>;

// Kinds of fewer bytes than this simply grow.
constexpr std::size_t kSampledBytes = std::size_t{1} << 20;
constexpr std::size_t kSamples = 48;

std::size_t SampledKind(RecordKind kind) {
  return static_cast<std::size_t>(
      std::find(std::begin(kSampledKinds), std::end(kSampledKinds), kind)
      - std::begin(kSampledKinds));
}

// From the cut: the exact counts and kSamples records of each kind, evenly spread.
KindSamples SampleCut(const std::vector<CutRecord>& records) {
  KindSamples samples;
  for (const CutRecord& record : records) {
    if (const std::size_t kind = SampledKind(record.kind); kind < samples.size()) {
      ++samples[kind].records;
      samples[kind].bytes += record.text.size();
    }
  }
  std::array<std::size_t, std::size(kSampledKinds)> seen{};   // records of the kind passed
  std::array<std::size_t, std::size(kSampledKinds)> taken{};  // the next sample is at
                                                              // taken * records / kSamples
  for (const CutRecord& record : records) {
    const std::size_t kind = SampledKind(record.kind);
    if (kind >= samples.size() || samples[kind].bytes < kSampledBytes) {
      continue;
    }
    const std::size_t count = samples[kind].records;
    if (seen[kind]++ != taken[kind] * count / kSamples) {
      continue;
    }
    while (taken[kind] * count / kSamples < seen[kind]) {
      ++taken[kind];
    }
    samples[kind].sampled.push_back(record);
  }
  return samples;
}

// Before anything is cut: the text from the library list on, in kProbes equal windows, each
// probed for the first line that begins a record of a known kind. A window stands for its bytes
// in the kind of the record found in it (a board file's design section finds none); the records
// found are the samples, and their mean size gives the counts. A window inside a record, or a line
// in a quoted string, gives a guess that is wrong or does not parse; it costs nothing but a poorer
// guess.
KindSamples SampleByProbes(std::string_view fileText, std::size_t from) {
  constexpr std::size_t kProbes = 3 * kSamples;
  constexpr std::size_t kProbedBytes = std::size_t{256} << 10;
  constexpr std::size_t kRecordBytes = std::size_t{4} << 20;  // a larger one is no sample
  KindSamples samples;
  const std::size_t rest = fileText.size() - from;
  if (rest < kSampledBytes) {
    return samples;
  }
  std::array<std::size_t, std::size(kSampledKinds)> hits{};
  for (std::size_t probe = 0; probe < kProbes; ++probe) {
    const std::size_t begin = from + rest / kProbes * probe;
    const std::size_t end = probe + 1 < kProbes ? begin + rest / kProbes : fileText.size();
    // A file without line breaks would be searched whole.
    const std::size_t at = FindLikelyRecord(fileText, begin, std::min(end, begin + kProbedBytes));
    if (at == std::string_view::npos) {
      continue;
    }
    const RecordKind kind = ClassifyRecord(fileText.substr(at));
    const std::size_t sampled = SampledKind(kind);
    if (sampled >= samples.size()) {
      continue;
    }
    ++hits[sampled];
    // A guess inside a quoted string may not close before the end of the file.
    const std::size_t length =
        BalancedListLength(fileText.substr(0, std::min(fileText.size(), at + kRecordBytes)), at);
    if (length != std::string_view::npos) {
      samples[sampled].sampled.push_back({fileText.substr(at, length - 1), kind});
    }
  }
  for (std::size_t kind = 0; kind < samples.size(); ++kind) {
    KindSample& sample = samples[kind];
    std::size_t sampledBytes = 0;
    for (const CutRecord& record : sample.sampled) {
      sampledBytes += record.text.size();
    }
    if (sampledBytes == 0) {
      continue;
    }
    sample.estimated = true;
    sample.bytes = rest / kProbes * hits[kind];
    sample.records = static_cast<std::size_t>(static_cast<double>(sample.bytes)
                                              * static_cast<double>(sample.sampled.size())
                                              / static_cast<double>(sampledBytes));
  }
  return samples;
}

// Items appended record by record to collections that double as they go are copied once more and
// touch twice the memory. So a few records of each kind are parsed ahead (parsing has no effect but
// its result) and every collection is given room for what its records, by their size, are likely
// to hold; on several threads the join at the end finds that room too. Only the capacity depends
// on the guess.
void ReserveCollections(const KindSamples& samples, FileUnits units, Library& library) {
  ListIndex lists;
  for (const RecordKind kind : kSampledKinds) {
    const KindSample& kindSample = samples[SampledKind(kind)];
    // A quarter more than an estimate, so that a guess a little short does not double a
    // collection at the end; room never used is never touched.
    constexpr double kMargin = 1.25;
    const auto records = static_cast<std::size_t>(static_cast<double>(kindSample.records)
                                                  * (kindSample.estimated ? kMargin : 1.0));
    if (kind == RecordKind::Pattern) {
      library.cells.reserve(records);
      library.cellNames.Reserve(records);
    } else if (kind == RecordKind::Symbol) {
      library.symbols.reserve(records);
      library.symbolNames.Reserve(records);
    } else {
      library.parts.reserve(records);
    }
    if (kindSample.bytes < kSampledBytes) {
      continue;
    }
    ItemCounts sample;
    std::size_t sampleBytes = 0;
    for (const CutRecord& record : kindSample.sampled) {
      // Parsed for its size alone: the library lends it nothing.
      ParsedRecord parsed = ParseRecord(record, units, lists);
      if (!parsed.status.Ok()) {
        continue;
      }
      sampleBytes += record.text.size();
      if (auto* cell = std::get_if<ParsedCell>(&parsed.content)) {
        sample.pads += cell->pads.size() - cell->padsStart;
        CountItems(cell->graphics, sample);
      } else if (auto* symbol = std::get_if<ParsedSymbol>(&parsed.content)) {
        sample.pins += symbol->pins.size() - symbol->pinsStart;
        CountItems(symbol->graphics, sample);
      } else if (auto* part = std::get_if<ParsedPart>(&parsed.content)) {
        sample.pins += part->pins.size() - part->pinsStart;
        sample.attrs += part->attrs.size() - part->attrsStart;
      }
    }
    if (sampleBytes == 0) {
      continue;
    }
    const auto scaled = [&](std::size_t items) {
      return static_cast<std::size_t>(static_cast<double>(items) * kMargin
                                      * static_cast<double>(kindSample.bytes)
                                      / static_cast<double>(sampleBytes));
    };
    if (kind == RecordKind::Pattern) {
      library.cellPads.reserve(scaled(sample.pads));
      library.cellLines.reserve(scaled(sample.lines));
      library.cellArcs.reserve(scaled(sample.arcs));
      library.cellCircles.reserve(scaled(sample.circles));
      library.cellPolys.reserve(scaled(sample.polys));
      library.cellAttrs.reserve(scaled(sample.attrs));
      library.cellTexts.reserve(scaled(sample.texts));
    } else if (kind == RecordKind::Symbol) {
      library.symbolPins.reserve(scaled(sample.pins));
      library.symbolLines.reserve(scaled(sample.lines));
      library.symbolArcs.reserve(scaled(sample.arcs));
      library.symbolCircles.reserve(scaled(sample.circles));
      library.symbolPolys.reserve(scaled(sample.polys));
      library.symbolAttrs.reserve(scaled(sample.attrs));
      library.symbolTexts.reserve(scaled(sample.texts));
    } else {
      library.partPins.reserve(scaled(sample.pins));
      library.partAttrs.reserve(scaled(sample.attrs));
    }
  }
}

// The collections reserved above are filled once from start to end while records are applied,
// on the one thread that applies them: advised for huge pages, they fault once every 2 MB instead
// of every 4 KB.
void AdviseReservedCollections(Library& library) {
  const auto advise = [](auto&... collections) {
    (AdviseHugePages(collections.data(), collections.capacity() * sizeof(*collections.data())),
     ...);
  };
  advise(library.cells, library.cellPads, library.cellLines, library.cellArcs, library.cellCircles,
         library.cellPolys, library.cellAttrs, library.cellTexts, library.symbols,
         library.symbolPins, library.symbolLines, library.symbolArcs, library.symbolCircles,
         library.symbolPolys, library.symbolAttrs, library.symbolTexts, library.parts,
         library.partPins, library.partAttrs);
}

// Whether one of the lists directly inside this one is such a section.
bool HoldsFileSection(std::string_view list) {
  ListCursor children(list, 1);
  while (const auto child = children.Next()) {
    if (IsFileSection(*child)) {
      return true;
    }
  }
  return false;
}

// A fatal condition of reading: its numbered log line, and the box text.
std::unexpected<Fatal> FailFatal(MessageLog& log,
                                 std::string_view logFormat,
                                 std::string_view boxText) {
  log.LogMessage(logFormat);
  return std::unexpected(Fatal{std::string(boxText)});
}

// A library saved as UTF-16 (by an editor, or exported so by another program) starts with its
// byte-order mark or has a zero byte beside every ASCII character; no P-CAD ASCII file holds a zero
// byte. Without this check it fails as a header without a unit, which sends people looking there.
bool LooksLikeUtf16(std::string_view text) {
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    return true;
  }
  return text.substr(0, 512).find('\0') != std::string_view::npos;
}

}  // namespace

RecordKind ClassifyRecord(std::string_view record) {
  for (const RecordKeyword& keyword : kKeywords) {
    if (record.size() >= keyword.text.size()
        && Cp1251EqualNoCase(record.substr(0, keyword.text.size()), keyword.text)) {
      return keyword.kind;
    }
  }
  return RecordKind::Unknown;
}

namespace {

void RenumberPads(std::span<PadInstance> pads, const std::vector<int>& newIndex) {
  for (PadInstance& pad : pads) {
    if (pad.padStyle >= 0 && static_cast<std::size_t>(pad.padStyle) < newIndex.size()) {
      pad.padStyle = newIndex[static_cast<std::size_t>(pad.padStyle)];
    }
  }
}

}  // namespace

void SortPadStyles(Library& library, ItemPieces& waiting) {
  std::vector<int> order(library.padStyles.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<int>(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return library.padStyles[static_cast<std::size_t>(a)].name
           < library.padStyles[static_cast<std::size_t>(b)].name;
  });
  std::vector<PadStyle> sorted;
  sorted.reserve(order.size());
  std::vector<int> newIndex(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    newIndex[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    sorted.push_back(std::move(library.padStyles[static_cast<std::size_t>(order[i])]));
  }
  library.padStyles = std::move(sorted);
  // A pattern may come before the first text style; its pads keep their own styles.
  RenumberPads(library.cellPads, newIndex);
  for (std::vector<PadInstance>& pads : waiting.cellPads) {
    RenumberPads(pads, newIndex);
  }
  library.padStyleNames.Clear();
  for (std::size_t i = 0; i < library.padStyles.size(); ++i) {
    library.padStyleNames.Add(library.padStyles[i].name, static_cast<int>(i));
  }
}

void SortPadStyles(Library& library) {
  ItemPieces none;
  SortPadStyles(library, none);
}

std::expected<LibraryReadResult, Fatal> ReadLibraryText(std::string_view fileText,
                                                        Library& library,
                                                        MessageLog& log,
                                                        const RecordReadNotice& notice,
                                                        unsigned threads) {
  if (LooksLikeUtf16(fileText)) {
    return FailFatal(log,
                     "\r\n%i:\tФайл записан в UTF-16 и не является файлом P-CAD ASCII! "
                     "Аварийное завершение программы.\r\n",
                     "Файл записан в UTF-16 и не является файлом P-CAD ASCII!");
  }
  Scanner scanner(fileText);
  const auto header = scanner.ExtractRecord();
  if (!header || header->empty()) {
    return FailFatal(log, "\r\n%i:\tОшибка в заголовке файла! Аварийное завершение программы.\r\n",
                     "Ошибка в заголовке файла!");
  }
  const auto units = ParseHeaderUnits(*header);
  if (!units) {
    if (units.error() == HeaderError::NoUnit) {
      return FailFatal(log,
                       "\r\n%i:\tВ заголовке отсутствует указание единицы измерения размеров! "
                       "Аварийное завершение программы.\r\n",
                       "В заголовке отсутствует указание единицы измерения размеров!");
    }
    return FailFatal(
        log, "\r\n%i:\tСистема измерения не распознана! Аварийное завершение программы.\r\n",
        "Система измерения не распознана!");
  }
  library.libraryUnit = *units;
  if (!scanner.LastRecordClosed() || HoldsFileSection(*header)) {
    // The header has lost its ")": the library list is inside it, or the file ends in it.
    return Unclosed(fileText, header->data());
  }
  const bool hasLibraryList = scanner.EnterList();
  const char* const libraryOpen = fileText.data() + scanner.Position() - (hasLibraryList ? 1 : 0);

  // Reading stops at the first record that is not closed, once the records before it are read.
  // The records before the first that fails are applied one after another in file order, and
  // none after it. On one thread each record is cut with its lists indexed on the way, parsed and
  // applied at once, and its items are appended straight to the library's collections as it is
  // parsed.
  ThreadPool pool(threads);
  LibraryReadResult result;
  bool padStylesSorted = false;
  bool failed = false;
  ItemPieces pieces;
  // Applies a record in its turn; false when it fails, which ends the reading.
  const auto apply = [&](const CutRecord& record, ParsedRecord& parsed) {
    if (record.kind == RecordKind::TextStyle && !padStylesSorted) {
      // P-CAD writes text styles before patterns, so every cell pad resolves against this
      // order.
      SortPadStyles(library, pieces);
      padStylesSorted = true;
    }
    const ReadStatus status = ApplyRecord(record.kind, parsed, library, pieces, log);
    if (!status.Ok()) {
      const char* stop = status.stop != nullptr ? status.stop : record.text.data();
      result.errorCode = status.code;
      result.errorLine = LineNumberAt(fileText, static_cast<std::size_t>(stop - fileText.data()));
      failed = true;
    }
    if (notice) {
      notice();
    }
    return !failed;
  };
  std::optional<LibraryReadResult> unclosed;
  if (pool.Threads() == 1) {
    ReserveCollections(SampleByProbes(fileText, scanner.Position()), *units, library);
    AdviseReservedCollections(library);
    StartAppendingItemKeyIndexes(library);
    RecordCutter cutter(fileText, scanner);
    ListIndex lists;
    while (const auto record = cutter.Next(lists)) {
      ParsedRecord parsed = ParseIndexedRecord(*record, *units, lists, &library);
      if (!apply(*record, parsed)) {
        break;
      }
    }
    if (!failed) {
      unclosed = cutter.Finish(libraryOpen);
    }
    // Each cell got its extents as it was applied, and the item key indexes took each record's
    // items. A library read only in part is never completed, and it keeps neither, as on several
    // threads.
    if (failed || unclosed) {
      ClearCellExtents(library);
      ClearItemKeyIndexes(library);
    } else {
      result.itemsCompleted = true;
    }
    if (failed) {
      return result;
    }
  } else {
    const RecordCut cut = CutLibraryRecords(fileText, scanner, libraryOpen, pool);
    const std::vector<CutRecord>& records = cut.records;
    unclosed = cut.unclosed;
    ReserveCollections(SampleCut(records), *units, library);
    AdviseReservedCollections(library);
    // Records are parsed on every thread, each into a list index of its own that it keeps from
    // one record to the next, and applied here. Their items wait as parsed, so that the one
    // applying thread does not move them, and are joined at the end side by side.
    //
    // Once the last record that could change a record's look-ups has been applied, the record is
    // settled on the thread that parsed it: its styles resolved and, for a component, its
    // cross-checks made, against tables that no longer change and that the applying thread no
    // longer writes. What is left at its turn is little more than appending it.
    const SettleOrder order = SettleOrderOf(records);
    MapProgress applied;  // records below applied.Consumed() are applied and accepted
    OrderedMap(
        pool, records.size(),
        [&](std::size_t i) {
          thread_local ListIndex lists;
          ParsedRecord parsed = ParseRecord(records[i], *units, lists);
          const std::size_t after = order.After(records[i].kind);
          if (i >= after && applied.Consumed() >= after) {
            SettleRecord(parsed, library, pieces);
          }
          FitWaitingItems(parsed);
          return parsed;
        },
        [&](std::size_t i, ParsedRecord&& parsed) { return apply(records[i], parsed); },
        MapWindow{.grain = kRecordsPerGrain, .progress = &applied});
    JoinItemPieces(pieces, library, pool);
    if (failed) {
      return result;
    }
  }
  if (unclosed) {
    return *unclosed;
  }
  result.complete = true;
  return result;
}

void CompleteLibrary(Library& library, unsigned threads, bool itemsCompleted) {
  ThreadPool pool(threads);
  // Three chains side by side, none writing a field that another reads: the item indexes before
  // the extents that find their items through them, the texts split before their indexes are
  // built, and the summaries, which need no index. The longest first.
  ParallelFor(pool, 3, [&library, &pool, itemsCompleted](std::size_t chain) {
    if (chain == 0) {
      if (itemsCompleted) {
        FinishItemKeyIndexes(library, pool);
      } else {
        RebuildItemKeyIndexes(library, pool);
        ComputeCellExtents(library, pool);
      }
    } else if (chain == 1) {
      NormalizeTexts(library, pool);
      RebuildTextKeyIndexes(library, pool);
    } else {
      BuildPartSummaries(library, pool);
    }
  });
}

}  // namespace lorventa
