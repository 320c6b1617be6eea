#pragma once
// Test helpers for library texts: P-CAD files use CR LF, test sources are easier to read with LF.

#include <string>
#include <string_view>

namespace lorventa::test {

inline std::string Crlf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') {
      out.push_back('\r');
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace lorventa::test
