#pragma once
// Large blocks that are filled once from start to end (a library's collections while it is read)
// cost a page fault for every 4 KB; advised for huge pages, the system may back them with 2 MB
// pages and fault once for each. Only advice: where the system has no such pages or declines, the
// memory works as before.

#include <cstddef>

namespace lorventa {

// The whole pages inside [data, data + bytes); blocks under 2 MB are left alone.
void AdviseHugePages(void* data, std::size_t bytes);

}  // namespace lorventa
