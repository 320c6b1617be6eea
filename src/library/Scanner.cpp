#include "library/Scanner.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Cp1251.h"

namespace lorventa {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && Cp1251EqualNoCase(text.substr(0, word.size()), word);
}

}  // namespace

double UnitFactor(FileUnits units) {
  switch (units) {
    case FileUnits::Mil:
      return kMmPerMil;
    case FileUnits::Inch:
      return kMmPerInch;
    case FileUnits::MM:
      return 1.0;
    case FileUnits::UM:
      return kMmPerMicrometre;
  }
  return 1.0;
}

std::int64_t LineNumberAt(std::string_view text, std::size_t offset) {
  if (offset > text.size()) {
    offset = text.size();
  }
  std::int64_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
    } else if (text[i] == '\r') {
      ++line;
      // The LF of a CR LF pair belongs to the same break.
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    }
  }
  return line;
}

namespace {

// Character classes of the list scan; everything else is skipped in the tight loops below.
enum : unsigned char { kPlain = 0, kOpen = 1, kClose = 2, kQuote = 3, kEscape = 4 };

constexpr std::array<unsigned char, 256> MakeClasses(bool insideQuotes) {
  std::array<unsigned char, 256> classes{};
  if (insideQuotes) {
    classes['"'] = kQuote;
    classes['\\'] = kEscape;
  } else {
    classes['('] = kOpen;
    classes[')'] = kClose;
    classes['"'] = kQuote;
  }
  return classes;
}

constexpr auto kListClasses = MakeClasses(false);
constexpr auto kQuotedClasses = MakeClasses(true);

}  // namespace

namespace {

// Keywords are a few bytes long and most candidates differ early: a loop beats a library call.
bool SameBytes(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (a[i] != b[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// The first occurrence of keyword at or after from; with kBlankAfter only one that a blank, tab or
// line break follows.
template <bool kBlankAfter>
std::size_t FindKeywordIn(std::string_view text, std::string_view keyword, std::size_t from) {
  const std::size_t length = keyword.size();
  const std::size_t needed = length + (kBlankAfter ? 1 : 0);
  if (text.size() < needed || from > text.size() - needed) {
    return std::string_view::npos;
  }
  const char* const data = text.data();
  auto matchesAt = [&](std::size_t at) {
    return SameBytes(data + at + 2, keyword.data() + 2, length - 2)
           && (!kBlankAfter || IsBlank(data[at + length]));
  };
  const char first = keyword[0];
  const char second = keyword[1];
  const std::size_t lastStart = text.size() - needed;  // the last index a match can start at
  std::size_t i = from;
#if defined(__SSE2__)
  // Candidates are positions where the first two bytes match; only those are compared in full.
  const __m128i firstBytes = _mm_set1_epi8(first);
  const __m128i secondBytes = _mm_set1_epi8(second);
  auto candidates = [&](std::size_t at) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(here, firstBytes), _mm_cmpeq_epi8(next, secondBytes))));
  };
  // Two blocks at a time: most blocks hold no candidate, so the loop itself is what costs.
  while (i + 32 <= lastStart + 1) {
    unsigned mask = candidates(i) | (candidates(i + 16) << 16);
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      if (matchesAt(at)) {
        return at;
      }
      mask &= mask - 1;
    }
    i += 32;
  }
  while (i + 16 <= lastStart + 1) {
    unsigned mask = candidates(i);
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      if (matchesAt(at)) {
        return at;
      }
      mask &= mask - 1;
    }
    i += 16;
  }
#endif
  for (; i <= lastStart; ++i) {
    if (data[i] == first && data[i + 1] == second && matchesAt(i)) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::size_t FindKeyword(std::string_view text, std::string_view keyword, std::size_t from) {
  if (keyword.size() < 2) {
    return text.find(keyword, from);
  }
  return FindKeywordIn<false>(text, keyword, from);
}

std::size_t FindKeywordBeforeBlank(std::string_view text,
                                   std::string_view keyword,
                                   std::size_t from) {
  if (keyword.size() < 2) {
    for (std::size_t at = text.find(keyword, from); at != std::string_view::npos;
         at = text.find(keyword, at + 1)) {
      if (at + keyword.size() < text.size() && IsBlank(text[at + keyword.size()])) {
        return at;
      }
    }
    return std::string_view::npos;
  }
  return FindKeywordIn<true>(text, keyword, from);
}

std::size_t SkipQuoted(std::string_view text, std::size_t openQuote) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = openQuote + 1;
  while (i < size) {
    const unsigned char kind = kQuotedClasses[static_cast<unsigned char>(data[i])];
    if (kind == kPlain) {
      ++i;
    } else if (kind == kQuote) {
      return i + 1;
    } else {
      i += 2;
    }
  }
  return std::string_view::npos;
}

namespace {

// Calls visit(i) for each "(", ")" and '"' of text from `from` on, in order, skipping nothing
// else. visit returns the index to go on from (past a string for a quote) or npos to stop.
// Libraries are mostly numbers and keywords between parentheses, so 16 bytes are looked at at a
// time and only those three are visited.
template <class Visit>
void ForEachListByte(std::string_view text, std::size_t from, Visit&& visit) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i opening = _mm_set1_epi8('(');
  const __m128i closing = _mm_set1_epi8(')');
  const __m128i quote = _mm_set1_epi8('"');
  while (i + 16 <= size) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, opening), _mm_cmpeq_epi8(chunk, closing)),
                     _mm_cmpeq_epi8(chunk, quote))));
    std::size_t next = i + 16;
    while (mask != 0) {
      const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask));
      const std::size_t after = visit(at);
      if (after == std::string_view::npos) {
        return;
      }
      if (after != at + 1) {
        next = after;  // past a string, whose end may lie beyond this chunk
        break;
      }
      mask &= mask - 1;
    }
    i = next;
  }
#endif
  while (i < size) {
    if (kListClasses[static_cast<unsigned char>(data[i])] == kPlain) {
      ++i;
      continue;
    }
    i = visit(i);
    if (i == std::string_view::npos) {
      return;
    }
  }
}

}  // namespace

namespace {

// Where the parentheses, quotes and backslashes of 64 bytes from data are (fewer at the end of
// the text), one bit per byte.
struct ListBytes {
  std::uint64_t open = 0;
  std::uint64_t close = 0;
  std::uint64_t quote = 0;
  std::uint64_t escape = 0;
};

ListBytes FindListBytes(const char* data, std::size_t available) {
  ListBytes bytes;
#if defined(__SSE2__)
  if (available >= 64) {
    const __m128i opening = _mm_set1_epi8('(');
    const __m128i closing = _mm_set1_epi8(')');
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    auto bits = [](__m128i equal, int shift) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal))) << shift;
    };
    for (int part = 0; part < 4; ++part) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * part));
      const int shift = 16 * part;
      bytes.open |= bits(_mm_cmpeq_epi8(chunk, opening), shift);
      bytes.close |= bits(_mm_cmpeq_epi8(chunk, closing), shift);
      bytes.quote |= bits(_mm_cmpeq_epi8(chunk, quote), shift);
      bytes.escape |= bits(_mm_cmpeq_epi8(chunk, backslash), shift);
    }
    return bytes;
  }
#endif
  const std::size_t count = std::min<std::size_t>(available, 64);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    switch (data[i]) {
      case '(':
        bytes.open |= bit;
        break;
      case ')':
        bytes.close |= bit;
        break;
      case '"':
        bytes.quote |= bit;
        break;
      case '\\':
        bytes.escape |= bit;
        break;
      default:
        break;
    }
  }
  return bytes;
}

// std::popcount, which without a target that has the instruction becomes a library call.
std::int64_t BitCount(std::uint64_t bits) {
#if defined(__POPCNT__)
  return std::popcount(bits);
#else
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::int64_t>((bits * 0x0101010101010101u) >> 56);
#endif
}

// The bits of mask above bit.
std::uint64_t Above(std::uint64_t mask, int bit) {
  return bit >= 63 ? 0 : mask & (~std::uint64_t{0} << (bit + 1));
}

// The bytes of a block that lie inside strings, for a block where no backslash can move a string's
// end: every quote opens or closes one. inString: the block starts inside a string.
std::uint64_t QuotedBytes(std::uint64_t quotes, bool inString) {
  std::uint64_t quoted = quotes;
  for (int shift = 1; shift < 64; shift *= 2) {
    quoted ^= quoted << shift;
  }
  return inString ? ~quoted : quoted;
}

// Just past the string whose quote is bit of the block at block, among the quotes of the block
// still to be read: most strings end at the next of them with no backslash before it; the others
// are read to their end. npos: the string does not close.
std::size_t StringEnd(std::string_view text,
                      std::size_t block,
                      const ListBytes& bytes,
                      std::uint64_t quotes,
                      int bit) {
  const std::uint64_t laterQuotes = Above(quotes, bit);
  if (laterQuotes != 0) {
    const int closing = std::countr_zero(laterQuotes);
    if ((Above(bytes.escape, bit) & ((std::uint64_t{1} << closing) - 1)) == 0) {
      return block + static_cast<std::size_t>(closing) + 1;
    }
  }
  return SkipQuoted(text, block + static_cast<std::size_t>(bit));
}

}  // namespace

namespace {

// The eight bytes after the "(" at text[at], the first in the lowest byte; bytes past the end of
// the text are zero, which no keyword holds.
std::uint64_t PrefixAfter(const char* text, std::size_t at, std::size_t size) {
  std::uint64_t bytes = 0;
  if (at + 9 <= size) {
    std::memcpy(&bytes, text + at + 1, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
      bytes = std::byteswap(bytes);
    }
    return bytes;
  }
  for (std::size_t i = at + 1; i < size; ++i) {
    bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i - at - 1));
  }
  return bytes;
}

}  // namespace

std::size_t ListIndex::Build(std::string_view text) {
  mBase = text.data();
  mSize = 0;
  mCount = 0;
  if (text.empty() || text.size() >= kUnclosed) {
    // Too large for the offsets: nothing is indexed and every look-up falls back to scanning.
    return BalancedListLength(text, 0);
  }
  // A record is mostly numbers and keywords between parentheses: 64 bytes are looked at at a
  // time, and only their parentheses and quotes are visited.
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t end = std::string_view::npos;
  std::size_t depth = 0;
  std::size_t block = 0;
  bool inString = false;  // the block starts inside a string, with no backslash pending
  while (block < size && end == std::string_view::npos) {
    // Room for every list these 64 bytes may open.
    if (mLists.size() < mCount + 64u) {
      mLists.resize(std::max<std::size_t>(2 * mLists.size(), mCount + 64u));
      mPrefixes.resize(mLists.size());
    }
    if (mStack.size() < depth + 64u) {
      mStack.resize(std::max<std::size_t>(2 * mStack.size(), depth + 64u));
    }
    Span* const lists = mLists.data();
    std::uint64_t* const prefixes = mPrefixes.data();
    std::uint32_t* const stack = mStack.data();
    const ListBytes bytes = FindListBytes(data + block, size - block);
    // Indexes the parentheses of parentheses in order; false once the list has closed.
    const auto visit = [&](std::uint64_t parentheses) {
      for (; parentheses != 0; parentheses &= parentheses - 1) {
        const int bit = std::countr_zero(parentheses);
        const std::size_t at = block + static_cast<std::size_t>(bit);
        if (((bytes.open >> bit) & 1) != 0) {
          stack[depth++] = mCount;
          prefixes[mCount] = PrefixAfter(data, at, size);
          lists[mCount++] = {static_cast<std::uint32_t>(at), kUnclosed, 0};
        } else if (depth != 0) {  // a ")" before the first "(" cannot occur at text[0]
          Span& closed = lists[stack[--depth]];
          closed.close = static_cast<std::uint32_t>(at);
          closed.end = mCount;
          if (depth == 0) {
            end = at + 1;
            return false;
          }
        }
      }
      return true;
    };
    if (bytes.escape == 0 || (!inString && bytes.quote == 0)) {
      // Without backslashes every quote opens or closes a string.
      const std::uint64_t quoted = QuotedBytes(bytes.quote, inString);
      inString = (quoted >> 63) != 0;
      visit((bytes.open | bytes.close) & ~quoted);
      block += 64;
      continue;
    }
    if (inString) {
      const std::size_t after = SkipQuoted(text, block - 1);  // goes on from block
      block = after == std::string_view::npos ? size : after;
      inString = false;
      continue;
    }
    std::uint64_t parentheses = bytes.open | bytes.close;
    std::uint64_t quotes = bytes.quote;
    std::size_t next = block + 64;
    for (;;) {
      // The parentheses before the next string, then the string.
      std::uint64_t before = quotes == 0 ? parentheses : parentheses & ((quotes & -quotes) - 1);
      parentheses ^= before;
      if (!visit(before) || quotes == 0) {
        break;
      }
      const std::size_t after = StringEnd(text, block, bytes, quotes, std::countr_zero(quotes));
      if (after == std::string_view::npos) {
        next = size;  // the rest of the text is one unclosed string
        break;
      }
      if (after >= block + 64) {
        next = after;  // the string ends beyond these 64 bytes
        break;
      }
      const std::uint64_t from = ~std::uint64_t{0} << (after - block);
      parentheses &= from;
      quotes &= from;
    }
    block = next;
  }
  // Lists left open hold every list after them.
  for (std::size_t i = 0; i < depth; ++i) {
    mLists[mStack[i]].end = mCount;
  }
  mSize = end == std::string_view::npos ? size : end;
  // A list that opens in the last bytes of the list took bytes after it into its prefix: they are
  // zero, as they are when the text ends with the list.
  for (std::uint32_t list = mCount; list > 0 && mSize < size && mLists[list - 1].open + 9 > mSize;
       --list) {
    mPrefixes[list - 1] = PrefixAfter(data, mLists[list - 1].open, mSize);
  }
  return end;
}

std::uint32_t ListIndex::FirstAtOrAfter(const char* at,
                                        std::uint32_t from,
                                        std::uint32_t to) const {
  const auto offset = static_cast<std::uint32_t>(at - mBase);
  const Span* const lists = mLists.data();
  // The readers go through a record from front to back, so the answer mostly lies near the last
  // one: the search widens from there, then halves without a branch per step. The answer lies in
  // [low, high]; a list at high, if any, opens at or after offset.
  std::uint32_t low = from;
  std::uint32_t high = to;
  const std::uint32_t hint = mHint;
  if (hint >= from && hint < to) {
    std::uint32_t step = 1;
    if (lists[hint].open < offset) {
      low = hint + 1;
      for (;;) {
        const std::uint32_t probe = low + step - 1;
        if (probe >= to) {
          break;
        }
        if (lists[probe].open >= offset) {
          high = probe;
          break;
        }
        low = probe + 1;
        step *= 2;
      }
    } else {
      high = hint;
      for (;;) {
        if (high - from < step) {
          break;
        }
        const std::uint32_t probe = high - step;
        if (lists[probe].open < offset) {
          low = probe + 1;
          break;
        }
        high = probe;
        step *= 2;
      }
    }
  }
  const Span* first = lists + low;
  std::uint32_t length = high - low;
  while (length > 1) {
    const std::uint32_t half = length / 2;
    first = first[half - 1].open < offset ? first + half : first;
    length -= half;
  }
  if (length == 1 && first->open < offset) {
    ++first;
  }
  const auto found = static_cast<std::uint32_t>(first - lists);
  mHint = found;
  return found;
}

std::optional<std::size_t> ListIndex::LengthAt(const char* open) const {
  if (mBase == nullptr || open < mBase || open >= mBase + mSize) {
    return std::nullopt;
  }
  const std::uint32_t found = FirstAtOrAfter(open, 0, Count());
  const auto offset = static_cast<std::uint32_t>(open - mBase);
  if (found == Count() || mLists[found].open != offset) {
    return std::nullopt;
  }
  if (mLists[found].close == kUnclosed) {
    return std::string_view::npos;
  }
  return static_cast<std::size_t>(mLists[found].close - offset) + 1;
}

std::size_t BalancedListLength(std::string_view text, std::size_t open, const ListIndex* index) {
  if (index != nullptr && open < text.size()) {
    if (const auto length = index->LengthAt(text.data() + open)) {
      return *length != std::string_view::npos && open + *length <= text.size()
                 ? *length
                 : std::string_view::npos;
    }
  }
  // The cut of a file's records runs through here over the whole file: 64 bytes at a time. In a
  // block without backslashes the bytes inside strings are found at once (a quote opens or closes
  // one), and a block whose ")" cannot close the list is passed by counting alone; a block with
  // both quotes and backslashes is walked byte by byte of interest.
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::int64_t depth = 0;  // signed: a ")" before the first "(" counts too
  std::size_t block = open;
  bool inString = false;  // the block starts inside a string, with no backslash pending
  while (block + 64 <= size) {
    const ListBytes bytes = FindListBytes(data + block, 64);
    if (bytes.escape == 0 || (!inString && bytes.quote == 0)) {
      const std::uint64_t quoted = QuotedBytes(bytes.quote, inString);
      const std::uint64_t opens = bytes.open & ~quoted;
      const std::uint64_t closes = bytes.close & ~quoted;
      inString = (quoted >> 63) != 0;
      const std::int64_t closing = BitCount(closes);
      if (depth > closing) {
        depth += BitCount(opens) - closing;
        block += 64;
        continue;
      }
      for (std::uint64_t parentheses = opens | closes; parentheses != 0;
           parentheses &= parentheses - 1) {
        const int bit = std::countr_zero(parentheses);
        if (((opens >> bit) & 1) != 0) {
          ++depth;
        } else if (--depth == 0) {
          return block + static_cast<std::size_t>(bit) + 1 - open;
        }
      }
      block += 64;
      continue;
    }
    if (inString) {
      // SkipQuoted goes on from the byte after the one it is given.
      block = SkipQuoted(text, block - 1);
      if (block == std::string_view::npos) {
        return std::string_view::npos;
      }
      inString = false;
      continue;
    }
    std::uint64_t parentheses = bytes.open | bytes.close;
    std::uint64_t quotes = bytes.quote;
    std::size_t next = block + 64;
    for (;;) {
      std::uint64_t before = quotes == 0 ? parentheses : parentheses & ((quotes & -quotes) - 1);
      parentheses ^= before;
      while (before != 0) {
        const int bit = std::countr_zero(before);
        before &= before - 1;
        if (((bytes.open >> bit) & 1) != 0) {
          ++depth;
        } else if (--depth == 0) {
          return block + static_cast<std::size_t>(bit) + 1 - open;
        }
      }
      if (quotes == 0) {
        break;
      }
      const std::size_t after = StringEnd(text, block, bytes, quotes, std::countr_zero(quotes));
      if (after == std::string_view::npos) {
        return std::string_view::npos;  // the list runs past the end inside a string
      }
      if (after >= block + 64) {
        next = after;
        break;
      }
      const std::uint64_t from = ~std::uint64_t{0} << (after - block);
      parentheses &= from;
      quotes &= from;
    }
    block = next;
  }
  std::size_t length = std::string_view::npos;
  if (inString) {
    block = SkipQuoted(text, block - 1);
    if (block == std::string_view::npos) {
      return length;
    }
  }
  if (block >= size) {
    return length;
  }
  ForEachListByte(text, block, [&](std::size_t i) {
    const char c = text[i];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) {
        length = i + 1 - open;
        return std::string_view::npos;
      }
    } else {
      return SkipQuoted(text, i);  // npos: the list runs past the end inside a string
    }
    return i + 1;
  });
  return length;
}

std::optional<std::string_view> BalancedList(std::string_view text,
                                             std::size_t open,
                                             const ListIndex* index) {
  const std::size_t length = BalancedListLength(text, open, index);
  if (length == std::string_view::npos) {
    return std::nullopt;
  }
  return text.substr(open, length);
}

Quoted FindQuoted(std::string_view text) {
  Quoted result;
  const std::size_t open = text.find('"');
  if (open == std::string_view::npos) {
    result.status = QuoteStatus::NoOpeningQuote;
    return result;
  }
  result.begin = open + 1;
  const std::size_t after = SkipQuoted(text, open);
  if (after == std::string_view::npos) {
    result.status = QuoteStatus::NoClosingQuote;
    result.value = text.substr(open + 1);
    return result;
  }
  result.status = QuoteStatus::Found;
  result.value = text.substr(open + 1, after - open - 2);
  return result;
}

namespace {

// The number token and the index just past it.
std::string_view NumberToken(std::string_view text, std::size_t& end) {
  std::size_t start = 0;
  while (start < text.size()) {
    const char c = text[start];
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      break;
    }
    if (c == ',') {
      ++start;
      break;
    }
    ++start;
  }
  end = start;
  while (end < text.size() && !IsBlank(text[end]) && text[end] != ')') {
    ++end;
  }
  return text.substr(start, end - start);
}

// Exact powers of ten: a decimal with at most 15 significant digits and at most 22 decimals is
// its mantissa divided by one of them, and that one division is correctly rounded, so the fast
// path below gives the same double as a full conversion.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool ParseSimpleDecimal(std::string_view token, double& value) {
  std::size_t i = 0;
  const bool negative = token[0] == '-';
  if (negative) {
    i = 1;
  }
  std::uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (mantissa == 0 && c == '0') {
        if (point) {
          ++decimals;
        }
        continue;  // leading zeros are not significant
      }
      if (++digits > 15) {
        return false;
      }
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) {
        ++decimals;
      }
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else {
      return false;  // exponents, glued units and the like take the full conversion
    }
  }
  if (!anyDigit || decimals > 22) {
    return false;
  }
  value = decimals == 0 ? static_cast<double>(mantissa)
                        : static_cast<double>(mantissa) / kPowersOfTen[decimals];
  if (negative) {
    value = -value;
  }
  return true;
}

std::optional<double> ParseToken(std::string_view token) {
  if (token.empty()) {
    return std::nullopt;
  }
  if (double value = 0; ParseSimpleDecimal(token, value)) {
    return value;
  }
  // A number of any length parses: hand-edited and generated files may write many digits.
  std::array<char, 64> small;
  std::string large;
  char* buffer = small.data();
  if (token.size() > small.size()) {
    large.resize(token.size());
    buffer = large.data();
  }
  for (std::size_t i = 0; i < token.size(); ++i) {
    buffer[i] = token[i] == ',' ? '.' : token[i];
  }
  double value = 0;
  const auto [ptr, ec] = std::from_chars(buffer, buffer + token.size(), value);
  if (ec != std::errc() || ptr != buffer + token.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool ReadPlainNumber(std::string_view text, std::size_t& at, double& value) {
  const char* const end = text.data() + text.size();
  const char* p = text.data() + at;
  if (p == end) {
    return false;
  }
  const bool negative = *p == '-';
  if (negative) {
    ++p;
  } else if (*p != '.' && (*p < '0' || *p > '9')) {
    return false;
  }
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The digits as ParseSimpleDecimal counts them: zeros before the first other digit are not
  // significant, but after the point they count as decimals.
  const char* const digitsStart = p;
  while (p != end && *p == '0') {
    ++p;
  }
  std::uint64_t mantissa = 0;
  int digits = 0;
  int decimals = 0;
  for (; p != end && isDigit(*p); ++p, ++digits) {
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  bool anyDigit = p != digitsStart;
  if (p != end && (*p == '.' || *p == ',')) {
    ++p;
    if (mantissa == 0) {
      const char* const zeros = p;
      while (p != end && *p == '0') {
        ++p;
      }
      decimals = static_cast<int>(p - zeros);
    }
    const char* const fraction = p;
    for (; p != end && isDigit(*p); ++p) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    digits += static_cast<int>(p - fraction);
    decimals += static_cast<int>(p - fraction);
    anyDigit = anyDigit || p != digitsStart + 1;
  }
  if (!anyDigit || digits > 15 || decimals > 22) {
    return false;
  }
  // As ParseSimpleDecimal: one correctly rounded division.
  value = decimals == 0 ? static_cast<double>(mantissa)
                        : static_cast<double>(mantissa) / kPowersOfTen[decimals];
  if (negative) {
    value = -value;
  }
  at = static_cast<std::size_t>(p - text.data());
  return true;
}

namespace {

// The factor of the unit word one character after the number, else of the file's unit.
double LengthFactor(std::string_view text, std::size_t end, FileUnits units) {
  // Every unit word starts with m or i; most numbers have none, so that letter is looked at first.
  if (end + 1 < text.size() && ((text[end + 1] | 0x20) == 'm' || (text[end + 1] | 0x20) == 'i')) {
    const std::string_view unit = text.substr(end + 1);
    if (StartsWithNoCase(unit, "mm")) {
      return 1.0;
    }
    if (StartsWithNoCase(unit, "mil")) {
      return kMmPerMil;
    }
    if (StartsWithNoCase(unit, "in")) {
      return kMmPerInch;
    }
  }
  return UnitFactor(units);
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  std::size_t end = 0;
  return ParseToken(NumberToken(text, end));
}

std::optional<double> ParseLength(std::string_view text, FileUnits units) {
  std::size_t end = 0;
  const std::optional<double> value = ParseToken(NumberToken(text, end));
  if (!value) {
    return std::nullopt;
  }
  const double length = *value * LengthFactor(text, end, units);
  if (!std::isfinite(length)) {
    return std::nullopt;
  }
  return length;
}

namespace {

// Points and values are a few bytes long: a plain loop beats a library call there.
std::size_t FindNear(std::string_view text, char wanted, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == wanted) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Numbers and unit words are all above the blank in the code table: one comparison each.
std::size_t FindBlank(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) <= ' ' && IsBlank(text[i])) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<ParsedPoint> ParsePlainPoint(std::string_view text, FileUnits units) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) {
    ++at;
  }
  double x = 0;
  double y = 0;
  if (!ReadPlainNumber(text, at, x) || at + 1 >= text.size() || !IsBlank(text[at])
      || text[at + 1] == 'm' || text[at + 1] == 'i') {
    return std::nullopt;
  }
  ++at;
  if (!ReadPlainNumber(text, at, y) || at >= text.size() || text[at] != ')') {
    return std::nullopt;
  }
  const double factor = UnitFactor(units);
  return ParsedPoint{
      {x * factor, y * factor},
      at + 1
  };
}

std::optional<ParsedPoint> ParsePoint(std::string_view text, FileUnits units) {
  if (auto plain = ParsePlainPoint(text, units)) {
    return plain;
  }
  // Hand-edited files sometimes put two blanks after "pt", or a tab between the numbers.
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) {
    ++start;
  }
  std::size_t blank = FindBlank(text, start);
  if (blank == std::string_view::npos) {
    return std::nullopt;
  }
  if (blank + 1 < text.size() && (text[blank + 1] == 'm' || text[blank + 1] == 'i')) {
    blank = FindBlank(text, blank + 1);
    if (blank == std::string_view::npos) {
      return std::nullopt;
    }
  }
  const std::size_t close = FindNear(text, ')', blank + 1);
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<double> x = ParseLength(text.substr(start, blank - start), units);
  const std::optional<double> y = ParseLength(text.substr(blank + 1, close - blank - 1), units);
  if (!x || !y) {
    return std::nullopt;
  }
  ParsedPoint result;
  result.point.x = *x;
  result.point.y = *y;
  result.end = close + 1;
  return result;
}

namespace {

// The first keyword outside quoted strings (the header's user texts are quoted).
std::size_t FindUnquoted(std::string_view text, std::string_view keyword) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t hit = text.find(keyword, from);
    const std::size_t quote = text.find('"', from);
    if (hit == std::string_view::npos || quote == std::string_view::npos || hit < quote) {
      return hit;
    }
    from = SkipQuoted(text, quote);
    if (from == std::string_view::npos) {
      return std::string_view::npos;
    }
  }
}

}  // namespace

std::expected<FileUnits, HeaderError> ParseHeaderUnits(std::string_view header) {
  const std::size_t found = FindUnquoted(header, "fileUnits");
  if (found == std::string_view::npos) {
    return std::unexpected(HeaderError::NoUnit);
  }
  const std::size_t valueStart = found + 9 + 1;
  const std::string_view value = valueStart <= header.size() ? header.substr(valueStart) : "";
  if (StartsWithNoCase(value, "Mil")) {
    return FileUnits::Mil;
  }
  if (StartsWithNoCase(value, "Inch")) {
    return FileUnits::Inch;
  }
  if (StartsWithNoCase(value, "MM")) {
    return FileUnits::MM;
  }
  if (StartsWithNoCase(value, "UM")) {
    return FileUnits::UM;
  }
  return std::unexpected(HeaderError::UnknownUnit);
}

std::optional<std::string_view> ValueAt(std::string_view text, std::size_t keywordEnd) {
  const std::size_t start = keywordEnd + 1;
  if (start > text.size()) {
    return std::nullopt;
  }
  const std::size_t close = text.find(')', start);
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  return text.substr(start, close - start);
}

bool Scanner::AdvanceToOpening() {
  while (mPosition < mText.size()) {
    const char c = mText[mPosition];
    if (c == '(') {
      return true;
    }
    if (c == ')') {
      if (mOpenLists > 0) {
        --mOpenLists;
      }
      ++mPosition;
      continue;
    }
    if (c == '"') {
      // Names between records (the header's file name, the library's name) stand on one line; a
      // quote whose string does not close on its line is damage, and taking it for the start of
      // a string would swallow every record up to the next quote.
      const std::size_t lineEnd = mText.find_first_of("\r\n", mPosition);
      const std::size_t after = SkipQuoted(mText.substr(0, lineEnd), mPosition);
      mPosition = after == std::string_view::npos ? mPosition + 1 : after;
      continue;
    }
    const std::size_t next = mText.find_first_of("()\"", mPosition);
    mPosition = next == std::string_view::npos ? mText.size() : next;
  }
  return false;
}

std::optional<std::string_view> Scanner::ExtractRecord() {
  return ExtractRecordWith(nullptr);
}

std::optional<std::string_view> Scanner::ExtractRecord(ListIndex& index) {
  return ExtractRecordWith(&index);
}

std::optional<std::string_view> Scanner::ExtractRecordWith(ListIndex* index) {
  if (!AdvanceToOpening()) {
    return std::nullopt;
  }
  const std::string_view rest = mText.substr(mPosition);
  const std::size_t length = index != nullptr ? index->Build(rest) : BalancedListLength(rest, 0);
  if (length == std::string_view::npos) {
    mPosition = mText.size();
    mLastRecordClosed = false;
    return rest;
  }
  mPosition += length;
  mLastRecordClosed = true;
  return rest.substr(0, length - 1);
}

std::string_view Scanner::Upcoming() {
  return AdvanceToOpening() ? mText.substr(mPosition) : std::string_view();
}

bool Scanner::EnterList() {
  if (!AdvanceToOpening()) {
    return false;
  }
  ++mPosition;
  ++mOpenLists;
  return true;
}

}  // namespace lorventa
