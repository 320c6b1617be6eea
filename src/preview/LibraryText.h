#pragma once
// One library text drawn as its text style, rotation and justification say: the font is made so
// that a line is ttFontHeight millimetres high in the drawing (demi-bold, black when the style is
// bold), the text is placed by its justification and turned about its anchor, and every "~" marks
// where an overbar starts or ends (an odd last mark runs to the end of the text).

#include "library/Library.h"
#include "preview/Canvas.h"
#include "preview/PictureLayout.h"

#include <span>
#include <string_view>

namespace lorventa {

// The font of a text of this style at this scale. A style without a TrueType face or with a zero
// height takes the stroke font's height, then the caption line height; an empty face the default
// family. style may be nullptr (an index that names no style).
FontSpec LibraryTextFont(const TextStyle* style, double scale, int captionLineHeight);

// Draws text (CP1251) anchored at (x, y) of the drawing in colour; the overbars take the colour
// too. Nothing is drawn for a text that measures 0 pixels wide.
void DrawLibraryText(Canvas& canvas,
                     std::span<const TextStyle> textStyles,
                     std::string_view text,
                     double x,
                     double y,
                     double rotation,
                     Justification justify,
                     int textStyle,
                     const PictureMapping& mapping,
                     ColourValue colour,
                     int captionLineHeight);

inline void DrawLibraryText(Canvas& canvas,
                            std::span<const TextStyle> textStyles,
                            const Text& text,
                            const PictureMapping& mapping,
                            ColourValue colour,
                            int captionLineHeight) {
  DrawLibraryText(canvas, textStyles, text.text, text.x, text.y, text.rotation, text.justify,
                  text.textStyle, mapping, colour, captionLineHeight);
}

}  // namespace lorventa
