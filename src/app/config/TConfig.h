#pragma once
// The settings dialog: the pages "Общие", Expedition, PADS and KiCad (their captions are the
// target labels, fixed at start), the buttons "По умолчанию", "ОК", "Применить" and "Отмена", and
// the reactions of its controls: the range check of a field that is left, the Expedition unit
// switch, colour picking with the caption colours, the pin-length group. Its controls are the
// document's settings: a change is in document.settings at once; "ОК" and "Применить" save them,
// "Отмена" and the close box load the file again, discarding what was not saved.

#include "workflow/Document.h"
#include "workflow/Host.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <memory>
#include <span>

class QAbstractButton;
class QColorDialog;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace lorventa {
struct SettingSpec;
}

namespace lorventa::config {

class ColourSwatch;
class RadioGroup;
class SettingBindings;

// The icon, the caption (the target labels for the target pages) and the visibility of a page of
// the dialog, also those of the menu item that opens it.
QIcon ConfigPageIcon(int page);
QString PageCaption(int page);
bool PageVisible(int page);

class TConfig : public QDialog {
  Q_OBJECT

 public:
  enum Page : int { kCommonPage = 0, kExpeditionPage = 1, kPadsPage = 2, kKicadPage = 3 };

  TConfig(Document& document, Host& host, QWidget* parent);
  ~TConfig() override;

  // Shows the dialog modally on one page with the current settings; returns the dialog's result
  // once it is closed and its button's work is done.
  int Open(int page);
  // Every control shows the document's settings, the library unit group its library, and the
  // window title the settings file.
  void ShowSettings();

  QIcon PageIcon(int page) const;
  const SettingBindings& Bindings() const { return *mBindings; }
  // Controls that show something without holding a setting.
  static std::span<const char* const> UnstoredControls();

 signals:
  // "Полупрозрачность" switched: the preview windows follow it at once.
  void AlphaBlendChanged(bool on);

 public slots:
  void SelectCADChange(int page);
  void DefaultClick();
  void ApplyClick();
  void OkClick();
  void MG_UnitsClick();
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectReactions();
  void FieldExit(QLineEdit* field);
  void CheckFocusedField();
  void ShowUnits();
  void ShowLibraryUnit();
  void RefreshFontList();
  void PickColour(ColourSwatch* swatch);
  void KeepOneMode(QAbstractButton* chosen);
  void ShowPinLengthState(bool on);
  int UnitShownFor(const SettingSpec& setting) const;

  Document& mDocument;
  Host& mHost;
  QTabWidget* mPages = nullptr;
  std::unique_ptr<SettingBindings> mBindings;
  std::array<QIcon, 4> mPageIcons;
  QColorDialog* mColorDialog = nullptr;
  // The colour dialog opens with the colour it last returned.
  QColor mLastColour = Qt::black;
  // The Expedition unit the converted values are shown in.
  int mLastUnit = 0;
  RadioGroup* mHkpUnits = nullptr;
  RadioGroup* mLibraryUnit = nullptr;
  QComboBox* mFontName = nullptr;
  std::array<QAbstractButton*, 3> mPinLengthModes{};
  std::array<QLineEdit*, 3> mPinLengthFields{};
};

}  // namespace lorventa::config
