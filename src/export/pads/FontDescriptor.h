#pragma once
// The PADS font of a label or text: its style word ("Regular ", "Bold,Italic ", ...) and the
// TrueType face of its text style.

#include "library/Library.h"

#include <string>

namespace lorventa::pads {

// At most 255 characters; a style without TrueType face gives the style word and its blank.
std::string FontDescriptor(const Library& library, int textStyle);

}  // namespace lorventa::pads
