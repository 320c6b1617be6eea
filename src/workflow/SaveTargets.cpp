/*
 * Keeps the list of save targets and gives their runs a common frame. RunExport builds an
 * ExportJob from the context, lets the given function fill in the closing text, then flushes the
 * log and shows that text according to the outcome.
 */
#include "workflow/SaveTargets.h"

#include <algorithm>

namespace lorventa {

void SaveTargets::Register(SaveTargetDescriptor target) {
  const auto same = std::find_if(
      mEntries.begin(), mEntries.end(),
      [&](const SaveTargetDescriptor& entry) { return entry.cliName == target.cliName; });
  // The replacement takes over the old entry's position, so the listing order does not change.
  if (same != mEntries.end()) {
    *same = std::move(target);
    return;
  }
  mEntries.push_back(std::move(target));
}

// The pointer refers into the vector; a later Register may move the entries and leave it dangling.
const SaveTargetDescriptor* SaveTargets::Find(std::string_view cliName) const {
  for (const SaveTargetDescriptor& entry : mEntries) {
    if (entry.cliName == cliName) {
      return &entry;
    }
  }
  return nullptr;
}

std::string OutputStem(const SaveTargetDescriptor& target,
                       const Settings& settings,
                       std::string_view baseName) {
  return target.outputStem ? target.outputStem(settings, baseName) : std::string(baseName);
}

ExportResult RunExport(SaveContext& context,
                       const std::function<ExportResult(ExportJob&)>& exportFunction) {
  Document& document = context.document;
  // The clock keeps its default, the system's time: an empty one would end every export that
  // dates its files.
  ExportJob job{document.library, document.selection, document.settings, document.log,
                context.output,   context.host,       context.path.name, {}};
  job.threads = document.threads;
  const ExportResult result = exportFunction(job);
  // Flushed before any window opens, so the log on disk is up to date while the person reads the
  // result.
  document.log.Flush();
  if (result && *result == ExportOutcome::Finished && !job.closingText.empty()) {
    context.host.ShowResult(job.closingText);
  } else if (result && *result == ExportOutcome::Stopped) {
    // Refused and Fatal results show nothing here; they only go back to the caller.
    context.host.ShowError(job.closingText);
  }
  return result;
}

}  // namespace lorventa
