#pragma once
// Pad, via and text styles. The pad reader also invents a shape name per copper layer that encodes
// shape and size in hundredths of a millimetre (the Expedition padstack export uses them).

#include <string>
#include <string_view>

#include "library/ReaderCodes.h"

namespace lorventa {

ReadStatus ReadPadStyle(std::string_view record, ReadContext& context);
ReadStatus ReadViaStyle(std::string_view record, ReadContext& context);
ReadStatus ReadTextStyle(std::string_view record, ReadContext& context);

// The generated name of one filled shape, such as "e152d090", "mh200d200n" or "(No Pad)d080".
std::string GenerateShapeName(const PadShape& shape, double holeDiam, std::string_view kindMark);

}  // namespace lorventa
