#pragma once
// What each fuzz target does with one input, apart from libFuzzer, so that the ordinary tests run
// every input that ever failed through exactly the same code. A check returns the broken
// expectation as text; crashes and sanitizer findings end the process as usual.

#include "export/common/ExportJob.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lorventa::fuzz {

using FuzzCheck = std::optional<std::string> (*)(std::string_view input);

struct FuzzTarget {
  std::string_view name;  // the fuzzer is "fuzz_<name>"; its failures live in fixtures/fuzz/<name>/
  FuzzCheck check;
};

// A library text read as Open reads it, then pin-name agreement and the filter checks of all
// three targets.
std::optional<std::string> CheckLibraryReader(std::string_view input);
// A library text cut into its records by the single pass and, in chunks of a few bytes, on
// several threads: the same records, numbers, unclosed result and end of the cut.
std::optional<std::string> CheckRecordCut(std::string_view input);
// A settings file text loaded, saved to memory and loaded again: the same settings both times.
std::optional<std::string> CheckSettingsFile(std::string_view input);

// A library text read as Open reads it, every record checked, and written by one export into a
// memory folder that keeps only the sizes. Only a library that reads completely reaches an export,
// as after Open; the export then meets every hostile model the reader accepts (huge coordinates,
// empty graphics, colliding names). An export joins the fuzz targets with its check, which calls
// CheckExport(input, ExportX), and its row in FuzzTargets.cpp. agreePinNames runs pin-name
// agreement first, as the save command does before an export that needs it; its copies are
// checked like the rest.
std::optional<std::string> CheckExport(std::string_view input,
                                       const std::function<ExportResult(ExportJob&)>& run,
                                       bool agreePinNames = false);

// Every target, the exports that are part of the build included.
std::span<const FuzzTarget> FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

}  // namespace lorventa::fuzz
