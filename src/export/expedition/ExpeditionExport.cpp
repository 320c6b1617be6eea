/*
 * Runs the four HKP writers in a fixed order over one shared ExpeditionRun, which carries the
 * filters, the unit and the counters from one to the next. If all finish, the counters become the
 * closing text for the job and the log.
 */
#include "export/expedition/ExpeditionExport.h"

#include "export/common/ClosingText.h"
#include "export/expedition/CellLibrary.h"
#include "export/expedition/ExpeditionRun.h"
#include "export/expedition/PadstackLibrary.h"
#include "export/expedition/PartsDatabase.h"
#include "export/expedition/SymbolFiles.h"

#include <algorithm>

namespace lorventa {
namespace {

int CheckedCount(const std::vector<bool>& rows) {
  return static_cast<int>(std::count(rows.begin(), rows.end(), true));
}

}  // namespace

ExportResult ExportExpedition(ExportJob& job, HkpEncryptor& encryptor) {
  using namespace expedition;
  job.log.Section("Формирование библиотеки для Expedition.");
  const Selection& selection = job.selection;
  // Cells count once here however many graphics they have, matching the single progress step per
  // cell in WriteCellLibrary.
  job.progress.SetProgressMax(CheckedCount(selection.padStyles) + CheckedCount(selection.cells)
                              + CheckedCount(selection.symbols) + CheckedCount(selection.parts));
  ExpeditionRun run(job, encryptor);
  job.library.hkpUnitIndex = job.settings.Choice(ChoiceSetting::MG_Units);

  for (ExportResult (*write)(ExpeditionRun&) :
       {&WritePadstackLibrary, &WriteCellLibrary, &WriteSymbolFiles, &WritePartsDatabase}) {
    const ExportResult written = write(run);
    // An error or a Нет ends the export at once; files already written stay, and no closing text
    // is set.
    if (!written || *written != ExportOutcome::Finished) {
      return written;
    }
  }

  const std::string head = Sprintf(
      "Библиотека \"%s\" была успешно записана в формате HKP для Expedition:\r\nКП - %i; "
      "корпусов - %i; УГО - %i; компонентов - %i.",
      job.library.libraryName, run.padStylesWritten, run.cellGraphicsWritten, run.symbolsWritten,
      run.partsWritten);
  job.closingText = ExportClosingText(head, job.log);
  job.progress.SetProgressPosition(0);
  job.progress.SetStatusText({});
  job.log.WriteText(Sprintf("\r\n\t%s\r\n", job.closingText));
  return ExportOutcome::Finished;
}

ExportResult ExportExpedition(ExportJob& job) {
  // Lives on this stack frame, which outlasts the run that refers to it.
  NoHkpEncryptor nobody;
  return ExportExpedition(job, nobody);
}

}  // namespace lorventa
