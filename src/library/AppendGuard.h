#pragma once
// Cuts the collections a reader appends items to back to their sizes at construction unless the
// reader commits, so that a record that fails, on any return path, leaves nothing behind.

#include <array>
#include <cstddef>
#include <tuple>
#include <vector>

namespace lorventa {

template <class... Items>
class AppendGuard {
 public:
  explicit AppendGuard(std::vector<Items>&... collections)
      : mCollections(collections...), mSizes{collections.size()...} {}
  AppendGuard(const AppendGuard&) = delete;
  AppendGuard& operator=(const AppendGuard&) = delete;
  ~AppendGuard() {
    if (!mCommitted) {
      std::apply(
          [this](auto&... collections) {
            std::size_t i = 0;
            ((collections.erase(collections.begin() + static_cast<std::ptrdiff_t>(mSizes[i++]),
                                collections.end())),
             ...);
          },
          mCollections);
    }
  }

  void Commit() { mCommitted = true; }

 private:
  std::tuple<std::vector<Items>&...> mCollections;
  std::array<std::size_t, sizeof...(Items)> mSizes;
  bool mCommitted = false;
};

}  // namespace lorventa
