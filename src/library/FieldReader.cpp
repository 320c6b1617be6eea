/*
 * Finds keywords in parenthesised text and turns what follows each into a number, length, point or
 * name, or into a failure that carries the caller's code and a place in the text. A read has two
 * steps: a match yields a KeywordHit, and the value is then read from where that hit ends.
 * ListCursor steps over neighbouring lists and hands the current one to a FieldReader, which can
 * narrow itself further to a zone or a nested list. Both hold views and pointers, so the text, the
 * ListIndex and the context must outlive them. An index is used only when it covers the text at
 * hand; otherwise the text itself is scanned, with quoted strings skipped.
 */
#include "library/FieldReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace lorventa {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Neither side is bounds-checked, so the caller must know that both hold length bytes; MatchAt
// makes sure of that with its lastOpen test.
bool SameBytes(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

// Stops at text.size() at the latest, but an `at` already past the end comes back unchanged, so
// callers check a start that may lie beyond the text.
std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  return at;
}

// Where a keyword's value starts: one character past a keyword, or past the blanks that a keyword
// given with its blank matched.
std::size_t ValueStart(Keyword keyword, const KeywordHit& hit) {
  // In "(width 0.2)" the keyword "(width" ends at 6, on the blank, so the value starts at 7;
  // "(width " already ends at 7. When a keyword without a blank ends the text, the result is one
  // past text.size(), which callers must test before slicing.
  return keyword.EndsWithBlank() ? hit.end : hit.end + 1;
}

// The value from start up to the next ")", leading blanks left out; nullopt when no ")" follows.
std::optional<std::string_view> ValueFrom(std::string_view text, std::size_t start) {
  if (start > text.size()) {
    return std::nullopt;
  }
  const std::size_t close = text.find(')', start);
  if (close == kNotFound) {
    return std::nullopt;
  }
  // The skip cannot pass the ")", so a list with nothing but blanks after its keyword gives an
  // empty value rather than a failure.
  start = std::min(SkipBlanks(text, start), close);
  return text.substr(start, close - start);
}

// The end of the words of a keyword after its first word, matched at `at` in text: each blank of
// the keyword takes one or more blanks of the text. kNotFound when they do not follow.
std::size_t MatchRest(std::string_view text, std::size_t at, std::string_view rest) {
  // Each round takes one blank and one word off rest. When the keyword ends in a blank, the last
  // word is empty and matches at once, which leaves `at` past the blanks of the text; ValueStart
  // relies on that.
  while (!rest.empty()) {
    // rest starts with a blank here.
    const std::size_t blanks = SkipBlanks(text, at);
    if (blanks == at) {
      return kNotFound;
    }
    at = blanks;
    rest.remove_prefix(1);
    std::size_t wordLength = 0;
    while (wordLength < rest.size() && rest[wordLength] != ' ') {
      ++wordLength;
    }
    const std::string_view word = rest.substr(0, wordLength);
    // Only the start of the text's word is compared. A blank is demanded before the next word, but
    // nothing is demanded after the last one, so a longer word that begins with it matches too.
    if (text.substr(at, word.size()) != word) {
      return kNotFound;
    }
    at += word.size();
    rest.remove_prefix(wordLength);
  }
  return at;
}

// The first occurrence that find(text, at) gives at or after from, that lies outside quoted
// strings and that accept takes. A hit that accept refuses is known to lie outside quotes, so the
// search for quotes goes on from there rather than from `from` again.
template <class Find, class Accept>
std::size_t FindOutsideQuotesWhere(std::string_view text,
                                   std::size_t from,
                                   Find&& find,
                                   Accept&& accept) {
  // position is kept outside quoted strings throughout, so from must not lie inside one, or
  // opening and closing quotes would be taken for each other. Looking for "(a" in the text "(a"
  // (a, with the first four characters being a quoted string, the hit at 1 lies behind the quote
  // at 0; position moves to 4 and the search finds the hit at 5.
  std::size_t position = from;
  std::size_t hit = find(text, position);
  while (hit != kNotFound) {
    // Only a quote before the hit can hide it; looking further would rescan the rest of a long
    // quote-free block for every list in it.
    const std::size_t quote = text.substr(0, hit).find('"', position);
    if (quote == kNotFound) {
      if (accept(hit)) {
        return hit;
      }
      position = hit;
      hit = find(text, hit + 1);
      continue;
    }
    position = SkipQuoted(text, quote);
    if (position == kNotFound) {
      return kNotFound;  // the rest of the text is inside an unclosed string
    }
    // A hit before position was inside the string just skipped and is looked for again. A hit at
    // or after it stays, but goes round once more, as another string may open before it.
    if (hit < position) {
      hit = find(text, position);
    }
  }
  return kNotFound;
}

}  // namespace

std::size_t FindOutsideQuotes(std::string_view text, std::string_view keyword, std::size_t from) {
  return FindOutsideQuotesWhere(
      text, from,
      [keyword](std::string_view in, std::size_t at) { return FindKeyword(in, keyword, at); },
      [](std::size_t) { return true; });
}

ListCursor::ListCursor(std::string_view text, std::size_t from, const ListIndex* index)
    : mText(text), mPosition(from), mIndex(index) {
  // The lists from mList up to but not including mLastList open inside the text. With no covering
  // index, mIndex is cleared, and that alone makes Next and Fields take the scanning path.
  if (mIndex != nullptr && mIndex->Covers(text.data(), text.data() + text.size())) {
    mList = mIndex->FirstAtOrAfter(text.data() + std::min(from, text.size()), 0, mIndex->Count());
    mLastList = mIndex->FirstAtOrAfter(text.data() + text.size(), mList, mIndex->Count());
  } else {
    mIndex = nullptr;
  }
}

// Returns the lists one after another without entering them. A list that does not close within the
// text sets mRunsPast, after which each call returns nullopt; mPosition then stays on that list's
// "(", whereas at a normal end it is the size of the text.
std::optional<std::string_view> ListCursor::Next() {
  if (mRunsPast) {
    return std::nullopt;
  }
  if (mIndex != nullptr) {
    if (mList >= mLastList) {
      mPosition = mText.size();
      return std::nullopt;
    }
    const ListIndex::Span& list = mIndex->At(mList);
    // The index counts from its own base and mPosition from the start of mText. If mText starts
    // 100 bytes after the base, a list that opens at 140 is at 40 here.
    const std::size_t shift = static_cast<std::size_t>(mText.data() - mIndex->Base());
    mPosition = list.open - shift;
    if (list.close == ListIndex::kUnclosed || list.close - shift >= mText.size()) {
      mRunsPast = true;
      return std::nullopt;
    }
    // Both brackets count: a list open at 140 and closed at 149 is 10 characters long.
    const std::size_t length = list.close - list.open + 1;
    mCurrent = mList;
    mCurrentText = mText.substr(mPosition, length);
    mPosition += length;
    // list.end is the number of the first list after those nested in this one, so the cursor goes
    // on to the next neighbour.
    mList = list.end;
    return mCurrentText;
  }
  const std::size_t open = FindOutsideQuotes(mText, "(", mPosition);
  if (open == kNotFound) {
    mPosition = mText.size();
    return std::nullopt;
  }
  mPosition = open;
  const std::optional<std::string_view> list = BalancedList(mText, open, mIndex);
  if (!list) {
    mRunsPast = true;
    return std::nullopt;
  }
  // Moves past the whole list, so that the next search for "(" does not stop at one nested in it.
  mPosition += list->size();
  mCurrentText = *list;
  return list;
}

// Meant for the list that Next returned last. The range handed on starts with that list itself, so
// its own opening keyword can be matched as well as those of the lists inside it.
FieldReader ListCursor::Fields(const ParseContext& context) const {
  if (mIndex == nullptr) {
    return FieldReader(mCurrentText, context.units, nullptr, 0, 0, &context);
  }
  return FieldReader(mCurrentText, context.units, mIndex, mCurrent, mIndex->At(mCurrent).end,
                     &context);
}

// keyword is given without its "(". The character after it must end the word, so for "pad" the
// list "(pad 1)" is accepted and "(padNum 1)" is not.
bool IsListOf(std::string_view list, std::string_view keyword) {
  if (list.size() < keyword.size() + 1 || list[0] != '('
      || list.substr(1, keyword.size()) != keyword) {
    return false;
  }
  if (list.size() == keyword.size() + 1) {
    return true;
  }
  switch (list[keyword.size() + 1]) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '(':
    case ')':
    case '"':
      return true;
    default:
      return false;
  }
}

// Only the first list at or after from is considered. Another kind of list, no complete list and
// an unclosed name all give an empty view, which the caller cannot tell from an empty name.
std::string_view OriginalNameAfter(std::string_view record,
                                   std::size_t from,
                                   const ListIndex* index) {
  ListCursor lists(record, from, index);
  const std::optional<std::string_view> first = lists.Next();
  if (!first || !IsListOf(*first, "originalName")) {
    return {};
  }
  // The units passed here have no effect, since NameAt converts nothing.
  const FieldReader fields(*first, FileUnits::MM, index);
  const auto name = fields.NameAt(std::string_view("(originalName").size(), 0);
  return name ? name->value : std::string_view();
}

// Converting a double outside the range of int is undefined behaviour, hence the clamp before the
// cast: 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647. NaN would pass through the clamp, so
// it is turned to 0 first.
int TruncateToInt(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(value), kLowest, kHighest));
}

// Values beyond the range of float, infinities included, become the largest finite float of their
// sign. NaN passes through unchanged.
float ToFloat(double value) {
  constexpr double kHighest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kHighest, kHighest));
}

FieldReader::FieldReader(std::string_view text, FileUnits units, const ListIndex* index)
    : mText(text), mUnits(units) {
  // The range from mFirstList up to but not including mLastList holds the lists that open inside
  // the text, and indexed searches stay within it. An index that does not cover the text is left
  // out.
  if (index != nullptr && index->Covers(text.data(), text.data() + text.size())) {
    mIndex = index;
    mFirstList = index->FirstAtOrAfter(text.data(), 0, index->Count());
    mLastList = index->FirstAtOrAfter(text.data() + text.size(), mFirstList, index->Count());
  }
}

FieldReader::FieldReader(std::string_view text, const ParseContext& context)
    : FieldReader(text, context.units, context.lists) {
  // Set in the body because a constructor that delegates to another cannot initialise members
  // itself.
  mContext = &context;
}

// Bounds past the end are cut to the text, and an end before begin gives an empty zone. Offsets
// found by the new reader count from the zone's start, not from this text's.
FieldReader FieldReader::Zone(std::size_t begin, std::size_t end) const {
  begin = std::min(begin, mText.size());
  end = std::clamp(end, begin, mText.size());
  const std::string_view zone = mText.substr(begin, end - begin);
  if (mIndex == nullptr) {
    return FieldReader(zone, mUnits, nullptr, 0, 0, mContext);
  }
  // A list belongs to the zone by where it opens, so it may close beyond the zone's end; ListAt
  // gives nullopt for such a list.
  const std::uint32_t first = mIndex->FirstAtOrAfter(zone.data(), mFirstList, mLastList);
  const std::uint32_t last = mIndex->FirstAtOrAfter(zone.data() + zone.size(), first, mLastList);
  return FieldReader(zone, mUnits, mIndex, first, last, mContext);
}

// The hit must come from this same reader, as its offsets and list number are applied to this text
// and index without a check.
std::optional<FieldReader> FieldReader::ListAt(const KeywordHit& hit) const {
  if (mIndex != nullptr && hit.list != KeywordHit::kNoList) {
    const ListIndex::Span& list = mIndex->At(hit.list);
    const std::size_t shift = static_cast<std::size_t>(mText.data() - mIndex->Base());
    if (list.close == ListIndex::kUnclosed || list.close - shift >= mText.size()) {
      return std::nullopt;
    }
    return FieldReader(mText.substr(hit.at, list.close - list.open + 1), mUnits, mIndex, hit.list,
                       list.end, mContext);
  }
  const std::optional<std::string_view> list = BalancedList(mText, hit.at, mIndex);
  if (!list) {
    return std::nullopt;
  }
  // This constructor takes no context, so it is copied afterwards; without it the nested reader
  // could not log values that are not numbers.
  FieldReader fields(*list, mUnits, mIndex);
  fields.mContext = mContext;
  return fields;
}

FieldReader::ListKeyword::ListKeyword(Keyword wanted, std::string_view text, const ListIndex& index)
    : keyword(wanted) {
  const std::string_view first = keyword.FirstWord();
  // A keyword of several words, or one ending in a blank, needs at least one blank after its first
  // word, so that blank counts towards the room required.
  needed = first.size() + (keyword.HasBlank() ? 1 : 0);
  if (text.size() >= needed) {
    // Only a list that opens early enough for the keyword to end inside the text may hold it.
    lastOpen = static_cast<std::uint32_t>(text.data() - index.Base() + (text.size() - needed));
  } else {
    possible = false;
  }
  const std::size_t prefixSize = keyword.PrefixSize();
  prefix = keyword.Prefix();
  // A prefix of 3 bytes gives the mask 0xFFFFFF. The full 8 bytes are handled apart because
  // shifting a 64-bit value by 64 is undefined.
  mask = prefixSize == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * prefixSize)) - 1;
}

// Whether the keyword matches at the list, a list of this text: the bytes after a list's "(" are
// compared eight at a time, as the index holds them, then the rest of the keyword. A list too
// near the end of the text to hold the keyword ends the search, as all lists after it are.
FieldReader::ListMatch FieldReader::MatchAt(const ListKeyword& wanted,
                                            std::uint32_t list,
                                            KeywordHit& hit) const {
  if ((mIndex->Prefixes()[list] & wanted.mask) != wanted.prefix) {
    return ListMatch::No;
  }
  const std::uint32_t open = mIndex->At(list).open;
  // Must come before the bytes at the list are read, since it guarantees that the first word, and
  // its blank if it has one, lie inside the text.
  if (open > wanted.lastOpen) {
    return ListMatch::Stop;
  }
  const Keyword keyword = wanted.keyword;
  const std::string_view first = keyword.FirstWord();
  const char* const at = mIndex->Base() + open;
  const std::size_t restSize = first.size() - 1;
  // Byte 0 is the "(" and bytes 1 to 8 were covered by the prefix, so the comparison resumes at 9.
  // "(triplePointArc" has 14 characters after its bracket, which leaves 6 to compare.
  if (restSize > 8 && !SameBytes(at + 9, first.data() + 9, restSize - 8)) {
    return ListMatch::No;
  }
  const std::size_t offset = static_cast<std::size_t>(at - mText.data());
  // What follows the word is not looked at, so "(pad" also hits "(padNum". A keyword that must end
  // there has to be given with its blank.
  if (!keyword.HasBlank()) {
    hit = {offset, offset + keyword.Size(), list};
    return ListMatch::Hit;
  }
  if (!IsBlank(at[first.size()])) {
    return ListMatch::No;
  }
  const std::size_t end = MatchRest(mText, offset + first.size(), keyword.Rest());
  if (end == kNotFound) {
    return ListMatch::No;
  }
  // end is where the match stopped in the text. It can exceed offset plus the keyword's size,
  // because one blank of the keyword may have taken several.
  hit = {offset, end, list};
  return ListMatch::Hit;
}

KeywordHit FieldReader::MatchList(Keyword keyword, std::size_t from) const {
  // Every "(" outside quoted strings opens a list of the index, so the keyword's first occurrence
  // outside quotes is at the first list whose bytes spell it.
  const ListKeyword wanted(keyword, mText, *mIndex);
  // possible has to be tested first: with a text shorter than needed, the unsigned subtraction
  // would wrap to a huge number and let the search go on.
  if (!wanted.possible || from > mText.size() - wanted.needed) {
    return {};
  }
  std::uint32_t list =
      from == 0 ? mFirstList : mIndex->FirstAtOrAfter(mText.data() + from, mFirstList, mLastList);
  KeywordHit hit;
  for (; list < mLastList; ++list) {
    switch (MatchAt(wanted, list, hit)) {
      case ListMatch::No:
        continue;
      case ListMatch::Hit:
        return hit;
      case ListMatch::Stop:
        return {};
    }
  }
  return {};
}

// prefixes, masks, needed and hits run parallel to keywords. byFirstByte is indexed by a byte
// value, so it needs 256 entries, and each entry has one bit per keyword; being eight bits wide,
// it allows at most eight keywords in a call.
void FieldReader::WalkLists(std::span<const Keyword> keywords,
                            const std::uint64_t* prefixes,
                            const std::uint64_t* masks,
                            const std::size_t* needed,
                            const std::uint8_t* byFirstByte,
                            KeywordHit* hits) const {
  // One walk over the lists, each keyword looked for until its first match, as Match would; a
  // list is compared with a keyword in full only when their first bytes agree.
  unsigned pending = 0;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    hits[i] = {};
    // A keyword that cannot fit in the text is never pending and keeps its empty hit.
    if (mText.size() >= needed[i]) {
      pending |= 1u << i;
    }
  }
  const std::uint64_t* const listPrefixes = mIndex->Prefixes();
  for (std::uint32_t list = mFirstList; list < mLastList && pending != 0; ++list) {
    const std::uint64_t bytes = listPrefixes[list];
    // Visits the set bits from the lowest up: 0110 gives keyword 1, then 0100 gives keyword 2,
    // then nothing is left.
    for (unsigned left = pending & byFirstByte[bytes & 0xFF]; left != 0; left &= left - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(left));
      // Stop ends the search for this keyword just as a hit does, since the later lists open even
      // nearer the end; its hits entry then stays empty.
      if ((bytes & masks[i]) == prefixes[i]
          && MatchAt(ListKeyword(keywords[i], mText, *mIndex), list, hits[i]) != ListMatch::No) {
        pending &= ~(1u << i);
      }
    }
  }
}

KeywordHit FieldReader::MatchWords(Keyword keyword, std::size_t from) const {
  // The rest starts with a blank, so only a first word that a blank follows can match.
  const std::string_view first = keyword.FirstWord();
  const std::string_view rest = keyword.Rest();
  std::size_t end = kNotFound;
  const std::size_t at = FindOutsideQuotesWhere(
      mText, from,
      [first](std::string_view in, std::size_t start) {
        return FindKeywordBeforeBlank(in, first, start);
      },
      [&](std::size_t hit) {
        // Runs once for each candidate outside quotes and leaves the end of the latest in `end`.
        // The search returns as soon as one is accepted, so `end` belongs to the position
        // returned.
        end = MatchRest(mText, hit + first.size(), rest);
        return end != kNotFound;
      });
  return at == kNotFound ? KeywordHit{} : KeywordHit{at, end};
}

std::size_t FieldReader::FindBeforeBlank(std::string_view word, std::size_t from) const {
  return FindOutsideQuotesWhere(
      mText, from,
      [word](std::string_view in, std::size_t at) { return FindKeywordBeforeBlank(in, word, at); },
      [](std::size_t) { return true; });
}

// Only the start of the value is compared, so a longer value that begins with word counts as well.
// A keyword that is not found gives false, not a failure.
bool FieldReader::IsFollowedBy(Keyword keyword, std::string_view word) const {
  const KeywordHit hit = Match(keyword);
  if (!hit.Found()) {
    return false;
  }
  const std::size_t start = ValueStart(keyword, hit);
  return start <= mText.size() && mText.substr(SkipBlanks(mText, start)).starts_with(word);
}

// The place is a pointer into the text itself, cut to its end, so it still points into the record
// when the failure comes from a reader of a nested list.
ReadStatus FieldReader::FailAt(int code, std::size_t at) const {
  return ReadStatus::Failed(code, mText.data() + std::min(at, mText.size()));
}

// Sorts a field into four states for the typed readers. Found sets value, Plain sets only *plain,
// Failed sets failure, and Absent sets nothing; Absent arises only when missingCode is
// kOptionalField. Callers that pass no plain never get Plain.
FieldReader::ValueState FieldReader::FindValue(Keyword keyword,
                                               const KeywordHit& hit,
                                               int missingCode,
                                               int runsToEndCode,
                                               std::string_view& value,
                                               ReadStatus& failure,
                                               double* plain) const {
  if (!hit.Found()) {
    if (missingCode == kOptionalField) {
      return ValueState::Absent;
    }
    failure = FailMissing(missingCode);
    return ValueState::Failed;
  }
  const std::size_t start = ValueStart(keyword, hit);
  if (plain != nullptr && start < mText.size()) {
    // A plain number right up to the ")" is the whole value, and reads as the full reading would.
    std::size_t at = start;
    // "(width 0.2)" ends here, with the number stopping right at the ")". With anything in
    // between, even a blank, the value goes through the full reading below.
    if (ReadPlainNumber(mText, at, *plain) && at < mText.size() && mText[at] == ')') {
      return ValueState::Plain;
    }
  }
  const std::optional<std::string_view> found = ValueFrom(mText, start);
  if (!found) {
    // The failure points at the keyword, not at the value that has no end.
    failure = FailAt(runsToEndCode, hit.at);
    return ValueState::Failed;
  }
  value = *found;
  return ValueState::Found;
}

FieldResult<std::optional<std::string_view>> FieldReader::Value(Keyword keyword,
                                                                int missingCode,
                                                                int runsToEndCode) const {
  return Value(keyword, Match(keyword), missingCode, runsToEndCode);
}

FieldResult<std::optional<std::string_view>> FieldReader::Value(Keyword keyword,
                                                                const KeywordHit& hit,
                                                                int missingCode,
                                                                int runsToEndCode) const {
  std::string_view value;
  ReadStatus failure;
  switch (FindValue(keyword, hit, missingCode, runsToEndCode, value, failure)) {
    case ValueState::Found:
    // Cannot occur here, as no plain is passed; it is listed so that the switch names all the
    // states.
    case ValueState::Plain:
      return value;
    case ValueState::Absent:
      return std::optional<std::string_view>();
    case ValueState::Failed:
      break;
  }
  return std::unexpected(failure);
}

FieldResult<double> FieldReader::Length(Keyword keyword,
                                        int missingCode,
                                        int runsToEndCode,
                                        double absent) const {
  return Length(keyword, Match(keyword), missingCode, runsToEndCode, absent);
}

FieldResult<double> FieldReader::Length(Keyword keyword,
                                        const KeywordHit& hit,
                                        int missingCode,
                                        int runsToEndCode,
                                        double absent) const {
  std::string_view value;
  ReadStatus failure;
  double plain = 0;
  switch (FindValue(keyword, hit, missingCode, runsToEndCode, value, failure, &plain)) {
    case ValueState::Plain:
      // ReadPlainNumber knows nothing of units, so the factor is applied here, while ParseLength
      // is given the units and does its own conversion.
      return plain * UnitFactor(mUnits);
    case ValueState::Found:
      if (const std::optional<double> length = ParseLength(value, mUnits)) {
        return *length;
      }
      // A value that is not a number does not fail the record: it is logged and read as 0. Only a
      // required field that is missing or a value without its ")" gives a failure.
      LogNoNumber(value, keyword.Text());
      return 0.0;
    case ValueState::Absent:
      // Handed back as it came, without the unit factor, so the caller gives it in the unit that
      // the converted lengths have.
      return absent;
    case ValueState::Failed:
      break;
  }
  return std::unexpected(failure);
}

FieldResult<double> FieldReader::Number(Keyword keyword,
                                        int missingCode,
                                        int runsToEndCode,
                                        double absent) const {
  return Number(keyword, Match(keyword), missingCode, runsToEndCode, absent);
}

FieldResult<double> FieldReader::Number(Keyword keyword,
                                        const KeywordHit& hit,
                                        int missingCode,
                                        int runsToEndCode,
                                        double absent) const {
  std::string_view value;
  ReadStatus failure;
  double plain = 0;
  switch (FindValue(keyword, hit, missingCode, runsToEndCode, value, failure, &plain)) {
    case ValueState::Plain:
      return plain;
    case ValueState::Found:
      return NumberIn(value, keyword.Text());
    case ValueState::Absent:
      return absent;
    case ValueState::Failed:
      break;
  }
  return std::unexpected(failure);
}

// Returns 0 after logging when the text is not a number, as Length does, so callers cannot tell it
// from a written 0 by the result.
double FieldReader::NumberIn(std::string_view value, std::string_view keyword) const {
  if (const std::optional<double> number = ParseNumber(value)) {
    return *number;
  }
  LogNoNumber(value, keyword);
  return 0.0;
}

void FieldReader::LogNoNumber(std::string_view value, std::string_view keyword) const {
  // Readers built without a context, such as the one in OriginalNameAfter, have nowhere to log and
  // stay silent.
  if (mContext == nullptr || mContext->log == nullptr) {
    return;
  }
  // The record by its keyword and name, as people find it in the file: padStyleDef "P1".
  const std::string_view record = mContext->record;
  // Starts past the "(" and stops at the end of the first word: in (padStyleDef "P1" it stops at
  // 12, so the kind is the 11 characters from 1.
  std::size_t kindEnd = 1;
  while (kindEnd < record.size() && record[kindEnd] != ' ' && record[kindEnd] != '\t'
         && record[kindEnd] != '\r' && record[kindEnd] != '\n' && record[kindEnd] != '"'
         && record[kindEnd] != '(') {
    ++kindEnd;
  }
  // The min matters for an empty record, where substr(1) would throw.
  const std::string_view kind =
      record.substr(std::min<std::size_t>(1, record.size()), kindEnd > 1 ? kindEnd - 1 : 0);
  const Quoted name = FindQuoted(record);
  std::string_view field = keyword;
  // Keywords carry their bracket and perhaps a blank for matching; the message shows "(width " as
  // width.
  while (!field.empty() && (field.front() == '(')) {
    field.remove_prefix(1);
  }
  while (!field.empty() && field.back() == ' ') {
    field.remove_suffix(1);
  }
  mContext->log->LogMessage(
      "%i:\tВ записи %s \"%s\" значение \"%s\" поля %s не является числом, взят 0.\r\n", kind,
      name.Ok() ? name.value : std::string_view(), value, field);
}

FieldResult<int> FieldReader::Integer(Keyword keyword, int missingCode, int runsToEndCode) const {
  return Integer(keyword, Match(keyword), missingCode, runsToEndCode);
}

FieldResult<int> FieldReader::Integer(Keyword keyword,
                                      const KeywordHit& hit,
                                      int missingCode,
                                      int runsToEndCode) const {
  // An optional field that is absent reads as 0, the default passed here. Fractions are cut
  // towards zero, so 12.7 gives 12.
  return MapField(Number(keyword, hit, missingCode, runsToEndCode, 0), TruncateToInt);
}

FieldResult<PointField> FieldReader::PointAt(std::size_t keywordAt,
                                             std::size_t keywordLength,
                                             int malformedCode) const {
  const std::size_t start = std::min(keywordAt + keywordLength, mText.size());
  // Tries the quick form first and falls back to ParsePoint when it does not apply. In both cases
  // the parser counts from start, so start is added to make the returned end an offset in this
  // reader's text.
  if (const auto plain = ParsePlainPoint(mText.substr(start), mUnits)) {
    return PointField{plain->point, start + plain->end};
  }
  const std::size_t close = mText.find(')', start);
  if (close == kNotFound) {
    return std::unexpected(FailAt(malformedCode, keywordAt));
  }
  // Only the point's own list, so that "(pt 1)" cannot borrow a Y from the next list.
  const std::optional<ParsedPoint> parsed =
      ParsePoint(mText.substr(start, close + 1 - start), mUnits);
  if (!parsed) {
    return std::unexpected(FailAt(malformedCode, keywordAt));
  }
  return PointField{parsed->point, start + parsed->end};
}

FieldResult<PointField> FieldReader::Point(Keyword keyword,
                                           std::size_t from,
                                           int missingCode,
                                           int malformedCode) const {
  return Point(Match(keyword, from), missingCode, malformedCode);
}

FieldResult<PointField> FieldReader::Point(const KeywordHit& hit,
                                           int missingCode,
                                           int malformedCode) const {
  if (!hit.Found()) {
    return std::unexpected(FailMissing(missingCode));
  }
  return PointAt(hit.at, hit.end - hit.at, malformedCode);
}

// Only a missing keyword gives an empty result; a point that is there but cannot be read still
// fails with malformedCode.
FieldResult<std::optional<PointField>> FieldReader::OptionalPoint(Keyword keyword,
                                                                  std::size_t from,
                                                                  int malformedCode) const {
  const KeywordHit hit = Match(keyword, from);
  if (!hit.Found()) {
    return std::optional<PointField>();
  }
  return MapField(PointAt(hit.at, hit.end - hit.at, malformedCode),
                  [](PointField point) { return std::optional<PointField>(point); });
}

FieldResult<Quoted> FieldReader::QuotedFrom(std::size_t from,
                                            int noOpeningCode,
                                            int noClosingCode) const {
  from = std::min(from, mText.size());
  Quoted quoted = FindQuoted(mText.substr(from));
  switch (quoted.status) {
    case QuoteStatus::Found:
      // FindQuoted saw only the text after from, so its position is moved back to this reader's
      // offsets.
      quoted.begin += from;
      return quoted;
    case QuoteStatus::NoOpeningQuote:
      return std::unexpected(FailMissing(noOpeningCode));
    case QuoteStatus::NoClosingQuote:
      // begin is the first character inside the string, so one before it is the opening quote,
      // where the failure points.
      return std::unexpected(FailAt(noClosingCode, from + quoted.begin - 1));
  }
  return std::unexpected(FailMissing(noOpeningCode));
}

// Reads a quoted name or, without a quote, the characters up to a blank or ")". A bare name may be
// empty and never fails; only a quoted one can, when its closing quote is missing. The second
// member tells where reading can go on.
FieldResult<NameField> FieldReader::NameAt(std::size_t from, int unclosedCode) const {
  const std::size_t start = SkipBlanks(mText, std::min(from, mText.size()));
  if (start < mText.size() && mText[start] == '"') {
    const std::size_t after = SkipQuoted(mText, start);
    if (after == kNotFound) {
      return std::unexpected(FailAt(unclosedCode, start));
    }
    // Two is taken off for the quotes: with "P1" opening at 5, after is 9 and the length is 9 - 5
    // - 2 = 2.
    return NameField{mText.substr(start + 1, after - start - 2), after};
  }
  std::size_t end = start;
  while (end < mText.size() && !IsBlank(mText[end]) && mText[end] != ')') {
    ++end;
  }
  return NameField{mText.substr(start, end - start), end};
}

FieldResult<std::optional<NameField>> FieldReader::Name(Keyword keyword,
                                                        int missingCode,
                                                        int unclosedCode) const {
  return Name(Match(keyword), missingCode, unclosedCode);
}

FieldResult<std::optional<NameField>> FieldReader::Name(const KeywordHit& hit,
                                                        int missingCode,
                                                        int unclosedCode) const {
  if (!hit.Found()) {
    if (missingCode == kOptionalField) {
      return std::optional<NameField>();
    }
    return std::unexpected(FailMissing(missingCode));
  }
  // Starts right at the keyword's end rather than one past it, since NameAt skips blanks itself; a
  // quote directly after the keyword is therefore not lost.
  return MapField(NameAt(hit.end, unclosedCode),
                  [](NameField name) { return std::optional<NameField>(name); });
}

}  // namespace lorventa
