#pragma once
// Binds the settings dialog's controls to the settings through the schema: every schema entry is
// looked up by its control name among the dialog's children, and each setting kind has one
// adapter that shows a value in its control and writes the person's changes back at once, so the
// controls and the settings never differ. Texts are CP1251 in the settings and UTF-8 on screen.

#include "settings/Settings.h"
#include "settings/SettingsSchema.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class QWidget;
class QObject;

namespace lorventa::config {

class SettingBindings {
 public:
  SettingBindings(QWidget& form, Settings& settings);
  SettingBindings(const SettingBindings&) = delete;
  SettingBindings& operator=(const SettingBindings&) = delete;

  // Every control shows its setting. The controls raise their usual change signals, so the
  // dialog's reactions run as after a change by the person; nothing is written back meanwhile.
  void ShowAll();
  void Show(const SettingSpec& setting);

  // nullptr when the setting has no control.
  QWidget* ControlOf(const SettingSpec& setting) const;
  // nullptr when the object is no bound control.
  const SettingSpec* SettingOf(const QObject* control) const;
  // Schema entries without a control of their kind.
  std::vector<std::string_view> Unbound() const { return mUnbound; }

  static QString FromSetting(const std::string& cp1251);
  static std::string ToSetting(const QString& text);

 private:
  struct Binding {
    const SettingSpec* setting;
    QWidget* control;
    std::function<void()> show;
  };

  Settings& mSettings;
  std::vector<Binding> mBindings;
  std::vector<std::string_view> mUnbound;
  bool mShowing = false;
};

}  // namespace lorventa::config
