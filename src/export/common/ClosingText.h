#pragma once
// The result window's text after an export: the export's own head (what was written), then which
// lines of the log file belong to this run, or that it wrote none.

#include "core/MessageLog.h"

#include <string>
#include <string_view>

namespace lorventa {

// head is UTF-8 and ends without a line break; the log lines are those of the running command.
std::string ExportClosingText(std::string_view head, const MessageLog& log);

}  // namespace lorventa
