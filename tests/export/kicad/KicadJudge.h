#pragma once
// KiCad 6 as the judge of what the export wrote: the exported files go to a folder of the running
// test, KiCad's own loaders read them through the checks beside the repository, and the test gets
// their exit code and what KiCad read (--json). Besides, the few lines of our own files that the
// comparison needs are read back here: symbols with their pins, footprints with their pads.

#include "support/Json.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace lorventa::test {

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Verdict {
  int exitCode = -1;
  std::string output;  // what the check printed on standard output
  std::string errors;  // and on standard error
  Json json;           // output read as JSON (null when it is none)

  // The check's own words, for failure messages.
  std::string Explain() const {
    std::string text = "exit " + std::to_string(exitCode) + "\n";
    if (json.Has("crosscheck")) {
      for (const Json& note : json["crosscheck"].Items()) {
        text += "CROSSCHECK: " + note.String() + "\n";
      }
    }
    if (json.Has("error")) {
      text += "KICAD_ERROR: " + json["error"].String() + "\n";
    }
    if (json.IsNull()) {
      text += output.substr(0, 4000) + errors.substr(0, 2000);
    }
    return text;
  }
};

// Runs one of the checks (kicad-lib-check, kicad-mod-check, ...) on path.
inline Verdict RunKicadCheck(const std::string& tool,
                             const std::filesystem::path& path,
                             const std::string& options = "--json") {
  const std::filesystem::path checks(LORVENTA_KICAD_CHECKS);
  const std::filesystem::path errors = path.string() + "." + tool + ".stderr";
  const std::string command = "'" + (checks / tool).string() + "' " + options + " '" + path.string()
                              + "' 2>'" + errors.string() + "'";
  Verdict verdict;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    verdict.output = "cannot start " + command;
    return verdict;
  }
  std::array<char, 65536> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    verdict.output.append(buffer.data(), got);
  }
  const int status = ::pclose(pipe);
  verdict.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  verdict.errors = ReadWholeFile(errors);
  if (auto json = Json::Parse(verdict.output)) {
    verdict.json = std::move(*json);
  }
  return verdict;
}

// Every library among the real-world files beside the repository.
inline std::vector<std::filesystem::path> RealWorldFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(LORVENTA_REALWORLD, error)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".pcb" || extension == ".sch" || extension == ".lia") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A folder of the running test for the files KiCad reads.
inline std::filesystem::path JudgeFolder() {
  const auto folder = TestTempPath(".kicad");
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// The symbols of a .lib as written: DEF name and unit count, and per pin the number, name, legacy
// type letter and unit.
struct WrittenSymbol {
  int units = 0;
  std::vector<std::string> pins;  // "number|name|type|unit", sorted
};

// A legacy pin name as KiCad 6 holds it after loading: in a .lib a "~" switches an overbar on and
// off ("~CE" is CE with a bar), which KiCad 6 keeps as "~{CE}"; "~~" is a plain tilde, a blank,
// "}" or ")" also ends a bar, a bar still open at the end is closed, and a lone "~" stays.
inline std::string Kicad6PinName(const std::string& legacy) {
  if (legacy == "~") {
    return legacy;
  }
  std::string name;
  bool overbar = false;
  for (std::size_t i = 0; i < legacy.size(); ++i) {
    const char c = legacy[i];
    if (c == '~') {
      if (i + 1 < legacy.size() && legacy[i + 1] == '~') {
        name += '~';
        ++i;
      } else if (i + 1 < legacy.size() && legacy[i + 1] == '{') {
        return legacy;  // already in the new form
      } else {
        name += overbar ? "}" : "~{";
        overbar = !overbar;
      }
      continue;
    }
    if (overbar && (c == ' ' || c == '}' || c == ')')) {
      name += '}';
      overbar = false;
    }
    name += c;
  }
  if (overbar) {
    name += '}';
  }
  return name;
}

inline std::map<std::string, WrittenSymbol> WrittenSymbols(const std::string& lib) {
  std::map<std::string, WrittenSymbol> symbols;
  std::istringstream in(lib);
  std::string line;
  WrittenSymbol* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    std::istringstream words(line);
    std::vector<std::string> t{std::istream_iterator<std::string>(words),
                               std::istream_iterator<std::string>()};
    if (t.size() >= 8 && t[0] == "DEF") {
      current = &symbols[t[1]];
      current->units = std::stoi(t[7]);
    } else if (t.size() >= 12 && t[0] == "X" && current != nullptr) {
      current->pins.push_back(t[2] + "|" + Kicad6PinName(t[1]) + "|" + t[11] + "|" + t[9]);
    } else if (!t.empty() && t[0] == "ENDDEF" && current != nullptr) {
      std::sort(current->pins.begin(), current->pins.end());
      current = nullptr;
    }
  }
  return symbols;
}

// KiCad's symbols in the same form.
inline std::map<std::string, WrittenSymbol> LoadedSymbols(const Json& json) {
  std::map<std::string, WrittenSymbol> symbols;
  for (const Json& symbol : json["symbols"].Items()) {
    WrittenSymbol& loaded = symbols[symbol["name"].String()];
    loaded.units = static_cast<int>(symbol["unit_count"].Number());
    for (const Json& pin : symbol["pins"].Items()) {
      loaded.pins.push_back(pin["number"].String() + "|" + pin["name"].String() + "|"
                            + pin["type_letter"].String() + "|" + pin["unit"].Text());
    }
    std::sort(loaded.pins.begin(), loaded.pins.end());
  }
  return symbols;
}

// The modules of a .mod as written: per pad "name|shape|width x height|drill", sorted, the
// number of drawings and of free texts.
struct WrittenFootprint {
  std::vector<std::string> pads;
  int drawings = 0;
  int texts = 0;
};

inline std::string LegacyUnquoted(const std::string& quoted) {
  std::string text;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) {
      ++i;
    }
    text.push_back(quoted[i]);
  }
  return text;
}

inline std::map<std::string, WrittenFootprint> WrittenFootprints(const std::string& mod) {
  std::map<std::string, WrittenFootprint> footprints;
  std::istringstream in(mod);
  std::string line;
  WrittenFootprint* current = nullptr;
  std::string pad;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.starts_with("$MODULE ")) {
      current = &footprints[line.substr(8)];
    } else if (current == nullptr) {
      continue;
    } else if (line.starts_with("DS ") || line.starts_with("DA ") || line.starts_with("DC ")
               || line.starts_with("DP ")) {
      ++current->drawings;
    } else if (line.starts_with("T") && !line.starts_with("T0 ") && !line.starts_with("T1 ")) {
      ++current->texts;
    } else if (line.starts_with("Sh ")) {
      // Sh "name" S w h 0 0 rot: the name may hold blanks only inside its quotes.
      const std::size_t close = line.rfind('"');
      std::istringstream words(line.substr(close + 1));
      std::string shape;
      std::string width;
      std::string height;
      words >> shape >> width >> height;
      pad = LegacyUnquoted(line.substr(3, close - 2)) + "|" + shape + "|" + width + "x" + height;
    } else if (line.starts_with("Dr ")) {
      std::istringstream words(line.substr(3));
      std::string drill;
      words >> drill;
      current->pads.push_back(pad + "|" + drill);
    } else if (line.starts_with("$EndMODULE")) {
      std::sort(current->pads.begin(), current->pads.end());
      current = nullptr;
    }
  }
  return footprints;
}

inline std::map<std::string, WrittenFootprint> LoadedFootprints(const Json& json) {
  std::map<std::string, WrittenFootprint> footprints;
  for (const Json& footprint : json["footprints"].Items()) {
    WrittenFootprint& loaded = footprints[footprint["name"].String()];
    for (const Json& pad : footprint["pads"].Items()) {
      loaded.pads.push_back(pad["name"].String() + "|" + pad["shape"].String() + "|"
                            + pad["size"].Items()[0].Text() + "x" + pad["size"].Items()[1].Text()
                            + "|" + pad["drill"].Items()[0].Text());
    }
    std::sort(loaded.pads.begin(), loaded.pads.end());
    loaded.drawings = static_cast<int>(footprint["drawing_count"].Number());
    loaded.texts = static_cast<int>(footprint["texts"].Items().size());
  }
  return footprints;
}

}  // namespace lorventa::test
