#pragma once
// The desktop program assembled as main() assembles it, on Qt's off-screen platform, with file
// dialogs answered by the test and modal windows answered from inside their event loops.

#include "app/FileDialogs.h"
#include "app/ProgramWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorventa::test {

inline std::string TestName() {
  return testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The program's texts are UTF-8 literals.
inline QString Q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

inline QApplication& GuiApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own clean-up routines must not run during static destruction.
  static QApplication* application = [] {
    auto* created = new QApplication(argc, argv);
    ConfigureApplication(*created);
    return created;
  }();
  return *application;
}

class FakeFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenLibraryFile(QWidget*, const QString& filter) override {
    openFilters.push_back(filter);
    if (openAnswers.empty()) {
      return std::nullopt;
    }
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }
  std::optional<SaveDialogAnswer> SaveFile(QWidget*, const SaveDialogRequest& request) override {
    saveRequests.push_back(request);
    if (saveAnswers.empty()) {
      return std::nullopt;
    }
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }

  std::deque<std::optional<QString>> openAnswers;
  std::vector<QString> openFilters;
  std::deque<std::optional<SaveDialogAnswer>> saveAnswers;
  std::vector<SaveDialogRequest> saveRequests;
};

// Answers modal windows in the order they come up. A modal window with no answer left is
// rejected and counted, so a test never hangs on an unexpected question.
class ModalAnswers {
 public:
  using Answer = std::function<void(QWidget*)>;

  ModalAnswers() {
    mTimer.setInterval(5);
    QObject::connect(&mTimer, &QTimer::timeout, [this] { Poll(); });
    mTimer.start();
  }

  void Then(Answer answer) { mAnswers.push_back(std::move(answer)); }
  void ThenClick(const char* buttonName) {
    Then([buttonName](QWidget* modal) {
      modal->findChild<QPushButton*>(QString::fromLatin1(buttonName))->click();
    });
  }
  // Closes the window as its close box would.
  void ThenClose() {
    Then([](QWidget* modal) { modal->close(); });
  }

  std::size_t Pending() const { return mAnswers.size(); }
  std::vector<QString> seen;  // objectName of every modal window, in order
  int unexpected = 0;

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      return;
    }
    seen.push_back(modal->objectName());
    if (mAnswers.empty()) {
      ++unexpected;
      modal->close();
      return;
    }
    Answer answer = std::move(mAnswers.front());
    mAnswers.pop_front();
    answer(modal);
  }

  QTimer mTimer;
  std::deque<Answer> mAnswers;
};

inline QString FixturePath(const char* name) {
  return QString::fromUtf8(LORVENTA_FIXTURES) + QStringLiteral("/app/") + QString::fromUtf8(name);
}

// A copy of a fixture in a fresh folder, since Open writes its log beside the library.
inline QString FixtureCopy(const char* name, const std::string& folderName) {
  const auto folder = std::filesystem::temp_directory_path() / ("lorventa_gui_" + folderName);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto target = folder / name;
  std::filesystem::copy_file(FixturePath(name).toStdString(), target);
  return QString::fromStdString(target.string());
}

class Program {
 public:
  explicit Program(const SaveTargets& targets = SaveTargets{})
      : mTargets(targets), mWindows(mDocument, dialogs, mTargets) {
    window().SetEndProgram([this](int code) { endCodes.push_back(code); });
    // Activation loads the settings; keep them away from the build tree and the home folder.
    const auto settings = std::filesystem::temp_directory_path() / "lorventa_gui_settings";
    std::filesystem::create_directories(settings);
    mDocument.settingsFile = settings / "lorventa.ini";
    window().show();
  }

  TLorventa& window() { return mWindows.lorventa(); }
  ProgramWindows& windows() { return mWindows; }
  Document& document() { return mDocument; }

  template <class T>
  T* Find(const char* name) {
    T* found = window().findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
      throw std::runtime_error(std::string("no widget ") + name);
    }
    return found;
  }
  QListView* List(const char* name) { return Find<QListView>(name); }
  QString Title(const char* name) { return Find<QLabel>(name)->text(); }
  Qt::CheckState AllState(const char* name) { return Find<QCheckBox>(name)->checkState(); }

  QModelIndex Row(const char* list, int row) { return List(list)->model()->index(row, 0); }
  std::vector<QString> Rows(const char* list) {
    std::vector<QString> rows;
    for (int i = 0; i < List(list)->model()->rowCount(); ++i) {
      rows.push_back(Row(list, i).data().toString());
    }
    return rows;
  }
  // The rows that are checked, by text.
  std::vector<QString> Checked(const char* list) {
    std::vector<QString> rows;
    for (int i = 0; i < List(list)->model()->rowCount(); ++i) {
      if (Row(list, i).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked) {
        rows.push_back(Row(list, i).data().toString());
      }
    }
    return rows;
  }
  // Toggles a row's check the way a click on its box does: the view's delegate sets the check
  // state in the model.
  void SetRow(const char* list, int row, bool on) {
    List(list)->model()->setData(Row(list, row), on ? Qt::Checked : Qt::Unchecked,
                                 Qt::CheckStateRole);
  }

  // Opens through the Open command with the dialog answered by path; the result window is
  // confirmed with its button.
  void Open(const QString& path) {
    dialogs.openAnswers.push_back(path);
    modals.Then([this](QWidget* modal) {
      auto* ok = modal->findChild<QPushButton*>(QStringLiteral("B_OK"));
      if (ok == nullptr) {  // not the result window: an error box
        ADD_FAILURE() << "unexpected " << modal->objectName().toStdString() << ": "
                      << qobject_cast<QMessageBox*>(modal)->text().toStdString();
        modal->close();
        return;
      }
      results.push_back(modal->findChild<QLabel*>(QStringLiteral("Text"))->text());
      ok->click();
    });
    window().OpenClick();
  }

  // First, so the application exists before any object of the test.
  QApplication& application = GuiApplication();
  FakeFileDialogs dialogs;
  ModalAnswers modals;
  std::vector<QString> results;
  std::vector<int> endCodes;

 private:
  Document mDocument;
  SaveTargets mTargets;
  ProgramWindows mWindows;
};

}  // namespace lorventa::test
