#include "workflow/PartitionReminder.h"

#include "core/Cp1251.h"
#include "workflow/SettingsLocation.h"

namespace lorventa {

void RemindPartitionName(Document& document, Host& host) {
  Settings& settings = document.settings;
  if (!settings.Flag(FlagSetting::MG_OnRemember)) {
    return;
  }
  const std::optional<PartitionAnswer> answer =
      host.AskPartitionName(Cp1251ToUtf8(settings.Text(TextSetting::MG_LibrarySymbolDir)));
  if (!answer) {
    return;
  }
  settings.SetText(TextSetting::MG_LibrarySymbolDir, Utf8ToCp1251(answer->name));
  settings.SetFlag(FlagSetting::MG_OnRemember, !answer->offRemember);
  // A file that cannot be written is reported by the host; the export goes on with the name.
  SaveDocumentSettings(document, host);
}

}  // namespace lorventa
