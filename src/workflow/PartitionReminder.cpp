/*
 * Shows the stored partition name and writes the answer back before an Expedition save; settings
 * are saved only when there was an answer.
 */
#include "workflow/PartitionReminder.h"

#include "workflow/SettingsLocation.h"

namespace lorventa {

bool RemindPartitionName(Document& document, Host& host) {
  Settings& settings = document.settings;
  if (!settings.Flag(FlagSetting::MG_OnRemember)) {
    return true;
  }
  std::optional<PartitionNameAnswer> answer =
      host.AskPartitionName(settings.Text(TextSetting::MG_LibrarySymbolDir));
  if (!answer) {
    return true;
  }
  settings.SetText(TextSetting::MG_LibrarySymbolDir, std::move(answer->name));
  // The answer says "off" while the setting says "on", hence the negation: offRemember true stores
  // false, and the next call returns at once.
  settings.SetFlag(FlagSetting::MG_OnRemember, !answer->offRemember);
  return SaveDocumentSettings(document, host);
}

}  // namespace lorventa
