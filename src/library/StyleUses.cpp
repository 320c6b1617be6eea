/*
 * Numbers the styles one record names and later turns those numbers into library indexes. Use
 * hands out positions in mUses during the parse, and Resolve looks the entries up in that same
 * order, so indexes[n] belongs to the style numbered n. Names and stops are held as views and
 * pointers, so the record's text must outlive the object.
 */
#include "library/StyleUses.h"

#include "library/ReaderCodes.h"

namespace lorventa {
namespace {

// Up to this many styles a record's uses are searched one by one.
constexpr std::size_t kSearchedUses = 16;

}  // namespace

int StyleUses::Find(StyleKind kind, std::string_view name) const {
  if (mLast >= 0) {
    const Entry& last = mUses[static_cast<std::size_t>(mLast)];
    if (last.kind == kind && last.name == name) {
      return mLast;
    }
  }
  // The maps stay empty up to this size, so this limit and the one at which Use fills them must
  // agree.
  if (mUses.size() <= kSearchedUses) {
    for (std::size_t i = 0; i < mUses.size(); ++i) {
      if (mUses[i].kind == kind && mUses[i].name == name) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  const auto& index = kind == StyleKind::Pad ? mPadIndex : mTextIndex;
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}

int StyleUses::Use(StyleKind kind, std::string_view name, int unknownCode, const char* stop) {
  int use = Find(kind, name);
  if (use < 0) {
    use = static_cast<int>(mUses.size());
    mUses.push_back({kind, name, unknownCode, stop});
    // The 17th distinct style moves all 17 entries into the maps at once; from the 18th on just
    // the new entry is added.
    if (mUses.size() == kSearchedUses + 1) {
      for (std::size_t i = 0; i < mUses.size(); ++i) {
        (mUses[i].kind == StyleKind::Pad ? mPadIndex : mTextIndex)
            .try_emplace(mUses[i].name, static_cast<int>(i));
      }
    } else if (mUses.size() > kSearchedUses + 1) {
      (kind == StyleKind::Pad ? mPadIndex : mTextIndex).try_emplace(name, use);
    }
  }
  mLast = use;
  return use;
}

ReadStatus StyleUses::Resolve(const Library& library, std::vector<int>& indexes) const {
  indexes.clear();
  indexes.reserve(mUses.size());
  for (const Entry& use : mUses) {
    const int index = use.kind == StyleKind::Pad ? library.padStyleNames.Find(use.name)
                                                 : library.textStyleNames.Find(use.name);
    if (index == kNoIndex) {
      return ReadStatus::Failed(use.unknownCode, use.stop);
    }
    indexes.push_back(index);
  }
  return ReadStatus::Accepted();
}

ReadStatus StyleUses::Settle(const ReadStatus& parsed,
                             const Library& library,
                             std::vector<int>& indexes) const {
  // The lookup runs even after a failed parse, so an unknown style named before the parse stopped
  // is what gets reported.
  const ReadStatus resolved = Resolve(library, indexes);
  return resolved.Ok() ? parsed : resolved;
}

}  // namespace lorventa
