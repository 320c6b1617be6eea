/*
 * Runs the export in a fixed order: it settles settings and names, asks about every target file,
 * creates the symbol file and the footprint folder, then writes the symbols and after them the
 * footprints. One KicadRun, holding the job's data and the thread pool, is shared by both writers.
 * A failure leaves as the error of the result, a declined question as Refused.
 */
#include "export/kicad6/Kicad6Export.h"

#include "core/Printf.h"
#include "export/kicad/KicadNames.h"
#include "export/kicad/KicadRun.h"
#include "export/kicad/KicadRunSteps.h"
#include "export/kicad/KicadSettings.h"
#include "export/kicad6/FootprintFiles.h"
#include "export/kicad6/FootprintLibrary.h"
#include "export/kicad6/SymbolLibrary.h"

#include <string>

namespace lorventa {

ExportResult ExportKicad6(ExportJob& job) {
  constexpr std::string_view kFormat = "KiCad 6";
  kicad::StartKicadRun(job);

  const kicad::KicadSettings settings = kicad::ReadKicadSettings(job.settings);
  const kicad::KicadNames names = kicad::AssignKicadNames(job.library, job.selection, settings);
  ThreadPool pool(job.threads);
  const kicad::KicadRun run{job.library, job.selection, settings, names,
                            job.log,     job.progress,  pool};
  const std::string symName = job.baseName + ".kicad_sym";
  const std::string folder = job.baseName + ".pretty";
  // One FootprintFiles serves the questions below, the footprint references inside the symbols and
  // the writing of the files, so all three use the same names.
  const kicad6::FootprintFiles files(run, folder);

  const std::string symQuestion = Sprintf("Файл \"%s.kicad_sym\" уже существует!", job.baseName);
  if (!job.output.Confirm(symName, symQuestion)) {
    return ExportOutcome::Refused;
  }
  for (const kicad6::FootprintFile& file : files.Files()) {
    if (!job.output.Confirm(file.relative, kicad6::FootprintQuestion(file))) {
      return ExportOutcome::Refused;
    }
  }
  auto sym =
      job.output.Create({symName, symQuestion, "Не удалось создать KICAD_SYM-файл!", kFormat});
  if (!sym) {
    return std::unexpected(sym.error());
  }
  // Create has three results: an error, an empty value when the person declines, or the open file.
  if (!*sym) {
    return ExportOutcome::Refused;
  }
  if (auto made = job.output.CreateFolder(folder); !made) {
    return std::unexpected(made.error());
  }

  kicad::StartComponents(job, kFormat);
  const int components = kicad6::WriteSymbolLibrary(
      run, **sym, job.baseName, [&](const std::string& module) { return files.NameOf(module); });
  // Close can fail as well, so the export goes on to the modules only after it succeeds.
  if (auto closed = (*sym)->Close(); !closed) {
    return std::unexpected(closed.error());
  }
  kicad::StartModules(job, "Формирование файлов модулей.");
  const auto modules = kicad6::WriteFootprintLibrary(run, job.output, files);
  if (!modules) {
    return std::unexpected(modules.error());
  }
  if (modules->refused) {
    return ExportOutcome::Refused;
  }
  kicad::FinishKicadRun(job, kFormat, components, modules->modules);
  return ExportOutcome::Finished;
}

}  // namespace lorventa
