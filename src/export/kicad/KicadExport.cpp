/*
 * Runs one legacy export from the first question to the closing text. Both files are settled and
 * opened first; then settings and names are worked out once and shared by the symbol and module
 * halves through one KicadRun, so both halves use the same module names. Errors from creating or
 * closing a file are returned as the unexpected value.
 */
#include "export/kicad/KicadExport.h"

#include "core/Printf.h"
#include "export/kicad/KicadNames.h"
#include "export/kicad/KicadRun.h"
#include "export/kicad/KicadRunSteps.h"
#include "export/kicad/KicadSettings.h"
#include "export/kicad/ModuleLibrary.h"
#include "export/kicad/SchematicLibrary.h"

#include <string>

namespace lorventa {

ExportResult ExportKicad(ExportJob& job) {
  constexpr std::string_view kFormat = "KICAD";
  kicad::StartKicadRun(job);

  const std::string libName = job.baseName + ".lib";
  const std::string modName = job.baseName + ".mod";
  const std::string libQuestion = Sprintf("Файл \"%s.lib\" уже существует!", job.baseName);
  const std::string modQuestion = Sprintf("Файл \"%s.mod\" уже существует!", job.baseName);
  if (!job.output.Confirm(libName, libQuestion) || !job.output.Confirm(modName, modQuestion)) {
    return ExportOutcome::Refused;
  }
  auto lib = job.output.Create({libName, libQuestion, "Не удалось создать LIB-файл!", kFormat});
  if (!lib) {
    return std::unexpected(lib.error());
  }
  // Create answers on two levels: an outer error is a failure, while a null file inside a good
  // result counts as a refusal.
  if (!*lib) {
    return ExportOutcome::Refused;
  }
  auto mod = job.output.Create({modName, modQuestion, "Не удалось создать MOD-файл!", kFormat});
  if (!mod) {
    return std::unexpected(mod.error());
  }
  if (!*mod) {
    return ExportOutcome::Refused;
  }

  const kicad::KicadSettings settings = kicad::ReadKicadSettings(job.settings);
  const kicad::KicadNames names = kicad::AssignKicadNames(job.library, job.selection, settings);
  ThreadPool pool(job.threads);
  // KicadRun holds only references, so settings, names and pool must stay alive in this scope
  // until both libraries are written.
  const kicad::KicadRun run{job.library, job.selection, settings, names,
                            job.log,     job.progress,  pool};
  const std::time_t now = job.clock();

  kicad::StartComponents(job, kFormat);
  const int components = kicad::WriteSchematicLibrary(run, **lib, now);
  // A failed close ends the run here, before any module is written, although the module file
  // already exists.
  if (auto closed = (*lib)->Close(); !closed) {
    return std::unexpected(closed.error());
  }
  kicad::StartModules(job, "Формирование файла модулей.");
  const int modules = kicad::WriteModuleLibrary(run, **mod, now);
  if (auto closed = (*mod)->Close(); !closed) {
    return std::unexpected(closed.error());
  }
  kicad::FinishKicadRun(job, kFormat, components, modules);
  return ExportOutcome::Finished;
}

}  // namespace lorventa
