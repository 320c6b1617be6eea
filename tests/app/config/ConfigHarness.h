#pragma once
// The settings dialog on its own, on Qt's off-screen platform, over a settings file of the
// running test's own: the file starts as a first start writes it.

#include "app/GuiHarness.h"
#include "app/config/TConfig.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/SettingsLocation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace lorventa::test {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ConfigDialogFixture : public testing::Test {
 protected:
  ConfigDialogFixture() {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    document.settingsFile = folder / "lorventa.ini";
  }
  ~ConfigDialogFixture() override { std::filesystem::remove_all(folder); }

  void SetUp() override {
    ASSERT_TRUE(LoadDocumentSettings(document, host));
    dialog.ShowSettings();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }

  template <class T>
  T* Find(const char* name) {
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
      throw std::runtime_error(std::string("no widget ") + name);
    }
    return found;
  }
  QLineEdit* Field(const char* name) { return Find<QLineEdit>(name); }
  void Click(const char* button) { Find<QPushButton>(button)->click(); }

  // Brings the page and sub-page that hold the widget to the front, so it can take the focus.
  void Reveal(QWidget* widget) {
    for (QWidget* child = widget; child != nullptr; child = child->parentWidget()) {
      if (auto* tabs = qobject_cast<QTabWidget*>(
              child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr)) {
        const int page = tabs->indexOf(child);
        if (page >= 0) {
          tabs->setCurrentIndex(page);
        }
      }
    }
  }
  // Types a text into a field and leaves it for another field, as the person would.
  void TypeAndLeave(const char* name, const QString& text) {
    QLineEdit* field = Field(name);
    Reveal(field);
    field->setFocus();
    field->setText(text);
    Find<QPushButton>("Default")->setFocus();
  }
  std::string FileText() { return ReadBytes(document.settingsFile); }

  // First, so the application exists before any widget.
  QApplication& application = GuiApplication();
  std::filesystem::path folder = TestTempPath("");
  Document document;
  ScriptedHost host;
  config::TConfig dialog{document, host, nullptr};
  ModalAnswers modals;
};

}  // namespace lorventa::test
