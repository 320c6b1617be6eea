#pragma once
// lorventa-convert: reads libraries and runs the workflow commands on them from a terminal, in the
// order read, pin-name agreement, filter check, export. Exit codes: 0 done, 1 fatal condition,
// 2 bad usage, 3 reader error, 4 stopped at an existing file, 5 filter collisions found; with
// several libraries the worst code wins. Several libraries are converted side by side on -j
// threads, each as it would be alone, and print in the order they were named.

#include "cli/TerminalHost.h"
#include "workflow/SaveTargets.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lorventa::cli {

enum ExitCode {
  kExitDone = 0,
  kExitFatal = 1,
  kExitUsage = 2,
  kExitReaderError = 3,
  kExitRefusedOverwrite = 4,
  kExitCollisions = 5,
};

struct ConvertOptions {
  std::vector<std::filesystem::path> libraries;
  std::optional<std::string> target;  // --to
  std::optional<std::filesystem::path> outDir;
  std::optional<std::string> baseName;
  std::optional<std::filesystem::path> settingsFile;
  std::optional<OverwritePolicy> overwrite;  // default: ask on a terminal, never otherwise
  std::optional<unsigned> jobs;              // -j: default, the number of cores
  bool agreePins = false;
  std::optional<std::string> checkFilters;
  bool summary = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; an error text on bad usage. --to names one of
// the targets.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& arguments,
                                                  const SaveTargets& targets,
                                                  std::string& error);

std::string ConvertUsage(const SaveTargets& targets);

struct ConvertStreams {
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  bool interactive = false;  // standard input and error are terminals
};

int RunConvert(const ConvertOptions& options,
               const SaveTargets& targets,
               const ConvertStreams& streams);

}  // namespace lorventa::cli
