#pragma once
// Everything one open library session owns: the library, its message log and the check marks of
// the four panes (a row index is a record index). Commands take it by reference.

#include "core/MessageLog.h"
#include "library/Library.h"
#include "library/Selection.h"
#include "settings/Settings.h"

#include <filesystem>

namespace lorventa {

struct Document {
  Library library;
  MessageLog log;
  Selection selection;
  Settings settings;
  // The settings file in use; empty until the first activation works it out.
  std::filesystem::path settingsFile;
  // The settings file was found to be no settings file, and the person has been told so; every
  // activation loads the file again, and one notice is enough until it is saved or fixed.
  bool unrecognisedSettingsReported = false;
  // True after an Open that read every record; the commands that need a library check it.
  bool libraryReady = false;
  // The threads a command may build its pieces on, the calling thread included: the desktop
  // program gives it every core, the batch converter its share of -j. What a command writes,
  // logs and shows is the same for every number.
  unsigned threads = 1;
};

}  // namespace lorventa
