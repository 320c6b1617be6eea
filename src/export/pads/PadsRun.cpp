/*
 * Supplies the conversions the writers of the PADS files share: settings to a scale and a unit
 * letter, reals to integers, a justification to its code, and names to fields without blanks. The
 * timestamp is stored in the run and stays the same until TakeTimestamp is called again, so a
 * writer takes it before building its first record. ItemFields sends its names through Note, which
 * remembers the first one that had to change.
 */
#include "export/pads/PadsRun.h"

#include "core/Printf.h"
#include "settings/ValueText.h"

#include <cmath>
#include <limits>

namespace lorventa::pads {

void PadsRun::TakeTimestamp() {
  const std::time_t now = clock ? clock() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  timestamp = Sprintf("%i.%02i.%02i.%02i.%02i.%02i", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

namespace {

constexpr int kUnitsMil = 1;

bool InMil(const Settings& settings) {
  return settings.Choice(ChoiceSetting::PS_Units) == kUnitsMil;
}

}  // namespace

double PcbScale(const Settings& settings) {
  return InMil(settings) ? kMilPerMm : 1;
}

char UnitLetter(const Settings& settings) {
  return InMil(settings) ? 'I' : 'M';
}

std::int64_t Truncated(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  // 2^63 is exactly representable; every double below it converts without overflow.
  constexpr double kLimit = 9223372036854775808.0;
  // Catches infinity as well; casting a double outside the 64-bit range would be undefined.
  if (value >= kLimit) {
    return std::numeric_limits<std::int64_t>::max();
  }
  if (value <= -kLimit) {
    return std::numeric_limits<std::int64_t>::min();
  }
  return static_cast<std::int64_t>(value);
}

int JustificationCode(Justification justify) {
  const int j = static_cast<int>(justify) - 1;
  // For example, a justification of value 5 gives j = 4, and 4 % 3 + (4 / 3) * 16 = 17.
  return j % 3 + (j / 3) * 16;
}

double LengthSetting(const Settings& settings, RealSetting key, double fallback) {
  return ParseRealText(settings.RealText(key)).value_or(fallback);
}

const TextStyle& StyleAt(const Library& library, int textStyle) {
  static const TextStyle kNoStyle;
  if (textStyle < 0 || static_cast<std::size_t>(textStyle) >= library.textStyles.size()) {
    return kNoStyle;
  }
  return library.textStyles[static_cast<std::size_t>(textStyle)];
}

namespace {

std::string Replaced(std::string_view name, bool decal) {
  std::string field(name);
  for (char& c : field) {
    if (c == ' ' || c == '\t' || (decal && c == ':')) {
      c = '_';
    }
  }
  return field;
}

}  // namespace

std::string BareField(std::string_view name) {
  return Replaced(name, false);
}

std::string DecalField(std::string_view name) {
  return Replaced(name, true);
}

std::string DecalName(std::string_view cell, std::string_view graphic) {
  std::string name = DecalField(cell);
  name += '.';
  name += DecalField(graphic);
  return name;
}

std::string ItemFields::Decal(std::string_view cell, std::string_view graphic) {
  // Joined with the same dot as DecalName, so that a name without replacements compares equal in
  // Note.
  std::string original(cell);
  original += '.';
  original += graphic;
  return Note(original, DecalName(cell, graphic));
}

std::string ItemFields::Note(std::string_view original, std::string written) {
  // Later changes are still written to the file but not remembered, which limits an item to one
  // log line.
  if (!mFirst && written != original) {
    mFirst = Change{std::string(original), written};
  }
  return written;
}

}  // namespace lorventa::pads
