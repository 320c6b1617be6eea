#pragma once
// How numbers look in the settings: whole numbers in decimal (a "0x" hexadecimal form is accepted
// on reading), reals in general format with at most 15 significant digits and a comma as decimal
// separator on every locale ("0,025"). Nothing here consults the process locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorventa {

// Optional sign and decimal digits, or "0x" and one to eight hexadecimal digits (taken as the
// 32-bit pattern, so 0xFFFFFFFF is -1); blanks around the number are allowed.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

// Optional sign, digits with at most one comma, an optional exponent; blanks around the number
// are allowed. A point is not a decimal separator here.
std::optional<double> ParseRealText(std::string_view text);

// %.15g with a comma in place of the point: 0.025 -> "0,025", 5 -> "5". Fewer significant digits
// round for display only (hints), never for a stored value.
std::string FormatRealText(double value, int significantDigits = 15);

}  // namespace lorventa
