#pragma once
// The pad and text styles one record names, each once, in the order of their first use. While a
// record is parsed its items hold the record's own number of a style; when the record's turn
// comes the numbers are looked up against the styles read before it.

#include "library/Library.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorventa {

struct ReadStatus;

enum class StyleKind : std::uint8_t { Pad, Text };

class StyleUses {
 public:
  // The record's number for this style. The first use of a name decides what is reported when
  // the library lacks it: unknownCode, stopping at stop.
  int Use(StyleKind kind, std::string_view name, int unknownCode, const char* stop);
  bool Empty() const { return mUses.empty(); }
  std::size_t Size() const { return mUses.size(); }
  // The library's index of every style in the order of use, or the failure of the first one the
  // library lacks (then indexes is incomplete).
  ReadStatus Resolve(const Library& library, std::vector<int>& indexes) const;
  // What becomes of the record once its styles are looked up: the first one the library lacks
  // fails it, else it ends as its parse did.
  ReadStatus Settle(const ReadStatus& parsed,
                    const Library& library,
                    std::vector<int>& indexes) const;

 private:
  struct Entry {
    StyleKind kind;
    std::string_view name;
    int unknownCode;
    const char* stop;
  };
  int Find(StyleKind kind, std::string_view name) const;

  std::vector<Entry> mUses;
  int mLast = -1;  // most items name the style the item before them named
  // Once a record names many styles, by name and kind.
  std::unordered_map<std::string_view, int> mPadIndex;
  std::unordered_map<std::string_view, int> mTextIndex;
};

}  // namespace lorventa
