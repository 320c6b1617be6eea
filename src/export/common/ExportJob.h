#pragma once
// What an export reads and where it writes. Each target is a function ExportX(ExportJob&) ->
// ExportResult; it takes names through its filters, reads the settings at the moment of use, logs
// its findings, drives the progress and writes only through the output folder.

#include "core/Fatal.h"
#include "core/MessageLog.h"
#include "core/Progress.h"
#include "core/ThreadPool.h"
#include "export/common/OutputFolder.h"
#include "library/Library.h"
#include "library/Selection.h"
#include "settings/Settings.h"

#include <ctime>
#include <expected>
#include <functional>
#include <string>

namespace lorventa {

// Refused: the person answered Нет to replacing a file; nothing further was written and no
// closing text is shown (the batch converter exits with 4). Stopped: the export ended early on a
// condition of its own that is no reason to end the program; its closingText is then shown as an
// error box, and what it wrote before stays (the batch converter exits with 1).
enum class ExportOutcome { Finished, Refused, Stopped };

struct ExportJob {
  Library& library;  // changed only where a target's rules say so
  const Selection& selection;
  const Settings& settings;
  MessageLog& log;
  OutputFolder& output;
  Progress& progress;
  std::string baseName;  // the chosen file name without its extension (UTF-8)
  // The result window's text, set by the export when it finishes; the error box's when it stopped.
  std::string closingText;
  // Dates and timestamps written into files; tests fix it. Read on the calling thread only, in
  // the order of the items it dates.
  std::function<std::time_t()> clock = [] { return std::time(nullptr); };
  // The threads that build an output file's records, the calling thread included. Files, log
  // and progress are the same for every number: the records are written in their order, and the
  // progress and the output folder are only ever called on the calling thread.
  unsigned threads = 1;
};

// How the records of one output file go to the threads: a few at a time, and no more waiting to
// be written than a few for every thread.
constexpr MapWindow kRecordWindow{.grain = 4, .ahead = 0};

using ExportResult = std::expected<ExportOutcome, Fatal>;

}  // namespace lorventa
