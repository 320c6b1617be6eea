#pragma once
// The program's windows, created once at start in their fixed order and reused for the whole run:
// the main window, the settings dialog, the partition reminder, the overwrite question, the exit
// question, the result window and the three preview windows. The desktop
// program and the GUI tests assemble the program the same way through this.

#include "app/TConfirm.h"
#include "app/TExitConfirm.h"
#include "app/TLorventa.h"
#include "app/TMessageWindow.h"
#include "app/config/TAskCentrLib.h"
#include "app/config/TConfig.h"
#include "app/preview/PreviewWindows.h"

#include <memory>

class QApplication;

namespace lorventa {

class ProgramWindows {
 public:
  ProgramWindows(Document& document, FileDialogs& dialogs, const SaveTargets& targets);

  TLorventa& lorventa() { return *mLorventa; }
  config::TConfig& config() { return *mConfig; }
  config::TAskCentrLib& askCentrLib() { return *mAskCentrLib; }
  TConfirm& confirm() { return *mConfirm; }
  TExitConfirm& exitConfirm() { return *mExitConfirm; }
  TMessageWindow& messageWindow() { return *mMessageWindow; }
  preview::PreviewWindows& previews() { return *mPreviews; }

 private:
  std::unique_ptr<TLorventa> mLorventa;
  // Owned by the main window as Qt children; kept here only for access.
  config::TConfig* mConfig;
  config::TAskCentrLib* mAskCentrLib;
  TConfirm* mConfirm;
  TExitConfirm* mExitConfirm;
  TMessageWindow* mMessageWindow;
  preview::PreviewWindows* mPreviews;
};

// Qt's own texts (standard buttons, file dialogs) in Russian; false when the translation files
// are not installed.
bool LoadRussianTranslations(QApplication& application);

// The program's name and Russian texts. No display name is set: Qt would append it to every
// window title, and the main window's title already names the program once.
void ConfigureApplication(QApplication& application);

}  // namespace lorventa
