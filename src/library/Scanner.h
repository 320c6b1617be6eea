#pragma once
// The scanner that every record reader shares: top-level records cut by parenthesis balance,
// quoted strings, numbers with unit words, points, the header's unit system, and line numbers.
// Everything works on string_views into the one file buffer; nothing is copied.
//
// Quoted strings follow P-CAD's own escapes: a backslash escapes the next character (\" and \\),
// so a quote or parenthesis inside a name never ends a string or a list. Their bytes are kept as
// written. A CR LF pair, a lone CR and a lone LF each count as one line break.

#include "library/Geometry.h"
#include "library/Library.h"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {

double UnitFactor(FileUnits units);

// 1 + the number of line breaks in text before offset. 64 bits: a file may hold more than 2^31
// line breaks.
std::int64_t LineNumberAt(std::string_view text, std::size_t offset);

// The first occurrence of keyword in text at or after from (npos when none): the same answer as
// std::string_view::find, faster on the short, parenthesis-dense texts of library items.
std::size_t FindKeyword(std::string_view text, std::string_view keyword, std::size_t from = 0);
// The same for an occurrence that a blank, tab or line break follows.
std::size_t FindKeywordBeforeBlank(std::string_view text,
                                   std::string_view keyword,
                                   std::size_t from = 0);

// Index just past the quoted string that starts at text[openQuote] (a '"'), or npos when the
// closing quote is missing.
std::size_t SkipQuoted(std::string_view text, std::size_t openQuote);

// Where every list of one record ends, found in one scan of the record: the readers look up nested
// lists again and again (a graphic, its layer blocks, their items), and a look-up here is a binary
// search instead of another scan of the list. Every "(" outside quoted strings is a list, so the
// lists are also where a keyword that starts with "(" can match: searching them instead of the text
// skips the bytes in between.
class ListIndex {
 public:
  static constexpr std::uint32_t kUnclosed = 0xFFFFFFFFu;
  struct Span {
    std::uint32_t open;   // offset of the "("
    std::uint32_t close;  // offset of its ")", or kUnclosed
    std::uint32_t end;    // the first list after this one's own lists (its sublists come first)
  };

  // Indexes the list that starts at text[0] (a "(") and every list inside it; returns the list's
  // length, closing parenthesis included, or npos when it runs to the end of text, as
  // BalancedListLength(text, 0) would. Nothing after that parenthesis enters the index: it is the
  // same as for the list's own text, so a record can be indexed while it is cut out of its file.
  std::size_t Build(std::string_view text);
  // The length of the list whose "(" is at open, a byte of the indexed text: npos when the list
  // does not close inside the indexed list, nullopt when open is no indexed "(" (such as one
  // inside a quoted string).
  std::optional<std::size_t> LengthAt(const char* open) const;

  // Whether the bytes [begin, end) lie inside the indexed list.
  bool Covers(const char* begin, const char* end) const {
    return mBase != nullptr && begin >= mBase && end <= mBase + mSize && begin <= end;
  }
  // The first list whose "(" is at or after at, a byte the index covers (or its end).
  std::uint32_t FirstAtOrAfter(const char* at, std::uint32_t from, std::uint32_t to) const;
  std::uint32_t Count() const { return mCount; }
  const Span& At(std::uint32_t list) const { return mLists[list]; }
  // The eight bytes after each list's "(", the first in the lowest byte, zero past the text's end:
  // keywords are compared with them without going back to the text.
  const std::uint64_t* Prefixes() const { return mPrefixes.data(); }
  const char* Base() const { return mBase; }
  const char* End() const { return mBase + mSize; }

 private:
  const char* mBase = nullptr;
  std::size_t mSize = 0;
  // [0, mCount) ascending by open. Both vectors only grow, so that indexing the next record of a
  // file writes into memory the last one already had.
  std::vector<Span> mLists;
  std::vector<std::uint64_t> mPrefixes;  // as long as mLists
  std::uint32_t mCount = 0;
  std::vector<std::uint32_t> mStack;
  // The last answer of FirstAtOrAfter, where the next search starts. An index belongs to one
  // reader at a time.
  mutable std::uint32_t mHint = 0;
};

// Length of the parenthesis-balanced list that starts at text[open] (a '('), closing parenthesis
// included, quotes respected; npos when the list runs past the end of text. With the index of the
// record that text lies in, the answer is looked up instead of scanned; it is the same either way.
std::size_t BalancedListLength(std::string_view text,
                               std::size_t open = 0,
                               const ListIndex* index = nullptr);

// The balanced list starting at text[open], or nullopt when it runs past the end of text.
std::optional<std::string_view> BalancedList(std::string_view text,
                                             std::size_t open = 0,
                                             const ListIndex* index = nullptr);

enum class QuoteStatus { Found, NoOpeningQuote, NoClosingQuote };

struct Quoted {
  QuoteStatus status = QuoteStatus::NoOpeningQuote;
  std::string_view value;  // the bytes between the quotes, as written
  std::size_t begin = 0;   // index in the searched text of the first byte after the opening quote
  std::size_t End() const { return begin + value.size() + 1; }  // just past the closing quote
  bool Ok() const { return status == QuoteStatus::Found; }
};

// The first quoted string in text.
Quoted FindQuoted(std::string_view text);

// The first number in text: starts at a digit, '-' or '.' (a ',' starts it too but is skipped),
// runs to the next blank, ')' or the end; '.' and ',' are both decimal marks. nullopt when that
// text is no finite number ("NaN", "0x10", "1.2.3", a unit glued on as in "35mil", nothing at all):
// such a value never passes for a number of its own.
std::optional<double> ParseNumber(std::string_view text);
// ParseNumber converted to millimetres: a unit word one character after the number ("mm", "mil",
// "in...", any case) wins over the file's unit. nullopt as well when the converted length is not
// finite (1e308 inch).
std::optional<double> ParseLength(std::string_view text, FileUnits units);

// A plain decimal at text[at]: an optional "-", digits with at most one "." or "," among them and
// at most 15 significant digits, starting with a digit, "-" or ".". Gives the value ParseNumber
// gives such a number and moves at past it; false (at unchanged) for anything else, which the
// full reading takes. Most numbers of a library are plain, and this reads them in one pass.
bool ReadPlainNumber(std::string_view text, std::size_t& at, double& value);

struct ParsedPoint {
  Point point;
  std::size_t end = 0;  // index just past the point's closing parenthesis
};

// text begins at the X value of "(pt x y)" (or holeOffset); nullopt when the point is malformed
// (no blank after X, no ")" after Y, or a coordinate that is no number). Any blank, tab or line
// break separates the numbers.
std::optional<ParsedPoint> ParsePoint(std::string_view text, FileUnits units);
// The point when it is two plain numbers in the file's unit, one blank between them and its ")"
// right after the second, as most are; nullopt for any other point. It reads nothing past that
// ")", so text may run on beyond it.
std::optional<ParsedPoint> ParsePlainPoint(std::string_view text, FileUnits units);

enum class HeaderError { NoUnit, UnknownUnit };
// The fileUnits keyword outside quoted strings: a header's user text may mention the word.
std::expected<FileUnits, HeaderError> ParseHeaderUnits(std::string_view header);

// The value after a keyword: from one character past the keyword's end up to the next ")";
// nullopt when no ")" follows. keywordEnd is the index just past the keyword.
std::optional<std::string_view> ValueAt(std::string_view text, std::size_t keywordEnd);

// Cursor over the whole file, cutting it into top-level records.
class Scanner {
 public:
  explicit Scanner(std::string_view fileText) : mText(fileText) {}
  // A scanner that goes on from position with openLists entered lists still open, the state
  // another scanner of the same text had there between two records.
  Scanner(std::string_view fileText, std::size_t position, int openLists)
      : mText(fileText), mPosition(position), mOpenLists(openLists) {}

  // The next top-level list, from its "(" up to but not including its closing ")", which is
  // stepped over. A quoted string between records that closes on its own line is skipped, so a
  // parenthesis in a quoted file or library name never starts a record; any other quote there is
  // an ordinary character, so a stray one cannot hide the records after it. nullopt when no "("
  // is left. A list still open at the end of the file runs to the end (LastRecordClosed false).
  std::optional<std::string_view> ExtractRecord();
  // The same, indexing the record's lists on the way (one scan for both).
  std::optional<std::string_view> ExtractRecord(ListIndex& index);
  // The text from the next record's "(" to the end of the file, without moving on; empty when no
  // record is left. Enough to tell the record's kind before it is cut out.
  std::string_view Upcoming();

  // Steps into the next list, so that its children are read as top-level records.
  bool EnterList();
  // How many entered lists are still open: a ")" between records closes the innermost one.
  int OpenLists() const { return mOpenLists; }
  // Whether the record last cut out ended with its own closing parenthesis.
  bool LastRecordClosed() const { return mLastRecordClosed; }

  bool AtEnd() const { return mPosition >= mText.size(); }
  std::size_t Position() const { return mPosition; }
  std::string_view FileText() const { return mText; }

 private:
  bool AdvanceToOpening();
  std::optional<std::string_view> ExtractRecordWith(ListIndex* index);

  std::string_view mText;
  std::size_t mPosition = 0;
  int mOpenLists = 0;
  bool mLastRecordClosed = true;
};

}  // namespace lorventa
