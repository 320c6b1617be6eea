/*
 * Creates the main window, hangs the other windows on it as Qt children and then hands it pointers
 * to them, so the main window exists before the dialogs it uses. It also loads Qt's Russian texts
 * and sets up the application object.
 */
#include "app/ProgramWindows.h"

#include "app/preview/ToolTipRules.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lorventa {

// Members are initialised in header order, so mLorventa has to stay first there: the others take
// it as parent, and mConfig takes its host() too.
ProgramWindows::ProgramWindows(Document& document, FileDialogs& dialogs, const SaveTargets& targets)
    : mLorventa(std::make_unique<TLorventa>(document, dialogs, targets)),
      mConfig(new config::TConfig(document, mLorventa->host(), mLorventa.get())),
      mAskCentrLib(new config::TAskCentrLib(mLorventa.get())),
      mConfirm(new TConfirm(mLorventa.get())),
      mExitConfirm(new TExitConfirm(mLorventa.get())),
      mMessageWindow(new TMessageWindow(mLorventa.get())),
      mPreviews(new preview::PreviewWindows(document, mLorventa.get())) {
  mLorventa->AttachWindows(mConfirm, mExitConfirm, mMessageWindow);
  mLorventa->AttachConfig(mConfig);
  mLorventa->AttachPartitionReminder(mAskCentrLib);
  mLorventa->AttachPreviews(mPreviews);
  QObject::connect(mConfig, &config::TConfig::AlphaBlendChanged, mPreviews,
                   &preview::PreviewWindows::SetTranslucent);
}

bool LoadRussianTranslations(QApplication& application) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto* translator = new QTranslator(&application);
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!translator->load(QStringLiteral("qtbase_ru"), folder)) {
    // The application is already the parent, so an unloaded translator would otherwise linger
    // until exit.
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

void ConfigureApplication(QApplication& application) {
  QApplication::setApplicationName(QStringLiteral("Lorventa"));
  LoadRussianTranslations(application);
  preview::ApplyToolTipRules(application);
}

}  // namespace lorventa
