#include "workflow/OpenLibrary.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "library/CellExtents.h"
#include "library/CellReader.h"
#include "library/PartReader.h"
#include "library/PartSummaries.h"
#include "library/Scanner.h"
#include "library/StyleReader.h"
#include "library/SymbolReader.h"
#include "library/TextPlacement.h"
#include "settings/Settings.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace lorventa {
namespace {

constexpr std::string_view kAnalysingStatus = "Анализ исходной библиотеки...";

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

bool ReadWholeFile(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size < 0) {
    return false;
  }
  in.seekg(0);
  // The read fills the buffer, so it is not cleared first: on a large library that would be a
  // second pass over the whole file.
  // GCC 12 hands the callback the capacity rather than the size asked for, so the size is taken
  // from here.
  const auto wanted = static_cast<std::size_t>(size);
  bool complete = false;
  text.resize_and_overwrite(wanted, [&](char* buffer, std::size_t) {
    in.read(buffer, static_cast<std::streamsize>(wanted));
    const auto got = static_cast<std::size_t>(in.gcount());
    complete = got == wanted;
    return got;
  });
  return complete;
}

// A fatal condition of the Open command: numbered log line, log closed, box text returned.
std::unexpected<Fatal> FailFatal(MessageLog& log,
                                 std::string_view logFormat,
                                 std::string_view boxText) {
  log.LogMessage(logFormat);
  log.EndCommandLog();
  log.Close();
  return std::unexpected(Fatal{std::string(boxText)});
}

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

std::string ResultText(const Library& library, const MessageLog& log) {
  const std::string name = library.libraryName;
  if (log.logCount > 0) {
    return Sprintf(
        "Библиотека \"%s\" была успешно прочитана.\n\rСгенерированные в процессе чтения "
        "информационные сообщения прописаны в файле \"%s.log\" в строках с %i по %i.",
        name, name, log.logBase + 1, log.logBase + log.logCount);
  }
  return Sprintf(
      "Библиотека \"%s\" была успешно прочитана.\n\rИнформационных сообщений сгенерировано не "
      "было.",
      name);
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

std::expected<OpenResult, Fatal> OpenLibrary(Document& document,
                                             const std::filesystem::path& file,
                                             Host& host) {
  std::string fileText;
  if (!ReadWholeFile(file, fileText)) {
    return std::unexpected(Fatal{Sprintf("Не удалось прочитать файл \"%s\"!", file.string())});
  }

  Library& library = document.library;
  MessageLog& log = document.log;
  library.libraryName = file.stem().string();
  ResetLibrary(library);
  document.checks = PaneChecks{};
  document.libraryReady = false;
  host.SetProgressPosition(0);
  host.SetStatusText("");
  host.Repaint();

  const std::filesystem::path logPath =
      file.parent_path() / std::filesystem::path(library.libraryName + ".log");
  if (!log.Create(logPath)) {
    return std::unexpected(Fatal{"Не удалось создать Log-файл!"});
  }
  const std::string cpName = Utf8ToCp1251(library.libraryName);
  log.WriteText("****************   Протокол сообщений при конвертировании библиотеки \"");
  log.WriteBytes(cpName);
  log.WriteText("\"   ****************\r\n\r\n");
  log.Section("Чтение и разбор исходного файла");
  host.SetStatusText(kAnalysingStatus);
  host.Repaint();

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
  OpenResult result;
  bool padStylesSorted = false;
  while (!scanner.AtEnd()) {
    // Records the readers take are indexed while they are cut out; the rest is only skipped.
    const RecordKind kind = ClassifyRecord(scanner.Upcoming());
    const auto record =
        kind == RecordKind::Unknown ? scanner.ExtractRecord() : scanner.ExtractRecord(lists);
    if (!record) {
      break;
    }
    bool sortedNow = false;
    if (kind == RecordKind::TextStyle && !padStylesSorted) {
      // P-CAD writes text styles before patterns, so every cell pad resolves against this order.
      SortPadStyles(library);
      padStylesSorted = true;
      sortedNow = true;
    }
    const ReadStatus status = ReadRecord(kind, *record, context);
    if (!status.Ok()) {
      const char* stop = status.stop != nullptr ? status.stop : record->data();
      result.errorCode = status.code;
      result.errorLine = LineNumberAt(fileText, static_cast<std::size_t>(stop - fileText.data()));
      result.errorText = Sprintf("Ошибка %i в строке %i", result.errorCode, result.errorLine);
      host.RecordRead(library, sortedNow);
      host.ShowError(result.errorText);
      break;
    }
    host.RecordRead(library, sortedNow);
  }

  library.hkpUnitIndex = HkpUnitIndexFrom(document.settings);
  if (result.errorCode == 0) {
    result.complete = true;
    result.resultText = ResultText(library, log);
    host.ShowResult(result.resultText);
    BuildPartSummaries(library);
    RebuildKeyIndexes(library);
    ComputeCellExtents(library);
    NormalizeTexts(library);
    RebuildTextKeyIndexes(library);
    document.libraryReady = true;
    host.SetStatusText("");
    host.Repaint();
  }
  document.checks.parts.assign(library.parts.size(), true);
  document.checks.cells.assign(library.cells.size(), true);
  document.checks.padStyles.assign(library.padStyles.size(), true);
  document.checks.symbols.assign(library.symbols.size(), true);
  log.EndCommandLog();
  return result;
}

}  // namespace lorventa
