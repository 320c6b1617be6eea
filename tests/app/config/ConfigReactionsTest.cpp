/*
 * Exercises what the dialog does in answer to an edit: correcting a field that is left, converting
 * values when the unit changes, colouring captions and enabling dependent fields. Input goes
 * through real widgets, and the result is read from both the widgets and the document's settings.
 * Loading and editing are kept apart throughout: ShowSettings displays stored values as they are,
 * while a person's click on a unit converts and a click on a mode excludes the others. Unit
 * indexes are 0 for мм, 1 for мкм, 2 for mil and 3 for inch.
 */
#include "app/config/CaptionGroupBox.h"
#include "app/config/ColourSwatch.h"
#include "app/config/ConfigHarness.h"
#include "app/config/RadioGroup.h"
#include "app/config/SettingBindings.h"
#include "settings/SettingsSchema.h"
#include "settings/ValueText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <string>

namespace lorventa {
namespace {

using config::CaptionGroupBox;
using config::ColourSwatch;
using config::RadioGroup;
using test::Q;

constexpr const char* kConvertedFields[] = {"MG_LineAssyDef",           "MG_SymbolRefDesHeightDef",
                                            "MG_SymbolTypeHeightDef",   "MG_SymbolPinNumHeightDef",
                                            "MG_SymbolPinDesHeightDef", "MG_SymbolPinNameHeightDef",
                                            "MG_SymbolTextHeightDef"};
// The labels that must change together with MG_Units. MG_UnitLineSilk is left out because that
// width stays in millimetres whatever unit is chosen.
constexpr const char* kConvertedLabels[] = {
    "MG_UnitLineAssy",     "MG_UnitRefDesHeight",  "MG_UnitTypeHeight", "MG_UnitPinNumHeight",
    "MG_UnitPinDesHeight", "MG_UnitPinNameHeight", "MG_UnitTextHeight"};

class ConfigReactionsTest : public test::ConfigDialogFixture {
 protected:
  // Clicks a unit radio button as the person would.
  void ChooseUnit(const char* group, int index) {
    // The index counts the group's radio buttons in the order findChildren returns them. A real
    // click is used, not SetIndex, so that the dialog reacts as it does to a person.
    auto* units = Find<RadioGroup>(group);
    Reveal(units);
    units->findChildren<QRadioButton*>().at(index)->click();
  }
  // Every field's text and every label's text, to see that nothing changed.
  std::map<QString, QString> Shown() {
    // Labels without an object name are skipped, since they would all land on the same empty key
    // and overwrite one another.
    std::map<QString, QString> shown;
    for (auto* field : dialog.findChildren<QLineEdit*>()) {
      shown[field->objectName()] = field->text();
    }
    for (auto* label : dialog.findChildren<QLabel*>()) {
      if (!label->objectName().isEmpty()) {
        shown[label->objectName()] = label->text();
      }
    }
    return shown;
  }
  // The field shows a decimal comma, which a plain C conversion would stop at in the usual locale,
  // so the settings' own parser is used.
  double Number(const char* field) {
    return ParseRealText(Field(field)->text().toStdString()).value();
  }
};

// One visit to a field: typed goes in, and kept is what both the field and its setting must hold
// after the focus has moved on.
struct LeaveCase {
  const char* name;
  const char* field;
  const char* typed;
  const char* kept;
};

// A number outside the range moves to the nearer limit: 1000 becomes 400, and 0,005 becomes 0,01.
// Text that is no number gets a fallback, which need not be a limit: 0,025 lies inside 0,01 to 5.
// An accepted text is not reformatted, so "07" keeps its zero, and a field without a range check
// keeps even "abc".
const LeaveCase kLeaveCases[] = {
    {"window_width_above",   "CellHintWidth",             "1000",  "400"  },
    {"window_width_letters", "CellHintWidth",             "abc",   "150"  },
    {"border_zero",          "HintBorderWidth",           "0",     "1"    },
    {"assy_below",           "MG_LineAssyDef",            "0,005", "0,01" },
    {"assy_letters",         "MG_LineAssyDef",            "abc",   "0,025"},
    {"assy_above",           "MG_LineAssyDef",            "7",     "5"    },
    {"kicad_height_letters", "KI_CompTextHeightDef",      "x",     "4"    },
    {"in_range_as_typed",    "SymbolHintMult",            "07",    "07"   },
    {"pin_length_unchecked", "KI_CompPinLengthIncrement", "abc",   "abc"  },
};

class LeavingAFieldTest : public test::ConfigDialogFixture,
                          public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAFieldTest, ChecksItsText) {
  const LeaveCase& c = GetParam();
  // This field is disabled until its group is checked, and a disabled field cannot take the focus,
  // so there would be no leaving to test.
  if (std::string(c.field) == "KI_CompPinLengthIncrement") {
    Find<QGroupBox>("KI_OnCompPinLengthChange")->setChecked(true);
  }
  TypeAndLeave(c.field, Q(c.typed));
  EXPECT_EQ(Field(c.field)->text(), Q(c.kept));
  // The slot is a bare number whose meaning depends on the kind, so the kind has to choose between
  // the two enums before the cast. The cases use only real and integer settings, which is why two
  // branches are enough.
  const SettingSpec* setting = FindSetting(c.field);
  EXPECT_EQ(config::SettingBindings::FromSetting(
                setting->kind == SettingKind::RealText
                    ? document.settings.RealText(static_cast<RealSetting>(setting->slot))
                    : document.settings.IntegerText(static_cast<IntegerSetting>(setting->slot))),
            Q(c.kept));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         LeavingAFieldTest,
                         testing::ValuesIn(kLeaveCases),
                         test::CaseName());

TEST_F(ConfigReactionsTest, RangeCheckedFieldsStateTheirRange) {
  EXPECT_EQ(Field("CellHintWidth")->toolTip(), Q("От 150 до 400 пикселей"));
  EXPECT_EQ(Field("CellHintMult")->toolTip(), Q("Масштаб отображения (от 1 до 30 px/мм)"));
  EXPECT_EQ(Field("MG_LineAssyDef")->toolTip(), Q("От 0,01 до 5 мм"));
  // A field whose text is not checked has no range to state, so its tooltip is empty.
  EXPECT_EQ(Field("KI_CompPinLengthFix")->toolTip(), QString());
}

TEST_F(ConfigReactionsTest, MillimetresToMilConvertsTheSevenValuesAndTheirLabels) {
  ChooseUnit("MG_Units", 2);
  // One mil is 0,0254 mm, so 0,025 / 0,0254 gives 0,984251968503937 and 5 / 0,0254 gives
  // 196,850393700787. The texts carry 15 significant digits.
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("0,984251968503937"));
  EXPECT_EQ(Field("MG_SymbolRefDesHeightDef")->text(), Q("196,850393700787"));
  for (const char* label : kConvertedLabels) {
    EXPECT_EQ(Find<QLabel>(label)->text(), Q("mil")) << label;
  }
  EXPECT_EQ(Field("MG_LineSilkDef")->text(), Q("0,2"));
  EXPECT_EQ(Find<QLabel>("MG_UnitLineSilk")->text(), Q("мм"));
  EXPECT_EQ(document.settings.Choice(ChoiceSetting::MG_Units), 2);
  // The converted number is stored too, not just displayed; unit and value have to change together
  // or the saved pair would mean another length.
  EXPECT_EQ(document.settings.RealText(RealSetting::MG_LineAssyDef), "0,984251968503937");

  // mil to inch divides by 1000; back to мм restores the values up to the last digit.
  ChooseUnit("MG_Units", 3);
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("0,000984251968503937"));
  EXPECT_EQ(Find<QLabel>("MG_UnitTextHeight")->text(), Q("inch"));
  ChooseUnit("MG_Units", 0);
  // Each conversion starts from the rounded text of the one before, so the way back may miss the
  // last digit. The tolerance is therefore relative, one part in 10^14 of the expected value.
  EXPECT_NEAR(Number("MG_LineAssyDef"), 0.025, 0.025 * 1e-14);
  EXPECT_NEAR(Number("MG_SymbolRefDesHeightDef"), 5, 5 * 1e-14);
  for (const char* label : kConvertedLabels) {
    EXPECT_EQ(Find<QLabel>(label)->text(), Q("мм")) << label;
  }
}

TEST_F(ConfigReactionsTest, InMicrometresACorrectWidthIsNotClamped) {
  // The limits are converted along with the value: 0,025 mm becomes 25, and the range 0,01 to 5
  // becomes 10 to 5000. Against the millimetre limits, a correct 25 would be cut to 5.
  ChooseUnit("MG_Units", 1);
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("25"));
  EXPECT_EQ(Field("MG_LineAssyDef")->toolTip(), Q("От 10 до 5000 мкм"));
  TypeAndLeave("MG_LineAssyDef", Q("25"));
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("25"));
  // The fallback for unreadable text is scaled as well: 5000 мкм is 5 mm.
  TypeAndLeave("MG_SymbolTextHeightDef", Q("abc"));
  EXPECT_EQ(Field("MG_SymbolTextHeightDef")->text(), Q("5000"));
  // The Silk width is still in millimetres.
  TypeAndLeave("MG_LineSilkDef", Q("25"));
  EXPECT_EQ(Field("MG_LineSilkDef")->text(), Q("5"));
}

TEST_F(ConfigReactionsTest, ALoadedUnitShowsTheValuesAsStored) {
  // Writing the settings directly and then showing them stands for a file saved in mil. The 1 must
  // appear as 1, because converting on load would change the value at each start.
  document.settings.SetChoice(ChoiceSetting::MG_Units, 2);
  document.settings.SetRealText(RealSetting::MG_LineAssyDef, "1");
  dialog.ShowSettings();
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("1"));
  EXPECT_EQ(Find<QLabel>("MG_UnitLineAssy")->text(), Q("mil"));
  // Now the person changes the unit, so the conversion does run: 1 mil is 0,0254 mm.
  ChooseUnit("MG_Units", 0);
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("0,0254"));
}

TEST_F(ConfigReactionsTest, ThePadsUnitChangesNothingShown) {
  // A snapshot of all fields and labels is taken first, so a change anywhere in the dialog would
  // be noticed. Only the stored choice may move, and the unit label keeps reading мм.
  const auto before = Shown();
  ChooseUnit("PS_Units", 1);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(document.settings.Choice(ChoiceSetting::PS_Units), 1);
  EXPECT_EQ(Find<QLabel>("PS_UnitLineAssy")->text(), Q("мм"));
}

TEST_F(ConfigReactionsTest, AConfirmedColourFillsTheSwatchAndItsCaptionACancelledOneNothing) {
  auto* swatch = Find<ColourSwatch>("ColorCellName");
  // The handler is queued before the click that opens the colour dialog. The assertion inside it
  // leaves just the lambda, but that is enough to avoid using a null pointer.
  modals.Then([](QWidget* modal) {
    auto* colours = qobject_cast<QColorDialog*>(modal);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->objectName(), QStringLiteral("ColorDialog1"));
    colours->setCurrentColor(Qt::red);
    colours->accept();
  });
  QTest::mouseClick(swatch, Qt::RightButton);
  // Pure red is stored as 0x0000FF, with red in the lowest byte, the reverse of the usual RRGGBB
  // notation.
  EXPECT_EQ(swatch->Colour(), 0x0000FF);
  EXPECT_EQ(document.settings.Colour(ColourSetting::ColorCellName), 0x0000FF);
  EXPECT_EQ(Find<CaptionGroupBox>("GB_Cells")->CaptionColour(), QColor(Qt::red));

  // The dialog opens with the colour it last returned, not with the swatch's.
  auto* grid = Find<ColourSwatch>("ColorGrid");
  QColor offered;
  // The offered colour is read before green is set, otherwise the handler would record its own
  // choice. Green is then rejected, so it must reach neither the swatch nor the setting.
  modals.Then([&offered](QWidget* modal) {
    auto* colours = qobject_cast<QColorDialog*>(modal);
    offered = colours->currentColor();
    colours->setCurrentColor(Qt::green);
    colours->reject();
  });
  QTest::mouseClick(grid, Qt::RightButton);
  EXPECT_EQ(offered, QColor(Qt::red));
  // The grid's swatch keeps its loaded 12639424, which is 0xC0DCC0, although the dialog was
  // showing red and then green.
  EXPECT_EQ(grid->Colour(), 12639424);
  EXPECT_EQ(document.settings.Colour(ColourSetting::ColorGrid), 12639424);
  EXPECT_EQ(modals.unexpected, 0);
}

TEST_F(ConfigReactionsTest, NameColoursColourTheirGroupsWhenLoaded) {
  // No swatch has been touched at this point, so the caption colours can only come from loading
  // the settings.
  EXPECT_EQ(Find<CaptionGroupBox>("GB_Parts")->CaptionColour(), QColor(0, 0, 255));
  EXPECT_EQ(Find<CaptionGroupBox>("GB_Cells")->CaptionColour(), QColor(128, 0, 0));
  EXPECT_EQ(Find<CaptionGroupBox>("GB_Symbols")->CaptionColour(), QColor(128, 128, 0));
}

TEST_F(ConfigReactionsTest, ThePinLengthGroupEnablesItsModesAndFields) {
  auto* group = Find<QGroupBox>("KI_OnCompPinLengthChange");
  const char* modes[] = {"KI_OnCompPinLengthFix", "KI_OnCompPinLengthIncrement",
                         "KI_OnCompPinLengthMult"};
  const char* fields[] = {"KI_CompPinLengthFix", "KI_CompPinLengthIncrement",
                          "KI_CompPinLengthMult"};
  // Compares each state with the same flag, so one helper serves both directions. For the fields
  // it also requires the background to equal the dialog's base colour when enabled and to differ
  // from it when disabled.
  const auto expectEnabled = [&](bool on) {
    for (const char* mode : modes) {
      EXPECT_EQ(Find<QRadioButton>(mode)->isEnabled(), on) << mode;
    }
    for (const char* field : fields) {
      EXPECT_EQ(Field(field)->isEnabled(), on) << field;
      EXPECT_EQ(
          Field(field)->palette().color(QPalette::Base) == dialog.palette().color(QPalette::Base),
          on)
          << field;
    }
    EXPECT_EQ(Find<QLabel>("KI_UnitPinLength")->isEnabled(), on);
    EXPECT_EQ(Find<QLabel>("KI_UnitPinLength1")->isEnabled(), on);
  };
  // The group is unchecked after loading, so the disabled look has to be set up by the load itself
  // and not just by a later toggle.
  expectEnabled(false);
  group->setChecked(true);
  EXPECT_TRUE(document.settings.Flag(FlagSetting::KI_OnCompPinLengthChange));
  expectEnabled(true);
  group->setChecked(false);
  expectEnabled(false);
}

TEST_F(ConfigReactionsTest, ThePinLengthModesLoadAsStoredAndStayExclusiveForThePerson) {
  document.settings.SetFlag(FlagSetting::KI_OnCompPinLengthChange, true);
  // Two modes are on at once, a state that clicking cannot produce but a settings file can hold.
  // Loading has to show both; ordinary radio button exclusion would drop the first when the second
  // is checked.
  document.settings.SetFlag(FlagSetting::KI_OnCompPinLengthFix, true);
  document.settings.SetFlag(FlagSetting::KI_OnCompPinLengthIncrement, false);
  document.settings.SetFlag(FlagSetting::KI_OnCompPinLengthMult, true);
  dialog.ShowSettings();
  auto* fix = Find<QRadioButton>("KI_OnCompPinLengthFix");
  auto* increment = Find<QRadioButton>("KI_OnCompPinLengthIncrement");
  auto* mult = Find<QRadioButton>("KI_OnCompPinLengthMult");
  EXPECT_TRUE(fix->isChecked());
  EXPECT_FALSE(increment->isChecked());
  EXPECT_TRUE(mult->isChecked());

  Reveal(increment);
  // The click brings the exclusion back: it clears both other modes, and the three flags checked
  // below must follow, not just the buttons.
  increment->click();
  EXPECT_FALSE(fix->isChecked());
  EXPECT_TRUE(increment->isChecked());
  EXPECT_FALSE(mult->isChecked());
  increment->click();  // a checked mode stays checked
  EXPECT_TRUE(increment->isChecked());
  EXPECT_FALSE(document.settings.Flag(FlagSetting::KI_OnCompPinLengthFix));
  EXPECT_TRUE(document.settings.Flag(FlagSetting::KI_OnCompPinLengthIncrement));
  EXPECT_FALSE(document.settings.Flag(FlagSetting::KI_OnCompPinLengthMult));

  // None on loads as none on.
  document.settings.SetFlag(FlagSetting::KI_OnCompPinLengthIncrement, false);
  // With all three flags off, the button that was on must go out as well, which an exclusive group
  // normally refuses when no other button takes over.
  dialog.ShowSettings();
  EXPECT_FALSE(fix->isChecked() || increment->isChecked() || mult->isChecked());
}

TEST_F(ConfigReactionsTest, TranslucencyIsPassedOnAtOnce) {
  std::vector<bool> seen;
  // The receiver is connected before the clicks so that the first change is not missed. The box is
  // on after loading, so the first click sends false and the second true, with no save in between.
  QObject::connect(&dialog, &config::TConfig::AlphaBlendChanged,
                   [&seen](bool on) { seen.push_back(on); });
  Find<QCheckBox>("OnAlphaBlend")->click();
  Find<QCheckBox>("OnAlphaBlend")->click();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace lorventa
