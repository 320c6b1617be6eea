/*
 * Checks what a settings field holds once it is left and what its range hint says. Each row names
 * a control, which FindSetting turns into its specification; CheckedFieldText or RangeHint then
 * works from that and the unit shown. A number within range stays exactly as typed, one outside
 * becomes the nearest limit, and text that is no number becomes the setting's own fallback. The
 * unit shown converts limits and fallbacks for some of the MG_ settings only, so the same typed
 * text can give different results.
 */
#include "settings/FieldCheck.h"
#include "settings/SettingsSchema.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lorventa {
namespace {

struct FieldCase {
  // GoogleTest accepts only letters, digits and underscores in a test name and wants each one
  // unique, so the row names keep to that.
  const char* name;
  const char* control;
  int shownUnit;  // the Expedition unit shown: 0 мм, 1 мкм, 2 mil, 3 inch
  const char* typed;
  // The whole text of the field afterwards, with a decimal comma and any blanks that were typed.
  const char* kept;
};

// A fallback need not be a limit: letters in MG_LineAssyDef give 0,025, while a number too small
// gives 0,01. Decimals need a comma, so 0.5 is no number, and neither is -1 in these real fields,
// though -2 is read and raised to the minimum. Limits are converted from millimetres: 0,5 mm ÷
// 0,0254 is 19,6850393700787 mil and 10 mm ÷ 25,4 is 0,393700787401575 inch. A setting that
// ignores the unit reads 25 as 25 mm and lowers it to 5, where a converted one keeps 25 as
// micrometres.
const FieldCase kFieldCases[] = {
    {"window_width_above",              "CellHintWidth",            0, "1000",             "400"              },
    {"window_width_letters",            "CellHintWidth",            0, "abc",              "150"              },
    {"window_width_below",              "PartHintWidth",            0, "149",              "150"              },
    {"window_width_kept_as_typed",      "SymbolHintHeight",         0, " 250",             " 250"             },
    {"window_width_real_is_no_whole",   "CellHintHeight",           0, "300,5",            "150"              },
    {"border_zero",                     "HintBorderWidth",          0, "0",                "1"                },
    {"border_above",                    "HintBorderWidth",          0, "51",               "50"               },
    {"line_pixels_negative",            "CellLineWidth",            0, "-1",               "0"                },
    {"line_pixels_letters",             "SymbolLineWidth",          0, "x",                "0"                },
    {"scale_zero",                      "CellHintMult",             0, "0",                "1"                },
    {"scale_above",                     "SymbolHintMult",           0, "31",               "30"               },
    {"assy_below",                      "MG_LineAssyDef",           0, "0,005",            "0,01"             },
    {"assy_letters",                    "MG_LineAssyDef",           0, "abc",              "0,025"            },
    {"assy_above",                      "MG_LineAssyDef",           0, "7",                "5"                },
    {"assy_point_is_no_number",         "PS_LineAssyDef",           0, "0.5",              "0,025"            },
    {"assy_minus_one_is_no_number",     "KI_LineAssyDef",           0, "-1",               "0,025"            },
    {"assy_minus_two_is_below",         "KI_LineAssyDef",           0, "-2",               "0,01"             },
    {"assy_kept_as_typed",              "MG_LineAssyDef",           0, "0,0300",           "0,0300"           },
    {"silk_letters",                    "MG_LineSilkDef",           0, "abc",              "0,2"              },
    {"pin_line_letters",                "PS_SymbolLinePinWidth",    0, "",                 "0,025"            },
    {"expedition_height_letters",       "MG_SymbolTextHeightDef",   0, "abc",              "5"                },
    {"pads_refdes_letters",             "PS_SymbolRefDesHeightDef", 0, "abc",              "5"                },
    {"pads_height_letters",             "PS_SymbolTypeHeightDef",   0, "abc",              "4"                },
    {"kicad_height_above",              "KI_CompTextHeightDef",     0, "11",               "10"               },
    {"kicad_height_below",              "KI_CompPinNameHeightDef",  0, "0,4",              "0,5"              },
    {"pin_length_unchecked",            "KI_CompPinLengthFix",      0, "abc",              "abc"              },
 // Shown in micrometres, the seven converted values check against converted limits.
    {"micrometres_correct_width",       "MG_LineAssyDef",           1, "25",               "25"               },
    {"micrometres_below",               "MG_LineAssyDef",           1, "5",                "10"               },
    {"micrometres_above",               "MG_LineAssyDef",           1, "6000",             "5000"             },
    {"micrometres_letters",             "MG_LineAssyDef",           1, "abc",              "25"               },
    {"micrometres_height_letters",      "MG_SymbolPinDesHeightDef", 1, "abc",              "5000"             },
    {"mil_height_below",                "MG_SymbolPinDesHeightDef", 2, "0,1",              "19,6850393700787" },
    {"mil_converted_limit_kept",        "MG_LineAssyDef",           2, "196,850393700787", "196,850393700787" },
    {"inch_height_above",               "MG_SymbolRefDesHeightDef", 3, "1",                "0,393700787401575"},
 // The Silk width always stays in millimetres, whatever the unit shown.
    {"micrometres_silk_is_millimetres", "MG_LineSilkDef",           1, "25",               "5"                },
    {"pads_ignores_the_unit",           "PS_LineAssyDef",           1, "25",               "5"                },
};

class CheckedFieldTextTest : public testing::TestWithParam<FieldCase> {};

TEST_P(CheckedFieldTextTest, LeavingTheField) {
  const FieldCase& c = GetParam();
  const SettingSpec* setting = FindSetting(c.control);
  // A misspelt control name ends the case here, before the pointer is used.
  ASSERT_NE(setting, nullptr);
  // Compares text, not numbers: 0,0300 has to keep its last zeros, and " 250" its blank.
  EXPECT_EQ(CheckedFieldText(*setting, c.typed, c.shownUnit), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         CheckedFieldTextTest,
                         testing::ValuesIn(kFieldCases),
                         test::CaseName());

struct HintCase {
  const char* name;
  const char* control;
  // Uses the same unit numbers as FieldCase.
  int shownUnit;
  const char* hint;
};

// Hints round converted limits to three decimals: 10 mm ÷ 0,0254 is 393,7007… and shows as 393,701
// mil, whereas a corrected field gets the long form. The limits agree with those applied in
// kFieldCases, such as 1 to 50 for the border. A setting without a range gives an empty hint.
const HintCase kHintCases[] = {
    {"window_size",              "CellHintWidth",          0, "От 150 до 400 пикселей"                            },
    {"line_pixels",              "SymbolLineWidth",        0, "От 0 до 5 пикселей"                                },
    {"scale",                    "CellHintMult",           0, "Масштаб отображения (от 1 до 30 px/мм)"},
    {"border_states_what_holds", "HintBorderWidth",        0, "От 1 до 50 пикселей"                               },
    {"width_millimetres",        "MG_LineAssyDef",         0, "От 0,01 до 5 мм"                                         },
    {"width_micrometres",        "MG_LineAssyDef",         1, "От 10 до 5000 мкм"                                      },
    {"height_mil",               "MG_SymbolTextHeightDef", 2, "От 19,685 до 393,701 mil"                                  },
    {"silk_stays_millimetres",   "MG_LineSilkDef",         3, "От 0,01 до 5 мм"                                         },
    {"no_range",                 "KI_CompPinLengthMult",   0, ""                                                              },
};

class RangeHintTest : public testing::TestWithParam<HintCase> {};

TEST_P(RangeHintTest, States) {
  const HintCase& c = GetParam();
  const SettingSpec* setting = FindSetting(c.control);
  ASSERT_NE(setting, nullptr);
  // The wording is compared in full, including the unit's name, so a change to the text shown to
  // the user needs a change in the table.
  EXPECT_EQ(RangeHint(*setting, c.shownUnit), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeHintTest, testing::ValuesIn(kHintCases), test::CaseName());

}  // namespace
}  // namespace lorventa
