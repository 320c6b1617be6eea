#pragma once
// The Save command after its dialog: the chosen path split into the parts the exports build their
// file names from, one export dispatched by the dialog's file type under a trap that swallows
// whatever the export throws, and the overwrite protocol every export follows per file.

#include "workflow/Document.h"
#include "workflow/Host.h"
#include "workflow/OpenLibrary.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa {

// Numbered as the save dialog numbers its file types (its filter index).
enum class SaveTarget : int { Expedition = 1, Pads = 2, Kicad = 3, ImageSet = 4 };

struct SavePath {
  std::filesystem::path folder;  // the chosen file's folder
  std::string name;              // the file name without its extension (UTF-8)
  std::string extension;         // with its dot; "" when there is none
};

SavePath SplitSavePath(const std::filesystem::path& chosen);

// One export run's answers to "Перезаписать?": asks only for files that exist, and asks nothing
// more once the person answered "Всё". A fresh object per run, so "Всё" never carries over.
class OverwriteConfirmation {
 public:
  explicit OverwriteConfirmation(Host& host) : mHost(host) {}

  // True: write the file. False: the person answered "Нет" and the export ends at once, writing
  // nothing further and showing no closing message.
  bool MayWrite(const std::filesystem::path& file);
  bool OverwriteAll() const { return mOverwriteAll; }

 private:
  Host& mHost;
  bool mOverwriteAll = false;
};

struct SaveContext {
  Document& document;
  const SavePath& path;
  Host& host;
  OverwriteConfirmation& overwrite;
};

// An export's own fatal condition (an output file that cannot be created) comes back as a value;
// anything it throws is swallowed by the trap.
using ExportFunction = std::function<std::expected<void, Fatal>(SaveContext&)>;

struct SaveTargetEntry {
  SaveTarget target;
  ExportFunction run;
};

// The targets an export has registered; only these are offered in the menus and the dialog.
class SaveTargets {
 public:
  // A second registration of the same target replaces the first.
  void Register(SaveTarget target, ExportFunction run);
  const SaveTargetEntry* Find(SaveTarget target) const;
  // In target order.
  std::span<const SaveTargetEntry> Entries() const { return mEntries; }
  bool Empty() const { return mEntries.empty(); }

 private:
  std::vector<SaveTargetEntry> mEntries;
};

// The save dialog's description and patterns of a target's file type.
struct SaveFileType {
  std::string_view description;
  std::vector<std::string_view> patterns;
};
SaveFileType FileTypeOf(SaveTarget target);

// Starts the Save command's share of the log numbering; runs before the dialog, so a cancelled
// Save still numbers the next command's lines after the previous command's.
void BeginSaveCommand(Document& document);

// Splits the chosen path, resets the gauge and runs the target's export. A target that is not
// registered does nothing.
std::expected<void, Fatal> RunSaveCommand(Document& document,
                                          Host& host,
                                          const SaveTargets& targets,
                                          const std::filesystem::path& chosen,
                                          SaveTarget target);

}  // namespace lorventa
