#include "fuzz/FuzzChecks.h"

namespace lorventa::fuzz {
namespace {

// One row per fuzz target; an export joins with its check here and its name in CMakeLists.txt.
constexpr FuzzTarget kTargets[] = {
    {"library_reader", CheckLibraryReader},
    {"settings_file",  CheckSettingsFile },
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() {
  return kTargets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& target : kTargets) {
    if (target.name == name) {
      return &target;
    }
  }
  return nullptr;
}

}  // namespace lorventa::fuzz
