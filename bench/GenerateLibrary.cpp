// Writes a synthetic library of about the given size, for trying the programs on large input:
//   lorventa-genlib SIZE_MB FILE [--patterns-only] [--oddities] [--paired]
#include "LibraryGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: lorventa-genlib SIZE_MB FILE [--patterns-only] [--oddities] [--paired]\n");
    return 2;
  }
  lorventa::bench::GeneratorOptions options;
  options.targetBytes = static_cast<std::size_t>(std::atof(argv[1]) * 1024 * 1024);
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--patterns-only") == 0) {
      options.symbolsAndParts = false;
    } else if (std::strcmp(argv[i], "--oddities") == 0) {
      options.oddities = true;
    } else if (std::strcmp(argv[i], "--paired") == 0) {
      options.pairedSymbolsAndParts = true;
    }
  }
  const std::string text = lorventa::bench::GenerateLibrary(options);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
