#include "library/LibraryReader.h"

#include "core/Cp1251.h"
#include "library/CellExtents.h"
#include "library/CellReader.h"
#include "library/PartReader.h"
#include "library/PartSummaries.h"
#include "library/Scanner.h"
#include "library/StyleReader.h"
#include "library/SymbolReader.h"
#include "library/TextPlacement.h"

#include <algorithm>

namespace lorventa {
namespace {

struct Keyword {
  std::string_view text;  // compared over its whole length
  RecordKind kind;
};

// symbolDef and compDef are recognised by their first nine and seven characters, as the original
// reader did; a hand-edited "(symbolDe..." record therefore still reaches the symbol reader.
constexpr Keyword kKeywords[] = {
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

// A fatal condition of reading: its numbered log line, and the box text.
std::unexpected<Fatal> FailFatal(MessageLog& log,
                                 std::string_view logFormat,
                                 std::string_view boxText) {
  log.LogMessage(logFormat);
  return std::unexpected(Fatal{std::string(boxText)});
}

}  // namespace

RecordKind ClassifyRecord(std::string_view record) {
  for (const Keyword& keyword : kKeywords) {
    if (record.size() >= keyword.text.size()
        && Cp1251EqualNoCase(record.substr(0, keyword.text.size()), keyword.text)) {
      return keyword.kind;
    }
  }
  return RecordKind::Unknown;
}

void SortPadStyles(Library& library) {
  std::stable_sort(library.padStyles.begin(), library.padStyles.end(),
                   [](const PadStyle& a, const PadStyle& b) { return a.name < b.name; });
  library.padStyleNames.Clear();
  for (std::size_t i = 0; i < library.padStyles.size(); ++i) {
    library.padStyleNames.Add(library.padStyles[i].name, static_cast<int>(i));
  }
}

std::expected<LibraryReadResult, Fatal> ReadLibraryText(std::string_view fileText,
                                                        Library& library,
                                                        MessageLog& log,
                                                        const RecordReadNotice& notice) {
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
  scanner.EnterList();

  ListIndex lists;
  ReadContext context{library, *units, log, &lists};
  LibraryReadResult result;
  bool padStylesSorted = false;
  while (!scanner.AtEnd()) {
    // Records the readers take are indexed while they are cut out; the rest is only skipped.
    const RecordKind kind = ClassifyRecord(scanner.Upcoming());
    const auto record =
        kind == RecordKind::Unknown ? scanner.ExtractRecord() : scanner.ExtractRecord(lists);
    if (!record) {
      break;
    }
    if (kind == RecordKind::TextStyle && !padStylesSorted) {
      // P-CAD writes text styles before patterns, so every cell pad resolves against this order.
      SortPadStyles(library);
      padStylesSorted = true;
    }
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
