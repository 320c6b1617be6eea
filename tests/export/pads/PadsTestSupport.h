#pragma once
// A library built in memory, exported to PADS into a memory folder at a fixed time, with every
// PADS option that forces a size or a case switched off unless a test switches it on.

#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "core/Printf.h"
#include "core/Progress.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/pads/PadsExport.h"
#include "library/Library.h"
#include "library/Selection.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace lorventa::pads {

// 2023-11-14 22:13:20 UTC; the tests run in UTC.
constexpr std::time_t kNow = 1700000000;
inline const std::string kStamp = "2023.11.14.22.13.20";

inline void SwitchOffForcedSizes(Settings& settings) {
  for (const FlagSetting flag :
       {FlagSetting::PS_OnLineAssyDef, FlagSetting::PS_OnLineSilkDef, FlagSetting::PS_OnCellAttrUp,
        FlagSetting::PS_OnSymbolRefDesHeightDef, FlagSetting::PS_OnSymbolTypeHeightDef,
        FlagSetting::PS_OnSymbolPinDesHeightDef, FlagSetting::PS_OnSymbolPinNameHeightDef,
        FlagSetting::PS_OnSymbolTextHeightDef, FlagSetting::PS_OnSymbolLineWidthDef,
        FlagSetting::PS_P2_5__2_54, FlagSetting::PS_OnPartAttrUp}) {
    settings.SetFlag(flag, false);
  }
}

class PadsExportTest : public testing::Test {
 protected:
  PadsExportTest() {
    setenv("TZ", "UTC", 1);
    tzset();
    log.CreateInMemory("t.log");
    library.libraryName = "t";
    SwitchOffForcedSizes(settings);
  }

  // Exports whatever the test put into library; new records start checked.
  ExportResult Export() {
    RebuildNameIndexes(library);
    RebuildKeyIndexes(library);
    selection.Grow(library);
    ExportJob job{library, selection, settings,           log, folder, progress,
                  "lib",   {},        [] { return kNow; }};
    const ExportResult result = ExportPads(job);
    closingText = job.closingText;
    return result;
  }

  // The file's bytes; empty (and a failure) when the run did not write it.
  std::string File(const std::string& extension) const {
    const auto found = folder.files.find("lib" + extension);
    if (found == folder.files.end()) {
      ADD_FAILURE() << "lib" << extension << " was not written";
      return {};
    }
    return found->second;
  }

  int AddTextStyle(TextStyle style) {
    library.textStyles.push_back(std::move(style));
    return static_cast<int>(library.textStyles.size()) - 1;
  }
  Symbol& AddSymbol(std::string name) {
    Symbol& symbol = library.symbols.emplace_back();
    symbol.index = static_cast<int>(library.symbols.size()) - 1;
    symbol.name = std::move(name);
    return symbol;
  }
  Part& AddPart(std::string name, int cell) {
    Part& part = library.parts.emplace_back();
    part.index = static_cast<int>(library.parts.size()) - 1;
    part.name = std::move(name);
    part.refDesPrefix = "U";
    part.cell = cell;
    return part;
  }
  // A cell whose graphics have the given names; layers are added through Slot.
  int AddCell(std::string name, std::initializer_list<std::string> graphics) {
    Cell& cell = library.cells.emplace_back();
    cell.name = std::move(name);
    for (const std::string& graphic : graphics) {
      cell.graphics.emplace_back().name = graphic;
    }
    return static_cast<int>(library.cells.size()) - 1;
  }
  // The key of a layer of a cell graphic, the layer added when it is new.
  ItemKey Slot(int cell, int graphic, int layer) {
    const ItemKey key = LayerKey::For(cell, graphic, layer);
    library.cells[static_cast<std::size_t>(cell)]
        .graphics[static_cast<std::size_t>(graphic)]
        .AddLayer(layer, key);
    return key;
  }
  PadInstance& AddPad(ItemKey key, int padNum, int padStyle, double x, double y) {
    PadInstance& pad = library.cellPads.emplace_back();
    pad.key = key;
    pad.padNum = padNum;
    pad.padStyle = padStyle;
    pad.x = x;
    pad.y = y;
    pad.pinDes = std::to_string(padNum);
    return pad;
  }

  static bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
  }

  Library library;
  Selection selection;
  Settings settings;
  MessageLog log;
  MemoryOutputFolder folder;
  QuietProgress progress;
  std::string closingText;
};

}  // namespace lorventa::pads
