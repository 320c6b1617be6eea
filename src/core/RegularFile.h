#pragma once
// Reading a whole file that must be an ordinary file of bounded size: a FIFO, a device such as
// /dev/zero or a folder given in its place is refused at once instead of blocking or reading
// without end, and read errors (a dropped network share) come back as a value, never thrown.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace lorventa {

enum class FileReadError {
  Unreadable,  // missing, not a regular file, or a read failed
  TooLarge,    // more than the limit
};

std::expected<std::string, FileReadError> ReadRegularFile(const std::filesystem::path& file,
                                                          std::size_t maxBytes);

}  // namespace lorventa
