/*
 * Carries a running command's progress, questions and messages to the widgets. Appended records
 * are just marked as pending; LetPaint shows them once the interval has passed, and questions,
 * results and error boxes bring the panes up to date first through ShowRecordsRead. The dialogs
 * are attached after construction, so questions have an answer ready for a dialog that is still
 * null.
 */
#include "app/QtHost.h"

#include "app/LibraryPanes.h"
#include "app/TConfirm.h"
#include "app/TMessageWindow.h"
#include "app/config/TAskCentrLib.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>

#include <algorithm>

namespace lorventa {
namespace {

// Between two records the window is let paint at most this often: often enough for the lists and
// counts to grow visibly, rarely enough that painting never dominates reading a huge library.
constexpr qint64 kRepaintIntervalMs = 40;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtHost::QtHost(QWidget& window, LibraryPanes& panes, QLabel& statusPanel, QProgressBar& progressBar)
    : mWindow(window), mPanes(panes), mStatusPanel(statusPanel), mProgressBar(progressBar) {
  mRepaintClock.start();
}

void QtHost::AttachWindows(TConfirm* confirm, TMessageWindow* messageWindow) {
  mConfirm = confirm;
  mMessageWindow = messageWindow;
}

void QtHost::ShowRecordsRead() {
  if (mRecordsPending) {
    mRecordsPending = false;
    mPanes.ShowRowsRead();
  }
}

void QtHost::SetStatusText(std::string_view text) {
  mStatusPanel.setText(FromUtf8(text));
}

void QtHost::Repaint() {
  // A command may have appended records (pin-name agreement appends symbol copies).
  mPanes.SyncRows();
  LetPaint();
}

void QtHost::RecordsAppended() {
  mRecordsPending = true;
  LetPaint();
}

void QtHost::LetPaint() {
  // A record 10 ms after the last painting returns here and stays pending; the first one at 40 ms
  // or later paints for both. The clock restarts after the painting, so a slow repaint does not
  // use up the next interval.
  if (mRepaintClock.elapsed() < kRepaintIntervalMs) {
    return;
  }
  ShowRecordsRead();
  // User input stays queued, so a click or key cannot start a second command inside the running
  // one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  mRepaintClock.restart();
}

void QtHost::SetProgressMax(int maximum) {
  // A range of 0..0 would turn the bar into a busy indicator.
  mProgressBar.setRange(0, std::max(maximum, 1));
}

void QtHost::SetProgressPosition(int position) {
  mProgressBar.setValue(position);
}

void QtHost::StepProgress() {
  // The gauge stays at its maximum when more steps arrive than were announced.
  mProgressBar.setValue(std::min(mProgressBar.value() + 1, mProgressBar.maximum()));
}

OverwriteAnswer QtHost::ConfirmOverwrite(const std::filesystem::path&, std::string_view question) {
  if (mConfirm == nullptr) {
    // With nobody to ask, the answer is the one that keeps the existing file.
    return OverwriteAnswer::No;
  }
  ShowRecordsRead();
  return mConfirm->Ask(FromUtf8(question));
}

void QtHost::ShowResult(std::string_view text) {
  ShowRecordsRead();
  if (mMessageWindow != nullptr) {
    mMessageWindow->ShowMessage(FromUtf8(text));
  }
}

void QtHost::ShowError(std::string_view text) {
  ShowRecordsRead();
  const QString message = FromUtf8(text);
  // The last text is recorded in this mode alone, so an error shown by another command does not
  // silence one from loading the settings.
  if (mRepeatedErrorsOnce) {
    if (message == mLastError) {
      return;
    }
    mLastError = message;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Ошибка"), message, QMessageBox::Ok,
                  &mWindow);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.exec();
}

std::optional<PartitionNameAnswer> QtHost::AskPartitionName(const std::string& name) {
  if (mAskCentrLib == nullptr) {
    return std::nullopt;
  }
  ShowRecordsRead();
  return mAskCentrLib->Ask(name);
}

void QtHost::ShowMessage(std::string_view text) {
  ShowRecordsRead();
  QMessageBox box(QMessageBox::Information, QStringLiteral("Сообщение"), FromUtf8(text),
                  QMessageBox::Ok, &mWindow);
  box.setObjectName(QStringLiteral("MessageBox"));
  box.exec();
}

}  // namespace lorventa
