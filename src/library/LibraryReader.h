#pragma once
// A whole library text read into a Library, without a window or a file: the header's units, every
// top-level record of the library list dispatched by its keyword to its reader (unknown records
// skipped), the pad styles sorted once before the first text style, reading stopped at the first
// reader error; then the passes that complete a library. The Open command, the benchmarks, the
// fuzz targets and the tests all read through here.

#include "core/Fatal.h"
#include "core/MessageLog.h"
#include "library/Library.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <string_view>

namespace lorventa {

struct ItemPieces;

// The keyword that selects a record's reader, compared without regard to case.
enum class RecordKind { Unknown, PadStyle, ViaStyle, TextStyle, Pattern, Symbol, Component };
RecordKind ClassifyRecord(std::string_view record);

// Ascending by name (byte values), equal names in their old order. The pad-style index of every
// cell pad already read follows its style to the new place.
void SortPadStyles(Library& library);
// The same while the pads of the cells applied so far wait in pieces.
void SortPadStyles(Library& library, ItemPieces& waiting);

// A record, or the library list, that the file ends inside, or that takes the library list's own
// closing parenthesis for its own: one ")" missing, or a file cut short.
constexpr int kUnclosedRecord = 900;

struct LibraryReadResult {
  bool complete = false;       // every record was accepted
  int errorCode = 0;           // the reader's code when not complete
  std::int64_t errorLine = 0;  // where that reader stopped; where the unclosed record began
  // Every cell has its extents already and the item key indexes are built but for their last
  // step, as the completion would give them (a complete read on one thread).
  bool itemsCompleted = false;
};

// Told after each top-level record: the library's collections may have grown, and the pad styles
// may have been sorted (once, before the first text style).
using RecordReadNotice = std::function<void()>;

// Reads the text into library (which the caller has reset) and writes the findings into log.
// A broken header is a Fatal whose log line has been written. library.libraryUnit is set. The
// records are parsed on threads threads (the calling thread included); library, log and notice
// see exactly what one thread gives them.
std::expected<LibraryReadResult, Fatal> ReadLibraryText(std::string_view fileText,
                                                        Library& library,
                                                        MessageLog& log,
                                                        const RecordReadNotice& notice = {},
                                                        unsigned threads = 1);

// After a complete read: the part summaries, the key indexes, the cell extents and the texts
// normalised and split. The extents need the item indexes and the text indexes the split texts;
// the rest is independent, and all of it is built on threads threads, with the same result.
// itemsCompleted: the read's LibraryReadResult says so, and the read's extents and item key
// indexes are finished instead of built again.
void CompleteLibrary(Library& library, unsigned threads = 1, bool itemsCompleted = false);

}  // namespace lorventa
