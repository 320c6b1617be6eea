#pragma once
// The save targets this build offers, each describing itself: its name for lorventa-convert --to,
// the object name and caption of its menu item, its file type in the save dialog and its run.
// The menus, the save dialog, --to and --help are all built from here, so a new target is one
// registration and nothing else names it.

#include "core/Fatal.h"
#include "export/common/ExportJob.h"
#include "export/common/OutputFolder.h"
#include "workflow/Document.h"
#include "workflow/Host.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa {

struct SavePath {
  std::filesystem::path folder;  // the chosen file's folder
  std::string name;              // the file name without its extension (UTF-8)
  std::string extension;         // with its dot; "" when there is none
};

// What a target's run gets: the open document, the chosen path, the person, and this run's output
// folder (the chosen folder, asking before replacing a file that was there before).
struct SaveContext {
  Document& document;
  const SavePath& path;
  Host& host;
  OutputFolder& output;
};

using SaveRun = std::function<std::expected<ExportOutcome, Fatal>(SaveContext&)>;

struct SaveTargetDescriptor {
  std::string cliName;         // lorventa-convert --to: "expedition", "pads", "kicad", "images"
  std::string menuObjectName;  // the item of the SaveAs menu: "SaveHKP", "SaveBMP", ...
  std::string menuCaption;     // UTF-8
  // Some targets are reached only through the save dialog's file type; their items stay off.
  bool menuItemEnabled = true;
  std::string fileTypeLabel;          // the save dialog's file type: "PADS (c, d, p)"
  std::vector<std::string> patterns;  // "*.c", "*.d", "*.p"
  SaveRun run;
  // What every output name of a run with this base name (UTF-8) starts with, once the target's
  // filters have had it: two runs into one folder with equal stems write the same files. Empty:
  // the base name itself.
  std::function<std::string(const Settings&, std::string_view baseName)> outputStem = {};
};

// The stem of the target's outputs for a base name (see outputStem).
std::string OutputStem(const SaveTargetDescriptor& target,
                       const Settings& settings,
                       std::string_view baseName);

class SaveTargets {
 public:
  // Listed in registration order; a second target of the same cliName replaces the first.
  void Register(SaveTargetDescriptor target);
  std::span<const SaveTargetDescriptor> Entries() const { return mEntries; }
  bool Empty() const { return mEntries.empty(); }
  // nullptr when no target has this name.
  const SaveTargetDescriptor* Find(std::string_view cliName) const;

 private:
  std::vector<SaveTargetDescriptor> mEntries;
};

// An export run on the document: the job built from the context, the closing text shown in the
// result window when it finished.
ExportResult RunExport(SaveContext& context,
                       const std::function<ExportResult(ExportJob&)>& exportFunction);

}  // namespace lorventa
