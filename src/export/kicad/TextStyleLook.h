#pragma once
// The few things the KiCad writers take from a text style or a justification code, safe for an
// index that names no style.

#include "library/Library.h"
#include "library/TextFont.h"

#include <cmath>

namespace lorventa::kicad {

inline const TextStyle* StyleAt(const Library& library, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= library.textStyles.size()) {
    return nullptr;
  }
  return &library.textStyles[static_cast<std::size_t>(index)];
}

// The height the KiCad files give their texts (millimetres; 0 without a style): the TrueType
// height, or the stroke font's for a style without a TrueType block.
inline double TextHeight(const Library& library, int index) {
  const TextStyle* style = StyleAt(library, index);
  return style != nullptr ? FontOf(*style).height : 0;
}

// Angles into [0, 360), so that the quadrant rules see P-CAD's own range.
inline double NormalAngle(double degrees) {
  if (!std::isfinite(degrees)) {
    return 0;
  }
  double angle = std::fmod(degrees, 360.0);
  if (angle < 0) {
    angle += 360.0;
  }
  return angle;
}

struct JustifyLetters {
  char horizontal;  // L C R
  char vertical;    // B C T
};

inline JustifyLetters LettersOf(Justification justify) {
  const int code = static_cast<int>(justify);
  if (code < 1 || code > 9) {
    return {'L', 'B'};
  }
  constexpr char kHorizontal[] = {'L', 'C', 'R'};
  constexpr char kVertical[] = {'B', 'C', 'T'};
  return {kHorizontal[(code - 1) % 3], kVertical[(code - 1) / 3]};
}

}  // namespace lorventa::kicad
