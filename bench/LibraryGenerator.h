#pragma once
// Synthetic P-CAD ASCII libraries of realistic shape for benchmarks: many pad styles, thousands of
// patterns with several graphics, symbols and components (most with one gate, some with four),
// written with CR LF in mil like the libraries users bring.

#include <cstddef>
#include <string>

namespace lorventa::bench {

struct GeneratorOptions {
  std::size_t targetBytes = 1 << 20;  // the text grows until it is at least this long
  bool symbolsAndParts = true;        // false: pad styles and patterns only
  unsigned seed = 1;
  // Sprinkles in what makes the exports log and decide item by item: pad shapes no target knows,
  // blanks in names, polygons on the silk layer, pins of different lengths.
  bool oddities = false;
  // Each symbol followed by its component, as in libraries merged by hand, instead of all symbols
  // and then all components.
  bool pairedSymbolsAndParts = false;
};

std::string GenerateLibrary(const GeneratorOptions& options);

}  // namespace lorventa::bench
