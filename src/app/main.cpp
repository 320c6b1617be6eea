// The desktop program: Russian Qt texts, the windows created once, then the message loop. For the
// screenshot in the documentation only, LORVENTA_SCREENSHOT=library.lia:image.png opens the
// library, saves a picture of the main window and ends.

#include "app/FileDialogs.h"
#include "app/ProgramWindows.h"
#include "platform/qt/QtImageWriter.h"
#include "workflow/BuiltInTargets.h"
#include "workflow/Document.h"
#include "workflow/ImageSetTarget.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <exception>

namespace {

void TakeScreenshot(lorventa::TLorventa& window, const QString& request) {
  const qsizetype colon = request.lastIndexOf(u':');
  if (colon <= 0) {
    QCoreApplication::exit(2);
    return;
  }
  const QString library = request.left(colon);
  const QString image = request.mid(colon + 1);
  // The result window is modal; close it as soon as it is up so Open returns.
  auto* closer = new QTimer(&window);
  QObject::connect(closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
    }
  });
  closer->start(100);
  window.OpenLibraryFile(library);
  closer->stop();
  QTimer::singleShot(300, &window, [&window, image] {
    const bool saved = window.grab().save(image);
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lorventa"));
  QApplication::setApplicationDisplayName(QStringLiteral("Lorventa"));
  lorventa::LoadRussianTranslations(application);

  try {
    lorventa::Document document;
    lorventa::QtFileDialogs dialogs;
    lorventa::qt::QtImageWriter images;
    lorventa::SaveTargets targets = lorventa::BuiltInSaveTargets();
    lorventa::RegisterImageSetTarget(targets, images);
    lorventa::ProgramWindows windows(document, dialogs, targets);
    windows.lorventa().show();

    const QString screenshot = qEnvironmentVariable("LORVENTA_SCREENSHOT");
    if (!screenshot.isEmpty()) {
      QTimer::singleShot(200, &windows.lorventa(), [&windows, screenshot] {
        TakeScreenshot(windows.lorventa(), screenshot);
      });
    }
    return application.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), QString::fromUtf8(error.what()));
    return 1;
  }
}
