#include "cli/ConvertCommand.h"
#include "platform/qt/QtImageWriter.h"
#include "workflow/BuiltInTargets.h"
#include "workflow/ImageSetTarget.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  using namespace lorventa::cli;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  // Drawing starts Qt on the off-screen platform only when an image is made.
  lorventa::qt::QtImageWriter images;
  lorventa::SaveTargets targets = lorventa::BuiltInSaveTargets();
  lorventa::RegisterImageSetTarget(targets, images);
  const auto options = ParseConvertOptions(arguments, targets, error);
  if (!options) {
    std::fprintf(stderr, "lorventa-convert: %s\nПодробнее: lorventa-convert --help\n",
                 error.c_str());
    return kExitUsage;
  }
  if (options->target == "images") {
    // Libraries may be converted side by side; Qt must start on the main thread.
    images.EnsureApplication();
  }
  ConvertStreams streams;
  streams.interactive = isatty(STDIN_FILENO) != 0 && isatty(STDERR_FILENO) != 0;
  return RunConvert(*options, targets, streams);
}
