#pragma once
// The one place exports create files. A run gets one folder: it asks before replacing a file that
// existed before the run (Да, Всё, Нет; "Всё" holds for the rest of the run), keeps a register of
// the names this run wrote so that no output replaces another of the same run, and hands out
// streaming writers whose every write and close is checked, so a full disk never ends in a
// success message. The real folder lives in workflow/, a memory folder serves tests.
// Relative names are UTF-8, components joined by '/', each made safe by OutputNames first.

#include "core/Fatal.h"
#include "core/OverwriteAnswer.h"
#include "core/Printf.h"

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace lorventa {

// Where the bytes of one file go; false from either call means the bytes were not stored.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual bool Write(std::string_view bytes) = 0;
  virtual bool Close() = 0;
};

// One file being written. Bytes are written as given (CP1251 or UTF-8, as the format wants);
// Format's format text is written byte for byte too, so it must be plain ASCII or already in the
// file's encoding. After a failed write nothing more is written and Close reports the failure.
class OutputFile {
 public:
  OutputFile(std::unique_ptr<OutputSink> sink, std::string displayPath);
  OutputFile(OutputFile&&) noexcept = default;
  OutputFile& operator=(OutputFile&&) noexcept = default;
  // A file dropped without Close (the run ended early) is closed without a report.
  ~OutputFile();

  void Write(std::string_view bytes) {
    if (bytes.size() >= kFlushSize) {
      // A record or picture built elsewhere goes to the sink as it is, not through the buffer.
      Flush();
      WriteThrough(bytes);
      return;
    }
    mBuffer.append(bytes);
    if (mBuffer.size() >= kFlushSize) {
      Flush();
    }
  }
  void Put(char c) {
    mBuffer.push_back(c);
    if (mBuffer.size() >= kFlushSize) {
      Flush();
    }
  }
  template <class... Args>
  void Format(std::string_view format, const Args&... args) {
    AppendFormat(mBuffer, format, args...);
    if (mBuffer.size() >= kFlushSize) {
      Flush();
    }
  }

  bool Ok() const { return !mFailed; }
  // Flushes and closes; "Не удалось записать файл \"path\"!" when any write or the close failed.
  std::expected<void, Fatal> Close();
  const std::string& DisplayPath() const { return mDisplayPath; }

 private:
  static constexpr std::size_t kFlushSize = 1 << 16;
  void Flush();
  void WriteThrough(std::string_view bytes);

  std::unique_ptr<OutputSink> mSink;
  std::string mDisplayPath;
  std::string mBuffer;
  bool mFailed = false;
};

// What creating a file needs to know besides its name.
struct FileRequest {
  std::string_view relative;      // the name inside the output folder
  std::string_view question;      // the overwrite question of this export (UTF-8)
  std::string_view cannotCreate;  // this export's box text when the file cannot be created
  std::string_view item;          // what the file holds, for the register (UTF-8; may be empty)
};

class OutputFolder {
 public:
  virtual ~OutputFolder() = default;

  // Asks about an existing file (unless "Всё" was answered); false when the person said Нет.
  // A file confirmed here is not asked about again when it is created.
  bool Confirm(std::string_view relative, std::string_view question);
  // The file, opened for writing and recorded in the register; an empty optional when the person
  // said Нет (the export then ends at once, writing nothing further). A name this run has already
  // written is never replaced: the caller asks WrittenBy first, and a second Create is a Fatal.
  std::expected<std::optional<OutputFile>, Fatal> Create(const FileRequest& request);
  // The folder and its parents; "Не удалось создать папку \"path\"!" when that fails.
  std::expected<void, Fatal> CreateFolder(std::string_view relative);
  // The item of this run that wrote the name, or nullopt when this run has not written it.
  std::optional<std::string_view> WrittenBy(std::string_view relative) const;
  // The full path as the person reads it in messages (UTF-8).
  virtual std::string DisplayPath(std::string_view relative) const = 0;

 protected:
  virtual bool Exists(std::string_view relative) const = 0;
  virtual OverwriteAnswer Ask(std::string_view relative, std::string_view question) = 0;
  // nullptr when the file cannot be created.
  virtual std::unique_ptr<OutputSink> Open(std::string_view relative) = 0;
  virtual bool MakeFolder(std::string_view relative) = 0;

 private:
  bool mOverwriteAll = false;
  std::unordered_set<std::string> mConfirmed;
  std::unordered_map<std::string, std::string> mWritten;
};

}  // namespace lorventa
