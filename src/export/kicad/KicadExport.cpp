#include "export/kicad/KicadExport.h"

#include "core/Printf.h"
#include "export/common/ClosingText.h"
#include "export/kicad/KicadNames.h"
#include "export/kicad/KicadRun.h"
#include "export/kicad/KicadSettings.h"
#include "export/kicad/ModuleLibrary.h"
#include "export/kicad/SchematicLibrary.h"

#include <string>

namespace lorventa {

ExportResult ExportKicad(ExportJob& job) {
  const Library& library = job.library;
  int checked = 0;
  for (std::size_t p = 0; p < library.parts.size(); ++p) {
    checked += job.selection.PartChecked(p) ? 1 : 0;
  }
  for (std::size_t c = 0; c < library.cells.size(); ++c) {
    checked += job.selection.CellChecked(c) ? 1 : 0;
  }
  job.progress.SetProgressMax(checked);
  job.progress.SetProgressPosition(0);

  const std::string libName = job.baseName + ".lib";
  const std::string modName = job.baseName + ".mod";
  const std::string libQuestion = Sprintf("Файл \"%s.lib\" уже существует!", job.baseName);
  const std::string modQuestion = Sprintf("Файл \"%s.mod\" уже существует!", job.baseName);
  if (!job.output.Confirm(libName, libQuestion) || !job.output.Confirm(modName, modQuestion)) {
    return ExportOutcome::Refused;
  }
  auto lib = job.output.Create({libName, libQuestion, "Не удалось создать LIB-файл!", "KICAD"});
  if (!lib) {
    return std::unexpected(lib.error());
  }
  if (!*lib) {
    return ExportOutcome::Refused;
  }
  auto mod = job.output.Create({modName, modQuestion, "Не удалось создать MOD-файл!", "KICAD"});
  if (!mod) {
    return std::unexpected(mod.error());
  }
  if (!*mod) {
    return ExportOutcome::Refused;
  }

  const kicad::KicadSettings settings = kicad::ReadKicadSettings(job.settings);
  const kicad::KicadNames names = kicad::AssignKicadNames(library, job.selection, settings);
  const kicad::KicadRun run{library, job.selection, settings, names, job.log, job.progress};
  const std::time_t now = job.clock();

  job.progress.SetStatusText("Формирование файла компонентов.");
  job.progress.Repaint();
  job.log.Section("Формирование библиотеки для KICAD.");
  job.log.Section("Компоненты:");
  const int components = kicad::WriteSchematicLibrary(run, **lib, now);
  if (auto closed = (*lib)->Close(); !closed) {
    return std::unexpected(closed.error());
  }

  job.progress.SetStatusText("Формирование файла модулей.");
  job.progress.Repaint();
  job.log.Section("Модули:");
  const int modules = kicad::WriteModuleLibrary(run, **mod, now);
  if (auto closed = (*mod)->Close(); !closed) {
    return std::unexpected(closed.error());
  }

  job.progress.SetStatusText("Библиотека для KICAD сконвертирована успешно!");
  job.progress.Repaint();
  job.closingText = ExportClosingText(
      Sprintf("Библиотека \"%s\" была успешно записана в формате KICAD:\r\nкомпонентов - %i; "
              "модулей - %i.",
              library.libraryName, components, modules),
      job.log);
  job.progress.SetProgressPosition(0);
  job.progress.SetStatusText("");
  job.log.Section(job.closingText);
  return ExportOutcome::Finished;
}

}  // namespace lorventa
