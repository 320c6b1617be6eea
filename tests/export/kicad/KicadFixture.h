#pragma once
// One KiCad export run in memory: a library read from text, every record checked, the settings a
// first start has, a memory output folder, a log of its own that starts at line 1, a recording
// progress and a fixed clock (22.12.2026 09:30:05 local time).

#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "core/Progress.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/kicad/KicadExport.h"
#include "library/LibraryReader.h"
#include "support/LiaText.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa::test {

class RecordingProgress : public Progress {
 public:
  void SetStatusText(std::string_view text) override {
    calls.push_back("status " + std::string(text));
  }
  void Repaint() override { calls.emplace_back("repaint"); }
  void SetProgressMax(int maximum) override { calls.push_back("max " + std::to_string(maximum)); }
  void SetProgressPosition(int at) override {
    position = at;
    calls.push_back("position " + std::to_string(at));
  }
  void StepProgress() override {
    ++position;
    ++steps;
  }
  std::vector<std::string> calls;
  int position = 0;
  int steps = 0;
};

inline std::time_t FixedClock() {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 22;
  local.tm_hour = 9;
  local.tm_min = 30;
  local.tm_sec = 5;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// A library in millimetres with one text style "S" (TrueType 2.5 mm high, stroke 0.25 mm);
// records is the rest of the library list, written with LF.
inline std::string MmLibrary(std::string_view records) {
  std::string text =
      "(asciiHeader (fileUnits MM))\n"
      "(library \"t\"\n"
      "  (textStyleDef \"S\"\n"
      "    (font (fontType Stroke) (fontFamily SanSerif) (fontFace \"Q\") (fontHeight 2.0) "
      "(strokeWidth 0.2) )\n"
      "    (font (fontType TrueType) (fontFamily Modern) (fontFace \"Arial\") (fontHeight 2.5) "
      "(strokeWidth 0.25) )\n"
      "    (textStyleAllowTType True)\n"
      "  )\n";
  text += records;
  text += ")\n";
  return Crlf(text);
}

class KicadFixture {
 public:
  // Reads text (CP1251 bytes) and checks every record; false (with the failure reported) when
  // the text does not read whole.
  [[nodiscard]] bool Read(std::string_view text) {
    MessageLog readLog;
    readLog.CreateInMemory("t.log");
    const auto read = ReadLibraryText(text, library, readLog);
    if (!read) {
      ADD_FAILURE() << read.error().message;
      return false;
    }
    if (!read->complete) {
      ADD_FAILURE() << "reader error " << read->errorCode << " on line " << read->errorLine << "\n"
                    << Cp1251ToUtf8(readLog.MemoryText());
      return false;
    }
    CompleteLibrary(library);
    library.libraryName = "t";
    selection = Selection::AllChecked(library);
    return true;
  }
  // The library text is UTF-8 in the test source and CP1251 in the file.
  [[nodiscard]] bool ReadUtf8(std::string_view text) { return Read(Utf8ToCp1251(text)); }

  // The legacy KiCad export unless another target is named.
  ExportResult Run(std::string base = "out", ExportResult (*target)(ExportJob&) = ExportKicad) {
    log.CreateInMemory("t.log");
    ExportJob job{library, selection, settings, log, output, progress, std::move(base), {}};
    job.clock = FixedClock;
    ExportResult result = target(job);
    closingText = job.closingText;
    return result;
  }

  const std::string& Lib() const { return File("out.lib"); }
  const std::string& Mod() const { return File("out.mod"); }
  const std::string& File(const std::string& name) const {
    static const std::string kMissing = "<missing>";
    const auto found = output.files.find(name);
    return found != output.files.end() ? found->second : kMissing;
  }
  std::string LogText() const { return Cp1251ToUtf8(log.MemoryText()); }

  Library library;
  Selection selection;
  Settings settings;
  MessageLog log;
  MemoryOutputFolder output;
  RecordingProgress progress;
  std::string closingText;
};

// The lines of text between the first line that starts with from and the next that starts with
// to, both included.
inline std::string Block(const std::string& text, std::string_view from, std::string_view to) {
  std::size_t start = 0;
  while (start < text.size()) {
    if (std::string_view(text).substr(start).starts_with(from)) {
      break;
    }
    const std::size_t next = text.find('\n', start);
    if (next == std::string::npos) {
      return "<no " + std::string(from) + ">";
    }
    start = next + 1;
  }
  if (start >= text.size()) {
    return "<no " + std::string(from) + ">";
  }
  std::size_t end = start;
  while (end < text.size()) {
    const std::size_t next = text.find('\n', end);
    const std::size_t lineEnd = next == std::string::npos ? text.size() : next + 1;
    if (std::string_view(text).substr(end).starts_with(to)) {
      return text.substr(start, lineEnd - start);
    }
    end = lineEnd;
  }
  return text.substr(start);
}

}  // namespace lorventa::test
