#pragma once
// The top-level records of the library list, cut out of the file in file order with their kinds
// and their numbers among the records of their kind. One pass of the scanner defines the cut; a
// large list is cut on all of a pool's threads into exactly the records, the unclosed result and
// the line numbers that pass gives.

#include "core/ThreadPool.h"
#include "library/LibraryReader.h"
#include "library/Scanner.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {

// A top-level record cut out of the file, with its number among the records of its kind: the
// index its item gets when every record before it is accepted, which is the only case in which
// it is applied at all.
struct CutRecord {
  std::string_view text;  // up to, not including, its closing parenthesis
  RecordKind kind = RecordKind::Unknown;
  int index = 0;
};

struct RecordCut {
  std::vector<CutRecord> records;
  // A record, or the library list, that does not close: reading stops there once the records
  // before it are read.
  std::optional<LibraryReadResult> unclosed;
};

// Below this much text after the library list's "(" one thread cuts it: handing chunks to the
// pool would cost more than it saves.
constexpr std::size_t kParallelCutBytes = std::size_t{1} << 20;

// Cuts the records from the scanner's state, just after the library list has been entered (or
// failed to be), to the end of the file, and leaves the scanner there. libraryOpen is the
// library list's "(" (or where it would be), the line of an unclosed library list. With a pool
// of more than one thread and at least parallelFrom bytes left, chunks of the file are cut
// ahead on the pool's threads and every one is checked against the state a single pass reaches
// where it begins; whatever cannot be shown to agree is cut again by the single pass.
RecordCut CutLibraryRecords(std::string_view fileText,
                            Scanner& scanner,
                            const char* libraryOpen,
                            ThreadPool& pool,
                            std::size_t parallelFrom = kParallelCutBytes);

// Lists that stand beside the library list in a board or schematic file, never inside it.
bool IsFileSection(std::string_view list);

// The result of a record or library list that begins at begin and does not close.
LibraryReadResult Unclosed(std::string_view fileText, const char* begin);

}  // namespace lorventa
