#include "core/RegularFile.h"

#include "core/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorventa {
std::expected<std::string, FileReadError> ReadRegularFile(const std::filesystem::path& file,
                                                          std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. The type is checked
  // on the opened descriptor, so the file cannot be swapped between the check and the read.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) {
    return std::unexpected(FileReadError::Unreadable);
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::unexpected(FileReadError::Unreadable);
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    return std::unexpected(FileReadError::TooLarge);
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == text.size()) {
      // The file may have grown since fstat: read on, up to one byte past the limit.
      if (text.size() > maxBytes) {
        return std::unexpected(FileReadError::TooLarge);
      }
      text.resize(std::min(maxBytes + 1, text.size() + 64 * 1024));
    }
    const ssize_t got = ::read(fd.Get(), text.data() + filled, text.size() - filled);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(FileReadError::Unreadable);
    }
    if (got == 0) {
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) {
    return std::unexpected(FileReadError::TooLarge);
  }
  text.resize(filled);
  return text;
}

}  // namespace lorventa
