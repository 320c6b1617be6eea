/*
 * Expands printf-style formats with arguments that carry their own kind, so a conversion letter
 * that does not fit its argument leads to a conversion instead of undefined behaviour.
 * AppendFormatV parses each directive into a Directive, draws arguments from an ArgCursor in order
 * and passes both to the formatter for that letter. The formatters build sign and digits
 * separately and leave the width to Pad. Arguments that run out arrive as null pointers and print
 * as zero or as empty text.
 */
#include "core/Printf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lorventa {

std::int64_t FormatArg::AsSigned() const {
  switch (mKind) {
    case Kind::Signed:
    case Kind::Character:
      return mSigned;
    case Kind::Unsigned:
      return static_cast<std::int64_t>(mUnsigned);
    case Kind::Real:
      // Casting NaN, an infinity or a value beyond the 64-bit range is undefined, so these give 0.
      // The limit lies just below the largest int64_t, about 9.22e18.
      if (!std::isfinite(mReal) || std::fabs(mReal) > 9.2e18) {
        return 0;
      }
      return static_cast<std::int64_t>(mReal);
    case Kind::Text:
      return 0;
  }
  return 0;
}

std::uint64_t FormatArg::AsUnsigned() const {
  // Negative values wrap, so -1 becomes the largest 64-bit value; FormatInteger cuts that down to
  // 32 bits.
  return mKind == Kind::Unsigned ? mUnsigned : static_cast<std::uint64_t>(AsSigned());
}

double FormatArg::AsReal() const {
  switch (mKind) {
    case Kind::Real:
      return mReal;
    case Kind::Unsigned:
      return static_cast<double>(mUnsigned);
    case Kind::Signed:
    case Kind::Character:
      return static_cast<double>(mSigned);
    case Kind::Text:
      return 0;
  }
  return 0;
}

namespace {

// One parsed directive; the defaults describe a bare "%d". hasPrecision is kept apart from
// precision because "%.0f" and "%f" differ although both would hold 0.
struct Directive {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  std::size_t width = 0;
  bool hasPrecision = false;
  std::size_t precision = 0;
  char conversion = 0;
};

// Widths and precisions are sizes: a text over 2 GiB must neither wrap a 32-bit length nor be
// padded by one. Absurd digit strings saturate instead of overflowing.
std::size_t AppendDigit(std::size_t value, char digit) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  const auto d = static_cast<std::size_t>(digit - '0');
  // The test runs before the multiplication: (kMax - d) / 10 is the largest value that still has
  // room for another digit. Once saturated, the value stays at kMax.
  return value > (kMax - d) / 10 ? kMax : value * 10 + d;
}

std::size_t Magnitude(std::int64_t value) {
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose negation does not
  // fit the signed type.
  return static_cast<std::size_t>(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value));
}

// Hands out arguments strictly in order, so a '*' width or precision takes its argument before the
// value it applies to.
class ArgCursor {
 public:
  explicit ArgCursor(std::span<const FormatArg> args) : mArgs(args) {}
  const FormatArg* Next() { return mNext < mArgs.size() ? &mArgs[mNext++] : nullptr; }

 private:
  std::span<const FormatArg> mArgs;
  std::size_t mNext = 0;
};

// What printf puts before a signed number: its minus, or what + and the blank flag ask for.
std::string_view SignOf(const Directive& directive, bool negative) {
  return negative ? "-" : directive.plus ? "+" : directive.space ? " " : "";
}

// Puts sign/prefix, zero padding or blank padding around the digits, as printf does.
void Pad(std::string& out,
         const Directive& directive,
         std::string_view prefix,
         std::string_view body,
         bool allowZeroPad) {
  const std::size_t length = prefix.size() + body.size();
  // A text longer than the width is never cut; the comparison also keeps the unsigned subtraction
  // from wrapping. For -42, "%5d" gives two blanks and "-42", "%05d" gives "-0042", and "%-5d"
  // puts the blanks behind.
  const std::size_t fill = directive.width > length ? directive.width - length : 0;
  // Tested first, so '-' overrides '0' when both flags are given.
  if (directive.left) {
    out.append(prefix);
    out.append(body);
    out.append(fill, ' ');
  } else if (directive.zero && allowZeroPad) {
    out.append(prefix);
    out.append(fill, '0');
    out.append(body);
  } else {
    out.append(fill, ' ');
    out.append(prefix);
    out.append(body);
  }
}

// Works on an unsigned magnitude and a separate sign, which lets one to_chars call serve all bases
// and lets Pad put zeros between sign and digits.
void FormatInteger(std::string& out, const Directive& directive, const FormatArg* arg) {
  char buffer[72];
  std::string_view prefix;
  std::uint64_t magnitude = 0;
  bool negative = false;
  const bool isSigned = directive.conversion == 'd' || directive.conversion == 'i';
  if (arg != nullptr) {
    if (isSigned) {
      const std::int64_t value = arg->AsSigned();
      negative = value < 0;
      magnitude =
          negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    } else {
      magnitude = arg->AsUnsigned();
      // A signed -1 prints as ffffffff with "%x", while an argument of unsigned kind keeps all 64
      // bits.
      if (arg->GetKind() != FormatArg::Kind::Unsigned) {
        // C passes an int for %u/%x: reinterpret its 32 bits, as printf would.
        magnitude &= 0xFFFFFFFFu;
      }
    }
  }
  int base = 10;
  if (directive.conversion == 'x' || directive.conversion == 'X') {
    base = 16;
  } else if (directive.conversion == 'o') {
    base = 8;
  }
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
  if (directive.conversion == 'X') {
    for (char* c = buffer; c != end; ++c) {
      if (*c >= 'a' && *c <= 'f') {
        *c = static_cast<char>(*c - 'a' + 'A');
      }
    }
  }
  // Without precision or '#', the digits in the buffer are already final and can go straight to
  // Pad.
  const bool plain = !directive.hasPrecision && !directive.alternate;
  if (plain) {
    // Most numbers of the output files: no string of their own.
    Pad(out, directive, isSigned ? SignOf(directive, negative) : "",
        std::string_view(buffer, static_cast<std::size_t>(end - buffer)), true);
    return;
  }
  std::string digits(buffer, end);
  if (directive.hasPrecision) {
    // An explicit zero precision prints the value 0 as no digits at all, as in C.
    if (directive.precision == 0 && magnitude == 0) {
      digits.clear();
    }
    // Precision is a minimum number of digits: "%.3d" turns 7 into "007".
    if (digits.size() < directive.precision) {
      digits.insert(0, directive.precision - digits.size(), '0');
    }
  }
  if (isSigned) {
    // Only signed conversions take a sign. For the others '#' adds "0x" or "0X", so 255 becomes
    // "0xff", or one leading 0 in octal unless the precision has already supplied it; zero gets no
    // prefix.
    prefix = SignOf(directive, negative);
  } else if (directive.alternate && magnitude != 0) {
    prefix = directive.conversion == 'x' ? "0x" : directive.conversion == 'X' ? "0X" : "";
    if (directive.conversion == 'o' && (digits.empty() || digits[0] != '0')) {
      digits.insert(0, 1, '0');
    }
  }
  // A given precision switches the '0' flag off, so the rest of the width is filled with blanks.
  Pad(out, directive, prefix, digits, !directive.hasPrecision);
}

void FormatReal(std::string& out, const Directive& directive, const FormatArg* arg) {
  const double value = arg != nullptr ? arg->AsReal() : 0.0;
  // Setting this bit lowers an ASCII letter, so 'F' and 'f' share one path and upper case is
  // applied at the end.
  const char lower = static_cast<char>(directive.conversion | 0x20);
  const bool upper = directive.conversion != lower;
  // std::to_chars takes an int precision.
  const int precision = !directive.hasPrecision
                            ? 6
                            : static_cast<int>(std::min<std::size_t>(
                                directive.precision, std::numeric_limits<int>::max() - 400));
  std::string body;
  // signbit also sees the minus of -0.0, which a comparison with zero would miss. The digits are
  // then made from the absolute value.
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) {
    body = std::isnan(magnitude) ? "nan" : "inf";
  } else {
    std::chars_format format = std::chars_format::general;
    if (lower == 'f') {
      format = std::chars_format::fixed;
    } else if (lower == 'e') {
      format = std::chars_format::scientific;
    }
    // Fixed notation of 1e308 needs 309 digits plus the precision; the usual precisions fit on
    // the stack, so a number costs no allocation.
    constexpr std::size_t kSmall = 512;
    char small[kSmall];
    std::string large;
    char* buffer = small;
    std::size_t size = kSmall;
    // The 400 leaves room for the longest integer part, with sign, point and exponent to spare.
    // Precisions up to 112 stay on the stack; from 113 on the buffer is allocated.
    if (static_cast<std::size_t>(precision) + 400 > kSmall) {
      large.resize(static_cast<std::size_t>(precision) + 400);
      buffer = large.data();
      size = large.size();
    }
    auto [end, ec] = std::to_chars(buffer, buffer + size, magnitude, format, precision);
    if (!directive.alternate && !upper) {
      Pad(out, directive, SignOf(directive, negative),
          std::string_view(buffer, static_cast<std::size_t>(end - buffer)), true);
      return;
    }
    body.assign(buffer, end);
    // The '#' flag keeps the decimal point even without decimals: 3 prints as "3." with "%#.0f"
    // and as "3.e+00" with "%#.0e", where the point goes before the exponent.
    if (directive.alternate && lower != 'g' && body.find('.') == std::string::npos) {
      const std::size_t exponent = body.find('e');
      body.insert(exponent == std::string::npos ? body.size() : exponent, ".");
    }
  }
  if (upper) {
    for (char& c : body) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
  }
  // Zero padding is refused for "inf" and "nan", which are filled with blanks instead.
  Pad(out, directive, SignOf(directive, negative), body, std::isfinite(magnitude));
}

void FormatText(std::string& out, const Directive& directive, const FormatArg* arg) {
  std::string_view text;
  // Declared at this level because text may point into it until Pad has run.
  std::string converted;
  if (arg != nullptr) {
    if (arg->GetKind() == FormatArg::Kind::Text) {
      text = arg->AsText();
    } else if (arg->GetKind() == FormatArg::Kind::Real) {
      converted = std::to_string(arg->AsReal());
      text = converted;
    } else {
      converted = std::to_string(arg->AsSigned());
      text = converted;
    }
  }
  // Precision counts bytes and is an upper limit here: "%.3s" prints "resistor" as "res".
  if (directive.hasPrecision && directive.precision < text.size()) {
    text = text.substr(0, directive.precision);
  }
  Pad(out, directive, "", text, false);
}

}  // namespace

// Appends to out without clearing it, so callers can build a line in several steps.
void AppendFormatV(std::string& out, std::string_view format, std::span<const FormatArg> args) {
  ArgCursor cursor(args);
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, percent - i));
    i = percent + 1;
    Directive directive;
    // Flags may come in any order and repeat. A '0' is a flag only before the width begins: in
    // "%010d" the first zero is the flag and the second belongs to the width 10.
    for (; i < format.size(); ++i) {
      const char c = format[i];
      if (c == '-') {
        directive.left = true;
      } else if (c == '+') {
        directive.plus = true;
      } else if (c == ' ') {
        directive.space = true;
      } else if (c == '#') {
        directive.alternate = true;
      } else if (c == '0') {
        directive.zero = true;
      } else {
        break;
      }
    }
    if (i < format.size() && format[i] == '*') {
      const FormatArg* arg = cursor.Next();
      const std::int64_t width = arg != nullptr ? arg->AsSigned() : 0;
      // A negative '*' width means left alignment in the absolute width, so -8 acts like "%-8".
      directive.left = directive.left || width < 0;
      directive.width = Magnitude(width);
      ++i;
    } else {
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        directive.width = AppendDigit(directive.width, format[i++]);
      }
    }
    if (i < format.size() && format[i] == '.') {
      ++i;
      // Set by the point alone, so "%.f" means precision 0 rather than the default 6.
      directive.hasPrecision = true;
      if (i < format.size() && format[i] == '*') {
        const FormatArg* arg = cursor.Next();
        const std::int64_t precision = arg != nullptr ? arg->AsSigned() : 0;
        // A negative precision counts as none, as in printf.
        directive.hasPrecision = precision >= 0;
        directive.precision = directive.hasPrecision ? Magnitude(precision) : 0;
        ++i;
      } else {
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
          directive.precision = AppendDigit(directive.precision, format[i++]);
        }
      }
    }
    // Length modifiers are skipped without effect, since each argument already knows its kind.
    while (i < format.size()
           && (format[i] == 'h' || format[i] == 'l' || format[i] == 'L' || format[i] == 'z'
               || format[i] == 'j' || format[i] == 't')) {
      ++i;
    }
    // A format that ends inside a directive yields just the percent sign: "50%" stays "50%", while
    // the flags and digits of a trailing "%08" are dropped.
    if (i >= format.size()) {
      out.push_back('%');
      break;
    }
    directive.conversion = format[i++];
    switch (directive.conversion) {
      case '%':
        out.push_back('%');
        break;
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        FormatInteger(out, directive, cursor.Next());
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        FormatReal(out, directive, cursor.Next());
        break;
      case 'c': {
        const FormatArg* arg = cursor.Next();
        const char c = arg != nullptr ? static_cast<char>(arg->AsSigned()) : '\0';
        // The explicit length of 1 writes the character even if it is a zero byte, which is also
        // what a missing argument gives.
        Pad(out, directive, "", std::string_view(&c, 1), false);
        break;
      }
      case 's':
        FormatText(out, directive, cursor.Next());
        break;
      // Takes no argument, so later directives still get theirs.
      default:
        // Not a conversion: printf behaviour is undefined, so keep the text visible.
        out.push_back('%');
        out.push_back(directive.conversion);
        break;
    }
  }
}

}  // namespace lorventa
