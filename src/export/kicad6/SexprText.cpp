/*
 * Spells numbers, strings and overbar texts, the first two by appending to a caller's string.
 * Lengths of ordinary size go through an integer count of millionths, so their digits do not
 * depend on locale or floating-point printing. SexprOut clears and refills one scratch string for
 * each Mm or Str atom, then appends it to its target.
 */
#include "export/kicad6/SexprText.h"

#include "core/Printf.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace lorventa::kicad6 {

void AppendMillimetres(std::string& out, double millimetres) {
  constexpr double kMillionths = 1e6;
  constexpr double kLargest = 9e15;  // what a 64-bit count of millionths holds exactly
  if (!std::isfinite(millimetres)) {
    out.push_back('0');
    return;
  }
  const double scaled = std::nearbyint(millimetres * kMillionths);
  // Beyond 9e9 mm the count would pass kLargest, so the number is written in whole millimetres.
  if (std::fabs(scaled) > kLargest) {
    AppendFormat(out, "%.0f", millimetres);
    return;
  }
  auto count = static_cast<std::int64_t>(scaled);
  if (count == 0) {
    out.push_back('0');
    return;
  }
  // The sign goes out on its own because the whole part may be 0: -0.5 is -500000, whole 0,
  // fraction 500000, written "-0.5".
  if (count < 0) {
    out.push_back('-');
    count = -count;
  }
  char digits[24];
  const auto whole = std::to_chars(digits, digits + sizeof digits, count / 1000000);
  out.append(digits, whole.ptr);
  std::int64_t fraction = count % 1000000;
  if (fraction == 0) {
    return;
  }
  int places = 6;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  out.push_back('.');
  // Stripping zeros lowers places too, which tells how many zeros must lead: 1.016 leaves 16 with
  // 3 places, so one zero is put before it.
  const auto written = std::to_chars(digits, digits + sizeof digits, fraction);
  out.append(static_cast<std::size_t>(places - (written.ptr - digits)), '0');
  out.append(digits, written.ptr);
}

void AppendQuoted(std::string& out, std::string_view utf8) {
  out.push_back('"');
  for (const char c : utf8) {
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
      // The cast in the condition keeps UTF-8 bytes from 0x80 up out of this branch where char is
      // signed.
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

std::string Overbars(std::string_view utf8) {
  if (utf8 == "~" || utf8.find('~') == std::string_view::npos) {
    return std::string(utf8);
  }
  std::string converted;
  converted.reserve(utf8.size() + 4);
  bool over = false;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '~') {
      const char next = i + 1 < utf8.size() ? utf8[i + 1] : '\0';
      if (next == '~') {
        if (i + 2 < utf8.size() && utf8[i + 2] == '{') {
          // Keeps the brace that follows from opening an overbar.
          converted += "~~{}";
          continue;
        }
        converted += '~';
        ++i;
        continue;
      }
      if (next == '{') {
        return std::string(utf8);  // already in the new notation
      }
      converted += over ? "}" : "~{";
      over = !over;
      continue;
    }
    // The brace closes before the character that ends the overbar: "~OE EN" becomes "~{OE} EN".
    if (over && (c == ' ' || c == '}' || c == ')')) {
      converted += '}';
      over = false;
    }
    converted += c;
  }
  if (over) {
    converted += '}';
  }
  return converted;
}

SexprOut& SexprOut::operator<<(int value) {
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  mFile.append(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
  return *this;
}

SexprOut& SexprOut::operator<<(Mm number) {
  mScratch.clear();
  AppendMillimetres(mScratch, number.value);
  mFile.append(mScratch);
  return *this;
}

SexprOut& SexprOut::operator<<(Str text) {
  mScratch.clear();
  AppendQuoted(mScratch, text.text);
  mFile.append(mScratch);
  return *this;
}

}  // namespace lorventa::kicad6
