/*
 * Makes one UTF-8 path component from a CP1251 name: separators and control bytes are replaced
 * while a character is still one byte, then the text is converted and cut to the room the suffix
 * leaves.
 */
#include "export/common/OutputNames.h"

#include "core/Cp1251.h"

namespace lorventa {

std::string_view CutUtf8(std::string_view utf8, std::size_t maxBytes) {
  if (utf8.size() <= maxBytes) {
    return utf8;
  }
  // With "Да" and maxBytes 3, byte 3 is the second half of "а", so end steps back to 2 and "Д" is
  // kept.
  std::size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
    --end;
  }
  return utf8.substr(0, end);
}

OutputName SafeOutputName(std::string_view stem, std::string_view suffix) {
  std::string safe(stem);
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
      c = '_';
    }
  }
  if (safe.empty() || safe == "." || safe == "..") {
    safe = "_";
  }
  const std::string utf8 = Cp1251ToUtf8(safe);
  OutputName result;
  // A ".bmp" suffix leaves 255 - 4 = 251 bytes for the stem.
  const std::size_t room =
      suffix.size() < kMaxFileNameBytes ? kMaxFileNameBytes - suffix.size() : 0;
  const std::string_view kept = CutUtf8(utf8, room);
  result.cut = kept.size() < utf8.size();
  result.name.reserve(kept.size() + suffix.size());
  result.name.append(kept.empty() ? std::string_view("_") : kept);
  result.name.append(suffix);
  return result;
}

}  // namespace lorventa
