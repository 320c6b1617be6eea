#include "library/TextPlacement.h"

#include "core/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <string>
#include <string_view>

namespace lorventa {
namespace {

// Indexed by justification code 1..9; entry 0 is unused.
constexpr int kLeftRight[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
constexpr int kTopBottom[10] = {0, 7, 8, 9, 4, 5, 6, 1, 2, 3};
constexpr int kHalfTurn[10] = {0, 9, 8, 7, 6, 5, 4, 3, 2, 1};

Justification Map(const int (&table)[10], Justification justify) {
  const int code = static_cast<int>(justify);
  if (code < 1 || code > 9) {
    return justify;
  }
  return static_cast<Justification>(table[code]);
}

enum class Row { Bottom, Middle, Top };

Row RowOf(Justification justify) {
  const int code = static_cast<int>(justify);
  if (code >= 7) {
    return Row::Top;
  }
  if (code >= 4) {
    return Row::Middle;
  }
  return Row::Bottom;
}

double LineHeightOf(const Library& library, const Text& text) {
  if (text.textStyle < 0 || static_cast<std::size_t>(text.textStyle) >= library.textStyles.size()) {
    return 0;
  }
  return library.textStyles[static_cast<std::size_t>(text.textStyle)].ttFontHeight;
}

template <class Angle>
void NormalizeLabel(Angle& rotation, bool& flipped, Justification& justify) {
  const TextPlacement placement = NormalizeTextPlacement(rotation, flipped, justify);
  rotation = static_cast<Angle>(placement.rotation);
  justify = placement.justify;
  flipped = false;
}

// Enough items that handing a piece to a thread costs little against them.
constexpr std::size_t kLabelsPerPiece = 4096;
constexpr std::size_t kTextsPerPiece = 256;

// Moves line k of a text split into count lines to its place: the lines stand one line height
// apart, on the side the justification's row gives, along the text's rotation.
void PlaceLine(const Text& text, double lineHeight, std::size_t k, std::size_t count, Text& line) {
  const double last = static_cast<double>(count) - 1;
  const double radians = text.rotation * std::numbers::pi / 180;
  const Row row = RowOf(text.justify);
  const double at = static_cast<double>(k);
  double d = at;
  if (row == Row::Bottom) {
    d = at - last;
  } else if (row == Row::Middle) {
    d = at - last / 2;
  }
  d *= lineHeight;
  const double x = text.x + d * std::sin(radians);
  const double y = text.y - d * std::cos(radians);
  line.x = x;
  line.y = y;
}

// Whether a text holds a line break as P-CAD writes it: a backslash and an "r". A backslash before
// any other character escapes that character.
bool HasLineBreak(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\\') {
      if (text[i + 1] == 'r') {
        return true;
      }
      ++i;  // the escaped character
    }
  }
  return false;
}

// Splits texts[i]: line 0 replaces it, the others go to extra in order.
void SplitInPlace(const Library& library,
                  std::vector<Text>& texts,
                  std::size_t i,
                  std::vector<Text>& extra) {
  if (!texts[i].text.empty() && !HasLineBreak(texts[i].text)) {
    // Most texts are one line: it stays as it is, placed as the only line of one.
    PlaceLine(texts[i], LineHeightOf(library, texts[i]), 0, 1, texts[i]);
    return;
  }
  std::vector<Text> lines = SplitTextLines(texts[i], LineHeightOf(library, texts[i]));
  if (lines.empty()) {
    texts[i].key = kSkippedKey;
    return;
  }
  texts[i] = std::move(lines[0]);
  for (std::size_t k = 1; k < lines.size(); ++k) {
    extra.push_back(std::move(lines[k]));
  }
}

// Calls visit(i, extra) for every text, those it adds included, as one loop over the growing
// collection would: visit rewrites text i in place and puts the lines it adds into extra. A visit
// depends on its own text alone, and what one round of visits adds comes, in that loop too, after
// the whole round and in the same order, so the texts of a round are visited side by side.
template <class Visit>
void VisitAppending(ThreadPool& pool, std::vector<Text>& texts, const Visit& visit) {
  for (std::size_t first = 0; first < texts.size();) {
    const std::size_t last = texts.size();
    const std::size_t pieces = (last - first + kTextsPerPiece - 1) / kTextsPerPiece;
    std::vector<std::vector<Text>> extras(pieces);
    ParallelFor(pool, pieces, [&](std::size_t piece) {
      const std::size_t end = std::min(last, first + (piece + 1) * kTextsPerPiece);
      for (std::size_t i = first + piece * kTextsPerPiece; i < end; ++i) {
        visit(i, extras[piece]);
      }
    });
    std::size_t added = 0;
    for (const std::vector<Text>& extra : extras) {
      added += extra.size();
    }
    texts.reserve(last + added);
    for (std::vector<Text>& extra : extras) {
      std::move(extra.begin(), extra.end(), std::back_inserter(texts));
    }
    first = last;
  }
}

}  // namespace

TextPlacement NormalizeTextPlacement(double rotation, bool flipped, Justification justify) {
  if (flipped && (rotation == 0 || rotation == 180)) {
    return {rotation, Map(kLeftRight, justify)};
  }
  if (flipped && rotation == 90) {
    return {90, Map(kTopBottom, justify)};
  }
  if (flipped && rotation == 270) {
    return {90, Map(kLeftRight, justify)};
  }
  if (!flipped && rotation == 270) {
    return {90, Map(kHalfTurn, justify)};
  }
  return {rotation, justify};
}

std::vector<Text> SplitTextLines(const Text& text, double lineHeight) {
  // P-CAD writes a line break as the four characters \r\n; the break starts at "\r" and takes
  // the two characters after it, whatever they are. A backslash before any other character
  // escapes it, so "\\r" is a backslash followed by the letter r.
  const std::string_view source = text.text;
  // Each line is a run of the text's bytes as they stand.
  std::vector<std::string_view> lines;
  std::size_t begin = std::string_view::npos;  // of the line being read
  for (std::size_t i = 0; i < source.size();) {
    if (source[i] == '\\' && i + 1 < source.size() && source[i + 1] == 'r') {
      if (begin != std::string_view::npos) {
        lines.push_back(source.substr(begin, i - begin));
        begin = std::string_view::npos;
      }
      i += 4;
      continue;
    }
    if (begin == std::string_view::npos) {
      begin = i;
    }
    i += source[i] == '\\' && i + 1 < source.size() ? 2 : 1;
  }
  if (begin != std::string_view::npos) {
    lines.push_back(source.substr(begin));
  }

  // Every line is the text with another string: the text's own is copied into none of them.
  Text prototype = text;
  prototype.text.clear();
  std::vector<Text> result;
  result.reserve(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Text& line = result.emplace_back(prototype);
    line.text = lines[k];
    PlaceLine(text, lineHeight, k, lines.size(), line);
  }
  return result;
}

void NormalizeTexts(Library& library, ThreadPool& pool) {
  ParallelFor(
      pool, library.symbolPins.size(),
      [&library](std::size_t i) {
        SymbolPin& pin = library.symbolPins[i];
        NormalizeLabel(pin.desRotation, pin.desFlipped, pin.desJustify);
        NormalizeLabel(pin.nameRotation, pin.nameFlipped, pin.nameJustify);
        pin.flipped = false;
      },
      kLabelsPerPiece);
  ParallelFor(
      pool, library.symbolAttrs.size(),
      [&library](std::size_t i) {
        Attr& attr = library.symbolAttrs[i];
        NormalizeLabel(attr.rotation, attr.flipped, attr.justify);
      },
      kLabelsPerPiece);
  // Lines appended while a pass runs are visited too; they are single lines in normalised form,
  // so the visit leaves them as they are.
  VisitAppending(pool, library.symbolTexts, [&library](std::size_t i, std::vector<Text>& extra) {
    Text& text = library.symbolTexts[i];
    if (text.key == kSkippedKey) {
      return;
    }
    NormalizeLabel(text.rotation, text.flipped, text.justify);
    SplitInPlace(library, library.symbolTexts, i, extra);
  });
  VisitAppending(pool, library.cellTexts, [&library](std::size_t i, std::vector<Text>& extra) {
    if (library.cellTexts[i].key == kSkippedKey) {
      return;
    }
    SplitInPlace(library, library.cellTexts, i, extra);
  });
}

void NormalizeTexts(Library& library) {
  ThreadPool alone(1);
  NormalizeTexts(library, alone);
}

}  // namespace lorventa
