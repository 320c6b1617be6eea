#pragma once
// What the walks over parts and cells share within one KiCad run: the library and the check
// marks, the settings as read at the run's start, the names settled before writing, the log and
// the progress, and the threads that build the components and modules.

#include "core/MessageLog.h"
#include "core/Progress.h"
#include "core/ThreadPool.h"
#include "export/kicad/KicadNames.h"
#include "export/kicad/KicadSettings.h"
#include "library/Library.h"
#include "library/Selection.h"

namespace lorventa::kicad {

struct KicadRun {
  const Library& library;
  const Selection& selection;
  const KicadSettings& settings;
  const KicadNames& names;
  MessageLog& log;
  Progress& progress;
  ThreadPool& pool;
};

}  // namespace lorventa::kicad
