#pragma once
// The file of every footprint in BASE.pretty, settled before the symbols name them: KiCad names a
// footprint after its file, so a footprint's name is its file's stem. Module names are spelled as
// KiCad spells them when it reads a legacy module library (\ / : " < > | * ? as %xx), which keeps
// them portable file names; the output-name safety then cuts a name over 255 bytes, and a name
// that would meet an earlier file gets "_2", "_3", ...

#include "export/kicad/KicadRun.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorventa::kicad6 {

struct FootprintFile {
  std::string module;    // the module name of the content (UTF-8)
  std::string name;      // the footprint's name: the file's stem (UTF-8)
  std::string relative;  // "BASE.pretty/NAME.kicad_mod"
  bool cut = false;      // the name was shortened to fit a file name
  int met = -1;          // the earlier file this one would have met
};

class FootprintFiles {
 public:
  // One file per module the walk hands out, in its order.
  FootprintFiles(const kicad::KicadRun& run, std::string_view folder);

  const std::vector<FootprintFile>& Files() const { return mFiles; }
  // The footprint name of a module, written or not.
  std::string NameOf(const std::string& module) const;

 private:
  std::vector<FootprintFile> mFiles;
  std::unordered_map<std::string, std::size_t> mByModule;
};

// KiCad's spelling of a module name as a file name.
std::string FileSpelling(std::string_view moduleUtf8);

}  // namespace lorventa::kicad6
