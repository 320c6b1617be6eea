#pragma once
// Brings texts into forms every target can express: symbol texts, attributes and pin labels lose
// their mirroring (compensated through justification) and 270 degrees becomes 90; multi-line cell
// and symbol texts become one Text per line. Afterwards no text holds a line break.

#include "library/Library.h"

#include <vector>

namespace lorventa {

class ThreadPool;

struct TextPlacement {
  double rotation = 0;
  Justification justify = Justification::LowerLeft;
};

// The unflipped placement that reads like the given one; rotations are compared exactly.
TextPlacement NormalizeTextPlacement(double rotation, bool flipped, Justification justify);

// One Text per line, each a copy of text moved by whole line heights along the text's own up
// direction so that the block keeps its anchor. Empty lines vanish; no lines at all gives an
// empty result. lineHeight is the TrueType height of the text's style.
std::vector<Text> SplitTextLines(const Text& text, double lineHeight);

// Normalises every symbol pin label, symbol attribute and symbol text, and splits every symbol
// and cell text: line 0 stays in place, further lines are appended to the same collection, and a
// text without any line gets kSkippedKey. The caller rebuilds the key indexes afterwards.
void NormalizeTexts(Library& library);
// The same, the items side by side on the pool's threads, with the same result.
void NormalizeTexts(Library& library, ThreadPool& pool);

}  // namespace lorventa
