#include "library/RecordCut.h"

#include "library/FieldReader.h"

#include <algorithm>
#include <cstring>

namespace lorventa {
namespace {

// A thread takes about this many chunks, so that one that meets larger records than the others
// does not hold up the rest.
constexpr std::size_t kChunksPerThread = 4;

// Just after a record of the library list: whether that record took the list's own closing
// parenthesis, so that the list stays open up to the end of the file or up to the next section
// of a board or schematic file. A damaged record cannot be told from a damaged library list by
// their parentheses; the record is the likelier and the one whose line helps.
bool EndsOpenLibrary(Scanner& scanner) {
  const std::string_view next = scanner.Upcoming();
  return scanner.OpenLists() > 0 && (next.empty() || IsFileSection(next));
}

enum class CutEnd {
  // One more record was cut.
  Cut,
  // The upcoming record begins at or past the stop, with only the library list open.
  Reached,
  // Speculating: the single pass would end the cut here, or go on outside the library list.
  Special,
  // No record is left, or one does not close.
  Finished,
};

// One step of the single pass over the records from the scanner's state: the next record, without
// its number, indexed on the way when an index is given and the record is of a kind that is read.
// Speculating, it stops with the scanner at the top of the step wherever the pass would do anything
// but cut one more record of the open library list: the step is left to the pass itself, which
// alone knows whether the chunk began where the pass stands.
template <bool kSpeculative>
CutEnd CutNextRecord(std::string_view fileText,
                     Scanner& scanner,
                     std::size_t stop,
                     ListIndex* index,
                     CutRecord& cut,
                     std::optional<LibraryReadResult>& unclosed) {
  const std::string_view upcoming = scanner.Upcoming();
  if constexpr (kSpeculative) {
    if (upcoming.empty() || scanner.OpenLists() != 1) {
      return CutEnd::Special;
    }
  } else if (upcoming.empty()) {
    return CutEnd::Finished;
  }
  if (scanner.Position() >= stop && scanner.OpenLists() == 1) {
    return CutEnd::Reached;
  }
  const Scanner step = scanner;
  const RecordKind kind = ClassifyRecord(upcoming);
  const bool insideLibrary = scanner.OpenLists() > 0;
  // Only records that are read are indexed: a board file's design section may be most of it.
  const auto record = index != nullptr && kind != RecordKind::Unknown
                          ? scanner.ExtractRecord(*index)
                          : scanner.ExtractRecord();
  if (!record) {
    if constexpr (kSpeculative) {
      scanner = step;
      return CutEnd::Special;
    }
    return CutEnd::Finished;
  }
  // Nothing of such a record is read: it holds the records after it, or is cut short. P-CAD
  // itself leaves the design section after a schematic's library unclosed, so a list outside
  // the library that nobody reads may run to the end.
  const bool cutShort =
      !scanner.LastRecordClosed() && (insideLibrary || kind != RecordKind::Unknown);
  if (cutShort || (insideLibrary && EndsOpenLibrary(scanner))) {
    if constexpr (kSpeculative) {
      scanner = step;
      return CutEnd::Special;
    }
    unclosed = Unclosed(fileText, record->data());
    return CutEnd::Finished;
  }
  cut = {*record, kind};
  return CutEnd::Cut;
}

// The single pass up to the stop; the records are appended without their numbers.
template <bool kSpeculative>
CutEnd CutRecords(std::string_view fileText,
                  Scanner& scanner,
                  std::size_t stop,
                  std::vector<CutRecord>& records,
                  std::optional<LibraryReadResult>& unclosed) {
  for (CutRecord record;;) {
    const CutEnd end =
        CutNextRecord<kSpeculative>(fileText, scanner, stop, nullptr, record, unclosed);
    if (end != CutEnd::Cut) {
      return end;
    }
    records.push_back(record);
  }
}

bool BeginsLine(std::string_view text, std::size_t at) {
  while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) {
    --at;
  }
  return at > 0 && (text[at - 1] == '\n' || text[at - 1] == '\r');
}

// What a chunk's cut gave: exact whenever the chunk began in the state the single pass has at
// its beginning, since the pass depends on nothing else between two records.
struct Chunk {
  std::size_t begin = 0;
  std::vector<CutRecord> records;
  // Where the cut stopped: at the next chunk's beginning or past it, or at a special step.
  std::size_t endPosition = 0;
  int endOpenLists = 0;
  bool special = false;
};

std::vector<Chunk> CutAhead(std::string_view fileText, const Scanner& scanner, ThreadPool& pool) {
  const std::size_t begin = scanner.Position();
  const std::size_t rest = fileText.size() - begin;
  const std::size_t pieces = std::min<std::size_t>(kChunksPerThread * pool.Threads(), rest);
  std::vector<std::size_t> likely(pieces, std::string_view::npos);
  likely[0] = begin;
  ParallelFor(pool, pieces - 1, [&](std::size_t i) {
    const std::size_t piece = i + 1;
    likely[piece] = FindLikelyRecord(
        fileText, begin + rest / pieces * piece,
        piece + 1 < pieces ? begin + rest / pieces * (piece + 1) : fileText.size());
  });
  std::vector<Chunk> chunks;
  for (const std::size_t at : likely) {
    if (at != std::string_view::npos) {
      chunks.emplace_back().begin = at;
    }
  }
  ParallelFor(pool, chunks.size(), [&](std::size_t i) {
    Chunk& chunk = chunks[i];
    Scanner chunkScanner = i == 0 ? scanner : Scanner(fileText, chunk.begin, 1);
    const std::size_t stop = i + 1 < chunks.size() ? chunks[i + 1].begin : std::string_view::npos;
    std::optional<LibraryReadResult> unused;
    chunk.special =
        CutRecords<true>(fileText, chunkScanner, stop, chunk.records, unused) == CutEnd::Special;
    chunk.endPosition = chunkScanner.Position();
    chunk.endOpenLists = chunkScanner.OpenLists();
  });
  return chunks;
}

void NumberRecords(std::vector<CutRecord>& records) {
  RecordNumbers numbers;
  for (CutRecord& record : records) {
    numbers.Number(record);
  }
}

// After the last record: a library list that is still open lacks a record and its ")".
void CloseLibrary(std::string_view fileText,
                  const Scanner& scanner,
                  const char* libraryOpen,
                  std::optional<LibraryReadResult>& unclosed) {
  if (!unclosed && scanner.OpenLists() > 0) {
    unclosed = Unclosed(fileText, libraryOpen);
  }
}

}  // namespace

std::size_t FindLikelyRecord(std::string_view text, std::size_t from, std::size_t to) {
  while (from < to) {
    const void* found = std::memchr(text.data() + from, '(', to - from);
    if (found == nullptr) {
      break;
    }
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (BeginsLine(text, at) && ClassifyRecord(text.substr(at)) != RecordKind::Unknown) {
      return at;
    }
    from = at + 1;
  }
  return std::string_view::npos;
}

RecordCut CutLibraryRecords(std::string_view fileText,
                            Scanner& scanner,
                            const char* libraryOpen,
                            ThreadPool& pool,
                            std::size_t parallelFrom) {
  RecordCut cut;
  const bool ahead =
      pool.Threads() > 1 && scanner.OpenLists() == 1
      && fileText.size() - scanner.Position() >= std::max<std::size_t>(parallelFrom, 1);
  if (!ahead) {
    CutRecords<false>(fileText, scanner, std::string_view::npos, cut.records, cut.unclosed);
  } else {
    std::vector<Chunk> chunks = CutAhead(fileText, scanner, pool);
    std::size_t total = 0;
    for (const Chunk& chunk : chunks) {
      total += chunk.records.size();
    }
    cut.records.reserve(total);
    // The scanner is where the single pass stands. A chunk that begins there is taken whole and
    // the pass goes on where it ended; when the chunks before ended past the next one's beginning,
    // the pass itself cuts up to the chunk after. After the first special step the pass cuts the
    // rest alone: the last chunk always ends with one.
    for (std::size_t i = 0;; ++i) {
      bool alone = i >= chunks.size();
      if (!alone && scanner.Position() == chunks[i].begin && scanner.OpenLists() == 1) {
        const Chunk& chunk = chunks[i];
        cut.records.insert(cut.records.end(), chunk.records.begin(), chunk.records.end());
        scanner = Scanner(fileText, chunk.endPosition, chunk.endOpenLists);
        if (!chunk.special) {
          continue;
        }
        alone = true;
      }
      const std::size_t stop =
          !alone && i + 1 < chunks.size() ? chunks[i + 1].begin : std::string_view::npos;
      if (CutRecords<false>(fileText, scanner, stop, cut.records, cut.unclosed)
          == CutEnd::Finished) {
        break;
      }
    }
  }
  NumberRecords(cut.records);
  CloseLibrary(fileText, scanner, libraryOpen, cut.unclosed);
  return cut;
}

void RecordNumbers::Number(CutRecord& record) {
  if (record.kind == RecordKind::Pattern) {
    record.index = cells++;
  } else if (record.kind == RecordKind::Symbol) {
    record.index = symbols++;
  } else if (record.kind == RecordKind::Component) {
    record.index = parts++;
  }
}

std::optional<CutRecord> RecordCutter::Next(ListIndex& index) {
  CutRecord record;
  if (mFinished
      || CutNextRecord<false>(mText, mScanner, std::string_view::npos, &index, record, mUnclosed)
             != CutEnd::Cut) {
    mFinished = true;
    return std::nullopt;
  }
  mNumbers.Number(record);
  return record;
}

std::optional<LibraryReadResult> RecordCutter::Finish(const char* libraryOpen) {
  CloseLibrary(mText, mScanner, libraryOpen, mUnclosed);
  return mUnclosed;
}

bool IsFileSection(std::string_view list) {
  for (const std::string_view keyword :
       {"asciiHeader", "library", "netlist", "pcbDesign", "schematicDesign"}) {
    if (IsListOf(list, keyword)) {
      return true;
    }
  }
  return false;
}

LibraryReadResult Unclosed(std::string_view fileText, const char* begin) {
  LibraryReadResult result;
  result.errorCode = kUnclosedRecord;
  result.errorLine = LineNumberAt(fileText, static_cast<std::size_t>(begin - fileText.data()));
  return result;
}

}  // namespace lorventa
