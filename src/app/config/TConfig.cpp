/*
 * Runs the settings dialog over the document's live settings. The constructor builds the pages,
 * binds their controls through SettingBindings and then adds reactions such as unit conversion,
 * range checks and colours. Open selects a page, loads all controls and runs the dialog modally.
 * Edits reach the settings at once, so OK and Apply only correct the field in focus and save,
 * while cancelling reloads the settings. mLastUnit holds the unit in which the HKP values
 * currently stand and has to change together with them.
 */
#include "app/config/TConfig.h"

#include "app/config/CaptionGroupBox.h"
#include "app/config/ColourSwatch.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"
#include "app/config/SettingBindings.h"
#include "settings/FieldCheck.h"
#include "settings/SettingsSchema.h"
#include "settings/TargetSettings.h"
#include "settings/UnitSwitch.h"
#include "workflow/SettingsLocation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lorventa::config {
namespace {

// Entry i belongs to page i + 1, since page 0 is the common one. The order has to match the addTab
// calls in the constructor and the item names of the settings menu.
constexpr SettingsTarget kTargetPages[3] = {SettingsTarget::Expedition, SettingsTarget::Pads,
                                            SettingsTarget::Kicad};

// The first three are the library unit groups of the Expedition, PADS and KiCad pages, in that
// order.
constexpr const char* kUnstoredControls[] = {"UnitDef", "RadioGroup3", "RadioGroup1",
                                             "KI_OnRenamePadAtSize"};

// The name colours also colour the caption of their preview's group.
struct CaptionColour {
  ColourSetting colour;
  const char* group;
};
constexpr CaptionColour kCaptionColours[] = {
    {ColourSetting::ColorPartName,   "GB_Parts"  },
    {ColourSetting::ColorCellName,   "GB_Cells"  },
    {ColourSetting::ColorSymbolName, "GB_Symbols"},
};

// This array and the next run in parallel: the mode at index i governs the length field at index
// i.
constexpr FlagSetting kPinLengthModes[] = {FlagSetting::KI_OnCompPinLengthFix,
                                           FlagSetting::KI_OnCompPinLengthIncrement,
                                           FlagSetting::KI_OnCompPinLengthMult};
constexpr RealSetting kPinLengthFields[] = {RealSetting::KI_CompPinLengthFix,
                                            RealSetting::KI_CompPinLengthIncrement,
                                            RealSetting::KI_CompPinLengthMult};
// What the switched-off length fields are filled with, as fields of an inactive caption.
const QColor kInactiveCaptionText(0xC0, 0xC0, 0xC0);

QString Name(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The result is a position in the library unit group, so it has to follow the order of that
// group's buttons. Inch and a value outside the enumerators both end at 3.
int LibraryUnitIndex(FileUnits units) {
  switch (units) {
    case FileUnits::MM:
      return 0;
    case FileUnits::UM:
      return 1;
    case FileUnits::Mil:
      return 2;
    case FileUnits::Inch:
      break;
  }
  return 3;
}

}  // namespace

QIcon ConfigPageIcon(int page) {
  struct PageIconName {
    const char* theme;
    QStyle::StandardPixmap fallback;
  };
  static constexpr PageIconName kIcons[4] = {
      {"preferences-system",   QStyle::SP_FileDialogDetailedView},
      {"document-export",      QStyle::SP_DriveHDIcon           },
      {"document-save-as",     QStyle::SP_DriveFDIcon           },
      {"applications-science", QStyle::SP_DriveCDIcon           },
  };
  // A page outside 0 to 3 gets the icon of page 0, so the table is never read past its ends.
  const PageIconName& icon = kIcons[page >= 0 && page < 4 ? page : 0];
  return QIcon::fromTheme(QString::fromLatin1(icon.theme),
                          QApplication::style()->standardIcon(icon.fallback));
}

// Page 2, for example, reads kTargetPages[1] and yields the PADS label. Page 0 and numbers out of
// range give the common caption.
QString PageCaption(int page) {
  if (page <= 0 || page > 3) {
    return QStringLiteral("Общие");
  }
  return Utf8(SettingsOf(kTargetPages[page - 1]).label);
}

// The range tests come first and guard the array access; they also make the common page visible
// whatever the targets say.
bool PageVisible(int page) {
  return page <= 0 || page > 3 || SettingsOf(kTargetPages[page - 1]).labelVisible;
}

// The order matters: the pages come first, then the bindings that search them by name, then the
// reactions that ask the bindings for controls. The dialog keeps references to the document and
// the host, which must outlive it.
TConfig::TConfig(Document& document, Host& host, QWidget* parent)
    : QDialog(parent), mDocument(document), mHost(host) {
  setObjectName(QStringLiteral("Config"));
  setWindowTitle(QStringLiteral("Настройка"));

  mPages = new QTabWidget(this);
  mPages->setObjectName(QStringLiteral("SelectCAD"));
  mPages->setTabPosition(QTabWidget::South);
  mPages->addTab(BuildCommonPage(mPages), QString());
  mPages->addTab(BuildExpeditionPage(mPages), QString());
  mPages->addTab(BuildPadsPage(mPages), QString());
  mPages->addTab(BuildKicadPage(mPages), QString());
  for (int page = 0; page < 4; ++page) {
    mPageIcons[static_cast<std::size_t>(page)] = ConfigPageIcon(page);
    mPages->setTabText(page, PageCaption(page));
    mPages->setTabVisible(page, PageVisible(page));
  }
  // Connected only after the tabs are in place, so filling the tab widget does not call the
  // handler. The constructor's last line makes up for it by setting the first icon.
  connect(mPages, &QTabWidget::currentChanged, this, &TConfig::SelectCADChange);

  const auto button = [this](const char* name, const QString& text) {
    auto* push = new QPushButton(text, this);
    push->setObjectName(QString::fromLatin1(name));
    // Dialog buttons are auto-default in Qt, and a focused one would take the Enter key over from
    // OK.
    push->setAutoDefault(false);
    return push;
  };
  QPushButton* defaults = button("Default", QStringLiteral("По умолчанию"));
  defaults->setToolTip(QStringLiteral("Записать в файл настроек все значения по умолчанию"));
  QPushButton* ok = button("Button2", QStringLiteral("ОК"));
  ok->setDefault(true);
  QPushButton* apply = button("Apply", QStringLiteral("Применить"));
  QPushButton* cancel = button("Button1", QStringLiteral("Отмена"));
  connect(defaults, &QPushButton::clicked, this, &TConfig::DefaultClick);
  connect(ok, &QPushButton::clicked, this, &TConfig::OkClick);
  connect(apply, &QPushButton::clicked, this, &TConfig::ApplyClick);
  connect(cancel, &QPushButton::clicked, this, &TConfig::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(defaults);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mPages);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  mColorDialog = new QColorDialog(this);
  mColorDialog->setObjectName(QStringLiteral("ColorDialog1"));
  mColorDialog->setOption(QColorDialog::DontUseNativeDialog);

  mBindings = std::make_unique<SettingBindings>(*this, mDocument.settings);
  mHkpUnits = findChild<RadioGroup*>(QStringLiteral("MG_Units"));
  mLibraryUnit = findChild<RadioGroup*>(QStringLiteral("UnitDef"));
  mFontName = findChild<QComboBox*>(QStringLiteral("FontName"));
  ConnectReactions();
  SelectCADChange(mPages->currentIndex());
}

// Defined here because deleting the bindings through their smart pointer needs the complete
// SettingBindings type.
TConfig::~TConfig() = default;

std::span<const char* const> TConfig::UnstoredControls() {
  return kUnstoredControls;
}

QIcon TConfig::PageIcon(int page) const {
  return mPageIcons[static_cast<std::size_t>(page >= 0 && page < 4 ? page : 0)];
}

// Runs after the bindings have made their own connections. Qt calls directly connected slots in
// the order of connection, so by the time a reaction runs, the setting already holds the new
// value.
void TConfig::ConnectReactions() {
  for (const SettingSpec& setting : SettingsSchema()) {
    QWidget* control = mBindings->ControlOf(setting);
    if (control == nullptr) {
      continue;
    }
    // Only fields with a range to check are watched; eventFilter sees them lose the focus.
    if (setting.range.Checked()) {
      if (auto* field = qobject_cast<QLineEdit*>(control)) {
        field->installEventFilter(this);
      }
    }
    if (auto* swatch = qobject_cast<ColourSwatch*>(control)) {
      connect(swatch, &ColourSwatch::ColourRequested, this, [this, swatch] { PickColour(swatch); });
    }
  }
  for (const CaptionColour& caption : kCaptionColours) {
    // The static cast holds because BindColour binds nothing but a ColourSwatch; an unbound
    // setting gives nullptr, which is tested below.
    auto* swatch = static_cast<ColourSwatch*>(mBindings->ControlOf(SpecOf(caption.colour)));
    auto* group = findChild<CaptionGroupBox*>(QString::fromLatin1(caption.group));
    if (swatch != nullptr && group != nullptr) {
      connect(swatch, &ColourSwatch::ColourChanged, group, [group](std::int32_t colour) {
        group->SetCaptionColour(ColourSwatch::ToQColor(colour));
      });
    }
  }
  // The PADS unit has the Expedition unit's handler, which looks at the Expedition unit only.
  for (ChoiceSetting unit : {ChoiceSetting::MG_Units, ChoiceSetting::PS_Units}) {
    if (auto* group = qobject_cast<RadioGroup*>(mBindings->ControlOf(SpecOf(unit)))) {
      connect(group, &RadioGroup::IndexChanged, this, &TConfig::MG_UnitsClick);
    }
  }
  if (auto* alpha =
          qobject_cast<QAbstractButton*>(mBindings->ControlOf(SpecOf(FlagSetting::OnAlphaBlend)))) {
    connect(alpha, &QAbstractButton::toggled, this, &TConfig::AlphaBlendChanged);
  }
  // Three stored flags that may all be off or several on in a file; a click checks one alone.
  for (std::size_t i = 0; i < std::size(kPinLengthModes); ++i) {
    mPinLengthModes[i] =
        qobject_cast<QAbstractButton*>(mBindings->ControlOf(SpecOf(kPinLengthModes[i])));
    mPinLengthFields[i] =
        qobject_cast<QLineEdit*>(mBindings->ControlOf(SpecOf(kPinLengthFields[i])));
    if (mPinLengthModes[i] != nullptr) {
      // With Qt's own exclusivity on, the buttons could not show a file in which several flags are
      // set or none is.
      mPinLengthModes[i]->setAutoExclusive(false);
      QAbstractButton* mode = mPinLengthModes[i];
      // The clicked signal, unlike toggled, is not raised by setChecked, so showing the stored
      // flags does not set KeepOneMode off.
      connect(mode, &QAbstractButton::clicked, this, [this, mode] { KeepOneMode(mode); });
    }
  }
  if (auto* pins = qobject_cast<QGroupBox*>(
          mBindings->ControlOf(SpecOf(FlagSetting::KI_OnCompPinLengthChange)))) {
    connect(pins, &QGroupBox::toggled, this, &TConfig::ShowPinLengthState);
  }
}

int TConfig::Open(int page) {
  mPages->setCurrentIndex(page);
  // Selecting the page that is already current emits no currentChanged, so the icon is set
  // explicitly.
  SelectCADChange(mPages->currentIndex());
  ShowSettings();
  return exec();
}

void TConfig::ShowSettings() {
  setWindowTitle(QFile::decodeName(mDocument.settingsFile.c_str()));
  // Has to come before ShowAll, which puts the stored font name back into the refilled box.
  RefreshFontList();
  ShowLibraryUnit();
  // The values are already in the unit the settings name: loading them converts nothing.
  mLastUnit = ShownUnit(mDocument.settings, UnitGroup::Hkp);
  mBindings->ShowAll();
  // Labels and hints depend on mLastUnit, which may have been set anew above without any unit
  // signal being raised.
  ShowUnits();
  if (auto* pins = qobject_cast<QGroupBox*>(
          mBindings->ControlOf(SpecOf(FlagSetting::KI_OnCompPinLengthChange)))) {
    // The toggled signal comes only when the box changes its state, so the fields' look is brought
    // up to date here for the unchanged case.
    ShowPinLengthState(pins->isChecked());
  }
}

void TConfig::SelectCADChange(int page) {
  setWindowIcon(PageIcon(page));
}

void TConfig::DefaultClick() {
  RestoreDefaultSettings(mDocument, mHost);
  // The controls do not watch the settings, so values replaced from outside must be shown again.
  ShowSettings();
}

void TConfig::ApplyClick() {
  // The correction must reach the settings before they are saved; setting the field's text stores
  // it through the binding.
  CheckFocusedField();
  SaveDocumentSettings(mDocument, mHost);
}

void TConfig::OkClick() {
  CheckFocusedField();
  accept();
  SaveDocumentSettings(mDocument, mHost);
}

// Also reached by Escape and by the window's close button, as QDialog sends both here. The edits
// are already in the document's settings, so closing alone would keep them; loading again drops
// whatever was not saved.
void TConfig::reject() {
  QDialog::reject();
  LoadDocumentSettings(mDocument, mHost);
}

// Converts the HKP values from mLastUnit to the unit now checked. Going from index 0 to 1 converts
// from 0 to 1, sets mLastUnit to 1 and shows the group's settings again. A repeated signal for the
// same unit stops at the first test, which prevents a second conversion, and so does a group with
// nothing checked.
void TConfig::MG_UnitsClick() {
  const int shown = mHkpUnits != nullptr ? mHkpUnits->Index() : -1;
  if (shown < 0 || shown == mLastUnit) {
    return;
  }
  ConvertUnitGroup(mDocument.settings, UnitGroup::Hkp, mLastUnit, shown);
  mLastUnit = shown;
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.unitGroup == UnitGroup::Hkp) {
      // Show suppresses the write-back, so the converted texts are not stored a second time from
      // the controls.
      mBindings->Show(setting);
    }
  }
  ShowUnits();
}

bool TConfig::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // A popup or another window taking the focus is no leaving of the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
      if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        FieldExit(field);
      }
    }
  }
  // The event is passed on in any case, since the field still has to handle its own loss of focus.
  return QDialog::eventFilter(watched, event);
}

// Replaces the typed text with what CheckedFieldText returns for the setting's range in the unit
// now shown. The field is touched only if the text differs, and its change signal then stores the
// corrected value.
void TConfig::FieldExit(QLineEdit* field) {
  const SettingSpec* setting = mBindings->SettingOf(field);
  if (setting == nullptr || !setting->range.Checked()) {
    return;
  }
  const std::string typed = SettingBindings::ToSetting(field->text());
  const std::string kept = CheckedFieldText(*setting, typed, UnitShownFor(*setting));
  if (kept != typed) {
    field->setText(SettingBindings::FromSetting(kept));
  }
}

// Buttons pressed through their keys do not take the focus, so the field the person is in has
// not been left yet.
void TConfig::CheckFocusedField() {
  if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) {
    FieldExit(field);
  }
}

// Writes the current unit into the unit labels and the allowed range into the tooltips. Both
// change with the HKP unit, so this runs after each load and each conversion.
void TConfig::ShowUnits() {
  for (const SettingSpec& setting : SettingsSchema()) {
    const int unit = UnitShownFor(setting);
    if (!setting.unitLabel.empty()) {
      if (auto* label = findChild<QLabel*>(Name(setting.unitLabel))) {
        label->setText(Utf8(UnitName(setting.unitGroup, unit)));
      }
    }
    if (setting.range.Checked()) {
      if (QWidget* control = mBindings->ControlOf(setting)) {
        control->setToolTip(Utf8(RangeHint(setting, unit)));
      }
    }
  }
}

void TConfig::ShowLibraryUnit() {
  // The group is found by name in the constructor and may be absent, in which case there is
  // nothing to show.
  if (mLibraryUnit == nullptr) {
    return;
  }
  const Library& library = mDocument.library;
  if (library.libraryName.empty()) {
    mLibraryUnit->setTitle(QStringLiteral("Библиотека"));
    // Index -1 leaves every button unchecked, so no unit is claimed while the library has no name.
    mLibraryUnit->SetIndex(-1);
    return;
  }
  mLibraryUnit->setTitle(QStringLiteral("Библиотека: %1").arg(Utf8(library.libraryName)));
  mLibraryUnit->SetIndex(LibraryUnitIndex(library.libraryUnit));
}

void TConfig::RefreshFontList() {
  if (mFontName == nullptr) {
    return;
  }
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  // The text stays what the settings hold; the bindings show it right after.
  const QSignalBlocker quiet(mFontName);
  mFontName->clear();
  mFontName->addItems(families);
}

void TConfig::PickColour(ColourSwatch* swatch) {
  // The picker opens at the colour accepted last, whichever swatch it was for. Cancelling leaves
  // both that colour and the swatch as they were.
  mColorDialog->setCurrentColor(mLastColour);
  if (mColorDialog->exec() != QDialog::Accepted) {
    return;
  }
  mLastColour = mColorDialog->selectedColor();
  swatch->SetColour(ColourSwatch::FromQColor(mLastColour));
}

// With automatic exclusivity off, a click on the checked button switches it off, so the chosen one
// is set again here. The other changes pass through the bindings, and the flags are stored along
// with the buttons.
void TConfig::KeepOneMode(QAbstractButton* chosen) {
  for (QAbstractButton* mode : mPinLengthModes) {
    if (mode != nullptr) {
      mode->setChecked(mode == chosen);
    }
  }
}

void TConfig::ShowPinLengthState(bool on) {
  for (QLineEdit* field : mPinLengthFields) {
    if (field == nullptr) {
      continue;
    }
    QPalette palette = field->palette();
    // Taken from the application and not from the field, whose palette may still hold the grey
    // from an earlier call.
    const QPalette standard = QApplication::palette(field);
    palette.setColor(QPalette::Base, on ? standard.color(QPalette::Base) : kInactiveCaptionText);
    // The values stay readable on the grey.
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     on ? standard.color(QPalette::Disabled, QPalette::Text)
                        : standard.color(QPalette::Active, QPalette::Dark));
    // An unchecked group box disables its children, so the text colour was changed in the disabled
    // colour group, the one the fields are then drawn with.
    field->setPalette(palette);
  }
}

// Only the HKP group can be switched in the dialog; settings of other groups are shown in unit 0
// of their own group.
int TConfig::UnitShownFor(const SettingSpec& setting) const {
  return setting.unitGroup == UnitGroup::Hkp ? mLastUnit : 0;
}

}  // namespace lorventa::config
