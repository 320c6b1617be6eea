#pragma once
// The one port through which headless commands talk to the person: the main window implements it
// with widgets, the batch converter with a terminal, tests with a scripted fake. All texts are
// UTF-8. Exports and renderers see only the Progress part.

#include "core/OverwriteAnswer.h"
#include "core/Progress.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorventa {

// What the partition-name reminder before an Expedition save holds when it is closed.
struct PartitionNameAnswer {
  std::string name;          // CP1251, as typed (empty is accepted)
  bool offRemember = false;  // "Не напоминать"
};

class Host : public Progress {
 public:
  // Asked before an existing output file is replaced; question is the export's own text, such as
  // "Файл \"name\" уже существует!".
  virtual OverwriteAnswer ConfirmOverwrite(const std::filesystem::path& file,
                                           std::string_view question) = 0;
  // The modal result window with a command's closing text; returns when it was closed.
  virtual void ShowResult(std::string_view text) = 0;
  // An error box with an OK button.
  virtual void ShowError(std::string_view text) = 0;
  // A plain message box with an OK button, for a remark that is no error.
  virtual void ShowMessage(std::string_view text) = 0;

  // The reminder of the central library's partition name (CP1251), shown with "Не напоминать"
  // cleared; nullopt when this host has no one to ask (the batch converter): the stored name is
  // then used unchanged and nothing is saved.
  virtual std::optional<PartitionNameAnswer> AskPartitionName(const std::string& name) {
    (void)name;
    return std::nullopt;
  }

  // After each top-level record while a library is read: the document's collections may have
  // grown (and, once per Open, the pad styles have been put in order), so the lists and counts can
  // follow on screen.
  virtual void RecordsAppended() {}
};

}  // namespace lorventa
