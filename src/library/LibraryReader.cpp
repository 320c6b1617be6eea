#include "library/LibraryReader.h"

#include "core/Cp1251.h"
#include "library/CellExtents.h"
#include "library/CellReader.h"
#include "library/FieldReader.h"
#include "library/PartReader.h"
#include "library/PartSummaries.h"
#include "library/Scanner.h"
#include "library/StyleReader.h"
#include "library/SymbolReader.h"
#include "library/TextPlacement.h"

#include <algorithm>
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

ReadStatus ReadRecord(RecordKind kind, std::string_view record, ReadContext& context) {
  switch (kind) {
    case RecordKind::PadStyle:
      return ReadPadStyle(record, context);
    case RecordKind::ViaStyle:
      return ReadViaStyle(record, context);
    case RecordKind::TextStyle:
      return ReadTextStyle(record, context);
    case RecordKind::Pattern:
      return ReadCell(record, context);
    case RecordKind::Symbol:
      return ReadSymbol(record, context);
    case RecordKind::Component:
      return ReadPart(record, context);
    case RecordKind::Unknown:
      break;
  }
  return ReadStatus::Accepted();
}

// Lists that stand beside the library list in a board or schematic file, never inside it.
bool IsFileSection(std::string_view list) {
  for (const std::string_view keyword :
       {"asciiHeader", "library", "netlist", "pcbDesign", "schematicDesign"}) {
    if (IsListOf(list, keyword)) {
      return true;
    }
  }
  return false;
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

// Just after a record of the library list: whether that record took the list's own closing
// parenthesis, so that the list stays open up to the end of the file or up to the next section
// of a board or schematic file. A damaged record cannot be told from a damaged library list by
// their parentheses; the record is the likelier and the one whose line helps.
bool EndsOpenLibrary(Scanner& scanner) {
  const std::string_view next = scanner.Upcoming();
  return scanner.OpenLists() > 0 && (next.empty() || IsFileSection(next));
}

LibraryReadResult Unclosed(std::string_view fileText, const char* begin) {
  LibraryReadResult result;
  result.errorCode = kUnclosedRecord;
  result.errorLine = LineNumberAt(fileText, static_cast<std::size_t>(begin - fileText.data()));
  return result;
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

void SortPadStyles(Library& library) {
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
  for (PadInstance& pad : library.cellPads) {
    if (pad.padStyle >= 0 && static_cast<std::size_t>(pad.padStyle) < newIndex.size()) {
      pad.padStyle = newIndex[static_cast<std::size_t>(pad.padStyle)];
    }
  }
  library.padStyleNames.Clear();
  for (std::size_t i = 0; i < library.padStyles.size(); ++i) {
    library.padStyleNames.Add(library.padStyles[i].name, static_cast<int>(i));
  }
}

std::expected<LibraryReadResult, Fatal> ReadLibraryText(std::string_view fileText,
                                                        Library& library,
                                                        MessageLog& log,
                                                        const RecordReadNotice& notice) {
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

  ListIndex lists;
  ReadContext context{library, *units, log, &lists, {}};
  LibraryReadResult result;
  bool padStylesSorted = false;
  for (;;) {
    const std::string_view upcoming = scanner.Upcoming();
    if (upcoming.empty()) {
      break;
    }
    // Records the readers take are indexed while they are cut out; the rest is only skipped.
    const RecordKind kind = ClassifyRecord(upcoming);
    const bool insideLibrary = scanner.OpenLists() > 0;
    const auto record =
        kind == RecordKind::Unknown ? scanner.ExtractRecord() : scanner.ExtractRecord(lists);
    if (!record) {
      break;
    }
    // Nothing of such a record is read: it holds the records after it, or is cut short. P-CAD
    // itself leaves the design section after a schematic's library unclosed, so a list outside
    // the library that nobody reads may run to the end.
    const bool cutShort =
        !scanner.LastRecordClosed() && (insideLibrary || kind != RecordKind::Unknown);
    if (cutShort || (insideLibrary && EndsOpenLibrary(scanner))) {
      return Unclosed(fileText, record->data());
    }
    if (kind == RecordKind::TextStyle && !padStylesSorted) {
      // P-CAD writes text styles before patterns, so every cell pad resolves against this order.
      SortPadStyles(library);
      padStylesSorted = true;
    }
    context.record = *record;
    const ReadStatus status = ReadRecord(kind, *record, context);
    if (!status.Ok()) {
      const char* stop = status.stop != nullptr ? status.stop : record->data();
      result.errorCode = status.code;
      result.errorLine = LineNumberAt(fileText, static_cast<std::size_t>(stop - fileText.data()));
      if (notice) {
        notice();
      }
      return result;
    }
    if (notice) {
      notice();
    }
  }
  if (scanner.OpenLists() > 0) {
    return Unclosed(fileText, libraryOpen);  // a library list without a record and without its ")"
  }
  result.complete = true;
  return result;
}

void CompleteLibrary(Library& library) {
  BuildPartSummaries(library);
  RebuildKeyIndexes(library);
  ComputeCellExtents(library);
  NormalizeTexts(library);
  RebuildTextKeyIndexes(library);
}

}  // namespace lorventa
