/*
 * Makes library texts and numbers fit for the KiCad files. BareToken works on CP1251 bytes,
 * PadNumberOf builds on it and then measures in UTF-8, LegacyQuoted takes text already in UTF-8,
 * and WholeNumber rounds and limits numbers.
 */
#include "export/kicad/KicadText.h"

#include "core/Cp1251.h"
#include "export/common/OutputNames.h"

#include <cmath>
#include <limits>

namespace lorventa::kicad {

std::string BareToken(std::string_view cp1251) {
  std::string token(cp1251);
  for (char& c : token) {
    // Without the unsigned cast, Cyrillic bytes would be negative where char is signed and would
    // all turn into '_'.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\x7F') {
      c = '_';
    }
  }
  return token;
}

PadNumber PadNumberOf(std::string_view cp1251) {
  const std::string whole = Cp1251ToUtf8(BareToken(cp1251));
  // The limit counts UTF-8 bytes: 30 Cyrillic letters take 60 bytes and are cut, though they were
  // only 30 in CP1251.
  const std::string_view kept = CutUtf8(whole, kMaxPadNameBytes);
  return {std::string(kept), kept.size() < whole.size()};
}

std::string LegacyQuoted(std::string_view utf8) {
  std::string quoted;
  quoted.reserve(utf8.size() + 2);
  quoted.push_back('"');
  for (const char c : utf8) {
    if (c == '\\' || c == '"') {
      quoted.push_back('\\');
      quoted.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
      quoted.push_back(' ');
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('"');
  return quoted;
}

std::int64_t WholeNumber(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  const double nearest = std::nearbyint(value);
  const double whole = std::fabs(value - nearest) < 1e-6 ? nearest : std::trunc(value);
  // Limits are checked while the value is still a double, because casting one out of range is
  // undefined; infinities end at the limits too.
  if (whole <= kLowest) {
    return static_cast<std::int64_t>(kLowest);
  }
  if (whole >= kHighest) {
    return static_cast<std::int64_t>(kHighest);
  }
  return static_cast<std::int64_t>(whole);
}

}  // namespace lorventa::kicad
