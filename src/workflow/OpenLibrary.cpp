/*
 * Loads a library file into the document and starts its log. The text is read and the log path
 * checked before anything in the document changes, so either failure leaves the library that was
 * open as it stood. From the reset onwards libraryReady stays false until a complete read has also
 * been through CompleteLibrary. A reader error is not a Fatal: it comes back in OpenResult, and
 * the selection is still built over what the library then holds.
 */
#include "workflow/OpenLibrary.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "library/LibraryReader.h"
#include "settings/Settings.h"
#include "workflow/FileText.h"

#include <string_view>
#include <system_error>

namespace lorventa {
namespace {

constexpr std::string_view kAnalysingStatus = "Анализ исходной библиотеки...";

std::string ResultText(const Library& library, const MessageLog& log) {
  const std::string name = library.libraryName;
  if (log.logCount > 0) {
    return Sprintf(
        "Библиотека \"%s\" была успешно прочитана.\n\rСгенерированные в процессе чтения "
        "информационные сообщения прописаны в файле \"%s\" в строках с %i по %i.",
        name, log.FileName(), log.logBase + 1, log.logBase + log.logCount);
  }
  return Sprintf(
      "Библиотека \"%s\" была успешно прочитана.\n\rИнформационных сообщений сгенерировано не "
      "было.",
      name);
}

// OR with 0x20 folds an ASCII capital to its small letter ('L' 0x4C becomes 'l' 0x6C), so ".LIA"
// matches too. The size test comes first and keeps the indexing in range.
bool HasLiaExtension(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  return extension.size() == 4 && extension[0] == '.' && (extension[1] | 0x20) == 'l'
         && (extension[2] | 0x20) == 'i' && (extension[3] | 0x20) == 'a';
}

// Whether the log would replace the library itself (a link, or the same file by another name).
bool IsTheLibrary(const std::filesystem::path& log, const std::filesystem::path& library) {
  // The error_code overloads keep both calls from throwing; a failed query counts as "not the
  // library". The existence test comes first because equivalent reports an error for a missing
  // file.
  std::error_code error;
  return std::filesystem::exists(log, error) && std::filesystem::equivalent(log, library, error);
}

}  // namespace

std::filesystem::path LogFilePath(const std::filesystem::path& library) {
  std::filesystem::path log = library;
  if (HasLiaExtension(library)) {
    log.replace_extension(".log");
  } else {
    log += ".log";
  }
  return log;
}

// For an unclosed record the same line number appears twice, since the reader's line is then the
// one on which the record began.
std::string ReaderErrorText(int code, std::int64_t line) {
  std::string text = Sprintf("Ошибка %i в строке %i", code, line);
  if (code == kUnclosedRecord) {
    AppendFormat(text, "\nФайл повреждён: запись, начатая в строке %i, не закрыта.", line);
  }
  return text;
}

std::expected<OpenResult, Fatal> OpenLibrary(Document& document,
                                             const std::filesystem::path& file,
                                             Host& host) {
  FileText fileText;
  if (!fileText.Read(file, document.threads)) {
    return std::unexpected(Fatal{Sprintf("Не удалось прочитать файл \"%s\"!", file.string())});
  }
  // Creating the log would destroy the library: nothing is done.
  const std::filesystem::path logPath = LogFilePath(file);
  if (IsTheLibrary(logPath, file)) {
    return std::unexpected(
        Fatal{Sprintf("Log-файл \"%s\" — это сама библиотека \"%s\": библиотека не прочитана и не "
                      "изменена.",
                      logPath.filename().string(), file.filename().string())});
  }

  Library& library = document.library;
  MessageLog& log = document.log;
  library.libraryName = file.stem().string();
  ResetLibrary(library);
  document.selection = Selection{};
  // RunOnce in the pin-name command tests this flag, so a library that is reset or only partly
  // read is never put through the agreement.
  document.libraryReady = false;
  host.SetProgressPosition(0);
  host.SetStatusText("");
  host.Repaint();

  // The document is already reset here, so this failure leaves it without its former library and
  // not ready.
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

  const auto read = ReadLibraryText(
      fileText.Text(), library, log, [&host] { host.RecordsAppended(); }, document.threads);
  // Only this path closes the log. After any other return that follows its creation it stays open,
  // because later commands write to the same document.log.
  if (!read) {
    log.EndCommandLog();
    log.Close();
    return std::unexpected(read.error());
  }
  OpenResult result;
  if (!read->complete) {
    result.errorCode = read->errorCode;
    result.errorLine = read->errorLine;
    result.errorText = ReaderErrorText(result.errorCode, result.errorLine);
    host.ShowError(result.errorText);
  }

  library.hkpUnitIndex = HkpUnitIndexFrom(document.settings);
  if (result.errorCode == 0) {
    result.complete = true;
    result.resultText = ResultText(library, log);
    host.ShowResult(result.resultText);
    // The flag on the next line may be set only once these passes have returned, since it tells
    // other commands that the library is complete.
    CompleteLibrary(library, document.threads, read->itemsCompleted);
    document.libraryReady = true;
    host.SetStatusText("");
    host.Repaint();
  }
  // Built last so that its rows match the library as the passes left it.
  document.selection = Selection::AllChecked(library);
  log.EndCommandLog();
  return result;
}

}  // namespace lorventa
