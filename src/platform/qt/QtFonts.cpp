#include "platform/qt/QtFonts.h"

#include <QGuiApplication>

#include <algorithm>

namespace lorventa::qt {
namespace {

QFont FontWith(const FontSpec& spec, int pixelSize) {
  QFont font = QGuiApplication::font();
  if (!spec.family.empty()) {
    font.setFamily(
        QString::fromUtf8(spec.family.data(), static_cast<qsizetype>(spec.family.size())));
  }
  font.setPixelSize(std::max(pixelSize, 1));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  // With the platform's default hinting a glyph's advance comes from FreeType's metrics the first
  // time a thread lays a text out and from its own glyph cache afterwards, and the two differ by
  // fractions of a pixel: a picture's texts then come out a shade different depending on what the
  // thread drew before. Full hinting puts glyphs on whole pixels either way, and keeps small
  // texts crisp at 96 pixels per inch.
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace

std::string QtFonts::KeyOf(const FontSpec& spec) {
  std::string key = spec.family;
  key += '\0';
  key += std::to_string(spec.pixelSize) + ' ' + std::to_string(spec.lineHeight) + ' '
         + std::to_string(spec.weight) + (spec.italic ? 'i' : '-') + (spec.underline ? 'u' : '-');
  return key;
}

const QtFonts::Entry& QtFonts::For(const FontSpec& spec) {
  const std::string key = KeyOf(spec);
  if (const auto found = mEntries.find(key); found != mEntries.end()) {
    return *found->second;
  }
  QFont font = FontWith(spec, spec.lineHeight > 0 ? spec.lineHeight : spec.pixelSize);
  if (spec.lineHeight > 0) {
    // A face's line is taller than its em by its own leading: size the em so the line fits.
    const int line = QFontMetrics(font).height();
    if (line > 0 && line != spec.lineHeight) {
      const long long scaled =
          (static_cast<long long>(spec.lineHeight) * spec.lineHeight + line / 2) / line;
      font = FontWith(spec, static_cast<int>(std::max(scaled, 1LL)));
    }
  }
  auto entry = std::make_unique<Entry>(Entry{font, QFontMetrics(font)});
  return *mEntries.emplace(key, std::move(entry)).first->second;
}

TextSize QtFonts::Measure(const FontSpec& spec, std::string_view utf8) {
  const Entry& entry = For(spec);
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return {entry.metrics.horizontalAdvance(text), entry.metrics.height()};
}

}  // namespace lorventa::qt
