#include "platform/qt/QtImageWriter.h"

#include "platform/qt/QtCanvas.h"

#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace lorventa::qt {
namespace {

// A program without a desktop session has no XDG_RUNTIME_DIR, and Qt says so on standard error
// each time it starts; the batch converter's output is for its user, so that remark is dropped.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths:"))) {
    return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

QtImageWriter::QtImageWriter() = default;

QtImageWriter::~QtImageWriter() {
  mFonts.reset();
  if (mApplication) {
    mApplication.reset();
    qInstallMessageHandler(mPreviousHandler);
  }
}

void QtImageWriter::EnsureApplication() {
  if (QCoreApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    mPreviousHandler = qInstallMessageHandler(QuietMessages);
    mApplication = std::make_unique<QGuiApplication>(mArgc, mArgv);
  }
  if (!mFonts) {
    mFonts = std::make_unique<QtFonts>();
  }
}

QtFonts& QtImageWriter::Fonts() {
  EnsureApplication();
  return *mFonts;
}

std::unique_ptr<RasterImage> QtImageWriter::CreateImage(int width, int height) {
  return std::make_unique<QtCanvas>(width, height, Fonts());
}

bool QtImageWriter::CanWrite(std::string_view format) {
  EnsureApplication();
  const QByteArray name(format.data(), static_cast<qsizetype>(format.size()));
  return QImageWriter::supportedImageFormats().contains(name.toLower());
}

TextSize QtImageWriter::Measure(const FontSpec& font, std::string_view utf8) {
  return Fonts().Measure(font, utf8);
}

}  // namespace lorventa::qt
