#pragma once
// Windows-1251 text: library strings and every file the program writes are CP1251 bytes, the
// program's own texts and everything Qt sees are UTF-8. All 256 codes map both ways (0x98, which
// Windows leaves unassigned, stands for U+0098), so a round trip never loses a byte.

#include <string>
#include <string_view>

namespace lorventa {

std::string Cp1251ToUtf8(std::string_view cp1251);

// Code points outside CP1251 and malformed UTF-8 bytes become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// Upper case of one CP1251 byte: Latin, Cyrillic (Ё/ё and the other Slavic letters included);
// every other byte is returned as it is.
char Cp1251Upper(char c);
std::string Cp1251ToUpper(std::string_view text);

// Case-insensitive comparison through Cp1251Upper: < 0, 0, > 0 as upper-cased bytes compare.
int Cp1251CompareNoCase(std::string_view a, std::string_view b);
bool Cp1251EqualNoCase(std::string_view a, std::string_view b);

}  // namespace lorventa
