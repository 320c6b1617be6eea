#include "workflow/SaveCommand.h"

#include "core/Printf.h"
#include "workflow/FileOutputFolder.h"

#include <exception>

namespace lorventa {

SavePath SplitSavePath(const std::filesystem::path& chosen) {
  SavePath parts;
  parts.folder = chosen.parent_path();
  parts.name = chosen.stem().string();
  parts.extension = chosen.extension().string();
  return parts;
}

void BeginSaveCommand(Document& document) {
  document.log.EndCommandLog();
}

std::expected<ExportOutcome, Fatal> RunSaveCommand(Document& document,
                                                   Host& host,
                                                   const SaveTargetDescriptor& target,
                                                   const SavePath& path) {
  // Whatever an export throws (an image that cannot be written, a folder that vanished, a setting
  // that is no number) ends it where it stopped; what it wrote before stays. The person is told,
  // so that a half-written export is never taken for a finished one.
  try {
    host.SetProgressPosition(0);
    host.Repaint();
    if (!target.run) {
      return ExportOutcome::Finished;
    }
    FileOutputFolder output(path.folder, host);
    SaveContext context{document, path, host, output};
    return target.run(context);
  } catch (const std::exception& error) {
    host.ShowError(Sprintf("Экспорт прерван из-за ошибки: %s", error.what()));
  } catch (...) {
    host.ShowError("Экспорт прерван из-за непредвиденной ошибки.");
  }
  return ExportOutcome::Finished;
}

}  // namespace lorventa
