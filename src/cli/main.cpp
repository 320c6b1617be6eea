#include "cli/ConvertCommand.h"
#include "workflow/BuiltInTargets.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  using namespace lorventa::cli;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  const lorventa::SaveTargets targets = lorventa::BuiltInSaveTargets();
  const auto options = ParseConvertOptions(arguments, targets, error);
  if (!options) {
    std::fprintf(stderr, "lorventa-convert: %s\nПодробнее: lorventa-convert --help\n",
                 error.c_str());
    return kExitUsage;
  }
  ConvertStreams streams;
  streams.interactive = isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
  return RunConvert(*options, targets, streams);
}
