#pragma once
// The in-memory image of one P-CAD library: plain records in vectors, linked by index and by layer
// key. A reader builds its record and appends it only once accepted; items a failed reader appended
// are removed again. Nothing else is ever removed: a text to be ignored gets kSkippedKey instead.
// Library strings are the file's CP1251 bytes, copied verbatim and never cut.

#include "library/Geometry.h"
#include "library/LayerKey.h"
#include "library/LibraryIndex.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa {

enum class Justification : std::uint8_t {
  LowerLeft = 1,
  LowerCenter = 2,
  LowerRight = 3,
  Left = 4,
  Center = 5,
  Right = 6,
  UpperLeft = 7,
  UpperCenter = 8,
  UpperRight = 9,
};

// The unit system named in the file header; the value is the letter kept in libraryUnit.
enum class FileUnits : char { Mil = 'L', Inch = 'I', MM = 'M', UM = 'U' };

struct PadShape {
  std::string shapeName;  // generated, such as "r060d035" or "(No Pad)"; empty when not filled
  double width = 0;
  double height = 0;
  std::string shapeType;  // the P-CAD word as written: Ellipse, Rect, RndRect, Oval, MtHole, ...
};

enum PadShapeSlot { kTopShape = 0, kBottomShape = 1, kInnerShape = 2, kUnusedShape = 3 };

struct PadStyle {
  std::string name;  // a via style named "(Default)" is stored as "VIA_Def"
  std::array<PadShape, 4> shapes;
  double holeDiam = 0;
  std::string kindMark;  // "" plated or surface, "n" non-plated hole, "v" via style
  double holeOffsetX = 0;
  double holeOffsetY = 0;
};

struct TextStyle {
  std::string name;
  std::string strokeFontFace;
  double strokeFontHeight = 0;
  double strokeWidth = 0;
  std::string ttFontFace;  // "" when the style has one font block
  double ttFontHeight = 0;
  double ttStrokeWidth = 0;
  bool italic = false;
  bool bold = false;
  bool underline = false;
  bool allowTrueType = false;
};

// One layer that a cell graphic has items on: a block for it (layer 0: at least one pad).
struct LayerSlot {
  int layer = kPadLayer;
  ItemKey key = kNoIndex;  // LayerKey::For(cell, graphic, layer)
};

struct CellGraphic {
  std::string name;
  // Only the layers present, ascending by layer number: most graphics use a handful of the 256.
  std::vector<LayerSlot> layers;
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;

  // nullptr when the graphic has nothing on this layer.
  const LayerSlot* FindLayer(int layer) const;
  bool HasLayer(int layer) const { return FindLayer(layer) != nullptr; }
  // The slot of this layer, added in its place when the graphic had none.
  LayerSlot& AddLayer(int layer, ItemKey key);
};

struct Cell {
  std::string name;
  std::vector<CellGraphic> graphics;  // at most kMaxGraphics, in file order
  // The library name a board or schematic copy was made from ("DIP40" for "DIP40_1"); "" when the
  // record gives none.
  std::string originalName;
};

struct PadInstance {
  int padNum = 0;
  ItemKey key = kNoIndex;
  int padStyle = kNoIndex;
  double x = 0;
  double y = 0;
  float rotation = 0;
  bool flipped = false;
  std::string pinDes;  // defaultPinDes, or padNum in decimal
};

struct Line {
  ItemKey key = kNoIndex;
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  double width = 0;
};

// Both cell and symbol arcs: completed while reading with their three points, centre, normalised
// angles (each in [0, 360), counter-clockwise sweep) and their own bounding box.
struct Arc {
  ItemKey key = kNoIndex;
  double startX = 0;
  double startY = 0;
  double startR = 0;
  double midX = 0;
  double midY = 0;
  double endX = 0;
  double endY = 0;
  double endR = 0;
  double centerX = 0;
  double centerY = 0;
  double radius = 0;
  double startAngle = 0;
  double sweepAngle = 0;
  double width = 0;
  double minX = 0;
  double maxX = 0;
  double minY = 0;
  double maxY = 0;
};
using CellArc = Arc;
using SymbolArc = Arc;

struct Circle {
  ItemKey key = kNoIndex;
  double centerX = 0;
  double centerY = 0;
  double radius = 0;
  double width = 0;
};

constexpr int kMaxPolyPoints = 255;

struct Poly {
  ItemKey key = kNoIndex;
  std::vector<Point> points;  // 1 to kMaxPolyPoints; the outline closes implicitly
  double width = 0;
  bool filled = true;
};

struct Attr {
  ItemKey key = kNoIndex;
  std::string name;
  std::string value;
  double x = 0;
  double y = 0;
  double rotation = 0;
  bool visible = false;
  bool flipped = false;
  Justification justify = Justification::LowerLeft;
  int textStyle = kNoIndex;
};

struct Text {
  ItemKey key = kNoIndex;
  std::string text;  // one line once the text pass has run
  double x = 0;
  double y = 0;
  double rotation = 0;
  bool visible = true;
  bool flipped = false;
  Justification justify = Justification::LowerLeft;
  int textStyle = kNoIndex;
};

// How a symbol's pins and graphics follow each other; the Expedition symbol export writes it.
enum class SymbolContent : std::uint8_t {
  Other = 0,
  PinsThenGraphics = 1,
  NoPins = 2,
  PinsForeignGraphics = 3,
};

constexpr double kSymbolBoxStart = 200000000;

struct Symbol {
  int index = kNoIndex;
  int family = kNoIndex;  // root of its pin-name family once reserved
  std::string name;
  SymbolContent content = SymbolContent::Other;
  int pinCount = 0;
  double minX = kSymbolBoxStart;
  double minY = kSymbolBoxStart;
  double maxX = -kSymbolBoxStart;
  double maxY = -kSymbolBoxStart;
  std::string originalName;  // as for Cell
};

struct SymbolPin {
  ItemKey key = kNoIndex;
  int pinNum = 0;
  double x = 0;  // the far end: the pin point plus pinLength along rotation
  double y = 0;
  float rotation = 0;
  bool flipped = false;
  double pinLength = 7.62;
  bool dispPinDes = true;
  bool dispPinName = false;
  double desX = 0;
  double desY = 0;
  std::string desText;
  int desTextStyle = kNoIndex;
  Justification desJustify = Justification::LowerLeft;
  float desRotation = 0;
  bool desFlipped = false;
  double nameX = 0;
  double nameY = 0;
  std::string pinName;  // in use; "none_<pinNum>" when the file gives none
  std::string nameAsRead;
  int nameTextStyle = kNoIndex;
  Justification nameJustify = Justification::LowerLeft;
  float nameRotation = 0;
  bool nameFlipped = false;
};

struct Part {
  int index = kNoIndex;
  std::string name;
  int numPins = 0;
  int numPads = 0;
  int numParts = 0;
  std::string refDesPrefix;  // "BLANK" when the file's is empty
  int cell = kNoIndex;
  std::string originalName;  // as for Cell
};

enum SymbolAlternative {
  kNormalSymbol = 0,
  kIeeeSymbol = 1,
  kDeMorganSymbol = 2,
  kSymbolSlots = 4
};

struct PartPin {
  ItemKey key = kNoIndex;
  std::string pinDes;
  std::string pinName;
  std::string pinNameAsRead;
  int partNum = 0;
  int symPinNum = 0;
  int gateEq = 0;
  int pinEq = 0;
  std::string pinType;
  int padNum = 0;
  std::array<int, kSymbolSlots> symbolRefs{kNoIndex, kNoIndex, kNoIndex, kNoIndex};
  bool desReplaced = false;
};

// Ready-made preview lines of one part: its cell graphics and the symbols that draw it.
struct PartSummary {
  std::vector<std::string> graphicEntries;
  std::vector<std::string> symbolEntries;
};

struct Library {
  std::string libraryName;  // file name without folder and extension (UTF-8, as the path)
  FileUnits libraryUnit = FileUnits::Mil;
  int hkpUnitIndex = 0;
  bool pinNamesAgreed = false;

  std::vector<PadStyle> padStyles;
  std::vector<TextStyle> textStyles;
  std::vector<Cell> cells;
  std::vector<PadInstance> cellPads;
  std::vector<Line> cellLines;
  std::vector<CellArc> cellArcs;
  std::vector<Circle> cellCircles;
  std::vector<Poly> cellPolys;
  std::vector<Attr> cellAttrs;
  std::vector<Text> cellTexts;
  std::vector<Symbol> symbols;
  std::vector<SymbolPin> symbolPins;
  std::vector<Line> symbolLines;
  std::vector<SymbolArc> symbolArcs;
  std::vector<Circle> symbolCircles;
  std::vector<Poly> symbolPolys;
  std::vector<Attr> symbolAttrs;
  std::vector<Text> symbolTexts;
  std::vector<Part> parts;
  std::vector<PartPin> partPins;
  std::vector<Attr> partAttrs;
  std::vector<PartSummary> partSummaries;

  // Name lookups, first record of a name wins, kept up to date as records are appended.
  NameIndex padStyleNames;
  NameIndex textStyleNames;
  NameIndex cellNames;
  NameIndex symbolNames;
  // By originalName, for references that no name matches: boards and schematics suffix their
  // copies ("DIP40_1") while their components name the original ("DIP40").
  NameIndex cellOriginalNames;
  NameIndex symbolOriginalNames;

  // key -> items, rebuilt by RebuildKeyIndexes after reading and after any command that appends.
  KeyIndexes keys;
};

// Every collection emptied, every index cleared; the library name and unit stay.
void ResetLibrary(Library& library);
void RebuildNameIndexes(Library& library);
// Indexes a cell's or symbol's originalName for the references that no name matches; one equal to
// the record's own name is found by name already and is left out.
template <class Record>
void AddOriginalName(NameIndex& index, const Record& record, int at) {
  if (!record.originalName.empty() && record.originalName != record.name) {
    index.Add(record.originalName, at);
  }
}
// The cell or symbol a component names: the first of that name, else the first whose
// originalName it is; kNoIndex when neither exists.
int FindCell(const Library& library, std::string_view name);
int FindSymbol(const Library& library, std::string_view name);
class ThreadPool;

void RebuildKeyIndexes(Library& library);
// The same, the indexes side by side on the pool's threads.
void RebuildKeyIndexes(Library& library, ThreadPool& pool);
// Every index but the texts', for a caller that splits the texts meanwhile.
void RebuildItemKeyIndexes(Library& library, ThreadPool& pool);
// The same indexes built piece by piece while items are appended (KeyIndex::Append): emptied,
// with room for the collections' capacity; then finished after the last item; or emptied again.
void StartAppendingItemKeyIndexes(Library& library);
void FinishItemKeyIndexes(Library& library, ThreadPool& pool);
void ClearItemKeyIndexes(Library& library);
// Only the texts, after a pass that appended split text lines.
void RebuildTextKeyIndexes(Library& library);
void RebuildTextKeyIndexes(Library& library, ThreadPool& pool);

}  // namespace lorventa
