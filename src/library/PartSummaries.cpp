#include "library/PartSummaries.h"

#include "core/Cp1251.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lorventa {
namespace {

constexpr std::size_t kMaxGraphicLines = 16;
constexpr std::size_t kMaxSymbolLines = 16;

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

void BuildPartSummaries(Library& library) {
  // Pins grouped by part in one pass: this runs before the key indexes are built.
  std::vector<std::vector<const PartPin*>> pinsOfPart(library.parts.size());
  for (const PartPin& pin : library.partPins) {
    if (pin.key >= 0 && static_cast<std::size_t>(pin.key) < pinsOfPart.size()) {
      pinsOfPart[static_cast<std::size_t>(pin.key)].push_back(&pin);
    }
  }
  library.partSummaries.clear();
  library.partSummaries.reserve(library.parts.size());
  for (std::size_t i = 0; i < library.parts.size(); ++i) {
    PartSummary summary;
    summary.graphicEntries = GraphicEntries(library, library.parts[i]);
    summary.symbolEntries = SymbolEntries(library, pinsOfPart[i]);
    library.partSummaries.push_back(std::move(summary));
  }
}

}  // namespace lorventa
