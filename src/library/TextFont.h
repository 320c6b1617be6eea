#pragma once
// The font texts of a style are written with. P-CAD writes a style without a TrueType block with
// one font block only; its TrueType height is then 0, which would write every text of it 0 high,
// so its stroke font stands in. Every export takes text heights through here.

#include "library/Library.h"

#include <string_view>

namespace lorventa {

struct TextFont {
  std::string_view face;
  double height = 0;
  double strokeWidth = 0;
  bool trueType = false;  // the TrueType block is used
};

inline TextFont FontOf(const TextStyle& style) {
  if (style.ttFontFace.empty() && style.ttFontHeight == 0) {
    return {style.strokeFontFace, style.strokeFontHeight, style.strokeWidth, false};
  }
  return {style.ttFontFace, style.ttFontHeight, style.ttStrokeWidth, true};
}

}  // namespace lorventa
