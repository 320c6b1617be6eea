#pragma once
// The hand-off of written HKP files to Mentor's DataConvert.exe ("-w -encrypt -i FILE"). It is
// started with an argument vector and no shell, so a path with spaces is one argument and
// nothing in it is interpreted. It is looked for only in the absolute folders of PATH, never in
// the current folder: after Open that is the library's own, and a program planted beside an
// untrusted library must not run. The export does not wait for it; each started child is reaped
// by a thread of its own that waits for exactly that child, so none is left a zombie and no
// other child of the program is touched.

#include "export/expedition/HkpEncryptor.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorventa {

// The first absolute folder of searchPath (a PATH value) holding an executable file of that
// name. Empty and relative entries, which stand for the current folder, are skipped.
std::optional<std::filesystem::path> FindProgramOnPath(std::string_view program,
                                                       std::string_view searchPath);

class DataConvertEncryptor : public HkpEncryptor {
 public:
  // folder: the output folder the files are written to; searchPath: where to look for the tool.
  DataConvertEncryptor(std::filesystem::path folder, std::string searchPath);
  // Looks where the process's own PATH says.
  explicit DataConvertEncryptor(std::filesystem::path folder);

  bool Start(std::string_view relative) override;

 private:
  std::filesystem::path mFolder;
  std::string mSearchPath;
};

}  // namespace lorventa
