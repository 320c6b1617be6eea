#pragma once
// The platform fonts behind the renderers' font requests, made once per request and kept: a
// picture asks for the same few fonts for every text it draws. A request by line height gets the
// pixel size whose line is that high in the chosen family.

#include "preview/Canvas.h"

#include <QFont>
#include <QFontMetrics>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lorventa::qt {

class QtFonts : public TextMeasure {
 public:
  struct Entry {
    QFont font;
    QFontMetrics metrics;
  };

  const Entry& For(const FontSpec& spec);
  TextSize Measure(const FontSpec& spec, std::string_view utf8) override;

 private:
  static std::string KeyOf(const FontSpec& spec);
  std::unordered_map<std::string, std::unique_ptr<Entry>> mEntries;
};

}  // namespace lorventa::qt
