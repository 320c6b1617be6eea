#pragma once
// Locale-free printf: the output formats are defined by C printf results with a point as decimal
// mark, and Qt sets the process locale from the environment, so nothing here may consult it.
// Supports flags "-+ #0", width and precision (digits or *), and d i u x X o c s f F e E g G %.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace lorventa {

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Real, Character, Text };

  template <class T>
  requires std::is_integral_v<T> &&(!std::is_same_v<T, char>)&&(!std::is_same_v<T, bool>)
      FormatArg(T value) {  // NOLINT(google-explicit-constructor): used in argument lists
    if constexpr (std::is_signed_v<T>) {
      mKind = Kind::Signed;
      mSigned = value;
    } else {
      mKind = Kind::Unsigned;
      mUnsigned = value;
    }
  }
  FormatArg(bool value) : mKind(Kind::Signed), mSigned(value ? 1 : 0) {}  // NOLINT
  FormatArg(double value) : mKind(Kind::Real), mReal(value) {}            // NOLINT
  FormatArg(float value) : mKind(Kind::Real), mReal(value) {}             // NOLINT
  FormatArg(char value)
      : mKind(Kind::Character), mSigned(static_cast<unsigned char>(value)) {}  // NOLINT
  FormatArg(std::string_view value) : mKind(Kind::Text), mText(value) {}       // NOLINT
  FormatArg(const std::string& value) : mKind(Kind::Text), mText(value) {}     // NOLINT
  FormatArg(const char* value) : mKind(Kind::Text), mText(value) {}            // NOLINT

  Kind GetKind() const { return mKind; }
  std::int64_t AsSigned() const;
  std::uint64_t AsUnsigned() const;
  double AsReal() const;
  std::string_view AsText() const { return mText; }

 private:
  Kind mKind;
  std::int64_t mSigned = 0;
  std::uint64_t mUnsigned = 0;
  double mReal = 0;
  std::string_view mText;
};

// Appends the formatted text to out. Missing arguments format as 0 or "".
void AppendFormatV(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
void AppendFormat(std::string& out, std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  AppendFormatV(out, format, list);
}

template <class... Args>
std::string Sprintf(std::string_view format, const Args&... args) {
  std::string out;
  AppendFormat(out, format, args...);
  return out;
}

}  // namespace lorventa
