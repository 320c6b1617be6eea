#pragma once
// The main window: its menus and tool bar, the commands they run (Open, Save, the tools, Exit,
// the about box), the status bar, and which commands a library enables. The panes are
// LibraryPanes; the person is reached through QtHost, which every command is handed.

#include "app/LibraryPanes.h"
#include "app/QtHost.h"
#include "workflow/Document.h"
#include "workflow/SaveTargets.h"

#include <QMainWindow>

#include <array>
#include <expected>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace lorventa {

class FileDialogs;
class TConfirm;
class TExitConfirm;
class TMessageWindow;
namespace preview {
class PreviewWindows;
}  // namespace preview
namespace config {
class TAskCentrLib;
class TConfig;
}  // namespace config

class TLorventa : public QMainWindow {
  Q_OBJECT
  // Whether moving the mouse over the panes may show previews; off while a library is read.
  Q_PROPERTY(bool hintsEnabled READ HintsEnabled WRITE SetHintsEnabled)

 public:
  TLorventa(Document& document, FileDialogs& dialogs, const SaveTargets& targets);
  ~TLorventa() override;

  // The windows the program creates once at start; the main window comes first.
  void AttachWindows(TConfirm* confirm, TExitConfirm* exitConfirm, TMessageWindow* messageWindow);
  // The settings dialog, which the menu "Настройка" opens.
  void AttachConfig(config::TConfig* config) { mConfig = config; }
  void AttachPartitionReminder(config::TAskCentrLib* reminder);
  // The preview windows, which the panes' mouse moves and the Cells pane's wheel are forwarded to.
  void AttachPreviews(preview::PreviewWindows* previews);
  // How the program ends on a fatal condition or a confirmed Exit; QCoreApplication::exit by
  // default.
  void SetEndProgram(std::function<void(int)> endProgram) { mEndProgram = std::move(endProgram); }

  Host& host() { return *mHost; }
  LibraryPanes& panes() { return *mPanes; }

  bool HintsEnabled() const { return mHintsEnabled; }
  void SetHintsEnabled(bool on) { mHintsEnabled = on; }

  // Opens this library as a chosen file would be (used by Open after its dialog).
  void OpenLibraryFile(const QString& path);
  QString StatusText() const;

 public slots:
  void FormActivate();
  void OpenClick();
  void SaveFilesClick();
  void ExitClick();
  void HelpClick();
  void LibValidateClick();
  void MG_FiltersClick();
  void PS_FiltersClick();
  void KI_FiltersClick();

  // Forwarded to the preview windows while previews are enabled.
  void PartsMouseMove(int row, QPoint globalPosition);
  void CellsMouseMove(int row, QPoint globalPosition);
  void SymbolsMouseMove(int row, QPoint globalPosition);
  void GB1MouseMove(QPoint globalPosition);
  bool FormMouseWheel(int row, int delta, QPoint globalPosition);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The menu bar in its order, then the tool bar, whose buttons share the menus' actions.
  void BuildMenus();
  void BuildFileMenu();
  void BuildServiceMenu();
  void BuildConfigMenu();
  void BuildHelpMenu();
  void BuildToolBar();
  QToolButton* AddToolButton(const char* name,
                             const QIcon& icon,
                             const QString& text,
                             const QString& hint);
  void BuildStatusBar();

  void RunSaveDialog(int filterIndex);
  void ResetForOpen(const QString& libraryName);
  void EnableLibraryCommands(bool on);
  void UpdateMinimumSize();
  void EndProgram(int code);
  void AfterTool(const std::expected<void, Fatal>& result);

  Document& mDocument;
  FileDialogs& mDialogs;
  const SaveTargets& mTargets;
  TExitConfirm* mExitConfirm = nullptr;
  config::TConfig* mConfig = nullptr;
  preview::PreviewWindows* mPreviews = nullptr;
  std::function<void(int)> mEndProgram;

  LibraryPanes* mPanes = nullptr;
  QLabel* mStatusPanel = nullptr;
  QProgressBar* mProgressBar = nullptr;
  std::unique_ptr<QtHost> mHost;

  QToolBar* mToolBar = nullptr;
  QAction* mOpen = nullptr;
  QAction* mExit = nullptr;
  QMenu* mSaveAs = nullptr;
  QToolButton* mSaveFiles = nullptr;
  QAction* mLibValidate = nullptr;
  QToolButton* mLibValidateButton = nullptr;
  QMenu* mFilters = nullptr;
  QToolButton* mFiltersButton = nullptr;
  std::array<QAction*, 3> mFilterItems{};  // Expedition, PADS, KiCad

  // The save dialog proposes this path with the extension of the file type it opens on: the
  // library's folder and name after an Open, the last chosen path after a Save.
  QString mSaveBase = QStringLiteral("qwerty");
  int mSaveFilterIndex = 1;  // the save dialog's file type, numbered from 1 as the targets
  bool mHintsEnabled = false;
  // Activation follows the closing of every box; a second one while the first loads the settings
  // is not run.
  bool mActivating = false;
};

// The main window's title: the program's name once, after the library's when one is open.
QString MainWindowTitle(const QString& libraryName);

}  // namespace lorventa
