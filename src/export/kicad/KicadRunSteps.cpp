/*
 * Moves the gauge, status line and log through an export. The order is StartKicadRun,
 * StartComponents, StartModules, FinishKicadRun, with each half's writing after its own start
 * step; the state they share is the job's progress, log and closing text.
 */
#include "export/kicad/KicadRunSteps.h"

#include "core/Printf.h"
#include "export/common/ClosingText.h"

namespace lorventa::kicad {

// One gauge spans both halves, so parts and cells are added together: 3 checked parts and 2
// checked cells give a maximum of 5.
void StartKicadRun(ExportJob& job) {
  int checked = 0;
  for (std::size_t p = 0; p < job.library.parts.size(); ++p) {
    checked += job.selection.PartChecked(p) ? 1 : 0;
  }
  for (std::size_t c = 0; c < job.library.cells.size(); ++c) {
    checked += job.selection.CellChecked(c) ? 1 : 0;
  }
  job.progress.SetProgressMax(checked);
  job.progress.SetProgressPosition(0);
}

void StartComponents(ExportJob& job, std::string_view format) {
  job.progress.SetStatusText("Формирование файла компонентов.");
  job.progress.Repaint();
  job.log.Section(Sprintf("Формирование библиотеки для %s.", format));
  job.log.Section("Компоненты:");
}

void StartModules(ExportJob& job, std::string_view filesText) {
  job.progress.SetStatusText(filesText);
  job.progress.Repaint();
  job.log.Section("Модули:");
}

void FinishKicadRun(ExportJob& job, std::string_view format, int components, int modules) {
  job.progress.SetStatusText(Sprintf("Библиотека для %s сконвертирована успешно!", format));
  job.progress.Repaint();
  // The log is passed in before this text is added to it as a section, so the text cannot draw on
  // itself.
  job.closingText = ExportClosingText(
      Sprintf("Библиотека \"%s\" была успешно записана в формате %s:\r\nкомпонентов - %i; "
              "модулей - %i.",
              job.library.libraryName, format, components, modules),
      job.log);
  job.progress.SetProgressPosition(0);
  job.progress.SetStatusText("");
  job.log.Section(job.closingText);
}

}  // namespace lorventa::kicad
