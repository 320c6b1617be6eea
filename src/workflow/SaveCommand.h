#pragma once
// The Save command after its dialog: the chosen path split into the parts the exports build their
// file names from, and one target run in a fresh output folder under a trap that turns whatever
// the export throws into an error box.

#include "workflow/Document.h"
#include "workflow/Host.h"
#include "workflow/SaveTargets.h"

#include <expected>
#include <filesystem>

namespace lorventa {

SavePath SplitSavePath(const std::filesystem::path& chosen);

// Starts the Save command's share of the log numbering; runs before the dialog, so a cancelled
// Save still numbers the next command's lines after the previous command's.
void BeginSaveCommand(Document& document);

// Resets the gauge and runs the target. Refused: the person answered Нет to replacing a file. A
// Fatal is the export's own (a file that cannot be created or written); the caller shows it and
// ends the program. An exception ends the run with an error box and counts as finished.
std::expected<ExportOutcome, Fatal> RunSaveCommand(Document& document,
                                                   Host& host,
                                                   const SaveTargetDescriptor& target,
                                                   const SavePath& path);

}  // namespace lorventa
