/*
 * Gives each module of the run its own file stem, in walk order, so that a module's place in the
 * walk is also its index in the file list. Names are first spelled without reserved characters,
 * then cut to fit, then numbered until no earlier stem matches.
 */
#include "export/kicad6/FootprintFiles.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "export/common/OutputNames.h"
#include "export/kicad/ModuleContent.h"

namespace lorventa::kicad6 {
namespace {

constexpr std::string_view kExtension = ".kicad_mod";

struct Stem {
  std::string name;
  bool cut = false;
};

// The stem of the file name: the spelled name, cut to fit with its suffix and the extension.
Stem SafeStem(std::string_view spelled, std::string_view suffix = {}) {
  OutputName safe =
      SafeOutputName(Utf8ToCp1251(spelled), std::string(suffix) + std::string(kExtension));
  // Relies on the returned name still ending in the extension, which is dropped here to leave the
  // stem.
  safe.name.resize(safe.name.size() - kExtension.size());
  return {std::move(safe.name), safe.cut};
}

}  // namespace

std::string FileSpelling(std::string_view moduleUtf8) {
  std::string spelled;
  spelled.reserve(moduleUtf8.size());
  for (const char c : moduleUtf8) {
    if (std::string_view("\\/:\"<>|*?").find(c) != std::string_view::npos) {
      // "A/B" becomes "A%2fB"; a percent sign already in the name stays as it is.
      AppendFormat(spelled, "%%%02x", static_cast<unsigned char>(c));
    } else {
      spelled.push_back(c);
    }
  }
  return spelled;
}

FootprintFiles::FootprintFiles(const kicad::KicadRun& run, std::string_view folder) {
  std::unordered_map<std::string, int> taken;
  kicad::ForEachModuleName(run, [&](const std::string& module) {
    FootprintFile file;
    file.module = module;
    const std::string spelled = FileSpelling(module);
    Stem stem = SafeStem(spelled);
    // Recorded before the loop replaces the stem: a third "DIP" becomes "DIP_3" but still points
    // at the first.
    if (const auto earlier = taken.find(stem.name); earlier != taken.end()) {
      file.met = earlier->second;
    }
    for (int suffix = 2; taken.contains(stem.name); ++suffix) {
      stem = SafeStem(spelled, "_" + std::to_string(suffix));
    }
    file.name = std::move(stem.name);
    file.cut = stem.cut;
    file.relative = std::string(folder) + "/" + file.name + std::string(kExtension);
    taken.emplace(file.name, static_cast<int>(mFiles.size()));
    // emplace keeps the first entry, so a repeated module name resolves to its earliest file.
    mByModule.emplace(module, mFiles.size());
    mFiles.push_back(std::move(file));
  });
}

std::string FootprintFiles::NameOf(const std::string& module) const {
  const auto found = mByModule.find(module);
  if (found != mByModule.end()) {
    return mFiles[found->second].name;
  }
  return SafeStem(FileSpelling(module)).name;
}

}  // namespace lorventa::kicad6
