/*
 * Converts UTF-8 formats to CP1251 and sends the bytes to a file or a memory string, with
 * WriteBytes as the one place that chooses between them. Line numbers come from logBase plus
 * logCount, whether a line is logged directly or was prepared in a PendingLog.
 */
#include "core/MessageLog.h"

#include "core/Cp1251.h"

#include <algorithm>
#include <vector>

namespace lorventa {

MessageLog::~MessageLog() {
  Close();
}

bool MessageLog::Create(const std::filesystem::path& path) {
  Close();
  logBase = 0;
  logCount = 0;
  mFile = std::fopen(path.c_str(), "w+b");
  if (mFile == nullptr) {
    return false;
  }
  mPath = path;
  return true;
}

void MessageLog::CreateInMemory(const std::filesystem::path& path) {
  // Must come before mInMemory is set, because Close clears that flag.
  Close();
  logBase = 0;
  logCount = 0;
  mInMemory = true;
  mMemory.clear();
  mPath = path;
}

// Leaves the memory text and the path in place, so both can still be read after closing.
void MessageLog::Close() {
  if (mFile != nullptr) {
    std::fclose(mFile);
    mFile = nullptr;
  }
  mInMemory = false;
}

void MessageLog::WriteBytes(std::string_view cp1251) {
  if (mInMemory) {
    mMemory.append(cp1251);
  } else if (mFile != nullptr && !cp1251.empty()) {
    std::fwrite(cp1251.data(), 1, cp1251.size(), mFile);
  }
}

void MessageLog::WriteText(std::string_view utf8) {
  WriteBytes(Utf8ToCp1251(utf8));
}

void MessageLog::Section(std::string_view titleUtf8) {
  WriteBytes("\r\n\t");
  WriteText(titleUtf8);
  WriteBytes("\r\n");
}

void MessageLog::WriteNumbered(std::string_view formatUtf8, std::initializer_list<FormatArg> args) {
  // Counted even when no log is open, so the numbers LogMessage returns keep advancing.
  ++logCount;
  if (!IsOpen()) {
    return;
  }
  std::string line;
  AppendFormatV(line, Utf8ToCp1251(formatUtf8),
                std::span<const FormatArg>(args.begin(), args.size()));
  WriteBytes(line);
}

void PendingLog::Add(std::string_view formatUtf8, std::initializer_list<FormatArg> args) {
  const std::string format = Utf8ToCp1251(formatUtf8);
  // The number's conversion is the first '%' that is not "%%", up to its conversion letter.
  std::size_t at = 0;
  // Splits the format behind its number: "%i:\tPin %s" gives "%i" and the formatted rest, while a
  // leading "%%" is stepped over.
  while ((at = format.find('%', at)) != std::string::npos && at + 1 < format.size()
         && format[at + 1] == '%') {
    at += 2;
  }
  std::size_t end = at == std::string::npos ? format.size() : at + 1;
  while (end < format.size()
         && std::string_view("-+ #0123456789.").find(format[end]) != std::string_view::npos) {
    ++end;
  }
  end = std::min(end + 1, format.size());
  Line line;
  line.numberFormat = format.substr(0, end);
  AppendFormatV(line.rest, std::string_view(format).substr(end),
                std::span<const FormatArg>(args.begin(), args.size()));
  mLines.push_back(std::move(line));
}

void MessageLog::Write(const PendingLog& lines) {
  for (const PendingLog::Line& line : lines.mLines) {
    ++logCount;
    if (!IsOpen()) {
      continue;
    }
    std::string text;
    // The count was raised just above, so this equals LogMessage's logBase + logCount + 1.
    AppendFormat(text, line.numberFormat, logBase + logCount);
    text += line.rest;
    WriteBytes(text);
  }
}

void MessageLog::EndCommandLog() {
  // With base 10 and three lines, the next command continues at 14.
  logBase += logCount;
  logCount = 0;
  Flush();
}

void MessageLog::Flush() {
  if (mFile != nullptr) {
    std::fflush(mFile);
  }
}

}  // namespace lorventa
