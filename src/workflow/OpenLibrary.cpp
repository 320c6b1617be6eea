#include "workflow/OpenLibrary.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "library/LibraryReader.h"
#include "settings/Settings.h"

#include <algorithm>
#include <fstream>
#include <string_view>

namespace lorventa {
namespace {

constexpr std::string_view kAnalysingStatus = "Анализ исходной библиотеки...";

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
  document.selection = Selection{};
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

  const auto read = ReadLibraryText(fileText, library, log, [&host] { host.RecordsAppended(); });
  if (!read) {
    log.EndCommandLog();
    log.Close();
    return std::unexpected(read.error());
  }
  OpenResult result;
  if (!read->complete) {
    result.errorCode = read->errorCode;
    result.errorLine = read->errorLine;
    result.errorText = Sprintf("Ошибка %i в строке %i", result.errorCode, result.errorLine);
    host.ShowError(result.errorText);
  }

  library.hkpUnitIndex = HkpUnitIndexFrom(document.settings);
  if (result.errorCode == 0) {
    result.complete = true;
    result.resultText = ResultText(library, log);
    host.ShowResult(result.resultText);
    CompleteLibrary(library);
    document.libraryReady = true;
    host.SetStatusText("");
    host.Repaint();
  }
  document.selection = Selection::AllChecked(library);
  log.EndCommandLog();
  return result;
}

}  // namespace lorventa
