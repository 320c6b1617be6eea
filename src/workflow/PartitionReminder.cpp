#include "workflow/PartitionReminder.h"

#include "workflow/SettingsLocation.h"

namespace lorventa {

bool RemindPartitionName(Document& document, Host& host, const PartitionNamePrompt& ask) {
  Settings& settings = document.settings;
  if (!settings.Flag(FlagSetting::MG_OnRemember)) {
    return true;
  }
  PartitionNameAnswer answer = ask(settings.Text(TextSetting::MG_LibrarySymbolDir));
  settings.SetText(TextSetting::MG_LibrarySymbolDir, std::move(answer.name));
  settings.SetFlag(FlagSetting::MG_OnRemember, !answer.offRemember);
  return SaveDocumentSettings(document, host);
}

}  // namespace lorventa
