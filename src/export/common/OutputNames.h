#pragma once
// Names that become part of an output path: a cell, symbol or graphic name after its filters is
// CP1251 and may hold anything. Here it becomes one UTF-8 file-system name that stays inside the
// chosen folder: '/', '\', control bytes and DEL become '_', an empty name, "." and ".." become
// "_", and a name over 255 bytes (the common file-system limit) is cut at a character boundary.

#include <cstddef>
#include <string>
#include <string_view>

namespace lorventa {

constexpr std::size_t kMaxFileNameBytes = 255;

struct OutputName {
  std::string name;  // UTF-8, the suffix included
  bool cut = false;  // the stem was shortened to fit; the caller logs it
};

// stem is CP1251 (a library name after its filters); suffix is UTF-8 and kept whole (".bmp",
// "_Pad.HKP"), counted in the limit.
OutputName SafeOutputName(std::string_view stem, std::string_view suffix = {});

// The longest prefix of utf8 of at most maxBytes bytes that ends on a character boundary.
std::string_view CutUtf8(std::string_view utf8, std::size_t maxBytes);

}  // namespace lorventa
