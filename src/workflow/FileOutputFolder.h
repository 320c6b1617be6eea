#pragma once
// The output folder of a Save on disk: the chosen folder, the overwrite question asked through the
// Host for a file that is there before the run, files written with every write and the close
// checked.

#include "export/common/OutputFolder.h"
#include "workflow/Host.h"

#include <filesystem>

namespace lorventa {

class FileOutputFolder : public OutputFolder {
 public:
  FileOutputFolder(std::filesystem::path root, Host& host) : mRoot(std::move(root)), mHost(host) {}

  std::string DisplayPath(std::string_view relative) const override;
  std::filesystem::path PathOf(std::string_view relative) const;

 protected:
  bool Exists(std::string_view relative) const override;
  OverwriteAnswer Ask(std::string_view relative, std::string_view question) override;
  std::unique_ptr<OutputSink> Open(std::string_view relative) override;
  bool MakeFolder(std::string_view relative) override;

 private:
  std::filesystem::path mRoot;
  Host& mHost;
};

}  // namespace lorventa
