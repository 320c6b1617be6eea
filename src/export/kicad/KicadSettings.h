#pragma once
// The KiCad settings one run reads, converted once at its start: scales, forced heights and widths,
// the pin-length rule, the rules for parts without a module or symbol, the name filters and the
// pin-type mapping. Numbers typed into the settings that are not numbers take the run's own
// fallbacks. Lengths stay millimetres; the scales turn them into the files' units.

#include "conditioning/NameFilter.h"
#include "settings/Settings.h"

#include <optional>
#include <span>

namespace lorventa::kicad {

// A .mod file counts in tenths of a mil.
constexpr double kModuleScale = 393.7007874015748;
// A .lib file counts in mils; with "2,5 --> 2.54" symbols grow so that 2.5 mm becomes 100 mil.
constexpr double kSymbolScale = 39.37007874015748;
constexpr double kGridSymbolScale = 40;

enum class PinLengthRule { Keep, Fixed, Increment, Multiply };

struct KicadSettings {
  double symbolScale = kSymbolScale;
  // The height settings are millimetres (their labels read мм whatever the Expedition unit), so
  // they scale as the symbols do.
  double settingScale = kSymbolScale;

  // A forced height in millimetres, or none: the text style's own height.
  std::optional<double> refDesHeight;
  std::optional<double> typeHeight;
  std::optional<double> pinDesHeight;
  std::optional<double> pinNameHeight;
  std::optional<double> textHeight;

  PinLengthRule pinLength = PinLengthRule::Keep;
  double pinLengthFix = 5;
  double pinLengthIncrement = 2.5;
  double pinLengthMult = 1;

  bool partsWithoutModule = false;
  bool partsWithoutSymbol = false;

  // Forced line widths in millimetres on the Silk and Assy layers.
  std::optional<double> silkLineWidth;
  std::optional<double> assyLineWidth;

  NameFilter partNames{std::span<const CharTableRow>{}};
  NameFilter cellNames{std::span<const CharTableRow>{}};
  std::span<const MappingRow> pinTypes;

  // The pin's length in millimetres after the pin-length rule.
  double NewPinLength(double length) const;
};

KicadSettings ReadKicadSettings(const Settings& settings);

}  // namespace lorventa::kicad
