// The desktop program: Russian Qt texts, the windows created once, then the message loop. For the
// screenshots in the documentation only, LORVENTA_SCREENSHOT=library.lia:image.png opens the
// library, saves a picture of the main window and ends; LORVENTA_CONFIG_SCREENSHOTS=folder then
// also saves a picture of every page of the settings dialog, showing the default settings, and
// LORVENTA_PREVIEW_SCREENSHOT=image.png one of the screen with a cell and a symbol preview open.

#include "app/FileDialogs.h"
#include "app/ProgramWindows.h"
#include "app/preview/PreviewScreenshot.h"
#include "core/ThreadPool.h"
#include "platform/qt/QtImageWriter.h"
#include "workflow/BuiltInTargets.h"
#include "workflow/Document.h"
#include "workflow/ImageSetTarget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <exception>

namespace {

// Every page and sub-page of the settings dialog, shown without waiting, as it opens from the menu.
bool TakeConfigScreenshots(lorventa::ProgramWindows& windows, const QString& folder) {
  struct Shot {
    int page;
    const char* tabs;
    int tab;
    const char* file;
  };
  static constexpr Shot kShots[] = {
      {0, nullptr,  0, "config-common.png"            },
      {1, "Tab_MG", 0, "config-expedition-main.png"   },
      {1, "Tab_MG", 1, "config-expedition-cells.png"  },
      {1, "Tab_MG", 2, "config-expedition-symbols.png"},
      {1, "Tab_MG", 3, "config-expedition-parts.png"  },
      {2, "Tab_PS", 0, "config-pads-main.png"         },
      {2, "Tab_PS", 1, "config-pads-cells.png"        },
      {2, "Tab_PS", 2, "config-pads-symbols.png"      },
      {2, "Tab_PS", 3, "config-pads-parts.png"        },
      {3, "Tab_KI", 0, "config-kicad-main.png"        },
      {3, "Tab_KI", 1, "config-kicad-parts.png"       },
      {3, "Tab_KI", 2, "config-kicad-modules.png"     },
  };
  windows.lorventa().FormActivate();
  lorventa::config::TConfig& dialog = windows.config();
  dialog.ShowSettings();
  dialog.show();
  bool saved = true;
  for (const Shot& shot : kShots) {
    dialog.findChild<QTabWidget*>(QStringLiteral("SelectCAD"))->setCurrentIndex(shot.page);
    if (shot.tabs != nullptr) {
      dialog.findChild<QTabWidget*>(QString::fromLatin1(shot.tabs))->setCurrentIndex(shot.tab);
    }
    QCoreApplication::processEvents();
    saved = dialog.grab().save(QDir(folder).filePath(QString::fromLatin1(shot.file))) && saved;
  }
  dialog.hide();
  return saved;
}

void TakeScreenshot(lorventa::ProgramWindows& windows, const QString& request) {
  lorventa::TLorventa& window = windows.lorventa();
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
  QTimer::singleShot(300, &window, [&windows, image] {
    bool saved = windows.lorventa().grab().save(image);
    const QString configFolder = qEnvironmentVariable("LORVENTA_CONFIG_SCREENSHOTS");
    if (!configFolder.isEmpty()) {
      saved = TakeConfigScreenshots(windows, configFolder) && saved;
    }
    const QString previews = qEnvironmentVariable("LORVENTA_PREVIEW_SCREENSHOT");
    if (!previews.isEmpty()) {
      saved = lorventa::preview::TakePreviewScreenshot(windows, 1, 0, previews) && saved;
    }
    QCoreApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  lorventa::ConfigureApplication(application);

  try {
    lorventa::Document document;
    document.threads = lorventa::ThreadPool::Cores();
    // The pictures of the settings dialog show the defaults, whatever the settings file holds.
    QTemporaryDir screenshotSettings;
    if (!qEnvironmentVariableIsEmpty("LORVENTA_CONFIG_SCREENSHOTS")
        && screenshotSettings.isValid()) {
      document.settingsFile =
          QFile::encodeName(screenshotSettings.filePath(QStringLiteral("lorventa.ini")))
              .toStdString();
    }
    lorventa::QtFileDialogs dialogs;
    lorventa::qt::QtImageWriter images;
    lorventa::SaveTargets targets = lorventa::BuiltInSaveTargets();
    lorventa::RegisterImageSetTarget(targets, images);
    lorventa::ProgramWindows windows(document, dialogs, targets);
    windows.lorventa().show();

    const QString screenshot = qEnvironmentVariable("LORVENTA_SCREENSHOT");
    if (!screenshot.isEmpty()) {
      QTimer::singleShot(200, &windows.lorventa(),
                         [&windows, screenshot] { TakeScreenshot(windows, screenshot); });
    }
    return application.exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Ошибка"), QString::fromUtf8(error.what()));
    return 1;
  }
}
