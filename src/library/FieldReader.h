#pragma once
// Keyword fields inside one record, item or zone of a record, for the record readers. Keywords are
// found outside quoted strings (a name such as "holeDiam" never passes for a keyword); a blank in
// a keyword stands for any run of blanks, tabs and line breaks, so "(isFlipped True)" and
// "fontFace " match however a file separates their words. A value runs from one character past
// its keyword (past the blanks, for a keyword given with its blank) up to the next ")", leading
// blanks left out. Every failure comes back as the caller's code with the place in the text where
// reading stopped: a field that is absent stops at the end of the text that was searched.

#include "library/Geometry.h"
#include "library/ReaderCodes.h"
#include "library/Scanner.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace lorventa {

template <class T>
using FieldResult = std::expected<T, ReadStatus>;

// The value of a successful result passed through f (the library has no std::expected::transform
// yet).
template <class T, class F>
auto MapField(const FieldResult<T>& result, F&& f)
    -> FieldResult<std::invoke_result_t<F, const T&>> {
  if (!result) {
    return std::unexpected(result.error());
  }
  return f(*result);
}

// Passed as the "missing" code of a field that may be absent.
constexpr int kOptionalField = 0;

constexpr std::size_t kNotFound = std::string_view::npos;

// Index of the first occurrence of keyword at or after from that lies outside quoted strings;
// from must itself lie outside a quoted string. kNotFound when there is none.
std::size_t FindOutsideQuotes(std::string_view text,
                              std::string_view keyword,
                              std::size_t from = 0);

class FieldReader;

// The lists inside a text one after the other, from an index on; quoted strings between them are
// skipped. Next ends when no list is left, or at a list that is not closed inside the text
// (RunsPast, with Position at its "(").
class ListCursor {
 public:
  ListCursor(std::string_view text, std::size_t from, const ListIndex* index = nullptr);

  std::optional<std::string_view> Next();
  // The fields of the list Next gave last; its values that are no number are logged.
  FieldReader Fields(const ParseContext& context) const;
  bool RunsPast() const { return mRunsPast; }
  std::size_t Position() const { return mPosition; }
  const char* Stop() const { return mText.data() + std::min(mPosition, mText.size()); }

 private:
  std::string_view mText;
  std::size_t mPosition;
  const ListIndex* mIndex;
  // With an index that covers the text: the next list and the end of the text's lists. The lists
  // of the text follow each other in the index, a list's own lists right after it.
  std::uint32_t mList = 0;
  std::uint32_t mLastList = 0;
  std::uint32_t mCurrent = 0;
  std::string_view mCurrentText;
  bool mRunsPast = false;
};

// The list text starts with "(" and the keyword as a whole word: "(pad " is a pad, "(padNum" is
// not.
bool IsListOf(std::string_view list, std::string_view keyword);

// The name in "(originalName ...)" when that is the first list of the record at or after from;
// empty when there is none. Boards and schematics name their library copies "DIP40_1" and give
// the original name there.
std::string_view OriginalNameAfter(std::string_view record,
                                   std::size_t from,
                                   const ListIndex* index = nullptr);

// Truncation toward zero, clamped to the range of int (a file may hold any number).
int TruncateToInt(double value);
// Narrowing to float, clamped to its finite range.
float ToFloat(double value);

struct PointField {
  Point point;
  std::size_t end = 0;  // index in the searched text just past the point's ")"
};

// A keyword the readers look for, with where its first word ends and its first bytes as a number,
// worked out when the program is compiled: keywords are the readers' own constants, and this runs
// for every field of every item.
class Keyword {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): keywords are written as literals at the calls
  consteval Keyword(std::string_view text)
      : mData(text.data()),
        mSize(static_cast<std::uint32_t>(text.size())),
        mFirstWord(static_cast<std::uint32_t>(FirstWordLength(text))),
        mPrefix(Prefix(text.substr(0, FirstWordLength(text)))) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval Keyword(const char* text) : Keyword(std::string_view(text)) {}

  constexpr std::string_view Text() const { return {mData, mSize}; }
  constexpr std::size_t Size() const { return mSize; }
  // The keyword up to its first blank; all of it when it has none.
  constexpr std::string_view FirstWord() const { return {mData, mFirstWord}; }
  // From its first blank on ("" when it has none).
  constexpr std::string_view Rest() const { return {mData + mFirstWord, mSize - mFirstWord}; }
  constexpr bool HasBlank() const { return mFirstWord != mSize; }
  constexpr bool EndsWithBlank() const { return mSize > 0 && mData[mSize - 1] == ' '; }
  // A keyword that opens a list ("(pt"): it can only match where the record has a list.
  constexpr bool OpensList() const { return mSize > 0 && mData[0] == '('; }
  // Up to eight bytes of the first word after its first byte, the first in the lowest byte (as
  // eight bytes of text load on a little-endian machine), and how many there are.
  constexpr std::uint64_t Prefix() const { return mPrefix; }
  constexpr std::size_t PrefixSize() const {
    return std::min<std::size_t>(mFirstWord > 0 ? mFirstWord - 1 : 0, 8);
  }

 private:
  static consteval std::size_t FirstWordLength(std::string_view text) {
    const std::size_t blank = text.find(' ');
    return blank == std::string_view::npos ? text.size() : blank;
  }
  static consteval std::uint64_t Prefix(std::string_view firstWord) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 1; i < firstWord.size() && i <= 8; ++i) {
      prefix |= std::uint64_t{static_cast<unsigned char>(firstWord[i])} << (8 * (i - 1));
    }
    return prefix;
  }

  const char* mData;
  std::uint32_t mSize;
  std::uint32_t mFirstWord;
  std::uint64_t mPrefix;
};

// Keywords that one item's fields are looked up by, all at once (FieldReader::MatchEach), with
// what comparing them with a list's first bytes takes worked out when the program is compiled.
template <std::size_t N>
class KeywordSet {
 public:
  static_assert(N <= 8, "one walk follows at most eight keywords");
  consteval explicit KeywordSet(std::array<Keyword, N> keywords) : mKeywords(keywords) {
    for (std::size_t i = 0; i < N; ++i) {
      const Keyword keyword = keywords[i];
      const std::size_t prefixSize = keyword.PrefixSize();
      mPrefixes[i] = keyword.Prefix();
      mMasks[i] = prefixSize == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * prefixSize)) - 1;
      mNeeded[i] = keyword.FirstWord().size() + (keyword.HasBlank() ? 1 : 0);
      mOpenLists = mOpenLists && keyword.OpensList();
      for (std::size_t byte = 0; byte < mByFirstByte.size(); ++byte) {
        if (prefixSize == 0 || (mPrefixes[i] & 0xFF) == byte) {
          mByFirstByte[byte] = static_cast<std::uint8_t>(mByFirstByte[byte] | (1u << i));
        }
      }
    }
  }
  const Keyword& operator[](std::size_t i) const { return mKeywords[i]; }
  std::span<const Keyword> Keywords() const { return mKeywords; }
  const std::uint64_t* Prefixes() const { return mPrefixes.data(); }
  const std::uint64_t* Masks() const { return mMasks.data(); }
  const std::size_t* Needed() const { return mNeeded.data(); }
  // The keywords that a list whose name starts with this byte may match, one bit each.
  const std::uint8_t* ByFirstByte() const { return mByFirstByte.data(); }
  bool OpenLists() const { return mOpenLists; }

 private:
  std::array<Keyword, N> mKeywords;
  std::array<std::uint64_t, N> mPrefixes{};
  std::array<std::uint64_t, N> mMasks{};
  std::array<std::size_t, N> mNeeded{};
  std::array<std::uint8_t, 256> mByFirstByte{};
  bool mOpenLists = true;
};

// Where a keyword matched: from its first byte up to just past its last (its blanks included).
struct KeywordHit {
  static constexpr std::uint32_t kNoList = 0xFFFFFFFFu;
  std::size_t at = kNotFound;
  std::size_t end = kNotFound;
  std::uint32_t list = kNoList;  // the list that opens at `at` in the record's index, if known
  bool Found() const { return at != kNotFound; }
};

// A name after its keyword: the quoted text, or, for hand-edited files that drop the quotes, the
// bare word up to the next blank or ")".
struct NameField {
  std::string_view value;
  std::size_t end = 0;  // index in the searched text just past the name
};

class FieldReader {
 public:
  // With the index of the record that text lies in, keywords that open a list are looked for
  // among the record's lists instead of in its bytes; the answers are the same.
  FieldReader(std::string_view text, FileUnits units, const ListIndex* index = nullptr);
  // A reader that also logs every value that is no number, naming context.record and the field.
  FieldReader(std::string_view text, const ParseContext& context);

  std::string_view Text() const { return mText; }
  FileUnits Units() const { return mUnits; }
  // A reader for the part [begin, end) of this text.
  FieldReader Zone(std::size_t begin, std::size_t end) const;

  // The list that a keyword opening a list begins, as BalancedList(Text(), hit.at) would cut it
  // out; nullopt when it runs past the end of the text.
  std::optional<FieldReader> ListAt(const KeywordHit& hit) const;

  // The first match of keyword at or after from (from outside a quoted string).
  KeywordHit Match(Keyword keyword, std::size_t from = 0) const {
    if (mIndex != nullptr && keyword.OpensList()) {
      return MatchList(keyword, from);
    }
    if (keyword.HasBlank()) {
      return MatchWords(keyword, from);
    }
    const std::size_t at = FindOutsideQuotes(mText, keyword.Text(), from);
    return {at, at == kNotFound ? kNotFound : at + keyword.Size()};
  }
  // The first match of each keyword, as Match(keywords[i]) gives it: for keywords that open a
  // list, found in one walk over the text's lists.
  template <std::size_t N>
  void MatchEach(const KeywordSet<N>& keywords, std::array<KeywordHit, N>& hits) const {
    if (mIndex == nullptr || !keywords.OpenLists()) {
      for (std::size_t i = 0; i < N; ++i) {
        hits[i] = Match(keywords[i]);
      }
      return;
    }
    WalkLists(keywords.Keywords(), keywords.Prefixes(), keywords.Masks(), keywords.Needed(),
              keywords.ByFirstByte(), hits.data());
  }
  std::size_t Find(Keyword keyword, std::size_t from = 0) const { return Match(keyword, from).at; }
  bool Contains(Keyword keyword) const { return Find(keyword) != kNotFound; }
  // The first occurrence of word at or after from that a blank, tab or line break follows.
  std::size_t FindBeforeBlank(std::string_view word, std::size_t from = 0) const;
  // The keyword occurs and, one character after it and any further blanks, word begins:
  // "(isVisible" + "True".
  bool IsFollowedBy(Keyword keyword, std::string_view word) const;

  // A failure stopping at index at of this text (clamped to its end).
  ReadStatus FailAt(int code, std::size_t at) const;
  // Something looked for in this whole text is absent: reading stopped at its end.
  ReadStatus FailMissing(int code) const { return FailAt(code, mText.size()); }

  // The value text of the keyword; an empty optional when the keyword is absent and missingCode
  // is kOptionalField.
  FieldResult<std::optional<std::string_view>> Value(Keyword keyword,
                                                     int missingCode,
                                                     int runsToEndCode) const;
  // A length in millimetres, or absent when the keyword is optional and missing. A value that is
  // no number, or a length that is not finite, is logged (with a context) and taken as 0: no
  // malformed-value code exists for these fields, and 2e9 or infinity would spread through every
  // export.
  FieldResult<double> Length(Keyword keyword,
                             int missingCode,
                             int runsToEndCode,
                             double absent = 0) const;
  // A plain number (angles), or absent when the keyword is optional and missing; no number as for
  // Length.
  FieldResult<double> Number(Keyword keyword,
                             int missingCode,
                             int runsToEndCode,
                             double absent = 0) const;
  // A number truncated toward zero.
  FieldResult<int> Integer(Keyword keyword, int missingCode, int runsToEndCode) const;
  // A value text already found, as Number reads it: 0, logged, when it is no number.
  double NumberIn(std::string_view value, std::string_view keyword) const;
  // The same four with the keyword's first match already found (Match(keyword) or MatchEach).
  FieldResult<std::optional<std::string_view>> Value(Keyword keyword,
                                                     const KeywordHit& hit,
                                                     int missingCode,
                                                     int runsToEndCode) const;
  FieldResult<double> Length(Keyword keyword,
                             const KeywordHit& hit,
                             int missingCode,
                             int runsToEndCode,
                             double absent = 0) const;
  FieldResult<double> Number(Keyword keyword,
                             const KeywordHit& hit,
                             int missingCode,
                             int runsToEndCode,
                             double absent = 0) const;
  FieldResult<int> Integer(Keyword keyword,
                           const KeywordHit& hit,
                           int missingCode,
                           int runsToEndCode) const;

  // The point given right after the keyword at index keywordAt; the point's own text ends at the
  // next ")".
  FieldResult<PointField> PointAt(std::size_t keywordAt,
                                  std::size_t keywordLength,
                                  int malformedCode) const;
  // The point of the first keyword at or after from.
  FieldResult<PointField> Point(Keyword keyword,
                                std::size_t from,
                                int missingCode,
                                int malformedCode) const;
  // The point of a match already found.
  FieldResult<PointField> Point(const KeywordHit& hit, int missingCode, int malformedCode) const;
  FieldResult<std::optional<PointField>> OptionalPoint(Keyword keyword,
                                                       std::size_t from,
                                                       int malformedCode) const;

  // The first quoted string at or after from; begin is an index into this text.
  FieldResult<Quoted> QuotedFrom(std::size_t from, int noOpeningCode, int noClosingCode) const;
  // The name that starts at from after any blanks: quoted, or a bare word. Only a quote that
  // does not close fails.
  FieldResult<NameField> NameAt(std::size_t from, int unclosedCode) const;
  // The name after the first match of keyword; an empty optional when the keyword is absent and
  // missingCode is kOptionalField.
  FieldResult<std::optional<NameField>> Name(Keyword keyword,
                                             int missingCode,
                                             int unclosedCode) const;
  // The name after a match already found.
  FieldResult<std::optional<NameField>> Name(const KeywordHit& hit,
                                             int missingCode,
                                             int unclosedCode) const;

 private:
  friend class ListCursor;
  FieldReader(std::string_view text,
              FileUnits units,
              const ListIndex* index,
              std::uint32_t firstList,
              std::uint32_t lastList,
              const ParseContext* context)
      : mText(text),
        mUnits(units),
        mIndex(index),
        mFirstList(firstList),
        mLastList(lastList),
        mContext(context) {}
  void LogNoNumber(std::string_view value, std::string_view keyword) const;
  KeywordHit MatchWords(Keyword keyword, std::size_t from) const;
  KeywordHit MatchList(Keyword keyword, std::size_t from) const;
  // A keyword that opens a list, prepared for comparing with the lists of a text.
  struct ListKeyword {
    ListKeyword(Keyword keyword, std::string_view text, const ListIndex& index);
    Keyword keyword;
    std::size_t needed = 0;  // bytes from the "(" to the end of the first word and its blank
    std::uint32_t lastOpen = 0;
    std::uint64_t prefix = 0;
    std::uint64_t mask = 0;
    bool possible = true;  // the text is long enough to hold it
  };
  enum class ListMatch { No, Hit, Stop };
  void WalkLists(std::span<const Keyword> keywords,
                 const std::uint64_t* prefixes,
                 const std::uint64_t* masks,
                 const std::size_t* needed,
                 const std::uint8_t* byFirstByte,
                 KeywordHit* hits) const;
  ListMatch MatchAt(const ListKeyword& wanted, std::uint32_t list, KeywordHit& hit) const;
  // The value text of keyword in value, or the failure; a plain result that the typed readers
  // above build on without wrapping and unwrapping it once per field.
  // With plain given, a plain number up to the value's ")" is read into it at once (Plain).
  enum class ValueState { Found, Plain, Absent, Failed };
  ValueState FindValue(Keyword keyword,
                       const KeywordHit& hit,
                       int missingCode,
                       int runsToEndCode,
                       std::string_view& value,
                       ReadStatus& failure,
                       double* plain = nullptr) const;

  std::string_view mText;
  FileUnits mUnits;
  // The lists of the text in the record's index: [mFirstList, mLastList); no index when it does
  // not cover the text.
  const ListIndex* mIndex = nullptr;
  std::uint32_t mFirstList = 0;
  std::uint32_t mLastList = 0;
  const ParseContext* mContext = nullptr;  // where values that are no number are logged, if any
};

}  // namespace lorventa
