/*
 * Runs the PADS export: it opens the log section, sets the progress range, asks about the three
 * target files and then writes symbols, decals and part types in that order. Each goes through
 * WriteFile, which creates the file, lets a callback fill it and closes it. The first error,
 * refusal or stop ends the run. The writers share one PadsRun, whose counts go into the closing
 * text.
 */
#include "export/pads/PadsExport.h"

#include "core/Printf.h"
#include "export/common/ClosingText.h"
#include "export/pads/PartTypes.h"
#include "export/pads/PcbDecals.h"
#include "export/pads/SchematicDecals.h"

#include <string>

namespace lorventa::pads {
namespace {

constexpr std::string_view kCannotCreate = "Не удалось создать файл!";

struct PadsFile {
  std::string_view extension;
  std::string_view item;  // what the file holds, for the folder's register
};

constexpr PadsFile kSymbolFile{".c", "УГО PADS"};
constexpr PadsFile kDecalFile{".d", "корпуса PADS"};
constexpr PadsFile kPartFile{".p", "компоненты PADS"};

std::string FileName(const ExportJob& job, const PadsFile& kind) {
  return job.baseName + std::string(kind.extension);
}

std::string Question(std::string_view name) {
  return Sprintf("Файл \"%s\" уже существует!", name);
}

int CheckedCount(const std::vector<bool>& rows) {
  int count = 0;
  for (const bool checked : rows) {
    count += checked ? 1 : 0;
  }
  return count;
}

// Writes one file through write; Refused only when the person declined it after all.
template <class WriteBody>
std::expected<ExportOutcome, Fatal> WriteFile(ExportJob& job,
                                              const PadsFile& kind,
                                              WriteBody&& write) {
  // The name and question are built by the same helpers as in the first round of questions, so
  // Create gets the same values that Confirm got.
  const std::string name = FileName(job, kind);
  const std::string question = Question(name);
  auto created = job.output.Create({name, question, kCannotCreate, kind.item});
  if (!created) {
    return std::unexpected(created.error());
  }
  // An error and a refusal arrive separately: the outer value is missing after a failure, the
  // inner one after a no.
  if (!*created) {
    return ExportOutcome::Refused;
  }
  OutputFile& file = **created;
  write(file);
  // A failed close is reported like a failed creation, so Finished also means that the file was
  // closed.
  if (const auto closed = file.Close(); !closed) {
    return std::unexpected(closed.error());
  }
  return ExportOutcome::Finished;
}

}  // namespace

ExportResult ExportPads(ExportJob& job) {
  job.log.Section("Формирование библиотеки для PADS");
  ThreadPool pool(job.threads);
  PadsRun run{.library = job.library,
              .selection = job.selection,
              .settings = job.settings,
              .log = job.log,
              .progress = job.progress,
              .clock = job.clock,
              .pool = pool};
  // The range is the sum of the checked rows: 3 cells, 5 symbols and 2 parts give 10.
  job.progress.SetProgressMax(CheckedCount(job.selection.cells)
                              + CheckedCount(job.selection.symbols)
                              + CheckedCount(job.selection.parts));
  job.progress.SetProgressPosition(0);

  // The person answers for all three files before any is written.
  for (const PadsFile& kind : {kSymbolFile, kDecalFile, kPartFile}) {
    const std::string name = FileName(job, kind);
    if (!job.output.Confirm(name, Question(name))) {
      return ExportOutcome::Refused;
    }
  }

  // WriteFile reports only on the file itself, so the callback leaves its own result in this
  // variable.
  SchematicDecalsEnd symbols = SchematicDecalsEnd::Written;
  auto written = WriteFile(job, kSymbolFile, [&](OutputFile& file) {
    job.progress.SetStatusText("Формирование файла УГО.");
    job.progress.Repaint();
    job.log.Section("УГО:");
    symbols = WriteSchematicDecals(run, file);
  });
  // Tested before symbols, because the callback does not run when the file is not created, and
  // symbols then keeps its starting value.
  if (!written || *written == ExportOutcome::Refused) {
    return written;
  }
  if (symbols == SchematicDecalsEnd::TooManyPinLengths) {
    // The error box of the run; the .d and .p files stay as they were.
    job.closingText = "Слишком много разных длин пинов в библиотеке!";
    return ExportOutcome::Stopped;
  }

  job.log.Section("Корпуса:");
  written = WriteFile(job, kDecalFile, [&](OutputFile& file) {
    job.progress.SetStatusText("Формирование файла корпусов.");
    job.progress.Repaint();
    WritePcbDecals(run, file);
  });
  if (!written || *written == ExportOutcome::Refused) {
    return written;
  }

  job.log.Section("Компоненты:");
  written = WriteFile(job, kPartFile, [&](OutputFile& file) {
    job.progress.SetStatusText("Формирование файла компонентов.");
    job.progress.Repaint();
    WritePartTypes(run, file);
  });
  if (!written || *written == ExportOutcome::Refused) {
    return written;
  }

  // The counts are read from run only now, after all three writers have had it.
  job.closingText = ExportClosingText(
      Sprintf("Библиотека \"%s\" была успешно записана для PADS:\r\nкорпусов - %i; УГО - %i; "
              "компонентов - %i.",
              job.library.libraryName, run.pcbDecals, run.schematicDecals, run.partTypes),
      job.log);
  job.progress.SetProgressPosition(0);
  job.progress.SetStatusText("");
  job.log.Section(job.closingText);
  return ExportOutcome::Finished;
}

}  // namespace lorventa::pads
