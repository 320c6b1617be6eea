#pragma once
// How library texts become KiCad texts. KiCad reads its libraries as UTF-8 (CP1251 bytes make it
// refuse a .lib and empty names in a .mod), splits bare tokens at blanks, reads pad names into a
// 50-byte buffer and keeps lengths as whole numbers; these rules are the same for the legacy and
// the native files, so that both say the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lorventa::kicad {

// Pad names longer than this are misread by KiCad's legacy module reader.
constexpr std::size_t kMaxPadNameBytes = 49;

// A bare token (DEF names, pin names and numbers, $FPLIST entries and the module names they
// match): every blank, TAB or other control byte becomes '_', so that KiCad reads one token.
// CP1251 in, CP1251 out.
std::string BareToken(std::string_view cp1251);

struct PadNumber {
  std::string utf8;  // blanks made '_', at most kMaxPadNameBytes bytes
  bool cut = false;
};
// A pad name and the pin numbers that must meet it, through one rule so that they keep meeting.
PadNumber PadNumberOf(std::string_view cp1251);

// A text as the legacy files quote it: '\\' and '"' escaped with '\\', and line breaks and other
// control bytes, which would end the record, written as blanks. UTF-8 in and out, quotes included.
std::string LegacyQuoted(std::string_view utf8);

// A length or angle written as a whole number: truncated toward zero, except that a product
// within 1e-6 of a whole number is that number (8.89 mm in deci-mils is 3499.9999... and means
// 3500). Values beyond KiCad's 32-bit integers are held at its limits.
std::int64_t WholeNumber(double value);

}  // namespace lorventa::kicad
