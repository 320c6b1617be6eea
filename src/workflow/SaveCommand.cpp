#include "workflow/SaveCommand.h"

#include "core/Printf.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace lorventa {

SavePath SplitSavePath(const std::filesystem::path& chosen) {
  SavePath parts;
  parts.folder = chosen.parent_path();
  parts.name = chosen.stem().string();
  parts.extension = chosen.extension().string();
  return parts;
}

bool OverwriteConfirmation::MayWrite(const std::filesystem::path& file) {
  std::error_code error;
  if (mOverwriteAll || !std::filesystem::exists(file, error)) {
    return true;
  }
  switch (mHost.ConfirmOverwrite(file)) {
    case OverwriteAnswer::Yes:
      return true;
    case OverwriteAnswer::YesToAll:
      mOverwriteAll = true;
      return true;
    case OverwriteAnswer::No:
      break;
  }
  return false;
}

void SaveTargets::Register(SaveTarget target, ExportFunction run) {
  const auto place = std::lower_bound(
      mEntries.begin(), mEntries.end(), target,
      [](const SaveTargetEntry& entry, SaveTarget wanted) { return entry.target < wanted; });
  if (place != mEntries.end() && place->target == target) {
    place->run = std::move(run);
    return;
  }
  mEntries.insert(place, SaveTargetEntry{target, std::move(run)});
}

const SaveTargetEntry* SaveTargets::Find(SaveTarget target) const {
  for (const SaveTargetEntry& entry : mEntries) {
    if (entry.target == target) {
      return &entry;
    }
  }
  return nullptr;
}

SaveFileType FileTypeOf(SaveTarget target) {
  switch (target) {
    case SaveTarget::Expedition:
      return {
          "Expedition (hkp, sym)", {"*.hkp", "*.1"}
      };
    case SaveTarget::Pads:
      return {
          "PADS (c, d, p)", {"*.c", "*.d", "*.p"}
      };
    case SaveTarget::Kicad:
      return {
          "KICAD (lib, mod)", {"*.lib", "*.mod"}
      };
    case SaveTarget::ImageSet:
      return {"Изображения (bmp)", {"*.bmp"}};
  }
  return {};
}

void BeginSaveCommand(Document& document) {
  document.log.EndCommandLog();
}

std::expected<void, Fatal> RunSaveCommand(Document& document,
                                          Host& host,
                                          const SaveTargets& targets,
                                          const std::filesystem::path& chosen,
                                          SaveTarget target) {
  // Whatever an export throws (an image that cannot be written, a folder that vanished, a setting
  // that is no number) ends it where it stopped; what it wrote before stays. The person is told,
  // so that a half-written export is never taken for a finished one.
  try {
    const SavePath path = SplitSavePath(chosen);
    host.SetProgressPosition(0);
    host.Repaint();
    const SaveTargetEntry* entry = targets.Find(target);
    if (entry == nullptr || !entry->run) {
      return {};
    }
    OverwriteConfirmation overwrite(host);
    SaveContext context{document, path, host, overwrite};
    return entry->run(context);
  } catch (const std::exception& error) {
    host.ShowError(Sprintf("Экспорт прерван из-за ошибки: %s", error.what()));
  } catch (...) {
    host.ShowError("Экспорт прерван из-за непредвиденной ошибки.");
  }
  return {};
}

}  // namespace lorventa
