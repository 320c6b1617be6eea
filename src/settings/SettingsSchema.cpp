/*
 * Holds the table of settings as compile-time data and answers lookups by control name or by typed
 * key. The Make functions turn short argument lists into SettingSpec values, with neutral content
 * in fields their kind does not use, and the macros supply each name once, as enumerator and as
 * text. EveryKeyOnce proves during compilation that the table and the key enums agree, and
 * SlotTable records where each key's entry sits. SpecOf goes through that index, while FindSetting
 * scans the table. The entries are static constants, so references to them stay valid for the
 * whole run.
 */
#include "settings/SettingsSchema.h"

#include <array>

namespace lorventa {
namespace {

// Character-table rows as stored (code=code), in the order a first start writes them.
constexpr CodePair kPathChars[] = {
    {92, 95},
    {47, 95},
    {63, 95},
    {42, 95},
};
// Differs from kPathChars only in its last row: code 42 becomes 43 here, not 95. The screenshot
// and PS_ file names start with these rows, the MG_ and KI_ file names with kPathChars.
constexpr CodePair kPathCharsStarToPlus[] = {
    {92, 95},
    {47, 95},
    {63, 95},
    {42, 43},
};
// Start rows for the font, pad and cell or module names of all three targets, so a change here
// alters the first-start content of nine tables.
constexpr CodePair kSlashesAndParentheses[] = {
    {92, 95},
    {47, 95},
    {40, 95},
    {41, 95},
};
// Code 42 gives 43, 63 gives 33, 92 gives 124, and the other eight give 95. No result is itself a
// key, so neither the row order nor a second pass over a name changes the outcome.
constexpr CodePair kSymbolNameChars[] = {
    {42, 43 },
    {63, 33 },
    {40, 95 },
    {41, 95 },
    {32, 95 },
    {59, 95 },
    {58, 95 },
    {92, 124},
    {34, 95 },
    {46, 95 },
    {44, 95 },
};
// Serves the pin names of all three targets. Code 92, which the symbol-name and part-name rows
// turn into 124, has no row here.
constexpr CodePair kPinNameChars[] = {
    {32, 95},
    {60, 95},
};
// Code 92 becomes 124 while 47 becomes 95, so the two remain distinct in the result; the path rows
// turn both into 95. KI_CompNameSwap starts with these rows too.
constexpr CodePair kPartNameChars[] = {
    {92, 124},
    {47, 95 },
    {40, 95 },
    {41, 95 },
};

// Reference-designator prefix to part type, the same for both targets that have part types.
constexpr TextPair kPartTypes[] = {
    {"A",  "Misc"     },
    {"C",  "Capacitor"},
    {"DA", "IC"       },
    {"DD", "IC"       },
    {"L",  "Inductor" },
    {"VD", "Diode"    },
    {"VT", "BJT"      },
    {"R",  "Resistor" },
    {"SA", "Switch"   },
    {"X",  "Jumper"   },
    {"XP", "Connector"},
    {"XS", "Connector"},
};
// The three pin-type tables have the same eleven keys in the same order and differ only in their
// values. Several keys may share a value: Open-H and Passive-H both become OC, so the source type
// cannot be recovered from the result. A new pin type needs a row in each of the three.
constexpr TextPair kExpeditionPinTypes[] = {
    {"Passive",       "Analog"  },
    {"Input",         "Input"   },
    {"Output",        "Output"  },
    {"Bidirectional", "Bidir"   },
    {"Open-H",        "OC"      },
    {"Open-L",        "OE"      },
    {"Passive-H",     "OC"      },
    {"Passive-L",     "OE"      },
    {"3-State",       "Tristate"},
    {"Power",         "Supply"  },
    {"Unknown",       ""        },
};
// Passive and Input share S, while Open-L, Passive-H, Passive-L and Unknown share U. Open-H and
// Passive-H differ here, C against U, though the other two tables give them one value.
constexpr TextPair kPadsPinTypes[] = {
    {"Passive",       "S"},
    {"Input",         "S"},
    {"Output",        "L"},
    {"Bidirectional", "B"},
    {"Open-H",        "C"},
    {"Open-L",        "U"},
    {"Passive-H",     "U"},
    {"Passive-L",     "U"},
    {"3-State",       "T"},
    {"Power",         "P"},
    {"Unknown",       "U"},
};
// Open-H and Passive-H share C, Open-L and Passive-L share E, the same pairing as in the
// Expedition table. The other seven keys have a letter of their own.
constexpr TextPair kKicadPinTypes[] = {
    {"Passive",       "P"},
    {"Input",         "I"},
    {"Output",        "O"},
    {"Bidirectional", "B"},
    {"Open-H",        "C"},
    {"Open-L",        "E"},
    {"Passive-H",     "C"},
    {"Passive-L",     "E"},
    {"3-State",       "T"},
    {"Power",         "W"},
    {"Unknown",       "U"},
};

// The ranges the dialog enforces when a field loses the focus.
constexpr DialogRange kNoRange{};
// Both limits are themselves accepted: 120 becomes 150, 500 becomes 400, and text that is no
// number becomes 150. That last text also makes Checked() true, so a range needs it to take
// effect.
constexpr DialogRange kWindowSize{150, 400, "150"};
// Zero is an accepted width. The text "0" is not empty, so the check still runs, unlike with
// kNoRange.
constexpr DialogRange kLineWidthPixels{0, 5, "0"};
// The meaning defaults to Pixels, so a field that counts in anything else has to name it.
constexpr DialogRange kScale{1, 30, "1", RangeMeaning::PixelsPerMm};
constexpr DialogRange kBorder{1, 50, "1"};
// The limits are numbers, while the replacement is setting text and therefore has a decimal comma:
// 0.01 against "0,025".
constexpr DialogRange kThinLine{0.01, 5, "0,025", RangeMeaning::Length};
// Same limits as kThinLine; only the replacement text differs.
constexpr DialogRange kSilkLine{0.01, 5, "0,2", RangeMeaning::Length};
// The replacement for a non-number comes from the range, not from the entry's defaultText.
// MG_SymbolTypeHeightDef starts at 4 but has this range, so such text becomes 5 there.
constexpr DialogRange kHeight5{0.5, 10, "5", RangeMeaning::Length};
// Same limits as kHeight5 with 4 as the replacement; the KI_ heights that start at 3 use it too.
constexpr DialogRange kHeight4{0.5, 10, "4", RangeMeaning::Length};

// Flags travel through the schema as text, like the other values. The literals live for the whole
// run, so the returned view stays valid.
constexpr std::string_view Bit(bool on) {
  return on ? "1" : "0";
}

// The two bools are independent: on becomes defaultText and onIfMissing becomes missingText.
// MG_OnLineAssyDef has true and false, so a first start writes 1 but a file without the key loads
// 0; CellLineWidthFix has them the other way round.
constexpr SettingSpec MakeFlag(FlagSetting slot,
                               std::string_view control,
                               std::string_view section,
                               std::string_view key,
                               bool on,
                               bool onIfMissing) {
  // The values are positional and must follow the member order of SettingSpec. Several neighbours
  // are string views, so two of them swapped would still compile.
  return {SettingKind::Flag,
          static_cast<int>(slot),
          control,
          section,
          key,
          Bit(on),
          Bit(onIfMissing),
          {},
          kNoRange,
          0,
          {},
          {},
          UnitGroup::None,
          {}};
}
// A choice is held as an index, and both its default and its missing value are 0, the first item.
// The items argument becomes choiceCount, the bound that HkpUnitIndexFrom checks against.
constexpr SettingSpec MakeChoice(ChoiceSetting slot,
                                 std::string_view control,
                                 std::string_view section,
                                 std::string_view key,
                                 int items) {
  return {SettingKind::Choice,
          static_cast<int>(slot),
          control,
          section,
          key,
          "0",
          "0",
          {},
          kNoRange,
          items,
          {},
          {},
          UnitGroup::None,
          {}};
}
// The control argument is used twice, as control name and as INI key, so the two cannot differ for
// integers. The three texts cover three cases: for HintBorderWidth a first start writes 10, a
// missing key loads 1, and saving text that does not parse writes 1.
constexpr SettingSpec MakeInteger(IntegerSetting slot,
                                  std::string_view control,
                                  std::string_view section,
                                  std::string_view value,
                                  std::string_view ifMissing,
                                  std::string_view saveFallback,
                                  DialogRange range) {
  return {SettingKind::IntegerText,
          static_cast<int>(slot),
          control,
          section,
          control,
          value,
          ifMissing,
          saveFallback,
          range,
          0,
          {},
          {},
          UnitGroup::None,
          {}};
}
// Works like MakeInteger, with texts that may hold a decimal comma. MG_LineAssyDef starts as
// 0,025, loads 0,025 when its key is missing, and is saved as 1 when its text does not parse.
constexpr SettingSpec MakeReal(RealSetting slot,
                               std::string_view control,
                               std::string_view section,
                               std::string_view value,
                               std::string_view ifMissing,
                               std::string_view saveFallback,
                               DialogRange range,
                               std::string_view unitLabel,
                               UnitGroup unitGroup) {
  // SettingSpec has unitGroup before unitLabel, the reverse of the parameter order, so the last
  // two values change places here.
  return {SettingKind::RealText,
          static_cast<int>(slot),
          control,
          section,
          control,
          value,
          ifMissing,
          saveFallback,
          range,
          0,
          {},
          {},
          unitGroup,
          unitLabel};
}
// One value serves as default and as missing text, so a file without the key loads what a first
// start would have written. Text needs no parsing, hence no save fallback and no range.
constexpr SettingSpec MakeText(TextSetting slot,
                               std::string_view control,
                               std::string_view section,
                               std::string_view key,
                               std::string_view value) {
  return {SettingKind::Text,
          static_cast<int>(slot),
          control,
          section,
          key,
          value,
          value,
          {},
          kNoRange,
          0,
          {},
          {},
          UnitGroup::None,
          {}};
}
// A colour whose key is missing loads as 0x000001.
constexpr SettingSpec MakeColour(ColourSetting slot,
                                 std::string_view control,
                                 std::string_view section,
                                 std::string_view value) {
  // The control name doubles as the INI key, as it does for numbers.
  return {SettingKind::Colour,
          static_cast<int>(slot),
          control,
          section,
          control,
          value,
          "1",
          {},
          kNoRange,
          0,
          {},
          {},
          UnitGroup::None,
          {}};
}
// The key and the texts stay empty because the rows fill a section of their own. The span only
// refers to the rows, so the array behind it must have static storage, as the tables above do.
constexpr SettingSpec MakeCharTable(CharTableSetting slot,
                                    std::string_view control,
                                    std::string_view section,
                                    std::span<const CodePair> rows) {
  return {SettingKind::CharacterTable,
          static_cast<int>(slot),
          control,
          section,
          {},
          {},
          {},
          {},
          kNoRange,
          0,
          rows,
          {},
          UnitGroup::None,
          {}};
}
// The counterpart of MakeCharTable for text pairs: the rows go to defaultRows and defaultCodes
// stays empty. A reader has to look at kind to know which of the two to use.
constexpr SettingSpec MakeMapping(MappingSetting slot,
                                  std::string_view control,
                                  std::string_view section,
                                  std::span<const TextPair> rows) {
  return {SettingKind::WordMapping,
          static_cast<int>(slot),
          control,
          section,
          {},
          {},
          {},
          {},
          kNoRange,
          0,
          {},
          rows,
          UnitGroup::None,
          {}};
}

// The macros turn their label argument into text, so a field without a label needs a word of its
// own. KI_CompPinLengthMult passes NoLabel and gets an empty view; a name such as KI_UnitPinLength
// passes through unchanged.
constexpr std::string_view LabelName(std::string_view label) {
  return label == "NoLabel" ? std::string_view() : label;
}

// The control name is spelled once, as the enumerator; most INI keys equal it.
#define FLAG(name, section, on, onIfMissing) \
  MakeFlag(FlagSetting::name, #name, section, #name, on, onIfMissing)
// For flags whose INI key differs from the enumerator: OnCryptHKP is stored under OnCrypt.
// Renaming such an enumerator leaves the stored key intact, which is not so with FLAG.
#define FLAG_KEY(name, section, key, on, onIfMissing) \
  MakeFlag(FlagSetting::name, #name, section, key, on, onIfMissing)
// Both choices are stored under another name, MG_Units as UnitHKP and PS_Units as UnitPADS, so the
// key is a required argument.
#define CHOICE_KEY(name, section, key, items) \
  MakeChoice(ChoiceSetting::name, #name, section, key, items)
// The enumerator's spelling is also the INI key here. Renaming it means that existing files no
// longer match and load the ifMissing text instead.
#define INTEGER(name, section, value, ifMissing, saveFallback, range) \
  MakeInteger(IntegerSetting::name, #name, section, value, ifMissing, saveFallback, range)
// Real settings name the unit label beside their field (NoLabel: a factor, which has none);
// HKP_REAL ones follow the Expedition unit.
#define REAL(name, section, value, ifMissing, saveFallback, range, label)            \
  MakeReal(RealSetting::name, #name, section, value, ifMissing, saveFallback, range, \
           LabelName(#label), UnitGroup::None)
// Differs from REAL only in the group, which ties the field to MG_Units. The default texts are in
// millimetres, matching choice 0, with which MG_Units starts.
#define HKP_REAL(name, section, value, ifMissing, saveFallback, range, label)        \
  MakeReal(RealSetting::name, #name, section, value, ifMissing, saveFallback, range, \
           LabelName(#label), UnitGroup::Hkp)
// The key is separate because MG_LibrarySymbolDir is stored under MG_CentralLibSection; the other
// two text entries repeat their own name.
#define TEXT_KEY(name, section, key, value) MakeText(TextSetting::name, #name, section, key, value)
// The value is a decimal number written as text, not a hexadecimal one.
#define COLOUR(name, section, value) MakeColour(ColourSetting::name, #name, section, value)
// The rows must be one of the CodePair arrays; a TextPair array does not compile. The section must
// belong to this table alone.
#define CHAR_TABLE(name, section, rows) MakeCharTable(CharTableSetting::name, #name, section, rows)
#define MAPPING(name, section, rows) MakeMapping(MappingSetting::name, #name, section, rows)

// Entries of one section stand together, and a new one belongs beside its neighbours. Adding a
// setting takes an enumerator and one entry here; with only one of the two the build stops.
// Changing a default text affects first starts, while changing a missing text affects existing
// files that lack the key.
constexpr SettingSpec kSchema[] = {
    INTEGER(HintBorderWidth, "ViewTools", "10", "1", "1", kBorder),
    FLAG(OnAlphaBlend, "ViewTools", true, true),
    COLOUR(Background, "ViewTools", "12639424"),
    COLOUR(BackgroundGraph, "ViewTools", "15793151"),
    COLOUR(ColorGrid, "ViewTools", "12639424"),
    FLAG(ShowGrid, "ViewTools", true, true),
    COLOUR(ColorGrid0, "ViewTools", "8421376"),
    FLAG(ShowGrid0, "ViewTools", true, true),
    TEXT_KEY(FontName, "ViewTools", "FontName", "MS Sans Serif"),
    INTEGER(FontSize, "ViewTools", "10", "10", "10", kNoRange),

    COLOUR(ColorPartName, "ViewParts", "16711680"),
    COLOUR(ColorCellName, "ViewParts", "128"),
    COLOUR(ColorSymbolName, "ViewParts", "32896"),
    INTEGER(PartHintWidth, "ViewParts", "300", "300", "300", kWindowSize),

    COLOUR(ColorTopAssy, "ViewCells", "16711935"),
    FLAG(ShowTopAssy, "ViewCells", true, true),
    COLOUR(ColorTopSilk, "ViewCells", "12632256"),
    FLAG(ShowTopSilk, "ViewCells", true, true),
    COLOUR(ColorTop, "ViewCells", "255"),
    FLAG(ShowTop, "ViewCells", true, true),
    COLOUR(ColorBoard, "ViewCells", "16711680"),
    FLAG(ShowBoard, "ViewCells", true, true),
    COLOUR(ColorBottom, "ViewCells", "65280"),
    FLAG(ShowBottom, "ViewCells", true, true),
    COLOUR(ColorBottomSilk, "ViewCells", "8421504"),
    FLAG(ShowBottomSilk, "ViewCells", true, true),
    COLOUR(ColorBottomAssy, "ViewCells", "16776960"),
    FLAG(ShowBottomAssy, "ViewCells", true, true),
    COLOUR(ColorPadTop, "ViewCells", "255"),
    FLAG(ShowPadTop, "ViewCells", true, true),
    COLOUR(ColorPadBottom, "ViewCells", "65280"),
    FLAG(ShowPadBottom, "ViewCells", true, true),
    FLAG(ShowPadName, "ViewCells", true, true),
    INTEGER(CellLineWidth, "ViewCells", "2", "2", "2", kLineWidthPixels),
    FLAG(CellLineWidthFix, "ViewCells", false, true),
    INTEGER(CellHintWidth, "ViewCells", "300", "300", "300", kWindowSize),
    INTEGER(CellHintHeight, "ViewCells", "300", "300", "300", kWindowSize),
    FLAG(CellHintWidthFix, "ViewCells", true, true),
    FLAG(CellHintProporc, "ViewCells", false, true),
    FLAG(CellHintMultFix, "ViewCells", false, true),
    INTEGER(CellHintMult, "ViewCells", "5", "5", "5", kScale),

    COLOUR(ColorSymbolLine, "ViewSymbols", "16711680"),
    FLAG(ShowSymbolLine, "ViewSymbols", true, true),
    COLOUR(ColorSymbolPinName, "ViewSymbols", "16711680"),
    FLAG(ShowSymbolPinName, "ViewSymbols", true, true),
    COLOUR(ColorSymbolPinNum, "ViewSymbols", "0"),
    FLAG(ShowSymbolPinNum, "ViewSymbols", true, true),
    COLOUR(ColorSymbolText, "ViewSymbols", "16711680"),
    FLAG(ShowSymbolText, "ViewSymbols", true, true),
    INTEGER(SymbolLineWidth, "ViewSymbols", "2", "2", "2", kLineWidthPixels),
    FLAG(SymbolLineWidthFix, "ViewSymbols", false, true),
    INTEGER(SymbolHintWidth, "ViewSymbols", "200", "200", "200", kWindowSize),
    INTEGER(SymbolHintHeight, "ViewSymbols", "250", "250", "250", kWindowSize),
    FLAG(SymbolHintWidthFix, "ViewSymbols", true, true),
    FLAG(SymbolHintProporc, "ViewSymbols", false, true),
    FLAG(SymbolHintMultFix, "ViewSymbols", false, true),
    INTEGER(SymbolHintMult, "ViewSymbols", "5", "5", "5", kScale),

    FLAG(SS_WinAllSize, "ScreenShot", true, true),
    FLAG(SS_UnShowGrid, "ScreenShot", false, false),
    FLAG(SS_UnShowStepGrid, "ScreenShot", false, false),
    FLAG(SS_UnShowPads, "ScreenShot", false, false),
    TEXT_KEY(SS_FileExt, "ScreenShot", "SS_FileExt", "bmp"),

    CHAR_TABLE(SS_FileNameSwap, "SS_FileNameFilter", kPathCharsStarToPlus),

    CHOICE_KEY(MG_Units, "MG_Main", "UnitHKP", 4),
    FLAG_KEY(OnCryptHKP, "MG_Main", "OnCrypt", true, true),

    CHAR_TABLE(MG_FileNameSwap, "MG_FileNameFilter", kPathChars),
    CHAR_TABLE(MG_FontNameSwap, "MG_FontsNameFilter", kSlashesAndParentheses),

    FLAG(MG_OnRenamePadAtSize, "MG_Cells", false, false),
    FLAG(MG_OnLineAssyDef, "MG_Cells", true, false),
    HKP_REAL(MG_LineAssyDef, "MG_Cells", "0,025", "0,025", "1", kThinLine, MG_UnitLineAssy),
    FLAG(MG_OnLineSilkDef, "MG_Cells", true, false),
    REAL(MG_LineSilkDef, "MG_Cells", "0,2", "0,2", "1", kSilkLine, MG_UnitLineSilk),
    FLAG(MG_OnCellAttrUp, "MG_Cells", true, false),

    CHAR_TABLE(MG_PadNameSwap, "MG_PadsNameFilter", kSlashesAndParentheses),
    CHAR_TABLE(MG_CellNameSwap, "MG_CellsNameFilter", kSlashesAndParentheses),

    FLAG(MG_OnSymbolRefDesHeightDef, "MG_Symbols", true, false),
    HKP_REAL(MG_SymbolRefDesHeightDef, "MG_Symbols", "5", "5", "5", kHeight5, MG_UnitRefDesHeight),
    FLAG(MG_OnSymbolTypeHeightDef, "MG_Symbols", true, false),
    HKP_REAL(MG_SymbolTypeHeightDef, "MG_Symbols", "4", "4", "4", kHeight5, MG_UnitTypeHeight),
    FLAG(MG_OnSymbolPinNumHeightDef, "MG_Symbols", true, false),
    HKP_REAL(MG_SymbolPinNumHeightDef, "MG_Symbols", "4", "4", "4", kHeight5, MG_UnitPinNumHeight),
    FLAG(MG_OnSymbolPinDesHeightDef, "MG_Symbols", true, false),
    HKP_REAL(MG_SymbolPinDesHeightDef, "MG_Symbols", "4", "4", "4", kHeight5, MG_UnitPinDesHeight),
    FLAG(MG_OnSymbolPinNameHeightDef, "MG_Symbols", true, false),
    HKP_REAL(
        MG_SymbolPinNameHeightDef, "MG_Symbols", "4", "4", "4", kHeight5, MG_UnitPinNameHeight),
    FLAG(MG_OnSymbolTextHeightDef, "MG_Symbols", true, false),
    HKP_REAL(MG_SymbolTextHeightDef, "MG_Symbols", "4", "4", "4", kHeight5, MG_UnitTextHeight),
    FLAG_KEY(MG_P2_5__2_54, "MG_Symbols", "MG_mmToInchOn", true, false),
    TEXT_KEY(MG_LibrarySymbolDir, "MG_Symbols", "MG_CentralLibSection", "Symbols"),
    FLAG(MG_OnRemember, "MG_Symbols", true, true),

    CHAR_TABLE(MG_SymbolNameSwap, "MG_SymbolsNameFilter", kSymbolNameChars),
    CHAR_TABLE(MG_SymbolPinNameSwap, "MG_PinNameFilter", kPinNameChars),

    FLAG(MG_PartWOSymbol, "MG_Parts", true, false),
    FLAG(MG_PartWOCell, "MG_Parts", true, false),
    FLAG(MG_GateSwapEnable, "MG_Parts", true, false),
    FLAG(MG_OnPartAttrUp, "MG_Parts", true, false),

    CHAR_TABLE(MG_PartNameSwap, "MG_PartsNameFilter", kPartNameChars),
    MAPPING(MG_PartType, "MG_PartTypeReplace", kPartTypes),
    MAPPING(MG_PartPinType, "MG_PartPinTypeReplace", kExpeditionPinTypes),

    CHOICE_KEY(PS_Units, "Main", "UnitPADS", 2),

    CHAR_TABLE(PS_FileNameSwap, "PS_FileNameFilter", kPathCharsStarToPlus),
    CHAR_TABLE(PS_FontNameSwap, "PS_FontsNameFilter", kSlashesAndParentheses),

    FLAG(PS_OnRenamePadAtSize, "PS_Cells", false, false),
    FLAG(PS_OnLineAssyDef, "PS_Cells", true, false),
    REAL(PS_LineAssyDef, "PS_Cells", "0,025", "0,025", "0,025", kThinLine, PS_UnitLineAssy),
    FLAG(PS_OnLineSilkDef, "PS_Cells", true, false),
    REAL(PS_LineSilkDef, "PS_Cells", "0,2", "0,2", "0,2", kSilkLine, PS_UnitLineSilk),
    FLAG(PS_OnCellAttrUp, "PS_Cells", true, false),

    CHAR_TABLE(PS_PadNameSwap, "PS_PadsNameFilter", kSlashesAndParentheses),
    CHAR_TABLE(PS_CellNameSwap, "PS_CellsNameFilter", kSlashesAndParentheses),

    FLAG(PS_OnSymbolRefDesHeightDef, "PS_Symbols", true, false),
    REAL(PS_SymbolRefDesHeightDef, "PS_Symbols", "5", "5", "5", kHeight5, PS_UnitRefDesHeight),
    FLAG(PS_OnSymbolTypeHeightDef, "PS_Symbols", true, false),
    REAL(PS_SymbolTypeHeightDef, "PS_Symbols", "4", "4", "4", kHeight4, PS_UnitTypeHeight),
    FLAG(PS_OnSymbolPinNumHeightDef, "PS_Symbols", true, false),
    REAL(PS_SymbolPinNumHeightDef, "PS_Symbols", "4", "4", "4", kHeight4, PS_UnitPinNumHeight),
    FLAG(PS_OnSymbolPinDesHeightDef, "PS_Symbols", true, false),
    REAL(PS_SymbolPinDesHeightDef, "PS_Symbols", "4", "4", "4", kHeight4, PS_UnitPinDesHeight),
    FLAG(PS_OnSymbolPinNameHeightDef, "PS_Symbols", true, false),
    REAL(PS_SymbolPinNameHeightDef, "PS_Symbols", "4", "4", "4", kHeight4, PS_UnitPinNameHeight),
    FLAG(PS_OnSymbolTextHeightDef, "PS_Symbols", true, false),
    REAL(PS_SymbolTextHeightDef, "PS_Symbols", "4", "4", "4", kHeight4, PS_UnitTextHeight),
    FLAG(PS_OnSymbolLineWidthDef, "PS_Symbols", true, false),
    REAL(PS_SymbolLineWidthDef, "PS_Symbols", "0,25", "0,25", "0,25", kThinLine, PS_UnitLineWidth),
    REAL(PS_SymbolLinePinWidth,
         "PS_Symbols",
         "0,25",
         "0,25",
         "0,25",
         kThinLine,
         PS_UnitLinePinWidth),
    FLAG_KEY(PS_P2_5__2_54, "PS_Symbols", "PS_mmToInchOn", true, false),

    CHAR_TABLE(PS_SymbolNameSwap, "PS_SymbolsNameFilter", kSymbolNameChars),
    CHAR_TABLE(PS_SymbolPinNameSwap, "PS_SymbolPinNameFilter", kPinNameChars),

    FLAG(PS_PartWOSymbol, "PS_Parts", true, false),
    FLAG(PS_PartWOCell, "PS_Parts", true, false),
    FLAG(PS_GateSwapEnable, "PS_Parts", true, false),
    FLAG(PS_OnPartAttrUp, "PS_Parts", true, false),

    CHAR_TABLE(PS_PartNameSwap, "PS_PartsNameFilter", kPartNameChars),
    MAPPING(PS_PartType, "PS_PartTypeReplace", kPartTypes),
    MAPPING(PS_PartPinType, "PS_PartPinTypeReplace", kPadsPinTypes),

    CHAR_TABLE(KI_FileNameSwap, "KI_FileNameFilter", kPathChars),
    CHAR_TABLE(KI_FontNameSwap, "KI_FontsNameFilter", kSlashesAndParentheses),
    CHAR_TABLE(KI_PadNameSwap, "KI_PadsNameFilter", kSlashesAndParentheses),

    FLAG(KI_OnLineAssyDef, "KI_Moduls", true, false),
    REAL(KI_LineAssyDef, "KI_Moduls", "0,025", "0,025", "1", kThinLine, KI_UnitLineAssy),
    FLAG(KI_OnLineSilkDef, "KI_Moduls", true, false),
    REAL(KI_LineSilkDef, "KI_Moduls", "0,2", "0,025", "1", kSilkLine, KI_UnitLineSilk),

    CHAR_TABLE(KI_ModNameSwap, "KI_ModulsNameFilter", kSlashesAndParentheses),

    FLAG(KI_OnCompRefDesHeightDef, "KI_Comp", true, false),
    REAL(KI_CompRefDesHeightDef, "KI_Comp", "4", "4", "4", kHeight4, KI_UnitRefDesHeight),
    FLAG(KI_OnCompTypeHeightDef, "KI_Comp", true, false),
    REAL(KI_CompTypeHeightDef, "KI_Comp", "3", "3", "3", kHeight4, KI_UnitTypeHeight),
    FLAG(KI_OnCompPinNumHeightDef, "KI_Comp", true, false),
    REAL(KI_CompPinNumHeightDef, "KI_Comp", "3", "3", "3", kHeight4, KI_UnitPinNumHeight),
    FLAG(KI_OnCompPinDesHeightDef, "KI_Comp", true, false),
    REAL(KI_CompPinDesHeightDef, "KI_Comp", "3", "3", "3", kHeight4, KI_UnitPinDesHeight),
    FLAG(KI_OnCompPinNameHeightDef, "KI_Comp", true, false),
    REAL(KI_CompPinNameHeightDef, "KI_Comp", "3", "3", "3", kHeight4, KI_UnitPinNameHeight),
    FLAG(KI_OnCompTextHeightDef, "KI_Comp", true, false),
    REAL(KI_CompTextHeightDef, "KI_Comp", "3", "3", "3", kHeight4, KI_UnitTextHeight),
    FLAG(KI_OnCompPinLengthChange, "KI_Comp", false, false),
    FLAG(KI_OnCompPinLengthFix, "KI_Comp", true, true),
    REAL(KI_CompPinLengthFix, "KI_Comp", "5", "5", "5", kNoRange, KI_UnitPinLength),
    FLAG(KI_OnCompPinLengthIncrement, "KI_Comp", false, false),
    REAL(KI_CompPinLengthIncrement, "KI_Comp", "5", "5", "5", kNoRange, KI_UnitPinLength1),
    FLAG(KI_OnCompPinLengthMult, "KI_Comp", false, false),
    REAL(KI_CompPinLengthMult, "KI_Comp", "1", "1", "1", kNoRange, NoLabel),
    FLAG(KI_CompWOSymbol, "KI_Comp", true, false),
    FLAG(KI_CompWOMod, "KI_Comp", true, false),
    FLAG_KEY(KI_P2_5__2_54, "KI_Comp", "KI_mmToInchOn", true, false),

    CHAR_TABLE(KI_CompNameSwap, "KI_CompNameFilter", kPartNameChars),
    CHAR_TABLE(KI_CompPinNameSwap, "KI_PinNameFilter", kPinNameChars),
    MAPPING(KI_CompPinType, "KI_CompPinTypeReplace", kKicadPinTypes),
};

#undef FLAG
#undef FLAG_KEY
#undef CHOICE_KEY
#undef INTEGER
#undef REAL
#undef HKP_REAL
#undef TEXT_KEY
#undef COLOUR
#undef CHAR_TABLE
#undef MAPPING

// Must equal the number of SettingKind enumerators, because it sizes two arrays that are indexed
// by the kind's numeric value.
constexpr int kKindCount = 8;

// The order must follow SettingKind, since the kind's number is the index: 0 is Flag, 3 is
// RealText, 7 is WordMapping.
constexpr std::array<int, kKindCount> kKeyCounts = {
    KeyCount<FlagSetting>(),      KeyCount<ChoiceSetting>(),  KeyCount<IntegerSetting>(),
    KeyCount<RealSetting>(),      KeyCount<TextSetting>(),    KeyCount<ColourSetting>(),
    KeyCount<CharTableSetting>(), KeyCount<MappingSetting>(),
};

// Every enumerator of every kind has exactly one entry.
constexpr bool EveryKeyOnce() {
  // The search starts from the keys rather than the entries so that a key without an entry is
  // noticed: found is then 0, and a doubled entry gives 2. Scanning the whole table for each key
  // costs compile time only.
  for (int kind = 0; kind < kKindCount; ++kind) {
    for (int slot = 0; slot < kKeyCounts[kind]; ++slot) {
      int found = 0;
      for (const SettingSpec& setting : kSchema) {
        // Slot numbers repeat from kind to kind, so only kind and slot together identify a key.
        if (static_cast<int>(setting.kind) == kind && setting.slot == slot) {
          ++found;
        }
      }
      if (found != 1) {
        return false;
      }
    }
  }
  // The loops above do not notice an entry whose slot lies beyond its kind's count. Once each key
  // has exactly one entry, such an extra makes the table longer than the sum of the counts, and
  // the comparison fails.
  int total = 0;
  for (int count : kKeyCounts) {
    total += count;
  }
  return total == static_cast<int>(std::size(kSchema));
}
static_assert(EveryKeyOnce(), "every setting key needs exactly one schema entry");

// Slot lookup per kind, built once: kind → slot → schema position.
struct SlotTable {
  // Each kind gets 128 columns, and columns past its last key stay 0. That is also the position of
  // a real entry, HintBorderWidth, so a cell does not show whether it was filled; EveryKeyOnce
  // ensures that it was for valid keys.
  std::array<std::array<int, 128>, kKindCount> position{};
  constexpr SlotTable() {
    // A later entry with the same kind and slot would overwrite an earlier one, which the
    // assertion above rules out.
    for (std::size_t i = 0; i < std::size(kSchema); ++i) {
      position[static_cast<int>(kSchema[i].kind)][kSchema[i].slot] = static_cast<int>(i);
    }
  }
};
// A slot of 128 or more would not fit a row of position. Flags have the most keys, so their count
// bounds the other kinds as well.
static_assert(KeyCount<FlagSetting>() <= 128);
// Being constexpr, the index is ready before any dynamic initialisation, so a Settings constructed
// as a global object can already use the lookups.
constexpr SlotTable kSlots;

// The slot must be the value of a real enumerator. A number between the kind's count and 127 would
// lead to the first schema entry instead of failing.
const SettingSpec& At(SettingKind kind, int slot) {
  return kSchema[kSlots.position[static_cast<int>(kind)][slot]];
}

}  // namespace

// The span refers to the static table without copying it. The Settings constructor walks it in
// this order to set the defaults.
std::span<const SettingSpec> SettingsSchema() {
  return kSchema;
}

// Compares whole names, case included, one entry after another, so SpecOf is quicker where the key
// is known. A name used in two kinds would give the earlier entry, so enumerator names have to
// differ across the kinds, not just within one.
const SettingSpec* FindSetting(std::string_view control) {
  for (const SettingSpec& setting : kSchema) {
    if (setting.control == control) {
      return &setting;
    }
  }
  return nullptr;
}

// The enum type of the argument selects the overload and with it the kind, so a caller cannot pair
// a key with a wrong kind. Each overload must name the same kind as the Make function for its
// enum, or At would read another kind's row.
const SettingSpec& SpecOf(FlagSetting key) {
  return At(SettingKind::Flag, static_cast<int>(key));
}
// This is the kind whose choiceCount is filled in; it is 0 in the others.
const SettingSpec& SpecOf(ChoiceSetting key) {
  return At(SettingKind::Choice, static_cast<int>(key));
}
const SettingSpec& SpecOf(IntegerSetting key) {
  return At(SettingKind::IntegerText, static_cast<int>(key));
}
// The unit label and unit group carry meaning in this kind only; the others have an empty label
// and UnitGroup::None.
const SettingSpec& SpecOf(RealSetting key) {
  return At(SettingKind::RealText, static_cast<int>(key));
}
const SettingSpec& SpecOf(TextSetting key) {
  return At(SettingKind::Text, static_cast<int>(key));
}
const SettingSpec& SpecOf(ColourSetting key) {
  return At(SettingKind::Colour, static_cast<int>(key));
}
// The default rows are in defaultCodes; defaultText and the INI key are empty.
const SettingSpec& SpecOf(CharTableSetting key) {
  return At(SettingKind::CharacterTable, static_cast<int>(key));
}
// The default rows are in defaultRows, as text pairs.
const SettingSpec& SpecOf(MappingSetting key) {
  return At(SettingKind::WordMapping, static_cast<int>(key));
}

}  // namespace lorventa
