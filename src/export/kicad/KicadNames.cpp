#include "export/kicad/KicadNames.h"

#include "export/kicad/KicadText.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lorventa::kicad {
namespace {

PartVerdict Judge(const Library& library, const Part& part, const KicadSettings& settings) {
  for (const int pin : library.keys.partPins.Find(part.index)) {
    if (library.partPins[static_cast<std::size_t>(pin)].partNum == -1) {
      return PartVerdict::SharedPin;
    }
  }
  if (part.cell == kNoIndex && !settings.partsWithoutModule) {
    return PartVerdict::NoModule;
  }
  if (part.numParts == 0 && !settings.partsWithoutSymbol) {
    return PartVerdict::NoSymbol;
  }
  return PartVerdict::Written;
}

std::string WithSuffix(std::string_view name, int suffix) {
  std::string out(name);
  if (suffix > 1) {
    out += '_';
    out += std::to_string(suffix);
  }
  return out;
}

// Names handed out first come, first served. The next suffix to try is kept per base name, so a
// name shared by thousands of items costs no more than a few.
class NameRegister {
 public:
  // The suffix (1: none) that makes every one of names free under base, trying the plain base
  // first; met is the owner of the first name that was taken.
  template <class Fits>
  int FreeSuffix(const std::string& base, Fits fits) {
    if (fits(1)) {
      return 1;
    }
    int& next = mNext.try_emplace(base, 2).first->second;
    int suffix = next;
    while (!fits(suffix)) {
      ++suffix;
    }
    next = suffix + 1;
    return suffix;
  }
  // The owner of name, or kNoIndex.
  int Owner(const std::string& name) const {
    const auto found = mOwners.find(name);
    return found == mOwners.end() ? kNoIndex : found->second;
  }
  void Take(std::string name, int owner) { mOwners.try_emplace(std::move(name), owner); }

 private:
  std::unordered_map<std::string, int> mOwners;
  std::unordered_map<std::string, int> mNext;
};

void NameCell(const Cell& cell,
              int index,
              const KicadSettings& settings,
              NameRegister& modules,
              CellNames& names) {
  const std::string base = BareToken(settings.cellNames.Apply(cell.name));
  const std::size_t count = GraphicCount(cell);
  names.graphics.resize(count);
  names.metGraphic.assign(count, kNoIndex);
  // Two graphics of one cell that meet keep apart through the later graphic's name.
  std::unordered_map<std::string, int> own;
  for (std::size_t g = 0; g < count; ++g) {
    const std::string graphic = BareToken(settings.cellNames.Apply(cell.graphics[g].name));
    std::string name = graphic;
    for (int suffix = 2; own.contains(name); ++suffix) {
      name = WithSuffix(graphic, suffix);
    }
    if (name != graphic) {
      names.metGraphic[g] = own.at(graphic);
    }
    own.emplace(name, static_cast<int>(g));
    names.graphics[g] = std::move(name);
  }
  const auto moduleName = [&](int suffix, std::size_t g) {
    return WithSuffix(base, suffix) + "." + names.graphics[g];
  };
  const int suffix = modules.FreeSuffix(base, [&](int candidate) {
    for (std::size_t g = 0; g < count; ++g) {
      if (modules.Owner(moduleName(candidate, g)) != kNoIndex) {
        return false;
      }
    }
    return true;
  });
  if (suffix > 1) {
    for (std::size_t g = 0; g < count && names.metCell == kNoIndex; ++g) {
      names.metCell = modules.Owner(moduleName(1, g));
    }
  }
  names.cell = WithSuffix(base, suffix);
  for (std::size_t g = 0; g < count; ++g) {
    modules.Take(moduleName(suffix, g), index);
  }
}

}  // namespace

std::string KicadNames::ModuleName(std::size_t cell, std::size_t graphic) const {
  const CellNames& names = cells[cell];
  return names.cell + "." + names.graphics[graphic];
}

std::size_t GraphicCount(const Cell& cell) {
  std::size_t count = 0;
  while (count < cell.graphics.size() && count < static_cast<std::size_t>(kMaxGraphics)
         && !cell.graphics[count].name.empty()) {
    ++count;
  }
  return count;
}

KicadNames AssignKicadNames(const Library& library,
                            const Selection& selection,
                            const KicadSettings& settings) {
  KicadNames names;
  const std::size_t partCount = library.parts.size();
  names.verdicts.assign(partCount, PartVerdict::Unchecked);
  names.parts.resize(partCount);
  names.metPart.assign(partCount, kNoIndex);
  NameRegister partRegister;
  for (std::size_t p = 0; p < partCount; ++p) {
    if (!selection.PartChecked(p)) {
      continue;
    }
    const Part& part = library.parts[p];
    names.verdicts[p] = Judge(library, part, settings);
    if (names.verdicts[p] != PartVerdict::Written) {
      continue;
    }
    const std::string base = BareToken(settings.partNames.Apply(part.name));
    const int suffix = partRegister.FreeSuffix(base, [&](int candidate) {
      return partRegister.Owner(WithSuffix(base, candidate)) == kNoIndex;
    });
    if (suffix > 1) {
      names.metPart[p] = partRegister.Owner(base);
    }
    names.parts[p] = WithSuffix(base, suffix);
    partRegister.Take(names.parts[p], static_cast<int>(p));
  }

  names.cells.resize(library.cells.size());
  NameRegister moduleRegister;
  for (std::size_t c = 0; c < library.cells.size(); ++c) {
    if (selection.CellChecked(c)) {
      NameCell(library.cells[c], static_cast<int>(c), settings, moduleRegister, names.cells[c]);
    }
  }
  // A written part may name a cell that is not written; its $FPLIST still names that cell's
  // modules, under names that no written module takes.
  for (std::size_t p = 0; p < partCount; ++p) {
    const int cell = library.parts[p].cell;
    if (names.verdicts[p] == PartVerdict::Written && cell >= 0
        && static_cast<std::size_t>(cell) < library.cells.size()
        && !selection.CellChecked(static_cast<std::size_t>(cell))
        && !names.cells[static_cast<std::size_t>(cell)].Assigned()) {
      NameCell(library.cells[static_cast<std::size_t>(cell)], cell, settings, moduleRegister,
               names.cells[static_cast<std::size_t>(cell)]);
    }
  }
  return names;
}

}  // namespace lorventa::kicad
