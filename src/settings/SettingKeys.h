#pragma once
// Typed keys of every setting, one enum per kind, named after the settings dialog's controls, so a
// consumer cannot ask for a flag as a colour or misspell a name. Each enumerator appears exactly
// once in the schema (SettingsSchema.cpp checks this at compile time); Count ends every enum.

namespace lorventa {

enum class FlagSetting {
  OnAlphaBlend,
  ShowGrid,
  ShowGrid0,
  ShowTopAssy,
  ShowTopSilk,
  ShowTop,
  ShowBoard,
  ShowBottom,
  ShowBottomSilk,
  ShowBottomAssy,
  ShowPadTop,
  ShowPadBottom,
  ShowPadName,
  CellLineWidthFix,
  CellHintWidthFix,
  CellHintProporc,
  CellHintMultFix,
  ShowSymbolLine,
  ShowSymbolPinName,
  ShowSymbolPinNum,
  ShowSymbolText,
  SymbolLineWidthFix,
  SymbolHintWidthFix,
  SymbolHintProporc,
  SymbolHintMultFix,
  SS_WinAllSize,
  SS_UnShowGrid,
  SS_UnShowStepGrid,
  SS_UnShowPads,
  OnCryptHKP,
  MG_OnRenamePadAtSize,
  MG_OnLineAssyDef,
  MG_OnLineSilkDef,
  MG_OnCellAttrUp,
  MG_OnSymbolRefDesHeightDef,
  MG_OnSymbolTypeHeightDef,
  MG_OnSymbolPinNumHeightDef,
  MG_OnSymbolPinDesHeightDef,
  MG_OnSymbolPinNameHeightDef,
  MG_OnSymbolTextHeightDef,
  MG_P2_5__2_54,
  MG_OnRemember,
  MG_PartWOSymbol,
  MG_PartWOCell,
  MG_GateSwapEnable,
  MG_OnPartAttrUp,
  PS_OnRenamePadAtSize,
  PS_OnLineAssyDef,
  PS_OnLineSilkDef,
  PS_OnCellAttrUp,
  PS_OnSymbolRefDesHeightDef,
  PS_OnSymbolTypeHeightDef,
  PS_OnSymbolPinNumHeightDef,
  PS_OnSymbolPinDesHeightDef,
  PS_OnSymbolPinNameHeightDef,
  PS_OnSymbolTextHeightDef,
  PS_OnSymbolLineWidthDef,
  PS_P2_5__2_54,
  PS_PartWOSymbol,
  PS_PartWOCell,
  PS_GateSwapEnable,
  PS_OnPartAttrUp,
  KI_OnLineAssyDef,
  KI_OnLineSilkDef,
  KI_OnCompRefDesHeightDef,
  KI_OnCompTypeHeightDef,
  KI_OnCompPinNumHeightDef,
  KI_OnCompPinDesHeightDef,
  KI_OnCompPinNameHeightDef,
  KI_OnCompTextHeightDef,
  KI_OnCompPinLengthChange,
  KI_OnCompPinLengthFix,
  KI_OnCompPinLengthIncrement,
  KI_OnCompPinLengthMult,
  KI_CompWOSymbol,
  KI_CompWOMod,
  KI_P2_5__2_54,
  Count
};

// Radio groups: the value is the item index.
enum class ChoiceSetting { MG_Units, PS_Units, Count };

// Edit fields and combo boxes holding a whole number as typed; consumers convert at the point of
// use with a fallback of their own.
enum class IntegerSetting {
  HintBorderWidth,
  FontSize,
  PartHintWidth,
  CellLineWidth,
  CellHintWidth,
  CellHintHeight,
  CellHintMult,
  SymbolLineWidth,
  SymbolHintWidth,
  SymbolHintHeight,
  SymbolHintMult,
  Count
};

// Edit fields holding a real number as typed, with a comma as decimal separator ("0,025").
enum class RealSetting {
  MG_LineAssyDef,
  MG_LineSilkDef,
  MG_SymbolRefDesHeightDef,
  MG_SymbolTypeHeightDef,
  MG_SymbolPinNumHeightDef,
  MG_SymbolPinDesHeightDef,
  MG_SymbolPinNameHeightDef,
  MG_SymbolTextHeightDef,
  PS_LineAssyDef,
  PS_LineSilkDef,
  PS_SymbolRefDesHeightDef,
  PS_SymbolTypeHeightDef,
  PS_SymbolPinNumHeightDef,
  PS_SymbolPinDesHeightDef,
  PS_SymbolPinNameHeightDef,
  PS_SymbolTextHeightDef,
  PS_SymbolLineWidthDef,
  PS_SymbolLinePinWidth,
  KI_LineAssyDef,
  KI_LineSilkDef,
  KI_CompRefDesHeightDef,
  KI_CompTypeHeightDef,
  KI_CompPinNumHeightDef,
  KI_CompPinDesHeightDef,
  KI_CompPinNameHeightDef,
  KI_CompTextHeightDef,
  KI_CompPinLengthFix,
  KI_CompPinLengthIncrement,
  KI_CompPinLengthMult,
  Count
};

enum class TextSetting { FontName, SS_FileExt, MG_LibrarySymbolDir, Count };

// 0x00BBGGRR, red in the low byte.
enum class ColourSetting {
  Background,
  BackgroundGraph,
  ColorGrid,
  ColorGrid0,
  ColorPartName,
  ColorCellName,
  ColorSymbolName,
  ColorTopAssy,
  ColorTopSilk,
  ColorTop,
  ColorBoard,
  ColorBottom,
  ColorBottomSilk,
  ColorBottomAssy,
  ColorPadTop,
  ColorPadBottom,
  ColorSymbolLine,
  ColorSymbolPinName,
  ColorSymbolPinNum,
  ColorSymbolText,
  Count
};

// One-character substitution tables (name filters).
enum class CharTableSetting {
  SS_FileNameSwap,
  MG_FileNameSwap,
  MG_FontNameSwap,
  MG_PadNameSwap,
  MG_CellNameSwap,
  MG_SymbolNameSwap,
  MG_SymbolPinNameSwap,
  MG_PartNameSwap,
  PS_FileNameSwap,
  PS_FontNameSwap,
  PS_PadNameSwap,
  PS_CellNameSwap,
  PS_SymbolNameSwap,
  PS_SymbolPinNameSwap,
  PS_PartNameSwap,
  KI_FileNameSwap,
  KI_FontNameSwap,
  KI_PadNameSwap,
  KI_ModNameSwap,
  KI_CompNameSwap,
  KI_CompPinNameSwap,
  Count
};

// Whole-word mappings (part types, pin types).
enum class MappingSetting {
  MG_PartType,
  MG_PartPinType,
  PS_PartType,
  PS_PartPinType,
  KI_CompPinType,
  Count
};

template <class Key>
constexpr int KeyCount() {
  return static_cast<int>(Key::Count);
}

}  // namespace lorventa
