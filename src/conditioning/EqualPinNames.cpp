#include "conditioning/EqualPinNames.h"

#include "core/Printf.h"

#include <cstddef>
#include <set>
#include <string_view>
#include <unordered_map>

namespace lorventa {

bool SuffixEqualPinNames(std::vector<std::string>& names, std::span<const int> numbers) {
  // name -> the positions that carry it now, ascending.
  std::unordered_map<std::string, std::set<std::size_t>> positions;
  positions.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    positions[names[i]].insert(i);
  }
  // Whether a pin other than i carries name now.
  const auto taken = [&](const std::string& name, std::size_t i) {
    const auto found = positions.find(name);
    return found != positions.end() && (found->second.size() > 1 || *found->second.begin() != i);
  };
  const auto suffix = [&](std::size_t i) {
    std::string name = Sprintf("%s_%i", names[i], numbers[i]);
    // A suffixed name another pin already carries (A_1 beside an existing A_1, or two pins of one
    // number) takes _2, _3, ... until it is free.
    if (taken(name, i)) {
      for (int more = 2;; ++more) {
        std::string candidate = Sprintf("%s_%i", name, more);
        if (!taken(candidate, i)) {
          name = std::move(candidate);
          break;
        }
      }
    }
    const auto old = positions.find(names[i]);
    old->second.erase(i);
    if (old->second.empty()) {
      positions.erase(old);
    }
    names[i] = std::move(name);
    positions[names[i]].insert(i);
  };
  bool renamed = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The walk over the partners of pin i goes on after each renamed pair, from the next position,
    // with pin i's new name.
    std::size_t from = 0;
    for (;;) {
      const std::set<std::size_t>& same = positions.find(names[i])->second;
      auto partner = same.lower_bound(from);
      if (partner != same.end() && *partner == i) {
        ++partner;
      }
      if (partner == same.end()) {
        break;
      }
      const std::size_t j = *partner;
      suffix(i);
      suffix(j);
      renamed = true;
      from = j + 1;
    }
  }
  return renamed;
}

}  // namespace lorventa
