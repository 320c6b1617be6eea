#pragma once
// The graphic items that patterns and symbols share (line, arc, triplePointArc, polygon, attr,
// text): one reader for both owners, each with its own error codes and its few differences.
// Arcs are completed here: start, middle and end points, centre, angles in [0, 360) and their
// own box; a full circle becomes a Circle.

#include "library/FieldReader.h"
#include "library/Library.h"
#include "library/ReaderCodes.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {

enum class GraphicKind { Line, Arc, TriplePointArc, Poly, Attr, Text };

// Codes of an attr or a text; an unused code is 0.
struct LabelCodes {
  int rotationRunsToEnd = 0;
  int pointMalformed = 0;
  int firstStringNotQuoted = 0;   // attr name, text string
  int secondStringNotQuoted = 0;  // attr value
  int justifyUnknown = 0;
  int styleMissing = 0;
  int styleMalformed = 0;
  int styleUnknown = 0;
};

// A width code of kOptionalField makes that width optional (0 when absent).
struct GraphicCodes {
  int widthRunsToEnd = 0;  // lines and triplePointArcs
  int lineFirstPointMissing = 0;
  int lineFirstPointMalformed = 0;
  int lineSecondPointMissing = 0;
  int lineSecondPointMalformed = 0;
  int lineWidthMissing = 0;
  int arcValueRunsToEnd = 0;
  int arcCenterMissing = 0;
  int arcCenterMalformed = 0;
  int arcRadiusMissing = 0;
  int arcStartAngleMissing = 0;
  int arcSweepAngleMissing = 0;
  int arcWidthMissing = 0;
  int threePointMissing[3] = {};  // centre, first point, second point
  int threePointMalformed[3] = {};
  int threePointWidthMissing = 0;
  int polyPointMissing = 0;
  int polyPointMalformed = 0;
  int polyTooManyPoints = 0;
  LabelCodes attr;
  LabelCodes text;
};

struct GraphicRules {
  std::string_view polyKeyword;  // "pcbPoly" in patterns, "poly" in symbols
  bool attrVisibleByDefault;     // patterns hide an attribute unless told, symbols show it
  GraphicCodes codes;
};

struct Box {
  double minX = kSymbolBoxStart;
  double minY = kSymbolBoxStart;
  double maxX = -kSymbolBoxStart;
  double maxY = -kSymbolBoxStart;

  void Include(double x, double y);
};

// The graphic items of one cell or symbol, kept together until it is applied. Attrs and texts
// hold the record's own numbers of their styles until then.
struct GraphicItemLists {
  std::vector<Line> lines;
  std::vector<Arc> arcs;
  std::vector<Circle> circles;
  std::vector<Poly> polys;
  std::vector<Attr> attrs;
  std::vector<Text> texts;
  // Where the owner's own items begin in each list: 0, or past the items of the records before
  // it when the lists are the library's collections, lent to its record (see ItemPieces.h).
  struct Starts {
    std::size_t lines = 0;
    std::size_t arcs = 0;
    std::size_t circles = 0;
    std::size_t polys = 0;
    std::size_t attrs = 0;
    std::size_t texts = 0;
  };
  Starts starts;

  // The styles' numbers in the library, by the record's numbers, for the owner's own items.
  void ResolveStyles(const std::vector<int>& styles);
};

// Where one owner's items go, with the key they carry. The box, when given, grows with every
// drawn item (lines, arcs, circles, polygons); attrs and texts never enter it.
struct GraphicTarget {
  ItemKey key;
  GraphicItemLists& items;
  Box* box = nullptr;
};

// The kind of an item list by its keyword; nullopt for any other list.
std::optional<GraphicKind> ClassifyGraphic(std::string_view item, const GraphicRules& rules);

// Reads one item list of the given kind and appends it (an arc may become a Circle).
ReadStatus ReadGraphic(GraphicKind kind,
                       const FieldReader& item,
                       const GraphicRules& rules,
                       const ParseContext& context,
                       GraphicTarget& target);

// "LowerLeft" .. "UpperRight" compared in code order, each by its own length, so "Left" is 4.
std::optional<Justification> JustificationFromWord(std::string_view word);

// The record's number of the text style that the first "(textStyleRef" names; unknownCode is
// reported when the record is applied and the library lacks it.
FieldResult<int> ReadTextStyleRef(const FieldReader& fields,
                                  StyleUses& styles,
                                  int missingCode,
                                  int malformedCode,
                                  int unknownCode);
// The same with the first "(textStyleRef" already found at `at` (kNotFound when absent).
FieldResult<int> ReadTextStyleRef(const FieldReader& fields,
                                  std::size_t at,
                                  StyleUses& styles,
                                  int missingCode,
                                  int malformedCode,
                                  int unknownCode);

}  // namespace lorventa
