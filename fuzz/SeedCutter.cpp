// lorventa-fuzz-seeds OUTDIR FILE...: cuts libraries into small seed inputs for the library
// fuzzers. Whole libraries make slow seeds, and one-record libraries let the fuzzer reach each
// reader at once: every record alone under its file's header, and every pattern and component
// again behind the styles (and symbols) it may refer to. Seeds are named by content, so cutting the
// same file twice adds nothing.
#include "library/LibraryReader.h"
#include "library/Scanner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lorventa::RecordKind;

constexpr std::size_t kMaxSeed = 64 * 1024;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns how many seeds it added, 1 or 0, so callers can sum the results. A seed of exactly 65536
// bytes is still written, one byte more is not. The hash buffer holds sixteen hex digits and the
// terminator.
int WriteSeed(const fs::path& folder, std::string_view stem, const std::string& bytes) {
  if (bytes.size() > kMaxSeed) {
    return 0;
  }
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(bytes));
  const fs::path path = folder / (std::string(stem) + "-" + hash);
  if (fs::exists(path)) {
    return 0;
  }
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return 1;
}

int CutFile(const fs::path& file, const fs::path& folder) {
  const std::string text = ReadBytes(file);
  lorventa::Scanner scanner(text);
  const auto header = scanner.ExtractRecord();
  if (!header) {
    return 0;
  }
  // Copies everything up to one byte past the header record. The pointer arithmetic needs the
  // header to be a view into text, not a copy.
  const std::string prefix(text.data(), header->data() + header->size() + 1);
  if (!scanner.EnterList()) {
    return 0;
  }
  struct Cut {
    RecordKind kind;
    std::string_view text;
  };
  std::vector<Cut> records;
  // Stops at the first record that cannot be extracted; those gathered before it still become
  // seeds. The records are views, so text has to outlive them.
  while (!scanner.AtEnd()) {
    const auto record = scanner.ExtractRecord();
    if (!record) {
      break;
    }
    records.push_back({lorventa::ClassifyRecord(*record), *record});
  }
  // Walks the records once per group, so group order beats file order. For records style A,
  // pattern P, style B, the groups {isStyle, same} with P chosen write A, B, P. A record that
  // matched two groups would be written twice.
  auto library = [&](std::initializer_list<std::function<bool(const Cut&)>> groups) {
    std::string out = prefix + "\r\n\r\n(library \"Seed\"\r\n";
    for (const auto& take : groups) {
      for (const Cut& cut : records) {
        if (take(cut)) {
          out += "  ";
          out += cut.text;
          out += ")\r\n";
        }
      }
    }
    return out + ")\r\n";
  };
  const auto isStyle = [](const Cut& cut) {
    return cut.kind == RecordKind::PadStyle || cut.kind == RecordKind::ViaStyle
           || cut.kind == RecordKind::TextStyle;
  };
  const auto isSymbol = [](const Cut& cut) { return cut.kind == RecordKind::Symbol; };
  const auto isPattern = [](const Cut& cut) { return cut.kind == RecordKind::Pattern; };
  const std::string stem = file.stem().string();
  int written = 0;
  for (const Cut& one : records) {
    // Unclassified records get no seed of their own and match none of the groups below, so they
    // survive only in the whole-file seed.
    if (one.kind == RecordKind::Unknown) {
      continue;
    }
    // Compares addresses, not contents, so two records with identical text are still told apart.
    const auto same = [&one](const Cut& cut) { return cut.text.data() == one.text.data(); };
    written += WriteSeed(folder, stem, library({same}));
    // With no styles in the file, this library equals the one above byte for byte, and WriteSeed
    // does not add it twice.
    if (one.kind == RecordKind::Pattern) {
      written += WriteSeed(folder, stem, library({isStyle, same}));
    } else if (one.kind == RecordKind::Component) {
      written += WriteSeed(folder, stem, library({isStyle, isPattern, isSymbol, same}));
    }
  }
  if (text.size() <= kMaxSeed) {
    written += WriteSeed(folder, stem, text);
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lorventa-fuzz-seeds OUTDIR FILE...\n");
    return 2;
  }
  const fs::path folder = argv[1];
  fs::create_directories(folder);
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    written += CutFile(argv[i], folder);
  }
  std::printf("%d seeds written to %s\n", written, folder.c_str());
  return 0;
}
