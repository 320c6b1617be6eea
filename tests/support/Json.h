/*
 * Parses by recursive descent: a Reader moves one cursor over the text, and its methods call each
 * other for nested values. Each of them fills a result passed by reference and returns false on
 * failure, which travels up through the callers until Parse turns it into an empty optional. The
 * finished tree is read through accessors that fall back to an empty value instead of failing, so
 * a test can chain lookups without checking every step.
 */
#pragma once
// A small JSON reader for what outside tools print (KiCad's checks with --json): objects, arrays,
// strings with their escapes (\uXXXX and surrogate pairs included), numbers, booleans and null.
// A malformed text gives an empty optional.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lorventa::test {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::map<std::string, Json, std::less<>>;

  // Null, because std::monostate is the first alternative of the variant.
  Json() = default;
  // The text is only borrowed during the call; strings are copied into the result.
  static std::optional<Json> Parse(std::string_view text) {
    Reader reader{text};
    Json value;
    if (!reader.Value(value)) {
      return std::nullopt;
    }
    // Only blanks may follow the top value. For "{} x" the cursor stops at 3 of 4 characters and
    // the text is refused.
    reader.Blanks();
    if (reader.at != text.size()) {
      return std::nullopt;
    }
    return value;
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(mValue); }
  bool IsString() const { return std::holds_alternative<std::string>(mValue); }
  bool IsNumber() const { return std::holds_alternative<double>(mValue); }
  bool IsArray() const { return std::holds_alternative<std::shared_ptr<Array>>(mValue); }
  bool IsObject() const { return std::holds_alternative<std::shared_ptr<Object>>(mValue); }

  // Empty, 0, false or an empty container when the value is of another kind.
  const std::string& String() const {
    // Static, so the returned reference stays valid after the call. The other fallbacks below are
    // static for the same reason.
    static const std::string kEmpty;
    const auto* text = std::get_if<std::string>(&mValue);
    return text != nullptr ? *text : kEmpty;
  }
  double Number() const {
    const auto* number = std::get_if<double>(&mValue);
    return number != nullptr ? *number : 0;
  }
  bool Bool() const {
    const auto* flag = std::get_if<bool>(&mValue);
    return flag != nullptr && *flag;
  }
  const Array& Items() const {
    static const Array kEmpty;
    const auto* array = std::get_if<std::shared_ptr<Array>>(&mValue);
    // The first dereference gives the shared pointer inside the variant, the second the array it
    // points to.
    return array != nullptr ? **array : kEmpty;
  }
  const Object& Members() const {
    static const Object kEmpty;
    const auto* object = std::get_if<std::shared_ptr<Object>>(&mValue);
    return object != nullptr ? **object : kEmpty;
  }
  // A null value when the member is missing.
  const Json& operator[](std::string_view name) const {
    // The null value has no members either, so json["a"]["b"] gives null even when "a" is missing.
    static const Json kNull;
    const Object& members = Members();
    // The map compares with std::less<>, so the string_view is looked up without building a
    // std::string.
    const auto found = members.find(name);
    return found != members.end() ? found->second : kNull;
  }
  // Tells a member that is present but null from one that is missing, which operator[] does not.
  bool Has(std::string_view name) const { return Members().contains(name); }

  // The value as the test compares it: numbers without a fraction as integers.
  std::string Text() const {
    // A parsed 5.0 gives "5" and 2.5 gives "2.500000", the six decimals of std::to_string.
    // Booleans, null, arrays and objects give an empty text, as String() does for them.
    if (IsNumber()) {
      const double number = Number();
      if (number == static_cast<double>(static_cast<std::int64_t>(number))) {
        return std::to_string(static_cast<std::int64_t>(number));
      }
      return std::to_string(number);
    }
    return String();
  }

 private:
  // The cursor never passes the end of the text, which substr in Take relies on, as it throws for
  // a start beyond the end. After a failure the cursor isn't put back, so the whole parse has to
  // be given up.
  struct Reader {
    std::string_view text;
    std::size_t at = 0;

    void Blanks() {
      while (at < text.size()
             && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
        ++at;
      }
    }
    // Moves the cursor only on a full match. Near the end substr returns a shorter piece, which
    // simply doesn't match. Blanks aren't skipped here, so callers do that first where they are
    // allowed.
    bool Take(std::string_view word) {
      if (text.substr(at, word.size()) != word) {
        return false;
      }
      at += word.size();
      return true;
    }
    // The first character after the blanks picks the kind. Blanks behind the value are left to the
    // caller.
    bool Value(Json& out) {
      Blanks();
      if (at >= text.size()) {
        return false;
      }
      const char c = text[at];
      if (c == '{') {
        return ObjectValue(out);
      }
      if (c == '[') {
        return ArrayValue(out);
      }
      if (c == '"') {
        std::string value;
        if (!StringValue(value)) {
          return false;
        }
        out.mValue = std::move(value);
        return true;
      }
      if (Take("true")) {
        out.mValue = true;
        return true;
      }
      if (Take("false")) {
        out.mValue = false;
        return true;
      }
      if (Take("null")) {
        out.mValue = std::monostate{};
        return true;
      }
      return NumberValue(out);
    }
    // Also the end of the line for characters that start no value: the run is then empty and the
    // parse fails. A run such as "-" or "1e999" makes std::stod throw, which is turned into false
    // too.
    bool NumberValue(Json& out) {
      const std::size_t start = at;
      while (at < text.size()
             && (std::string_view("+-0123456789.eE").find(text[at]) != std::string_view::npos)) {
        ++at;
      }
      if (at == start) {
        return false;
      }
      try {
        out.mValue = std::stod(std::string(text.substr(start, at - start)));
      } catch (...) {
        return false;
      }
      return true;
    }
    // Splits the code into six-bit groups behind a lead byte that tells the length. For example
    // 0x20AC takes the three-byte branch and gives E2 82 AC.
    static void AppendUtf8(std::string& out, std::uint32_t code) {
      if (code < 0x80) {
        out.push_back(static_cast<char>(code));
      } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
      }
    }
    bool Hex4(std::uint32_t& code) {
      // Checked once for all four digits, so the loop can read without testing the end.
      if (at + 4 > text.size()) {
        return false;
      }
      code = 0;
      for (int i = 0; i < 4; ++i) {
        const char h = text[at++];
        // Each digit pushes the earlier ones up by four bits: 00e9 ends as 0xE9.
        code <<= 4;
        if (h >= '0' && h <= '9') {
          code |= static_cast<std::uint32_t>(h - '0');
        } else if (h >= 'a' && h <= 'f') {
          code |= static_cast<std::uint32_t>(h - 'a' + 10);
        } else if (h >= 'A' && h <= 'F') {
          code |= static_cast<std::uint32_t>(h - 'A' + 10);
        } else {
          return false;
        }
      }
      return true;
    }
    // Expects the cursor on the opening quote and leaves it behind the closing one. Bytes other
    // than a backslash or quote are copied as they are, so UTF-8 text passes through unchanged.
    // Text that ends before the closing quote is a failure.
    bool StringValue(std::string& out) {
      ++at;  // the opening quote
      while (at < text.size()) {
        const char c = text[at++];
        if (c == '"') {
          return true;
        }
        if (c != '\\') {
          out.push_back(c);
          continue;
        }
        if (at >= text.size()) {
          return false;
        }
        const char e = text[at++];
        switch (e) {
          case 'n':
            out.push_back('\n');
            break;
          case 't':
            out.push_back('\t');
            break;
          case 'r':
            out.push_back('\r');
            break;
          case 'b':
            out.push_back('\b');
            break;
          case 'f':
            out.push_back('\f');
            break;
          case 'u': {
            std::uint32_t code = 0;
            if (!Hex4(code)) {
              return false;
            }
            if (code >= 0xD800 && code < 0xDC00 && Take("\\u")) {
              std::uint32_t low = 0;
              if (!Hex4(low)) {
                return false;
              }
              code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(out, code);
            break;
          }
          // The escaped quote, backslash and slash stand for themselves.
          default:
            out.push_back(e);
            break;
        }
      }
      return false;
    }
    bool ArrayValue(Json& out) {
      ++at;
      auto array = std::make_shared<Array>();
      Blanks();
      // An empty array is settled before the loop, because the loop demands a value first. That is
      // also why "[1,]" fails: after the comma, "]" starts no value.
      if (Take("]")) {
        out.mValue = array;
        return true;
      }
      while (true) {
        Json item;
        if (!Value(item)) {
          return false;
        }
        array->push_back(std::move(item));
        Blanks();
        if (Take("]")) {
          out.mValue = array;
          return true;
        }
        if (!Take(",")) {
          return false;
        }
      }
    }
    bool ObjectValue(Json& out) {
      ++at;
      auto object = std::make_shared<Object>();
      Blanks();
      if (Take("}")) {
        out.mValue = object;
        return true;
      }
      while (true) {
        Blanks();
        std::string name;
        // The quote is checked here because StringValue skips its first character without looking
        // at it.
        if (at >= text.size() || text[at] != '"' || !StringValue(name)) {
          return false;
        }
        Blanks();
        if (!Take(":")) {
          return false;
        }
        // A fresh value for each member. Storing it by name means that a repeated name keeps the
        // last value, and the map orders members by name, not as in the text.
        Json value;
        if (!Value(value)) {
          return false;
        }
        (*object)[name] = std::move(value);
        Blanks();
        if (Take("}")) {
          out.mValue = object;
          return true;
        }
        if (!Take(",")) {
          return false;
        }
      }
    }
  };

  // Containers sit behind shared pointers because Json is still incomplete here and can't hold a
  // map of itself by value. Copying a Json therefore shares its containers, which goes unnoticed
  // because the accessors hand them out as const.
  std::variant<std::monostate,
               bool,
               double,
               std::string,
               std::shared_ptr<Array>,
               std::shared_ptr<Object>>
      mValue;
};

}  // namespace lorventa::test
