/*
 * Connects dialog controls to settings in both directions. The constructor walks the schema, finds
 * each control by name and lets the adapter for the setting's kind connect the change signal and
 * return a function that shows the stored value. ShowAll and Show run those functions with
 * mShowing raised, which keeps the resulting signals from writing back. An adapter that gets a
 * control of the wrong type returns an empty function, and the setting is then listed as unbound.
 */
#include "app/config/SettingBindings.h"

#include "app/config/ColourSwatch.h"
#include "app/config/RadioGroup.h"
#include "app/config/TableEditor.h"
#include "core/Cp1251.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace lorventa::config {
namespace {

// What an adapter needs: the setting, its control, the settings, and whether a show is running
// (the control's change signals then write nothing back).
struct Target {
  const SettingSpec& setting;
  QWidget* control;
  Settings& settings;
  // Held by reference so that the connected lambdas see the current state of mShowing. A copy
  // would stay at the value it had while binding.
  const bool& showing;
};

using ShowFunction = std::function<void()>;

// Flags: check boxes, radio buttons, and group boxes with a check box in their caption.
ShowFunction BindFlag(const Target& t) {
  const auto key = static_cast<FlagSetting>(t.setting.slot);
  // The references are taken out of t because the lambdas outlive it. They refer to the Settings
  // object and to mShowing directly, so both must exist as long as the control can emit.
  Settings& settings = t.settings;
  const bool& showing = t.showing;
  if (auto* button = qobject_cast<QAbstractButton*>(t.control); button && button->isCheckable()) {
    QObject::connect(button, &QAbstractButton::toggled, [&settings, &showing, key](bool on) {
      if (!showing) {
        settings.SetFlag(key, on);
      }
    });
    return [button, &settings, key] { button->setChecked(settings.Flag(key)); };
  }
  // A group box is no QAbstractButton, so it needs its own branch although its toggled signal
  // works alike.
  if (auto* box = qobject_cast<QGroupBox*>(t.control); box && box->isCheckable()) {
    QObject::connect(box, &QGroupBox::toggled, [&settings, &showing, key](bool on) {
      if (!showing) {
        settings.SetFlag(key, on);
      }
    });
    return [box, &settings, key] { box->setChecked(settings.Flag(key)); };
  }
  return {};
}

ShowFunction BindChoice(const Target& t) {
  auto* group = qobject_cast<RadioGroup*>(t.control);
  // A group whose button count differs from the schema is refused, since an index could then name
  // a choice that the setting does not have, or the reverse.
  if (group == nullptr || group->Count() != t.setting.choiceCount) {
    return {};
  }
  const auto key = static_cast<ChoiceSetting>(t.setting.slot);
  Settings& settings = t.settings;
  const bool& showing = t.showing;
  QObject::connect(group, &RadioGroup::IndexChanged, [&settings, &showing, key](int index) {
    if (!showing) {
      settings.SetChoice(key, index);
    }
  });
  return [group, &settings, key] { group->SetIndex(settings.Choice(key)); };
}

// Integer texts, real texts and texts share their controls: an edit field, or a combo box whose
// text may be one of its items or any other.
ShowFunction BindTextControl(const Target& t,
                             std::function<const std::string&()> read,
                             std::function<void(std::string)> write) {
  const bool& showing = t.showing;
  if (auto* field = qobject_cast<QLineEdit*>(t.control)) {
    // The text is stored at every keystroke, unchecked. Ranges are applied later, when
    // TConfig::FieldExit puts a corrected text into the field and this same signal stores it.
    QObject::connect(field, &QLineEdit::textChanged, [&showing, write](const QString& text) {
      if (!showing) {
        write(SettingBindings::ToSetting(text));
      }
    });
    return [field, read] { field->setText(SettingBindings::FromSetting(read())); };
  }
  // Only an editable box qualifies, because a stored text that is not among the items could not be
  // shown otherwise.
  if (auto* box = qobject_cast<QComboBox*>(t.control); box && box->isEditable()) {
    QObject::connect(box, &QComboBox::currentTextChanged, [&showing, write](const QString& text) {
      if (!showing) {
        write(SettingBindings::ToSetting(text));
      }
    });
    return [box, read] {
      const QString text = SettingBindings::FromSetting(read());
      const int item = box->findText(text, Qt::MatchExactly);
      // Selecting the item keeps the list's current entry in step with the text. The edit text is
      // set in either case, so a font name missing from the list still appears.
      if (item >= 0) {
        box->setCurrentIndex(item);
      }
      box->setEditText(text);
    };
  }
  return {};
}

// One template serves the integer, real and plain texts. The accessor pair is fixed by the
// template arguments, and the schema slot becomes the key of the matching enum.
template <class Key,
          const std::string& (Settings::*Read)(Key) const,
          void (Settings::*Write)(Key, std::string)>
ShowFunction BindTextKind(const Target& t) {
  const auto key = static_cast<Key>(t.setting.slot);
  Settings& settings = t.settings;
  return BindTextControl(
      t, [&settings, key]() -> const std::string& { return (settings.*Read)(key); },
      [&settings, key](std::string text) { (settings.*Write)(key, std::move(text)); });
}

ShowFunction BindColour(const Target& t) {
  auto* swatch = qobject_cast<ColourSwatch*>(t.control);
  if (swatch == nullptr) {
    return {};
  }
  const auto key = static_cast<ColourSetting>(t.setting.slot);
  Settings& settings = t.settings;
  const bool& showing = t.showing;
  // Covers a colour the person has picked as well, since TConfig::PickColour only sets it on the
  // swatch and leaves the storing to this handler.
  QObject::connect(swatch, &ColourSwatch::ColourChanged,
                   [&settings, &showing, key](std::int32_t colour) {
                     if (!showing) {
                       settings.SetColour(key, colour);
                     }
                   });
  return [swatch, &settings, key] { swatch->SetColour(settings.Colour(key)); };
}

// The two row types name their value differently; this pair of overloads lets BindTable read
// either of them.
const std::string& ValueOf(const CharTableRow& row) {
  return row.replacement;
}
const std::string& ValueOf(const MappingRow& row) {
  return row.value;
}

// Both kinds of table: rows with an empty key are not stored.
template <class Rows>
ShowFunction BindTable(const Target& t, TableKeys keys, Rows& rows) {
  auto* editor = qobject_cast<TableEditor*>(t.control);
  // The editor must also have the expected key type, so a word table cannot be bound to a
  // character setting.
  if (editor == nullptr || editor->Keys() != keys) {
    return {};
  }
  const bool& showing = t.showing;
  QObject::connect(editor, &TableEditor::RowsChanged, [editor, &rows, &showing] {
    if (showing) {
      return;
    }
    // The stored table is rebuilt from the editor at each change, in the editor's order. With the
    // rows (A, 1), (empty, 2), (B, 3) it ends up holding A and B; the middle row stays in the
    // editor until it is given a key.
    rows.clear();
    for (const auto& [key, value] : editor->Rows()) {
      if (!key.isEmpty()) {
        rows.push_back({SettingBindings::ToSetting(key), SettingBindings::ToSetting(value)});
      }
    }
  });
  return [editor, &rows] {
    std::vector<TableEditor::Row> shown;
    shown.reserve(rows.size());
    for (const auto& row : rows) {
      shown.emplace_back(SettingBindings::FromSetting(row.key),
                         SettingBindings::FromSetting(ValueOf(row)));
    }
    editor->SetRows(shown);
  };
}

}  // namespace

// The form must already hold all its controls, as each is searched for once, here. Both the form
// and the settings are used through pointers and references afterwards and have to outlive their
// use by the bindings.
SettingBindings::SettingBindings(QWidget& form, Settings& settings) : mSettings(settings) {
  for (const SettingSpec& setting : SettingsSchema()) {
    auto* control = form.findChild<QWidget*>(
        QString::fromLatin1(setting.control.data(), setting.control.size()));
    ShowFunction show;
    if (control != nullptr) {
      // The target lives for one pass of the loop; adapters may copy what it refers to but must
      // not keep the target itself.
      const Target target{setting, control, mSettings, mShowing};
      // The slot is a plain number that gets its meaning from the kind: each case casts it to the
      // enum of that kind, so kind and slot have to agree in the schema.
      switch (setting.kind) {
        case SettingKind::Flag:
          show = BindFlag(target);
          break;
        case SettingKind::Choice:
          show = BindChoice(target);
          break;
        case SettingKind::IntegerText:
          show = BindTextKind<IntegerSetting, &Settings::IntegerText, &Settings::SetIntegerText>(
              target);
          break;
        case SettingKind::RealText:
          show = BindTextKind<RealSetting, &Settings::RealText, &Settings::SetRealText>(target);
          break;
        case SettingKind::Text:
          show = BindTextKind<TextSetting, &Settings::Text, &Settings::SetText>(target);
          break;
        case SettingKind::Colour:
          show = BindColour(target);
          break;
        case SettingKind::CharacterTable:
          show = BindTable(target, TableKeys::Characters,
                           mSettings.Table(static_cast<CharTableSetting>(setting.slot)));
          break;
        case SettingKind::WordMapping:
          show = BindTable(target, TableKeys::Words,
                           mSettings.Mapping(static_cast<MappingSetting>(setting.slot)));
          break;
      }
    }
    if (show) {
      // The address of the schema entry is kept and serves as the binding's identity.
      mBindings.push_back({&setting, control, std::move(show)});
    } else {
      mUnbound.push_back(setting.control);
    }
  }
}

void SettingBindings::ShowAll() {
  // Raised over the whole pass, because showing one value can make the dialog's reactions touch
  // other controls.
  mShowing = true;
  for (const Binding& binding : mBindings) {
    binding.show();
  }
  mShowing = false;
}

void SettingBindings::Show(const SettingSpec& setting) {
  for (const Binding& binding : mBindings) {
    // Compared by address, so callers must pass the entry from SettingsSchema() itself; an equal
    // copy would match nothing.
    if (binding.setting == &setting) {
      mShowing = true;
      binding.show();
      mShowing = false;
    }
  }
}

QWidget* SettingBindings::ControlOf(const SettingSpec& setting) const {
  for (const Binding& binding : mBindings) {
    if (binding.setting == &setting) {
      return binding.control;
    }
  }
  return nullptr;
}

const SettingSpec* SettingBindings::SettingOf(const QObject* control) const {
  for (const Binding& binding : mBindings) {
    if (binding.control == control) {
      return binding.setting;
    }
  }
  return nullptr;
}

// Goes through UTF-8 because that is what the converter in core yields and what QString reads from
// a std::string.
QString SettingBindings::FromSetting(const std::string& cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

std::string SettingBindings::ToSetting(const QString& text) {
  return Utf8ToCp1251(text.toStdString());
}

}  // namespace lorventa::config
