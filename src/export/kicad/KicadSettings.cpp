/*
 * Turns stored flags, number texts and tables into one KicadSettings value, so that later steps
 * need not parse texts or combine flags. Forced heights and widths become optionals, the
 * pin-length flags collapse into one rule, and the name filters come from the KiCad target's
 * tables. NewPinLength later applies the chosen rule to a pin.
 */
#include "export/kicad/KicadSettings.h"

#include "settings/TargetSettings.h"
#include "settings/ValueText.h"

namespace lorventa::kicad {
namespace {

double RealOr(const Settings& settings, RealSetting key, double fallback) {
  return ParseRealText(settings.RealText(key)).value_or(fallback);
}

// The fallback does not stand in for a switch that is off: off gives no value, so the item's own
// size is kept, while on with an unreadable number gives the fallback.
std::optional<double> Forced(const Settings& settings,
                             FlagSetting on,
                             RealSetting value,
                             double fallback) {
  if (!settings.Flag(on)) {
    return std::nullopt;
  }
  return RealOr(settings, value, fallback);
}

// The default table is static because a reference to it is returned and must outlive the call.
const CharTable& FilterTable(const Settings& settings,
                             const std::optional<CharTableSetting>& table) {
  static const CharTable kNone;
  return table ? settings.Table(*table) : kNone;
}

}  // namespace

// For a 7.5 mm pin and the default numbers, Fixed gives 5, Increment 10, and Multiply and Keep
// both 7.5.
double KicadSettings::NewPinLength(double length) const {
  switch (pinLength) {
    case PinLengthRule::Fixed:
      return pinLengthFix;
    case PinLengthRule::Increment:
      return length + pinLengthIncrement;
    case PinLengthRule::Multiply:
      return length * pinLengthMult;
    case PinLengthRule::Keep:
      break;
  }
  return length;
}

KicadSettings ReadKicadSettings(const Settings& settings) {
  using FlagSetting::KI_CompWOMod, FlagSetting::KI_CompWOSymbol, FlagSetting::KI_P2_5__2_54;
  using FlagSetting::KI_OnCompPinDesHeightDef, FlagSetting::KI_OnCompPinNameHeightDef;
  using FlagSetting::KI_OnCompPinLengthChange, FlagSetting::KI_OnCompPinLengthFix;
  using FlagSetting::KI_OnCompPinLengthIncrement, FlagSetting::KI_OnCompRefDesHeightDef;
  using FlagSetting::KI_OnCompTextHeightDef, FlagSetting::KI_OnCompTypeHeightDef;
  using FlagSetting::KI_OnLineAssyDef, FlagSetting::KI_OnLineSilkDef;
  using RealSetting::KI_CompPinDesHeightDef, RealSetting::KI_CompPinLengthFix;
  using RealSetting::KI_CompPinLengthIncrement, RealSetting::KI_CompPinLengthMult;
  using RealSetting::KI_CompPinNameHeightDef, RealSetting::KI_CompRefDesHeightDef;
  using RealSetting::KI_CompTextHeightDef, RealSetting::KI_CompTypeHeightDef;
  using RealSetting::KI_LineAssyDef, RealSetting::KI_LineSilkDef;
  const TargetSettings& target = SettingsOf(SettingsTarget::Kicad);
  KicadSettings run;
  run.partNames = NameFilter(FilterTable(settings, target.filters.partName));
  run.cellNames = NameFilter(FilterTable(settings, target.filters.cellName));
  run.symbolScale = settings.Flag(KI_P2_5__2_54) ? kGridSymbolScale : kSymbolScale;
  // Must follow the scale just chosen, so that forced heights grow with the symbol: at 40 a forced
  // 5 mm becomes 200 mil.
  run.settingScale = run.symbolScale;

  run.refDesHeight = Forced(settings, KI_OnCompRefDesHeightDef, KI_CompRefDesHeightDef, 5);
  run.typeHeight = Forced(settings, KI_OnCompTypeHeightDef, KI_CompTypeHeightDef, 4);
  run.pinDesHeight = Forced(settings, KI_OnCompPinDesHeightDef, KI_CompPinDesHeightDef, 4);
  run.pinNameHeight = Forced(settings, KI_OnCompPinNameHeightDef, KI_CompPinNameHeightDef, 4);
  run.textHeight = Forced(settings, KI_OnCompTextHeightDef, KI_CompTextHeightDef, 4);

  // The first switch gates the rest; with it off the rule stays Keep. Fixed wins when both Fixed
  // and Increment are on, and Multiply is what remains when neither is.
  if (settings.Flag(KI_OnCompPinLengthChange)) {
    if (settings.Flag(KI_OnCompPinLengthFix)) {
      run.pinLength = PinLengthRule::Fixed;
    } else if (settings.Flag(KI_OnCompPinLengthIncrement)) {
      run.pinLength = PinLengthRule::Increment;
    } else {
      run.pinLength = PinLengthRule::Multiply;
    }
  }
  run.pinLengthFix = RealOr(settings, KI_CompPinLengthFix, 5);
  run.pinLengthIncrement = RealOr(settings, KI_CompPinLengthIncrement, 2.5);
  run.pinLengthMult = RealOr(settings, KI_CompPinLengthMult, 1);

  run.partsWithoutModule = settings.Flag(KI_CompWOMod);
  run.partsWithoutSymbol = settings.Flag(KI_CompWOSymbol);

  run.silkLineWidth = Forced(settings, KI_OnLineSilkDef, KI_LineSilkDef, 0.2);
  run.assyLineWidth = Forced(settings, KI_OnLineAssyDef, KI_LineAssyDef, 0.025);

  // pinTypes is a span, so the mapping rows it views must outlive the run; a target without such a
  // mapping leaves it empty.
  if (target.mappings.pinType) {
    run.pinTypes = settings.Mapping(*target.mappings.pinType);
  }
  return run;
}

}  // namespace lorventa::kicad
