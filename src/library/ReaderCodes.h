#pragma once
// What every record reader gets and returns. A reader returns 0 when it accepted the record and
// appended it, or its error code and the byte of the file at which it stopped, from which the Open
// command derives the line number of "Ошибка N в строке L". On an error nothing of the record
// remains in the library.
//
// A record is read in two steps. Parsing needs nothing but the record's own text, so records can
// be parsed ahead of their turn and in any order: the styles a record names are only noted, with
// the place of their first use. Applying the parsed record, in file order, looks those names up
// against the records applied before it, writes the record's log lines and appends it, exactly as
// reading the records one after the other would.

#include "core/MessageLog.h"
#include "library/Library.h"
#include "library/Scanner.h"
#include "library/StyleUses.h"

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

// What the parse of one record works with. The styles go to uses, and its log lines wait in log
// for the record's turn (each record's lines come before the lines of its cross-checks); everything
// else comes from the record's text.
struct ParseContext {
  FileUnits units;
  const ListIndex* lists;
  StyleUses& styles;
  // The record being parsed, from its "(": a value that is no number is logged under its name.
  std::string_view record;
  PendingLog* log;
};

// A record parsed on its own, outside the reading of a whole file: its uses and log lines, and
// the context of its parse over the read context's units and lists.
struct LoneParse {
  LoneParse(const ReadContext& read, std::string_view record)
      : context{read.units, read.lists, styles, record, &log} {}
  LoneParse(const LoneParse&) = delete;
  LoneParse& operator=(const LoneParse&) = delete;

  StyleUses styles;
  PendingLog log;
  ParseContext context;
};

}  // namespace lorventa
