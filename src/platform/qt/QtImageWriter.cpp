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

bool Writable(std::string_view format) {
  const QByteArray name(format.data(), static_cast<qsizetype>(format.size()));
  return QImageWriter::supportedImageFormats().contains(name.toLower());
}

// One picture's writer, with fonts of its own for the thread that draws it.
class QtPictureWriter : public ImageWriter {
 public:
  std::unique_ptr<RasterImage> CreateImage(int width, int height) override {
    return std::make_unique<QtCanvas>(width, height, mFonts);
  }
  bool CanWrite(std::string_view format) override { return Writable(format); }
  TextSize Measure(const FontSpec& font, std::string_view utf8) override {
    return mFonts.Measure(font, utf8);
  }

 private:
  QtFonts mFonts;
};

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
}

QtFonts& QtImageWriter::Fonts() {
  EnsureApplication();
  if (!mFonts) {
    mFonts = std::make_unique<QtFonts>();
  }
  return *mFonts;
}

std::unique_ptr<RasterImage> QtImageWriter::CreateImage(int width, int height) {
  return std::make_unique<QtCanvas>(width, height, Fonts());
}

bool QtImageWriter::CanWrite(std::string_view format) {
  EnsureApplication();
  return Writable(format);
}

std::unique_ptr<ImageWriter> QtImageWriter::ForPicture() {
  EnsureApplication();
  return std::make_unique<QtPictureWriter>();
}

TextSize QtImageWriter::Measure(const FontSpec& font, std::string_view utf8) {
  return Fonts().Measure(font, utf8);
}

}  // namespace lorventa::qt
