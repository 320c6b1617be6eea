/*
 * Looks up the text style and joins its style word and TrueType face into one string, cut to the
 * length limit.
 */
#include "export/pads/FontDescriptor.h"

#include "export/pads/PadsRun.h"

#include <array>

namespace lorventa::pads {

std::string FontDescriptor(const Library& library, int textStyle) {
  static constexpr std::array<std::string_view, 8> kStyleWords{
      "Regular ",   "Bold ",           "Italic ",           "Bold,Italic ",
      "Underline ", "Bold,Underline ", "Italic,Underline ", "Bold,Italic,Underline ",
  };
  constexpr std::size_t kMaxLength = 255;
  const TextStyle& style = StyleAt(library, textStyle);
  // Each flag has its own bit, and kStyleWords must keep this order: bold with underline gives 1 +
  // 4 = 5, "Bold,Underline ".
  const int code = (style.bold ? 1 : 0) + (style.italic ? 2 : 0) + (style.underline ? 4 : 0);
  std::string font(kStyleWords[static_cast<std::size_t>(code)]);
  font += style.ttFontFace;
  if (font.size() > kMaxLength) {
    font.resize(kMaxLength);
  }
  return font;
}

}  // namespace lorventa::pads
