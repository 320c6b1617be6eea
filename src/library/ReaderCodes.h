#pragma once
// What every record reader gets and returns. A reader returns 0 when it accepted the record and
// appended it, or its error code and the byte of the file at which it stopped, from which the Open
// command derives the line number of "Ошибка N в строке L". On an error nothing of the record
// remains in the library.

#include "core/MessageLog.h"
#include "library/Library.h"
#include "library/Scanner.h"

namespace lorventa {

struct ReadStatus {
  int code = 0;
  const char* stop = nullptr;  // inside the record text; nullptr: at the record's start

  bool Ok() const { return code == 0; }
  static ReadStatus Accepted() { return {}; }
  static ReadStatus Failed(int code, const char* stop) { return {code, stop}; }
};

struct ReadContext {
  Library& library;
  FileUnits units;
  MessageLog& log;  // informational findings; numbered lines
  // Where the lists of the record being read end; readers may pass it to the list look-ups.
  const ListIndex* lists = nullptr;
  // The record being read, from its "(": a value that is no number is logged under its name.
  std::string_view record;
};

}  // namespace lorventa
