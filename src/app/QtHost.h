#pragma once
// The Host of the desktop program: the main window's status panel and gauge, its panes growing
// while a library is read, and the program's modal windows for questions, results and errors.
// The window is let paint between records, but never so often that painting dominates a read.

#include "workflow/Host.h"

#include <QElapsedTimer>
#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace lorventa {

class LibraryPanes;
class TConfirm;
class TMessageWindow;
namespace config {
class TAskCentrLib;
}  // namespace config

class QtHost : public Host {
 public:
  QtHost(QWidget& window, LibraryPanes& panes, QLabel& statusPanel, QProgressBar& progressBar);

  void AttachWindows(TConfirm* confirm, TMessageWindow* messageWindow);
  void AttachPartitionReminder(config::TAskCentrLib* reminder) { mAskCentrLib = reminder; }

  // While on, an error box with the same text as the one shown last is not shown again (the
  // settings are loaded on every activation, and every box closed activates the window again).
  void SetRepeatedErrorsShownOnce(bool on) { mRepeatedErrorsOnce = on; }
  void ForgetLastError() { mLastError.clear(); }

  // Shows in the panes every record the read has appended so far; the window calls it when Open
  // returns, and every box does before it comes up.
  void ShowRecordsRead();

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
  void RecordsAppended() override;

 private:
  // Painting, at most once per interval.
  void LetPaint();

  QWidget& mWindow;
  LibraryPanes& mPanes;
  QLabel& mStatusPanel;
  QProgressBar& mProgressBar;
  TConfirm* mConfirm = nullptr;
  TMessageWindow* mMessageWindow = nullptr;
  config::TAskCentrLib* mAskCentrLib = nullptr;

  QElapsedTimer mRepaintClock;
  bool mRecordsPending = false;  // records came in that the panes do not show yet
  bool mRepeatedErrorsOnce = false;
  QString mLastError;
};

}  // namespace lorventa
