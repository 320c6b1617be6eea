#pragma once
// A file read whole into memory, in a buffer of its own pages: a large library is read into pages
// the kernel may hand out two megabytes at a time, so filling the buffer costs a copy and few
// faults, and a large file is read in disjoint pieces on several threads, each piece faulting its
// own pages. The file is not mapped: a library that another program shortens while it is read
// would then end the process.

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace lorventa {

// Files from this size on are read in pieces when more than one thread is given: below it, the
// threads would cost about what they save.
inline constexpr std::size_t kSplitReadBytes = std::size_t{8} << 20;
// The size of a piece; its ends, but for the file's own, fall on the buffer's two-megabyte pages.
inline constexpr std::size_t kReadPieceBytes = std::size_t{2} << 20;

class FileText {
 public:
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText();

  // False when the path is no regular file (a folder, a FIFO that would wait for a writer), or
  // the file cannot be read to the size it had when it was opened (an error, or a file shortened
  // meanwhile). threads counts the calling thread; the text is the same for every number.
  bool Read(const std::filesystem::path& file, unsigned threads = 1);
  std::string_view Text() const { return {mData, mSize}; }

 private:
  char* mData = nullptr;
  std::size_t mSize = 0;
  std::size_t mMapped = 0;
};

}  // namespace lorventa
