#pragma once
// The Open command after its dialog: read the file, reset the library, start the log beside the
// library, read every record through its reader, report, and run the passes that complete a
// library. Fatal conditions come back as values; the caller shows the box and ends with code 1.

#include "core/Fatal.h"
#include "workflow/Document.h"
#include "workflow/Host.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

namespace lorventa {

struct OpenResult {
  bool complete = false;       // every record was accepted
  int errorCode = 0;           // the reader's code when not complete
  std::int64_t errorLine = 0;  // the line on which that reader stopped
  std::string resultText;      // the message window text after a complete read (UTF-8)
  // "Ошибка N в строке L" after a reader error; for an unclosed record followed by a line that
  // says so.
  std::string errorText;
};

// The log beside a library: "x.lia" logs to "x.log"; a library of any other extension to its
// whole name with ".log" ("board.pcb.log"), so that a board and its schematic side by side, or a
// library named "x.log", never share a log.
std::filesystem::path LogFilePath(const std::filesystem::path& library);

// The error box text of a reader error.
std::string ReaderErrorText(int code, std::int64_t line);

std::expected<OpenResult, Fatal> OpenLibrary(Document& document,
                                             const std::filesystem::path& file,
                                             Host& host);

}  // namespace lorventa
