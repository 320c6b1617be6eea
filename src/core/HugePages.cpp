/*
 * Asks Linux through madvise to back a large block with huge pages; elsewhere the call does
 * nothing.
 */
#include "core/HugePages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lorventa {

void AdviseHugePages(void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kPage = 4096;
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  if (data == nullptr || bytes < kHugePage) {
    return;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // Rounding inwards keeps neighbouring memory out: 2 MB starting at 5000 gives the range 8192 to
  // 2101248.
  const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kPage - 1);
  if (last > first) {
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace lorventa
