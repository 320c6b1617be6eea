/*
 * Filters every name first, links items with equal results into chains, then walks the chains to
 * log and count the pairs. The log receives nothing when no two results are equal. Names that were
 * already identical count as a collision too.
 */
#include "conditioning/FilterCollisions.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "core/Printf.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace lorventa {

int CountFilterCollisions(std::span<const std::string_view> names,
                          std::span<const CharTableRow> filter,
                          std::string_view tableName,
                          MessageLog& log) {
  const NameFilter compiled(filter);
  std::vector<std::string> filtered;
  filtered.reserve(names.size());
  for (std::string_view name : names) {
    filtered.push_back(compiled.Apply(name));
  }

  // next[i]: the following item with the same filtered name, so each item's later partners are
  // visited in item order without looking at anyone else.
  std::vector<int> next(names.size(), -1);
  // The keys are views into filtered, which must stay unchanged while this map is in use.
  std::unordered_map<std::string_view, int> last;
  last.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto [found, inserted] = last.try_emplace(filtered[i], static_cast<int>(i));
    if (!inserted) {
      // Links the previous holder of this text to item i, which then becomes the holder.
      next[found->second] = static_cast<int>(i);
      found->second = static_cast<int>(i);
    }
  }

  static const std::string header =
      Utf8ToCp1251("\r\nФильтр \"%s\" привёл к следующим совпадениям имён:\r\n");
  constexpr std::string_view kPairLine = "\t\"%s\" --> \"%s\"\r\n";
  int count = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (next[i] < 0) {
      continue;
    }
    if (count == 0) {
      log.WriteBytes(Sprintf(header, tableName));
    }
    log.WriteBytes(Sprintf(kPairLine, names[i], filtered[i]));
    // Items 0, 2 and 5 with one result give 2 and 5 under 0, then 5 under 2: three pairs.
    for (int j = next[i]; j >= 0; j = next[j]) {
      log.WriteBytes(Sprintf(kPairLine, names[j], filtered[j]));
      ++count;
    }
  }
  return count;
}

}  // namespace lorventa
