#pragma once
// How the native KiCad files spell their atoms: strings quoted with '\' and '"' escaped (KiCad's
// lexer reads one-line strings, so line breaks and other control bytes become blanks, as the
// legacy files have them), lengths in millimetres to the nanometre KiCad keeps, without trailing
// zeros. SexprOut writes the atoms into the text of one symbol or footprint.

#include <string>
#include <string_view>

namespace lorventa::kicad6 {

// A number written to a millionth: 2.54 -> "2.54", -0.0000001 -> "0".
struct Mm {
  double value;
};
// A string written quoted and escaped (UTF-8).
struct Str {
  std::string_view text;
};

void AppendMillimetres(std::string& out, double millimetres);
void AppendQuoted(std::string& out, std::string_view utf8);

inline std::string Millimetres(double millimetres) {
  std::string text;
  AppendMillimetres(text, millimetres);
  return text;
}
inline std::string Quoted(std::string_view utf8) {
  std::string text;
  AppendQuoted(text, utf8);
  return text;
}

// A text as KiCad 6 reads it from a legacy library, where '~' switched an overbar on and off:
// "~OE" is "~{OE}", a blank ends the overbar, "~~" is one '~', and a lone "~" stays.
std::string Overbars(std::string_view utf8);

class SexprOut {
 public:
  explicit SexprOut(std::string& text) : mFile(text) {}

  SexprOut& operator<<(std::string_view raw) {
    mFile.append(raw);
    return *this;
  }
  SexprOut& operator<<(char c) {
    mFile.push_back(c);
    return *this;
  }
  SexprOut& operator<<(int value);
  SexprOut& operator<<(Mm number);
  SexprOut& operator<<(Str text);

 private:
  std::string& mFile;
  std::string mScratch;
};

}  // namespace lorventa::kicad6
