#include "library/PartSummaries.h"

#include "core/Cp1251.h"
#include "core/ThreadPool.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lorventa {
namespace {

constexpr std::size_t kMaxGraphicLines = 16;
constexpr std::size_t kMaxSymbolLines = 16;
// Enough parts that handing a piece to a thread costs little against their summaries.
constexpr std::size_t kPartsPerPiece = 64;

std::vector<std::string> GraphicEntries(const Library& library, const Part& part) {
  std::vector<std::string> lines;
  if (part.cell >= 0 && static_cast<std::size_t>(part.cell) < library.cells.size()) {
    const Cell& cell = library.cells[static_cast<std::size_t>(part.cell)];
    for (const CellGraphic& graphic : cell.graphics) {
      if (lines.size() == kMaxGraphicLines || !graphic.HasLayer(kPadLayer)) {
        break;
      }
      lines.push_back(cell.name + "." + graphic.name);
    }
  }
  if (lines.size() == kMaxGraphicLines) {
    lines.back() = Utf8ToCp1251(" и т.д.");
  }
  if (lines.empty()) {
    lines.push_back(Utf8ToCp1251("(Нет корпуса)"));
  }
  return lines;
}

std::vector<std::string> SymbolEntries(const Library& library,
                                       std::span<const PartPin* const> pins) {
  auto validSymbol = [&](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < library.symbols.size();
  };
  std::vector<std::string> lines;
  for (const PartPin* pinPointer : pins) {
    if (lines.size() >= kMaxSymbolLines) {
      break;
    }
    const PartPin& pin = *pinPointer;
    if (!validSymbol(pin.symbolRefs[kNormalSymbol])) {
      continue;
    }
    const std::string& normal =
        library.symbols[static_cast<std::size_t>(pin.symbolRefs[kNormalSymbol])].name;
    if (std::find(lines.begin(), lines.end(), normal) != lines.end()) {
      continue;
    }
    for (const int ref : pin.symbolRefs) {
      if (validSymbol(ref)) {
        lines.push_back(library.symbols[static_cast<std::size_t>(ref)].name);
      }
    }
  }
  // A pin adds up to four lines, so the list may run to 19 before its last line gives way.
  if (lines.size() > kMaxSymbolLines - 1) {
    lines.back() = Utf8ToCp1251("\r\n и т.д.");
  }
  if (lines.empty()) {
    lines.push_back(Utf8ToCp1251("(Нет УГО)"));
  }
  return lines;
}

}  // namespace

void BuildPartSummaries(Library& library, ThreadPool& pool) {
  // Pins grouped by part in one pass, in pin order: this runs before the key indexes are built.
  // The groups lie one after another in one array, group i from start[i] to start[i + 1].
  const std::size_t parts = library.parts.size();
  auto partOf = [parts](const PartPin& pin) {
    return pin.key >= 0 && static_cast<std::size_t>(pin.key) < parts
               ? static_cast<std::size_t>(pin.key)
               : parts;
  };
  std::vector<std::size_t> start(parts + 2, 0);
  for (const PartPin& pin : library.partPins) {
    ++start[partOf(pin) + 1];
  }
  for (std::size_t i = 1; i < start.size(); ++i) {
    start[i] += start[i - 1];
  }
  std::vector<const PartPin*> grouped(library.partPins.size());
  std::vector<std::size_t> next(start.begin(), start.end() - 1);
  for (const PartPin& pin : library.partPins) {
    grouped[next[partOf(pin)]++] = &pin;
  }

  library.partSummaries.clear();
  library.partSummaries.resize(parts);
  // Each summary reads the shared records and writes its own entry alone.
  ParallelFor(
      pool, parts,
      [&library, &start, &grouped](std::size_t i) {
        PartSummary& summary = library.partSummaries[i];
        summary.graphicEntries = GraphicEntries(library, library.parts[i]);
        summary.symbolEntries = SymbolEntries(
            library,
            std::span<const PartPin* const>(grouped).subspan(start[i], start[i + 1] - start[i]));
      },
      kPartsPerPiece);
}

void BuildPartSummaries(Library& library) {
  ThreadPool alone(1);
  BuildPartSummaries(library, alone);
}

}  // namespace lorventa
