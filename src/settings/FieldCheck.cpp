/*
 * Checks what was typed into a settings field and words the hint that names its range. Both public
 * functions get the limits from RangeIn in the unit shown, so the typed value is compared as it
 * stands and never converted. Accepted text comes back exactly as typed; other text is replaced by
 * the nearer limit or by the setting's notNumber text. A setting without a checked range accepts
 * everything and has no hint.
 */
#include "settings/FieldCheck.h"

#include "core/Printf.h"
#include "settings/UnitSwitch.h"
#include "settings/ValueText.h"

#include <cmath>

namespace lorventa {
namespace {

struct ShownRange {
  double minimum;
  double maximum;
  std::string notNumber;
};

// The range in the unit shown. Converted limits carry the rounding of a product, so values that
// were converted from a limit themselves compare within a relative hair of it.
ShownRange RangeIn(const SettingSpec& setting, int shownUnit) {
  const DialogRange& range = setting.range;
  const double factor = UnitFactor(setting.unitGroup, 0, shownUnit);
  // Without a conversion the limits stay exact and notNumber keeps its own spelling. With a factor
  // of 0.1, limits of 1 and 50 become about 0.1 and 5.
  if (factor == 1) {
    return {range.minimum, range.maximum, std::string(range.notNumber)};
  }
  return {range.minimum * factor, range.maximum * factor,
          ConvertedRealText(range.notNumber, factor)};
}

// The hair loosens a positive limit only and does nothing for 0: a converted minimum of 5 accepts
// values down to 5 − 5e-12.
bool Below(double value, double limit, bool converted) {
  return converted ? value < limit * (1 - 1e-12) : value < limit;
}

bool Above(double value, double limit, bool converted) {
  return converted ? value > limit * (1 + 1e-12) : value > limit;
}

// The cast cuts off a fraction, and the limit has to fit into an int.
std::string IntegerText(double value) {
  return Sprintf("%i", static_cast<int>(value));
}

// Hints round the converted limits to a readable number of digits.
std::string HintNumber(double value) {
  return FormatRealText(value, 6);
}

}  // namespace

std::string CheckedFieldText(const SettingSpec& setting, std::string_view typed, int shownUnit) {
  if (!setting.range.Checked()) {
    return std::string(typed);
  }
  const ShownRange range = RangeIn(setting, shownUnit);
  if (setting.kind == SettingKind::IntegerText) {
    const auto value = ParseIntegerText(typed);
    if (!value) {
      return range.notNumber;
    }
    if (*value < range.minimum) {
      return IntegerText(range.minimum);
    }
    if (*value > range.maximum) {
      return IntegerText(range.maximum);
    }
    return std::string(typed);
  }
  const bool converted = UnitFactor(setting.unitGroup, 0, shownUnit) != 1;
  // −1 stands for unreadable text, so a typed −1 is also answered with notNumber and not with the
  // minimum.
  const double value = ParseRealText(typed).value_or(-1.0);
  if (value == -1.0) {
    return range.notNumber;
  }
  if (Below(value, range.minimum, converted)) {
    // The limit is written without the digit count HintNumber uses, as this text becomes the
    // field's value and not just a hint.
    return FormatRealText(range.minimum);
  }
  if (Above(value, range.maximum, converted)) {
    return FormatRealText(range.maximum);
  }
  return std::string(typed);
}

std::string RangeHint(const SettingSpec& setting, int shownUnit) {
  if (!setting.range.Checked()) {
    return {};
  }
  const ShownRange range = RangeIn(setting, shownUnit);
  switch (setting.range.meaning) {
    case RangeMeaning::Pixels:
      return Sprintf("От %s до %s пикселей", HintNumber(range.minimum), HintNumber(range.maximum));
    case RangeMeaning::PixelsPerMm:
      return Sprintf("Масштаб отображения (от %s до %s px/мм)", HintNumber(range.minimum),
                     HintNumber(range.maximum));
    case RangeMeaning::Length:
      // Lengths leave the switch because their hint names the unit shown; the other two meanings
      // have their unit in the wording.
      break;
  }
  return Sprintf("От %s до %s %s", HintNumber(range.minimum), HintNumber(range.maximum),
                 UnitName(setting.unitGroup, shownUnit));
}

}  // namespace lorventa
