#pragma once
// The main window: Open, the four check-list panes with their counts, "all" boxes and linking
// titles, Save dispatch, Tools, Exit. It is the Host of every command it runs. Row i of a pane is
// record i of its collection, and its check mark is document.selection at i: the two never differ
// once a handler returns.

#include "workflow/Document.h"
#include "workflow/Host.h"
#include "workflow/OpenLibrary.h"
#include "workflow/SaveTargets.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <expected>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QToolButton;

namespace lorventa {

class FileDialogs;
class TConfirm;
class TExitConfirm;
class TMessageWindow;
namespace config {
class TAskCentrLib;
class TConfig;
}  // namespace config

enum class PaneId { Parts = 0, Cells = 1, Pads = 2, Symbols = 3 };

class TLorventa : public QMainWindow, public Host {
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
  void AttachPartitionReminder(config::TAskCentrLib* reminder) { mAskCentrLib = reminder; }
  // How the program ends on a fatal condition or a confirmed Exit; QCoreApplication::exit by
  // default.
  void SetEndProgram(std::function<void(int)> endProgram) { mEndProgram = std::move(endProgram); }

  bool HintsEnabled() const { return mHintsEnabled; }
  void SetHintsEnabled(bool on) { mHintsEnabled = on; }

  // Opens this library as a chosen file would be (used by Open after its dialog).
  void OpenLibraryFile(const QString& path);
  QString StatusText() const;

  // Host
  void SetStatusText(std::string_view text) override;
  void Repaint() override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  void StepProgress() override;
  OverwriteAnswer ConfirmOverwrite(const std::filesystem::path& file,
                                   std::string_view question) override;
  void ShowResult(std::string_view text) override;
  void ShowError(std::string_view text) override;
  void ShowMessage(std::string_view text) override;
  std::optional<PartitionNameAnswer> AskPartitionName(const std::string& name) override;
  void RecordRead(const Library& library, bool padStylesSorted) override;

 public slots:
  void FormActivate();
  void FormResize();
  void OpenClick();
  void SaveFilesClick();
  void ExitClick();
  void HelpClick();
  void LibValidateClick();
  void MG_FiltersClick();
  void PS_FiltersClick();
  void KI_FiltersClick();

  void PartsClickCheck();
  void CellsClickCheck();
  void PadsClickCheck();
  void SymbolsClickCheck();
  void AllPartsClick();
  void AllCellsClick();
  void AllPadsClick();
  void AllSymbolsClick();
  void PartsDblClick();
  void CellsDblClick();
  void PadsDblClick();
  void SymbolsDblClick();
  void PartsLabelDblClick();
  void CellsLabelDblClick();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pane {
    QListWidget* list = nullptr;
    QLabel* label = nullptr;
    QCheckBox* all = nullptr;
    const char* titleFormat = nullptr;
    // Cleared before the program changes the "all" box, so the change it raises is ignored.
    bool allMark = true;
    bool linking = false;  // only the Parts and Cells titles ever carry it
    int titleRows = 0;     // the row count the title shows while a library is read
  };

  void BuildMenus();
  void BuildPanes();
  Pane& PaneOf(PaneId id) { return mPanes[static_cast<int>(id)]; }
  std::vector<bool>& ChecksOf(PaneId id);

  void RunSaveDialog(int filterIndex);
  void ResetForOpen(const QString& libraryName);
  void EnableLibraryCommands(bool on);
  void EndProgram(int code);
  void AfterTool(const std::expected<void, Fatal>& result);

  // Pane rows
  // Adds a checked row for every record a command appended since the pane was last filled.
  void GrowPanes(const Library& library);
  void SetRowChecks(PaneId id, const std::vector<bool>& checks);
  void RowToggled(PaneId id, int row);
  void RefreshCount(PaneId id);
  void SetAllState(PaneId id, Qt::CheckState state);
  void AllClick(PaneId id);
  void InvertAll(PaneId id);
  void LinkAfterChange(PaneId id);
  void PropagateFromParts();
  void PropagateFromCells();
  void SetLinking(PaneId id, bool on);

  Document& mDocument;
  FileDialogs& mDialogs;
  const SaveTargets& mTargets;
  TConfirm* mConfirm = nullptr;
  TExitConfirm* mExitConfirm = nullptr;
  TMessageWindow* mMessageWindow = nullptr;
  config::TConfig* mConfig = nullptr;
  config::TAskCentrLib* mAskCentrLib = nullptr;
  std::function<void(int)> mEndProgram;

  std::array<Pane, 4> mPanes;
  QGroupBox* mGroupBox = nullptr;
  QLabel* mStatusPanel = nullptr;
  QProgressBar* mProgressBar = nullptr;

  QMenu* mSaveAs = nullptr;
  QToolButton* mSaveFiles = nullptr;
  QAction* mLibValidate = nullptr;
  QToolButton* mLibValidateButton = nullptr;
  QMenu* mFilters = nullptr;
  QToolButton* mFiltersButton = nullptr;
  std::array<QAction*, 3> mFilterItems{};  // Expedition, PADS, KiCad

  QString mSaveFileName = QStringLiteral("qwerty");
  int mSaveFilterIndex = 1;  // the save dialog's file type, numbered from 1 as the targets
  bool mHintsEnabled = false;
  bool mFilling = false;  // rows are being added or set by the program
  QElapsedTimer mRepaintClock;
  // Activation follows the closing of every box, so a settings file that cannot be read is
  // reported once per distinct failure, not after each activation.
  bool mActivating = false;
  QString mActivationError;
};

}  // namespace lorventa
