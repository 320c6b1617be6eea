// The libFuzzer entry of one target, chosen at build time by LORVENTA_FUZZ_TARGET.
#include "fuzz/FuzzChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Looked up on the first call and kept for all later inputs. An unknown name ends the process, so
// the reference is always valid.
const lorventa::fuzz::FuzzTarget& Target() {
  static const lorventa::fuzz::FuzzTarget* target =
      lorventa::fuzz::FindFuzzTarget(LORVENTA_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", LORVENTA_FUZZ_TARGET);
    std::abort();
  }
  return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // libFuzzer notices only crashes, so a broken expectation has to abort for its input to be
  // reported.
  if (const auto failure = Target().check(input)) {
    std::fprintf(stderr, "fuzz_%s: %s\n", LORVENTA_FUZZ_TARGET, failure->c_str());
    std::abort();
  }
  return 0;
}
