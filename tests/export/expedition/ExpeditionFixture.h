#pragma once
// What the Expedition writer tests share: a library read from an inline text, every item checked,
// the first-start settings (encryption off), a memory output folder, a log in memory and a clock
// fixed at Tuesday, 22 December 2026, 09:30:05 (UTC). Expected files are written as UTF-8 with LF
// line ends and compared as the CP1251 CR LF bytes the formats give.

#include "core/Cp1251.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/expedition/ExpeditionExport.h"
#include "library/LibraryReader.h"
#include "support/LiaText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa::test {

// 2026-12-22 09:30:05 UTC.
constexpr std::time_t kMoment = 1797931805;
constexpr std::string_view kTimestamp = "2026/12/22@09:30:05";

// The bytes a file of the formats holds for a text written here with LF line ends.
inline std::string HkpBytes(std::string_view utf8Lf) {
  return Utf8ToCp1251(Crlf(utf8Lf));
}

// A library text: the header in the given unit, then the records of the library list.
inline std::string Lia(std::string_view records, std::string_view units = "MM") {
  return Crlf("(asciiHeader\n  (fileUnits " + std::string(units) + ")\n)\n(library \"t\"\n"
              + std::string(records) + ")\n");
}

// The gauge and the status line as the export drives them.
class RecordingProgress : public Progress {
 public:
  void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
  void Repaint() override {}
  void SetProgressMax(int value) override { maximum = value; }
  void SetProgressPosition(int value) override { position = value; }
  void StepProgress() override {
    ++position;
    ++steps;
  }

  std::vector<std::string> statusTexts;
  int maximum = 0;
  int position = 0;
  int steps = 0;
};

class ExpeditionFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }

  ExpeditionFixture() {
    log.CreateInMemory("t.lia.log");
    settings.SetFlag(FlagSetting::OnCryptHKP, false);
    library.libraryName = "t";
  }

  // records: the library list's records in UTF-8 with LF line ends.
  void Read(std::string_view records, std::string_view units = "MM") {
    MessageLog readLog;
    readLog.CreateInMemory("read.log");
    const auto read = ReadLibraryText(Utf8ToCp1251(Lia(records, units)), library, readLog);
    ASSERT_TRUE(read && read->complete)
        << (read ? read->errorCode : -1) << " " << Cp1251ToUtf8(readLog.MemoryText());
    CompleteLibrary(library);
    selection = Selection::AllChecked(library);
  }

  // Only the given panes keep their checks.
  void CheckOnly(bool padStyles, bool cells, bool symbols, bool parts) {
    auto clear = [](std::vector<bool>& rows, bool keep) {
      if (!keep) {
        rows.assign(rows.size(), false);
      }
    };
    clear(selection.padStyles, padStyles);
    clear(selection.cells, cells);
    clear(selection.symbols, symbols);
    clear(selection.parts, parts);
  }

  ExportResult Export(HkpEncryptor* encryptor = nullptr) {
    ExportJob job{library, selection, settings, log, output, progress, baseName, {}};
    job.clock = [this] { return moment + (tick ? clockCalls++ : 0); };
    NoHkpEncryptor nobody;
    const ExportResult result = ExportExpedition(job, encryptor == nullptr ? nobody : *encryptor);
    closingText = job.closingText;
    return result;
  }

  // The log of the export as UTF-8.
  std::string LogText() const { return Cp1251ToUtf8(log.MemoryText()); }
  bool LogHas(std::string_view utf8) const { return LogText().find(utf8) != std::string::npos; }

  // The body of a file after its header (which the header tests check).
  std::string Body(const std::string& name, std::string_view headerEnd) const {
    const auto found = output.files.find(name);
    if (found == output.files.end()) {
      return "<no file " + name + ">";
    }
    const std::string& bytes = found->second;
    const std::size_t at = bytes.find(headerEnd);
    return at == std::string::npos ? bytes : bytes.substr(at + headerEnd.size());
  }

  Library library;
  Selection selection;
  Settings settings;
  MessageLog log;
  MemoryOutputFolder output;
  RecordingProgress progress;
  std::string baseName = "lib";
  std::string closingText;
  std::time_t moment = kMoment;
  // When set, every reading of the clock is one second later than the one before.
  bool tick = false;
  int clockCalls = 0;
};

}  // namespace lorventa::test
