/*
 * Converts settings text to numbers and back. Both parsers trim blanks and then accept the text
 * only when it is consumed to its last character, so "12abc" gives nullopt rather than 12. The
 * real parser rebuilds its input with a point for std::from_chars, and the formatter makes the
 * opposite swap on its printf-style result, so a formatted finite value such as "1e-05" can be
 * read back.
 */
#include "settings/ValueText.h"

#include "core/Printf.h"

#include <charconv>
#include <limits>

namespace lorventa {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(std::string_view text) {
  text = TrimBlanks(text);
  // A bare "0x" and a signed form such as "-0x10" end up in the decimal branch, which stops at the
  // x and gives nullopt.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string_view digits = text.substr(2);
    // Leading zeros count towards the eight digits; within that limit the value cannot overflow 32
    // bits.
    if (digits.size() > 8) {
      return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
  }
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // std::from_chars would accept a minus itself, so without this check "--5" would come out as 5.
  if (text.empty() || !IsDigit(text.front())) {
    return std::nullopt;
  }
  // The sign is already off, so "-2147483648" is first read as 2147483648, which needs the wider
  // type. Negated it passes the range check below; without the minus it is refused.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  value = negative ? -value : value;
  if (value < std::numeric_limits<std::int32_t>::min()
      || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<double> ParseRealText(std::string_view text) {
  text = TrimBlanks(text);
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // A plus is skipped, not copied, because std::from_chars takes no leading plus.
    if (text[i] == '-') {
      plain.push_back('-');
    }
    ++i;
  }
  // Counts digits on both sides of the comma: ",5" and "5," pass, "," alone does not.
  int digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
    plain.push_back(text[i]);
  }
  if (i < text.size() && text[i] == ',') {
    plain.push_back('.');
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
      plain.push_back(text[i]);
    }
  }
  if (digits == 0) {
    return std::nullopt;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      plain.push_back(text[i]);
      ++i;
    }
    int exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++exponentDigits) {
      plain.push_back(text[i]);
    }
    if (exponentDigits == 0) {
      return std::nullopt;
    }
  }
  if (i != text.size()) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // An exponent too large for a double, as in "1e999", is reported as an error here.
  if (error != std::errc() || end != plain.data() + plain.size()) {
    return std::nullopt;
  }
  return value;
}

std::string FormatRealText(double value, int significantDigits) {
  std::string text = Sprintf("%.*g", significantDigits, value);
  for (char& c : text) {
    if (c == '.') {
      c = ',';
    }
  }
  return text;
}

}  // namespace lorventa
