/*
 * Turns the text of one pad, via or text style record into a PadStyle or TextStyle and adds it to
 * the library under its name. The Read functions at the end parse into a fresh local style and
 * append it only when the status is Ok, while the Parse functions fill the caller's style and
 * never touch the library. Pads and vias share one field reader, which hands each shape's text to
 * a reader of its own. That field reader must know the hole diameter and plating before it reaches
 * the shapes, because each shape's generated name includes them. A failure returns at once and may
 * leave the parsed style half filled.
 */
#include "library/StyleReader.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "library/FieldReader.h"

#include <algorithm>

namespace lorventa {
namespace {

// The match is exact, case included. Any other type gives an empty code, which GenerateShapeName
// turns into "(No Pad)".
std::string_view ShapeCode(std::string_view shapeType) {
  if (shapeType == "Ellipse") {
    return "e";
  }
  if (shapeType == "Rect") {
    return "r";
  }
  if (shapeType == "RndRect") {
    return "rr";
  }
  if (shapeType == "Oval") {
    return "o";
  }
  if (shapeType == "MtHole") {
    return "mh";
  }
  return {};
}

// The earlier of the two matches. kNotFound is larger than every offset, so min gives it only when
// both keywords are absent.
std::size_t FindEither(const FieldReader& fields, Keyword first, Keyword second) {
  return std::min(fields.Find(first), fields.Find(second));
}

// One shape of a pad or via style. A shape is normally its own list "(padShape ...)", which vendor
// exports may spread over several lines, so the whole list is the shape; a shape written without
// a list, or cut off, runs to the end of its line.
std::string_view ShapeText(std::string_view record, std::size_t keywordAt) {
  if (keywordAt > 0 && record[keywordAt - 1] == '(') {
    if (const auto list = BalancedList(record, keywordAt - 1)) {
      return *list;
    }
  }
  const std::size_t lineEnd = record.find_first_of("\r\n", keywordAt);
  return record.substr(keywordAt, lineEnd == kNotFound ? kNotFound : lineEnd - keywordAt);
}

// The copper slot a shape fills: layer 1 top, layer 2 bottom, signal layers inner; none for
// planes, non-signal layers and every other layer number.
FieldResult<std::optional<PadShapeSlot>> ShapeSlot(const FieldReader& shape) {
  const auto layerNumber = shape.Value("layerNumRef", kOptionalField, kPadValueRunsToEnd);
  if (!layerNumber) {
    return std::unexpected(layerNumber.error());
  }
  // A layer number, when present, decides alone: a shape with layerNumRef 3 fills no slot even if
  // its layerType is "Signal". The type is consulted only when there is no number.
  if (*layerNumber) {
    const double number = shape.NumberIn(**layerNumber, "layerNumRef");
    if (number == 1) {
      return kTopShape;
    }
    if (number == 2) {
      return kBottomShape;
    }
    return std::nullopt;
  }
  const auto layerType = shape.Value("layerType", kOptionalField, kPadValueRunsToEnd);
  if (!layerType) {
    return std::unexpected(layerType.error());
  }
  if (*layerType && **layerType == "Signal") {
    return kInnerShape;
  }
  return std::nullopt;
}

// A shape that fills no slot is accepted before its other fields are read, so a missing width
// there is no error. When two shapes fill the same slot, the later one replaces the earlier.
ReadStatus ReadShape(const FieldReader& shape, PadStyle& style) {
  const auto slot = ShapeSlot(shape);
  if (!slot) {
    return slot.error();
  }
  if (!*slot) {
    return ReadStatus::Accepted();
  }
  const std::size_t typeAt = FindEither(shape, "padShapeType", "viaShapeType");
  if (typeAt == kNotFound) {
    return shape.FailMissing(kPadShapeTypeMissing);
  }
  // Both keywords are 12 characters long, so the length of one serves for either.
  const auto type = ValueAt(shape.Text(), typeAt + std::string_view("padShapeType").size());
  if (!type) {
    return shape.FailAt(kPadValueRunsToEnd, typeAt);
  }
  const auto width = shape.Length("shapeWidth", kPadShapeWidthMissing, kPadValueRunsToEnd);
  if (!width) {
    return width.error();
  }
  const auto height = shape.Length("shapeHeight", kPadShapeHeightMissing, kPadValueRunsToEnd);
  if (!height) {
    return height.error();
  }
  PadShape& target = style.shapes[**slot];
  target.shapeType = *type;
  target.width = *width;
  target.height = *height;
  // Comes after the type and both sizes are stored, since the name is built from them.
  target.shapeName = GenerateShapeName(target, style.holeDiam, style.kindMark);
  return ReadStatus::Accepted();
}

ReadStatus ReadPadFields(std::string_view record, const ParseContext& context, PadStyle& style) {
  const FieldReader fields(record, context);
  const auto name = fields.QuotedFrom(0, kPadNameNotQuoted, kPadNameUnclosed);
  if (!name) {
    return name.error();
  }
  style.name = name->value;
  const auto holeDiam = fields.Length("holeDiam", kPadHoleDiamMissing, kPadValueRunsToEnd);
  if (!holeDiam) {
    return holeDiam.error();
  }
  style.holeDiam = *holeDiam;
  const auto plated = fields.Value("isHolePlated", kOptionalField, kPadValueRunsToEnd);
  if (!plated) {
    return plated.error();
  }
  // Without the field, or with any other value, kindMark stays as it was. The mark must be set
  // before the shapes are read, or their names would lack the "n".
  if (*plated && Cp1251EqualNoCase(**plated, "False")) {
    style.kindMark = "n";
  }
  if (const std::size_t offsetAt = fields.Find("holeOffset"); offsetAt != kNotFound) {
    const auto offset =
        fields.PointAt(offsetAt, std::string_view("holeOffset").size(), kPadValueRunsToEnd);
    if (!offset) {
      return offset.error();
    }
    style.holeOffsetX = offset->point.x;
    style.holeOffsetY = offset->point.y;
  }
  std::size_t shapeAt = FindEither(fields, "padShape", "viaShape");
  if (shapeAt == kNotFound) {
    return fields.FailMissing(kPadShapeMissing);
  }
  while (shapeAt != kNotFound) {
    const std::string_view shape = ShapeText(record, shapeAt);
    if (const ReadStatus status = ReadShape(FieldReader(shape, context), style); !status.Ok()) {
      return status;
    }
    // The shape is a view into record, so the pointer difference is its offset there. Its end lies
    // past the keyword just found, so each round moves forward and the loop ends.
    const std::size_t shapeEnd =
        static_cast<std::size_t>(shape.data() - record.data()) + shape.size();
    // A further shape keyword counts with the blank after it, which is a line break where vendor
    // exports spread a shape list over several lines.
    shapeAt = std::min(fields.FindBeforeBlank("padShape", shapeEnd),
                       fields.FindBeforeBlank("viaShape", shapeEnd));
  }
  // All three slots are required. ReadShape never leaves a name empty (a shape without size is
  // still "(No Pad)"), so an empty name means that no shape filled the slot. This relies on the
  // style having come in without shapes.
  for (const PadShapeSlot slot : {kTopShape, kBottomShape, kInnerShape}) {
    if (style.shapes[slot].shapeName.empty()) {
      return fields.FailMissing(kPadLayerShapeMissing);
    }
  }
  return ReadStatus::Accepted();
}

// The error codes of one font block, so that ReadFont serves both the stroke and the TrueType font
// while each failure still tells which block it came from.
struct FontCodes {
  int faceMissing;
  int faceUnclosed;
  int heightMissing;
  int widthMissing;
};

// The face is only a view, so it must be stored in the style while the text it points into is
// alive.
struct Font {
  std::string_view face;
  double height = 0;
  double strokeWidth = 0;
};

FieldResult<Font> ReadFont(const FieldReader& block, const FontCodes& codes) {
  static constexpr std::string_view kFace = "fontFace ";
  const std::size_t faceAt = block.Find(kFace);
  if (faceAt == kNotFound) {
    return std::unexpected(block.FailMissing(codes.faceMissing));
  }
  // One code serves both failures: a face without an opening quote is reported like one that is
  // never closed.
  const auto face = block.QuotedFrom(faceAt + kFace.size(), codes.faceUnclosed, codes.faceUnclosed);
  if (!face) {
    return std::unexpected(face.error());
  }
  const auto height = block.Length("fontHeight ", codes.heightMissing, kTextStyleValueRunsToEnd);
  if (!height) {
    return std::unexpected(height.error());
  }
  const auto width = block.Length("strokeWidth ", codes.widthMissing, kTextStyleValueRunsToEnd);
  if (!width) {
    return std::unexpected(width.error());
  }
  return Font{face->value, *height, *width};
}

// Only the exact text "True" counts. With kOptionalField an absent keyword gives an empty
// optional, which compares unequal and so reads as false.
FieldResult<bool> IsTrue(const FieldReader& fields, Keyword keyword, int missingCode) {
  return MapField(fields.Value(keyword, missingCode, kTextStyleValueRunsToEnd),
                  [](std::optional<std::string_view> value) { return value == "True"; });
}

}  // namespace

// Sizes are written in hundredths, padded to at least three digits: an Ellipse 1.5 by 0.8 with a
// hole of 0.6 and kindMark "n" gives "e150080d060n", and a Rect 1.5 by 1.5 without a hole gives
// "r150". Larger values simply take more digits, so 12.5 becomes "1250".
std::string GenerateShapeName(const PadShape& shape, double holeDiam, std::string_view kindMark) {
  const std::string_view code = ShapeCode(shape.shapeType);
  std::string name;
  if (shape.width != 0 && shape.height != 0 && !code.empty()) {
    // The sizes are compared before rounding, so a Rect 1.001 by 1 keeps both numbers and becomes
    // "r100100".
    name = shape.width != shape.height
               ? Sprintf("%s%03.0f%03.0f", code, shape.width * 100, shape.height * 100)
               : Sprintf("%s%03.0f", code, shape.width * 100);
  } else {
    name = "(No Pad)";
  }
  // The hole is added to "(No Pad)" as well. Without a hole the "n" is dropped too.
  if (holeDiam != 0) {
    AppendFormat(name, "d%03.0f", holeDiam * 100);
    if (kindMark == "n") {
      name += 'n';
    }
  }
  return name;
}

// Fields absent from the record keep what style already held, so callers pass a fresh one.
ReadStatus ParsePadStyle(std::string_view record, const ParseContext& context, PadStyle& style) {
  return ReadPadFields(record, context, style);
}

// kindMark is replaced only after the shapes are named, so an unplated via with a hole keeps the
// "n" in its shape names although its own mark ends as "v".
ReadStatus ParseViaStyle(std::string_view record, const ParseContext& context, PadStyle& style) {
  if (const ReadStatus status = ReadPadFields(record, context, style); !status.Ok()) {
    return status;
  }
  // The shape names keep the form the pad rules gave them.
  style.kindMark = "v";
  // Renamed before the style is appended, so the library's name lookup gets the new name. A pad
  // style called "(Default)" keeps its name.
  if (style.name == "(Default)") {
    style.name = "VIA_Def";
  }
  return ReadStatus::Accepted();
}

// The two font blocks are told apart by order alone: the first is the stroke font and must be
// there, the second is the TrueType font and may be absent, which leaves the TrueType fields
// untouched.
ReadStatus ParseTextStyle(std::string_view record, const ParseContext& context, TextStyle& style) {
  const FieldReader fields(record, context);
  const auto name = fields.QuotedFrom(0, kTextStyleNameNotQuoted, kTextStyleNameUnclosed);
  if (!name) {
    return name.error();
  }
  style.name = name->value;
  const auto allowTrueType = IsTrue(fields, "textStyleAllowTType ", kAllowTrueTypeMissing);
  if (!allowTrueType) {
    return allowTrueType.error();
  }
  style.allowTrueType = *allowTrueType;
  // "(font" ends its line in P-CAD's own files, so any blank after the word will do.
  static constexpr std::string_view kFont = "font";
  // The blank also keeps "fontFace" and "fontHeight" from matching as the start of a block.
  const std::size_t fontAt = fields.FindBeforeBlank(kFont);
  if (fontAt == kNotFound) {
    return fields.FailMissing(kTextStyleFontMissing);
  }
  const std::size_t secondAt = fields.FindBeforeBlank(kFont, fontAt + kFont.size());
  // The zone stops at the second block, so a field missing from the stroke font is reported
  // instead of being taken from the TrueType one.
  const auto stroke =
      ReadFont(fields.Zone(fontAt, secondAt), {kStrokeFontFaceMissing, kStrokeFontFaceUnclosed,
                                               kStrokeFontHeightMissing, kStrokeWidthMissing});
  if (!stroke) {
    return stroke.error();
  }
  style.strokeFontFace = stroke->face;
  style.strokeFontHeight = stroke->height;
  style.strokeWidth = stroke->strokeWidth;
  if (secondAt != kNotFound) {
    const FieldReader block = fields.Zone(secondAt, record.size());
    const auto trueType =
        ReadFont(block, {kTrueTypeFontFaceMissing, kTrueTypeFontFaceUnclosed,
                         kTrueTypeFontHeightMissing, kTrueTypeStrokeWidthMissing});
    if (!trueType) {
      return trueType.error();
    }
    style.ttFontFace = trueType->face;
    style.ttFontHeight = trueType->height;
    style.ttStrokeWidth = trueType->strokeWidth;
    const auto italic = IsTrue(block, "fontItalic ", kOptionalField);
    const auto bold = IsTrue(block, "fontBold ", kOptionalField);
    const auto underline = IsTrue(block, "fontUnderline ", kOptionalField);
    // All three flags are checked before any is stored. An absent flag is no failure and reads as
    // false.
    for (const auto* flag : {&italic, &bold, &underline}) {
      if (!*flag) {
        return flag->error();
      }
    }
    style.italic = *italic;
    style.bold = *bold;
    style.underline = *underline;
  }
  return ReadStatus::Accepted();
}

// The index is taken before push_back, so it is the new element's position. The name is read from
// the stored element because style has been moved from by then.
void AppendPadStyle(Library& library, PadStyle&& style) {
  const int index = static_cast<int>(library.padStyles.size());
  library.padStyles.push_back(std::move(style));
  library.padStyleNames.Add(library.padStyles.back().name, index);
}

void AppendTextStyle(Library& library, TextStyle&& style) {
  const int index = static_cast<int>(library.textStyles.size());
  library.textStyles.push_back(std::move(style));
  library.textStyleNames.Add(library.textStyles.back().name, index);
}

namespace {

// Styles name nothing, so a parsed style is appended as it is.
template <class Style, class Parse, class Append>
ReadStatus ReadStyle(std::string_view record, ReadContext& context, Parse parse, Append append) {
  LoneParse lone(context, record);
  Style style;
  const ReadStatus status = parse(record, lone.context, style);
  // The log is passed on before the status is looked at, so messages of a rejected record are kept
  // too.
  context.log.Write(lone.log);
  if (status.Ok()) {
    append(context.library, std::move(style));
  }
  return status;
}

}  // namespace

ReadStatus ReadPadStyle(std::string_view record, ReadContext& context) {
  return ReadStyle<PadStyle>(record, context, ParsePadStyle, AppendPadStyle);
}

// Via styles go into the same list and name lookup as pad styles; kindMark "v" tells them apart.
ReadStatus ReadViaStyle(std::string_view record, ReadContext& context) {
  return ReadStyle<PadStyle>(record, context, ParseViaStyle, AppendPadStyle);
}

ReadStatus ReadTextStyle(std::string_view record, ReadContext& context) {
  return ReadStyle<TextStyle>(record, context, ParseTextStyle, AppendTextStyle);
}

}  // namespace lorventa
