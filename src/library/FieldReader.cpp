#include "library/FieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorventa {
namespace {

// The index of the one character that separates a keyword from its value: a keyword given with
// its blank ("fontFace ") already ends with it.
std::size_t SeparatorAt(std::size_t keywordAt, std::string_view keyword) {
  return keywordAt + keyword.size() - (keyword.ends_with(' ') ? 1 : 0);
}

}  // namespace

std::size_t FindOutsideQuotes(std::string_view text, std::string_view keyword, std::size_t from) {
  std::size_t position = from;
  std::size_t hit = FindKeyword(text, keyword, position);
  while (hit != kNotFound) {
    // Only a quote before the hit can hide it; looking further would rescan the rest of a long
    // quote-free block for every list in it.
    const std::size_t quote = text.substr(0, hit).find('"', position);
    if (quote == kNotFound) {
      return hit;
    }
    position = SkipQuoted(text, quote);
    if (position == kNotFound) {
      return kNotFound;  // the rest of the text is inside an unclosed string
    }
    if (hit < position) {
      hit = FindKeyword(text, keyword, position);
    }
  }
  return kNotFound;
}

std::optional<std::string_view> ListCursor::Next() {
  if (mRunsPast) {
    return std::nullopt;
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
  mPosition += list->size();
  return list;
}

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

int TruncateToInt(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(value), kLowest, kHighest));
}

float ToFloat(double value) {
  constexpr double kHighest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -kHighest, kHighest));
}

FieldReader FieldReader::Zone(std::size_t begin, std::size_t end) const {
  begin = std::min(begin, mText.size());
  end = std::clamp(end, begin, mText.size());
  return FieldReader(mText.substr(begin, end - begin), mUnits);
}

std::size_t FieldReader::FindBeforeBlank(std::string_view word, std::size_t from) const {
  for (std::size_t at = Find(word, from); at != kNotFound; at = Find(word, at + 1)) {
    const std::size_t after = at + word.size();
    if (after < mText.size()
        && (mText[after] == ' ' || mText[after] == '\t' || mText[after] == '\r'
            || mText[after] == '\n')) {
      return at;
    }
  }
  return kNotFound;
}

bool FieldReader::IsFollowedBy(std::string_view keyword, std::string_view word) const {
  const std::size_t at = Find(keyword);
  if (at == kNotFound) {
    return false;
  }
  const std::size_t start = SeparatorAt(at, keyword) + 1;
  return start <= mText.size() && mText.substr(start).starts_with(word);
}

ReadStatus FieldReader::FailAt(int code, std::size_t at) const {
  return ReadStatus::Failed(code, mText.data() + std::min(at, mText.size()));
}

FieldResult<std::optional<std::string_view>> FieldReader::Value(std::string_view keyword,
                                                                int missingCode,
                                                                int runsToEndCode) const {
  const std::size_t at = Find(keyword);
  if (at == kNotFound) {
    if (missingCode == kOptionalField) {
      return std::optional<std::string_view>();
    }
    return std::unexpected(Fail(missingCode));
  }
  const std::optional<std::string_view> value = ValueAt(mText, SeparatorAt(at, keyword));
  if (!value) {
    return std::unexpected(FailAt(runsToEndCode, at));
  }
  return value;
}

FieldResult<double> FieldReader::Length(std::string_view keyword,
                                        int missingCode,
                                        int runsToEndCode,
                                        double absent) const {
  return MapField(Value(keyword, missingCode, runsToEndCode),
                  [&](std::optional<std::string_view> value) {
                    return value ? ParseLength(*value, mUnits) : absent;
                  });
}

FieldResult<double> FieldReader::Number(std::string_view keyword,
                                        int missingCode,
                                        int runsToEndCode,
                                        double absent) const {
  return MapField(
      Value(keyword, missingCode, runsToEndCode),
      [&](std::optional<std::string_view> value) { return value ? ParseNumber(*value) : absent; });
}

FieldResult<int> FieldReader::Integer(std::string_view keyword,
                                      int missingCode,
                                      int runsToEndCode) const {
  return MapField(Number(keyword, missingCode, runsToEndCode), TruncateToInt);
}

FieldResult<PointField> FieldReader::PointAt(std::size_t keywordAt,
                                             std::size_t keywordLength,
                                             int malformedCode) const {
  const std::size_t start = std::min(keywordAt + keywordLength, mText.size());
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

FieldResult<PointField> FieldReader::Point(std::string_view keyword,
                                           std::size_t from,
                                           int missingCode,
                                           int malformedCode) const {
  const std::size_t at = Find(keyword, from);
  if (at == kNotFound) {
    return std::unexpected(FailAt(missingCode, from));
  }
  return PointAt(at, keyword.size(), malformedCode);
}

FieldResult<std::optional<PointField>> FieldReader::OptionalPoint(std::string_view keyword,
                                                                  std::size_t from,
                                                                  int malformedCode) const {
  const std::size_t at = Find(keyword, from);
  if (at == kNotFound) {
    return std::optional<PointField>();
  }
  return MapField(PointAt(at, keyword.size(), malformedCode),
                  [](PointField point) { return std::optional<PointField>(point); });
}

FieldResult<Quoted> FieldReader::QuotedFrom(std::size_t from,
                                            int noOpeningCode,
                                            int noClosingCode) const {
  from = std::min(from, mText.size());
  Quoted quoted = FindQuoted(mText.substr(from));
  switch (quoted.status) {
    case QuoteStatus::Found:
      quoted.begin += from;
      return quoted;
    case QuoteStatus::NoOpeningQuote:
      return std::unexpected(FailAt(noOpeningCode, from));
    case QuoteStatus::NoClosingQuote:
      return std::unexpected(FailAt(noClosingCode, from + quoted.begin - 1));
  }
  return std::unexpected(FailAt(noOpeningCode, from));
}

}  // namespace lorventa
