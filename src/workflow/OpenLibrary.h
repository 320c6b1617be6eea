#pragma once
// The Open command after its dialog: read the file, reset the library, start the log beside the
// library, read every record through its reader, report, and run the passes that complete a
// library. Fatal conditions come back as values; the caller shows the box and ends with code 1.

#include "core/Fatal.h"
#include "workflow/Document.h"
#include "workflow/Host.h"

#include <expected>
#include <filesystem>
#include <string>

namespace lorventa {

struct OpenResult {
  bool complete = false;   // every record was accepted
  int errorCode = 0;       // the reader's code when not complete
  int errorLine = 0;       // the line on which that reader stopped
  std::string resultText;  // the message window text after a complete read (UTF-8)
  std::string errorText;   // "Ошибка N в строке L" after a reader error
};

std::expected<OpenResult, Fatal> OpenLibrary(Document& document,
                                             const std::filesystem::path& file,
                                             Host& host);

}  // namespace lorventa
