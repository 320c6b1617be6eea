#pragma once
// A condition after which the program cannot go on: a log or output file that cannot be created
// or written, a broken header. It travels as a value (std::expected<..., Fatal>) up to the
// program, which shows the box and ends with exit code 1; nothing below calls exit.

#include <string>

namespace lorventa {

struct Fatal {
  std::string message;  // the error box text (UTF-8)
};

}  // namespace lorventa
