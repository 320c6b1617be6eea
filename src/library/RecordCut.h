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

// The numbers of the records of each kind, given in file order.
struct RecordNumbers {
  int cells = 0;
  int symbols = 0;
  int parts = 0;

  void Number(CutRecord& record);
};

// The single pass, one record at a time, each record's lists indexed as it is cut: one scan of the
// file for both, for a reader that parses every record as soon as it is cut. It gives the records
// CutLibraryRecords gives, in the same order and with the same numbers.
class RecordCutter {
 public:
  // From the scanner's state, as CutLibraryRecords; the scanner moves on with the cut.
  RecordCutter(std::string_view fileText, Scanner& scanner) : mText(fileText), mScanner(scanner) {}

  // The next record, with index built over it (its closing parenthesis included) when it is of a
  // kind that is read; nullopt once no record is left or one does not close.
  std::optional<CutRecord> Next(ListIndex& index);
  // After Next gave nullopt: the unclosed result CutLibraryRecords gives.
  std::optional<LibraryReadResult> Finish(const char* libraryOpen);

 private:
  std::string_view mText;
  Scanner& mScanner;
  RecordNumbers mNumbers;
  std::optional<LibraryReadResult> mUnclosed;
  bool mFinished = false;
};

// Where text from `from` on (before to) most likely holds a record of the library list: the first
// "(" that begins a line, after blanks and tabs, with a keyword the reader knows; npos when there
// is none. Quoted text may hold such a line: a guess, which whoever cuts from it must check.
std::size_t FindLikelyRecord(std::string_view text, std::size_t from, std::size_t to);

// Lists that stand beside the library list in a board or schematic file, never inside it.
bool IsFileSection(std::string_view list);

// The result of a record or library list that begins at begin and does not close.
LibraryReadResult Unclosed(std::string_view fileText, const char* begin);

}  // namespace lorventa
