#pragma once
// Pad, via and text styles. The pad reader also invents a shape name per copper layer that encodes
// shape and size in hundredths of a millimetre (the Expedition padstack export uses them).

#include "library/ReaderCodes.h"

#include <string>
#include <string_view>

namespace lorventa {

// Pad and via styles.
constexpr int kPadNameNotQuoted = 100;
constexpr int kPadValueRunsToEnd = 100;
constexpr int kPadNameUnclosed = 101;
constexpr int kPadHoleDiamMissing = 102;
constexpr int kPadShapeMissing = 103;
constexpr int kPadShapeTypeMissing = 104;
constexpr int kPadShapeWidthMissing = 105;
constexpr int kPadShapeHeightMissing = 106;
constexpr int kPadLayerShapeMissing = 107;  // no top, bottom or inner shape

// Text styles.
constexpr int kTextStyleNameNotQuoted = 200;
constexpr int kTextStyleValueRunsToEnd = 200;
constexpr int kTextStyleNameUnclosed = 201;
constexpr int kTextStyleFontMissing = 202;
constexpr int kStrokeFontFaceMissing = 203;
constexpr int kStrokeFontFaceUnclosed = 204;
constexpr int kStrokeFontHeightMissing = 205;
constexpr int kStrokeWidthMissing = 206;
constexpr int kTrueTypeFontFaceMissing = 207;
constexpr int kTrueTypeFontFaceUnclosed = 208;
constexpr int kTrueTypeFontHeightMissing = 209;
constexpr int kTrueTypeStrokeWidthMissing = 210;
constexpr int kAllowTrueTypeMissing = 211;

// Styles name nothing, so a parsed style is appended as it is.
ReadStatus ParsePadStyle(std::string_view record, const ParseContext& context, PadStyle& style);
ReadStatus ParseViaStyle(std::string_view record, const ParseContext& context, PadStyle& style);
ReadStatus ParseTextStyle(std::string_view record, const ParseContext& context, TextStyle& style);
void AppendPadStyle(Library& library, PadStyle&& style);
void AppendTextStyle(Library& library, TextStyle&& style);

// Parse and append, for a record read on its own.
ReadStatus ReadPadStyle(std::string_view record, ReadContext& context);
ReadStatus ReadViaStyle(std::string_view record, ReadContext& context);
ReadStatus ReadTextStyle(std::string_view record, ReadContext& context);

// The generated name of one filled shape, such as "e152d090", "mh200d200n" or "(No Pad)d080".
std::string GenerateShapeName(const PadShape& shape, double holeDiam, std::string_view kindMark);

}  // namespace lorventa
