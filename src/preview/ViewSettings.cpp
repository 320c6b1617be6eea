/*
 * Turns the settings texts into numbers the layout can rely on. The caption metrics come first,
 * since the window rules take their smallest margin from the caption band. Cells and symbols are
 * read in the same way from their own keys and share only the border width. Nothing is cached, so
 * a changed setting counts from the next call.
 */
#include "preview/ViewSettings.h"

#include "settings/ValueText.h"

#include <algorithm>
#include <cmath>

namespace lorventa {
namespace {

// The fallback serves only for text that is not a number; a number out of range goes to the
// nearest limit. For a width with range 150 to 400, 90 gives 150 and 900 gives 400.
int IntegerOr(const Settings& settings, IntegerSetting key, int fallback, int low, int high) {
  const auto value = ParseIntegerText(settings.IntegerText(key));
  return std::clamp(value.value_or(fallback), low, high);
}

// The fixed scale is typed as a whole number; a real typed by hand counts too.
double ScaleOr(const Settings& settings, IntegerSetting key, double fallback) {
  const std::string& text = settings.IntegerText(key);
  std::optional<double> value;
  if (const auto whole = ParseIntegerText(text)) {
    value = *whole;
  } else {
    value = ParseRealText(text);
  }
  // std::clamp would let a NaN through and turn an infinity into 30; both take the fallback
  // instead.
  if (!value || !std::isfinite(*value)) {
    return fallback;
  }
  return std::clamp(*value, 1.0, 30.0);
}

// DrawGridStepCaption puts its text exactly one band above the bottom edge, so a margin of at
// least a band leaves it room below a fitted drawing. With 10 points at 96 pixels per inch a
// border of 15 becomes 19.
int MarginOf(const Settings& settings, const CaptionMetrics& caption) {
  return std::max(IntegerOr(settings, IntegerSetting::HintBorderWidth, 15, 1, 50), caption.band);
}

}  // namespace

CaptionMetrics CaptionMetricsOf(const Settings& settings, int pixelsPerInch) {
  CaptionMetrics caption;
  caption.points = IntegerOr(settings, IntegerSetting::FontSize, 10, 8, 16);
  const int ppi = std::clamp(pixelsPerInch, 24, 1200);
  // Points to pixels rounded, as a font of that size is asked for.
  caption.pixelSize = (caption.points * ppi + 36) / 72;
  caption.lineHeight = ppi * caption.points / 72 + 2;
  caption.band = caption.lineHeight + 4;
  return caption;
}

WindowRules CellWindowRules(const Settings& settings, const CaptionMetrics& caption) {
  WindowRules rules;
  rules.width = IntegerOr(settings, IntegerSetting::CellHintWidth, 150, 150, 400);
  rules.height = IntegerOr(settings, IntegerSetting::CellHintHeight, 150, 150, 400);
  rules.widthFix = settings.Flag(FlagSetting::CellHintWidthFix);
  rules.proportional = settings.Flag(FlagSetting::CellHintProporc);
  rules.scaleFix = settings.Flag(FlagSetting::CellHintMultFix);
  rules.fixedScale = ScaleOr(settings, IntegerSetting::CellHintMult, 2);
  rules.lineMin = IntegerOr(settings, IntegerSetting::CellLineWidth, 1, 0, 5);
  rules.lineWidthFix = settings.Flag(FlagSetting::CellLineWidthFix);
  rules.margin = MarginOf(settings, caption);
  return rules;
}

// Uses the same fallbacks and ranges as CellWindowRules; change them in both places to keep the
// two kinds of preview alike.
WindowRules SymbolWindowRules(const Settings& settings, const CaptionMetrics& caption) {
  WindowRules rules;
  rules.width = IntegerOr(settings, IntegerSetting::SymbolHintWidth, 150, 150, 400);
  rules.height = IntegerOr(settings, IntegerSetting::SymbolHintHeight, 150, 150, 400);
  rules.widthFix = settings.Flag(FlagSetting::SymbolHintWidthFix);
  rules.proportional = settings.Flag(FlagSetting::SymbolHintProporc);
  rules.scaleFix = settings.Flag(FlagSetting::SymbolHintMultFix);
  rules.fixedScale = ScaleOr(settings, IntegerSetting::SymbolHintMult, 2);
  rules.lineMin = IntegerOr(settings, IntegerSetting::SymbolLineWidth, 1, 0, 5);
  rules.lineWidthFix = settings.Flag(FlagSetting::SymbolLineWidthFix);
  rules.margin = MarginOf(settings, caption);
  return rules;
}

}  // namespace lorventa
