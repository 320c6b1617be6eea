/*
 * Writes output files through C stdio, with relative names resolved against the root folder. Open
 * hands out a sink that owns its FILE. Because fwrite buffers, a full disk may show up only in
 * Close, so a successful Write alone does not prove that the data was stored.
 */
#include "workflow/FileOutputFolder.h"

#include <cstdio>
#include <system_error>

namespace lorventa {
namespace {

class FileSink : public OutputSink {
 public:
  explicit FileSink(std::FILE* file) : mFile(file) {}
  // The result is lost here; a caller that needs it must call Close first.
  ~FileSink() override { Close(); }

  bool Write(std::string_view bytes) override {
    return mFile != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), mFile) == bytes.size();
  }
  bool Close() override {
    if (mFile == nullptr) {
      return true;
    }
    // The stream's error flag persists, so an earlier failed write also makes Close return false.
    // The file is closed in a separate step, even when the flush fails.
    const bool flushed = std::fflush(mFile) == 0 && std::ferror(mFile) == 0;
    const bool closed = std::fclose(mFile) == 0;
    mFile = nullptr;
    return flushed && closed;
  }

 private:
  std::FILE* mFile;
};

}  // namespace

std::filesystem::path FileOutputFolder::PathOf(std::string_view relative) const {
  // Relative names are UTF-8, as paths are on this system.
  return mRoot / std::filesystem::path(relative);
}

std::string FileOutputFolder::DisplayPath(std::string_view relative) const {
  return PathOf(relative).string();
}

bool FileOutputFolder::Exists(std::string_view relative) const {
  std::error_code error;
  // The link itself is examined, so a dangling symbolic link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(PathOf(relative), error));
}

OverwriteAnswer FileOutputFolder::Ask(std::string_view relative, std::string_view question) {
  return mHost.ConfirmOverwrite(PathOf(relative), question);
}

std::unique_ptr<OutputSink> FileOutputFolder::Open(std::string_view relative) {
  std::FILE* file = std::fopen(PathOf(relative).c_str(), "wb");
  if (file == nullptr) {
    return nullptr;
  }
  return std::make_unique<FileSink>(file);
}

bool FileOutputFolder::MakeFolder(std::string_view relative) {
  const std::filesystem::path path = PathOf(relative);
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // An already existing folder counts as success, a plain file of that name does not.
  return std::filesystem::is_directory(path, error);
}

}  // namespace lorventa
