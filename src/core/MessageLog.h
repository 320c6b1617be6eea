#pragma once
// The message log beside the opened library: CP1251 text with CR LF, one section per command and
// lines numbered across commands (logBase + logCount + 1). It stays open from one Open to the next.
// Formats are the program's UTF-8 texts; %s arguments are CP1251 bytes (library strings).

#include "core/Printf.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa {

// The numbered lines one piece of work would log, kept until the piece's turn comes: formatted
// where the piece is built, numbered when MessageLog::Write puts them into the log. Pieces built
// apart (on other threads, or ahead of their turn) thus log exactly what one after another would.
class PendingLog {
 public:
  // As MessageLog::LogMessage: the format's first conversion takes the number, given later.
  template <class... Args>
  void LogMessage(std::string_view formatUtf8, const Args&... args) {
    Add(formatUtf8, {FormatArg(args)...});
  }
  bool Empty() const { return mLines.empty(); }
  std::size_t Size() const { return mLines.size(); }

 private:
  friend class MessageLog;
  struct Line {
    std::string numberFormat;  // CP1251: the text before the number and its conversion
    std::string rest;          // CP1251: everything after it, formatted
  };
  void Add(std::string_view formatUtf8, std::initializer_list<FormatArg> args);

  std::vector<Line> mLines;
};

class MessageLog {
 public:
  MessageLog() = default;
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;
  ~MessageLog();

  // Closes any previous file, then creates (or truncates) this one and resets the numbering.
  bool Create(const std::filesystem::path& path);
  // A log kept in memory (tests, benchmarks, fuzzing), as if it were the file at path.
  void CreateInMemory(const std::filesystem::path& path = "memory.log");
  void Close();
  bool IsOpen() const { return mFile != nullptr || mInMemory; }
  const std::filesystem::path& Path() const { return mPath; }
  // The file name the closing texts give (UTF-8), such as "board.pcb.log".
  std::string FileName() const { return mPath.filename().string(); }
  // Everything written to a log in memory.
  const std::string& MemoryText() const { return mMemory; }

  // Writes the program's own UTF-8 text, converted to CP1251.
  void WriteText(std::string_view utf8);
  // Writes bytes that already are CP1251.
  void WriteBytes(std::string_view cp1251);
  // "\r\n\t" + title + "\r\n".
  void Section(std::string_view titleUtf8);

  // The format's first conversion takes the message number; returns that number.
  template <class... Args>
  int LogMessage(std::string_view formatUtf8, const Args&... args) {
    const int number = logBase + logCount + 1;
    WriteNumbered(formatUtf8, {FormatArg(number), FormatArg(args)...});
    return number;
  }

  // The lines in their order, numbered on from here as LogMessage numbers them.
  void Write(const PendingLog& lines);

  // Ends a command's section: its lines were logBase + 1 .. logBase + logCount.
  void EndCommandLog();
  void Flush();

  int logBase = 0;
  int logCount = 0;

 private:
  void WriteNumbered(std::string_view formatUtf8, std::initializer_list<FormatArg> args);

  std::FILE* mFile = nullptr;
  std::filesystem::path mPath;
  bool mInMemory = false;
  std::string mMemory;
};

}  // namespace lorventa
