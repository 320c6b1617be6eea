#pragma once
// What the record reader tests share: a library with its read context, the record text a reader
// receives, the line on which a reader stopped, and a check that a failed read left nothing.

#include "core/MessageLog.h"
#include "library/Library.h"
#include "library/ReaderCodes.h"
#include "library/Scanner.h"
#include "support/LiaText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lorventa::test {

// One row of a reader's error table.
struct ErrorCase {
  const char* name;
  std::string text;  // the whole list (or a cut-off one), LF line ends
  int code;
  int line;  // where the reader stopped
};

// A record as a reader receives it: from its "(" up to, not including, its closing ")". Test
// texts are written as whole lists with LF line ends and get CR LF, as P-CAD writes them.
inline std::string Record(std::string_view wholeList) {
  std::string text = Crlf(wholeList);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  if (!text.empty() && text.back() == ')') {
    text.pop_back();
  }
  return text;
}

struct ReaderFixture {
  explicit ReaderFixture(FileUnits units = FileUnits::MM)
      : context{library, units, log, nullptr, {}} {}

  int AddPadStyle(std::string name) {
    const int index = static_cast<int>(library.padStyles.size());
    library.padStyles.emplace_back().name = std::move(name);
    library.padStyleNames.Add(library.padStyles.back().name, index);
    return index;
  }
  int AddTextStyle(std::string name) {
    const int index = static_cast<int>(library.textStyles.size());
    library.textStyles.emplace_back().name = std::move(name);
    library.textStyleNames.Add(library.textStyles.back().name, index);
    return index;
  }

  Library library;
  MessageLog log;
  ReadContext context;
};

// The line (1-based, every line break counted once) of the record on which the reader stopped.
inline int StopLine(std::string_view record, const ReadStatus& status) {
  if (status.stop == nullptr) {
    return 1;
  }
  return LineNumberAt(record, static_cast<std::size_t>(status.stop - record.data()));
}

inline bool StopsInside(std::string_view record, const ReadStatus& status) {
  return status.stop != nullptr && status.stop >= record.data()
         && status.stop <= record.data() + record.size();
}

// Sizes of every collection and name index, to show that a failed read changed nothing.
inline auto Sizes(const Library& library) {
  return std::array<std::size_t, 25>{
      library.padStyles.size(),     library.textStyles.size(),     library.cells.size(),
      library.cellPads.size(),      library.cellLines.size(),      library.cellArcs.size(),
      library.cellCircles.size(),   library.cellPolys.size(),      library.cellAttrs.size(),
      library.cellTexts.size(),     library.symbols.size(),        library.symbolPins.size(),
      library.symbolLines.size(),   library.symbolArcs.size(),     library.symbolCircles.size(),
      library.symbolPolys.size(),   library.symbolAttrs.size(),    library.symbolTexts.size(),
      library.parts.size(),         library.partPins.size(),       library.partAttrs.size(),
      library.padStyleNames.Size(), library.textStyleNames.Size(), library.cellNames.Size(),
      library.symbolNames.Size()};
}

using Reader = ReadStatus (*)(std::string_view, ReadContext&);

// Reads every prefix of the record from a buffer of exactly that size, so that reading past its
// end is caught by AddressSanitizer. Any code is fine; a failure must stop inside the prefix and
// leave the library as it was.
template <class MakeFixture>
void ReadEveryPrefix(std::string_view record, Reader reader, MakeFixture makeFixture) {
  for (std::size_t length = 0; length <= record.size(); ++length) {
    auto buffer = std::make_unique<char[]>(length == 0 ? 1 : length);
    std::copy_n(record.data(), length, buffer.get());
    const std::string_view prefix(buffer.get(), length);
    auto fixture = makeFixture();
    const auto before = Sizes(fixture->library);
    const ReadStatus status = reader(prefix, fixture->context);
    if (!status.Ok()) {
      ASSERT_TRUE(StopsInside(prefix, status)) << "prefix of " << length << " bytes";
      ASSERT_EQ(Sizes(fixture->library), before) << "prefix of " << length << " bytes";
    }
  }
}

}  // namespace lorventa::test
