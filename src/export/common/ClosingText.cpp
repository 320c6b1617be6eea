/*
 * Appends to the head either the run's log line range or a note that there were no messages.
 */
#include "export/common/ClosingText.h"

#include "core/Printf.h"

namespace lorventa {

std::string ExportClosingText(std::string_view head, const MessageLog& log) {
  std::string text(head);
  if (log.logCount > 0) {
    AppendFormat(text,
                 "\r\nСгенерированные в процессе записи информационные сообщения прописаны в "
                 "файле \"%s\" в строках с %i по %i.",
                 log.FileName(), log.logBase + 1, log.logBase + log.logCount);
  } else {
    text += "\r\nИнформационных сообщений сгенерировано не было.";
  }
  return text;
}

}  // namespace lorventa
