/*
 * Draws pens, shapes and texts into a QImage through one QPainter, which the constructor opens and
 * EndDrawing closes. Pen, brush and font stay current until they are set again, while the text
 * colour is kept aside and put on the painter by Text for its own call. Outlined shapes pass
 * through OutlineOf, which turns the callers' exclusive rectangles into those Qt's outlines need.
 * Encode and TakeImage end the painter, so they come after the last drawing call.
 */
#include "platform/qt/QtCanvas.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lorventa::qt {
namespace {

// 96 / 0.0254 is 3779.5, rounded up because QImage takes whole dots per metre.
constexpr int kDotsPerMetreAt96 = 3780;  // 96 pixels per inch

// The pixels a toolkit rectangle (right and bottom exclusive) covers, for an outline drawn
// through its edge pixels; empty when it covers none.
std::optional<QRect> OutlineOf(const PixelRect& rect) {
  // Corners may come in either order here, whereas FillRect draws nothing for a swapped rectangle.
  const int left = std::min(rect.left, rect.right);
  const int right = std::max(rect.left, rect.right);
  const int top = std::min(rect.top, rect.bottom);
  const int bottom = std::max(rect.top, rect.bottom);
  if (right - left < 1 || bottom - top < 1) {
    return std::nullopt;
  }
  // Qt's one-pixel outline reaches one pixel beyond the QRect's width and height, so both are one
  // less: (0, 0, 3, 2) gives a 2 × 1 QRect whose outline covers 3 × 2 pixels.
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

// Red is the lowest byte: 0x800000 gives red 0, green 0, blue 128. The top byte is ignored.
QColor ColourOf(ColourValue colour) {
  const auto value = static_cast<std::uint32_t>(colour);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// A QImage without width or height is null and cannot be painted on, hence the minimum of 1. The
// fonts are held by reference and must outlive the canvas.
QtCanvas::QtCanvas(int width, int height, QtFonts& fonts)
    : mImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32), mFonts(fonts) {
  mImage.setDotsPerMeterX(kDotsPerMetreAt96);
  mImage.setDotsPerMeterY(kDotsPerMetreAt96);
  mImage.fill(Qt::white);
  mPainter.begin(&mImage);
  mPainter.setRenderHint(QPainter::Antialiasing, false);
  mPainter.setPen(QPen(Qt::black, 0));
  mPainter.setBrush(Qt::NoBrush);
}

QtCanvas::~QtCanvas() {
  EndDrawing();
}

// May run more than once, as when the destructor follows Encode.
void QtCanvas::EndDrawing() {
  if (mPainter.isActive()) {
    mPainter.end();
  }
}

void QtCanvas::SetPen(ColourValue colour, int width) {
  // Width 0 is Qt's one-pixel pen; toolkit pens wider than that have round ends and joins.
  QPen pen(ColourOf(colour), width <= 1 ? 0 : width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  mPainter.setPen(pen);
}

void QtCanvas::SetBrush(std::optional<ColourValue> fill) {
  if (fill) {
    mPainter.setBrush(ColourOf(*fill));
  } else {
    mPainter.setBrush(Qt::NoBrush);
  }
}

void QtCanvas::SetFont(const FontSpec& font) {
  // The entry lives behind a unique_ptr in the font cache, so this pointer stays valid while the
  // cache grows.
  mFont = &mFonts.For(font);
  mPainter.setFont(mFont->font);
}

void QtCanvas::SetTextColour(ColourValue colour) {
  mTextColour = ColourOf(colour);
}

void QtCanvas::FillRect(const PixelRect& rect, ColourValue colour) {
  if (rect.right > rect.left && rect.bottom > rect.top) {
    mPainter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                      ColourOf(colour));
  }
}

void QtCanvas::Line(PixelPoint from, PixelPoint to) {
  mPainter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QtCanvas::Rectangle(const PixelRect& rect) {
  if (const auto outline = OutlineOf(rect)) {
    mPainter.drawRect(*outline);
  }
}

void QtCanvas::RoundRect(const PixelRect& rect, int cornerWidth, int cornerHeight) {
  if (const auto outline = OutlineOf(rect)) {
    // Qt takes radii and callers give whole corner sizes: 5 becomes 2.5, and a negative size gives
    // square corners.
    mPainter.drawRoundedRect(*outline, std::max(cornerWidth, 0) / 2.0,
                             std::max(cornerHeight, 0) / 2.0, Qt::AbsoluteSize);
  }
}

void QtCanvas::Ellipse(const PixelRect& box) {
  if (const auto outline = OutlineOf(box)) {
    mPainter.drawEllipse(*outline);
  }
}

void QtCanvas::Arc(const PixelRect& box, double startDegrees, double sweepDegrees) {
  if (const auto outline = OutlineOf(box)) {
    // Qt counts sixteenths of a degree, counter-clockwise as seen.
    mPainter.drawArc(*outline, static_cast<int>(std::lround(startDegrees * 16)),
                     static_cast<int>(std::lround(sweepDegrees * 16)));
  }
}

void QtCanvas::Polygon(std::span<const PixelPoint> points) {
  if (points.empty()) {
    return;
  }
  QPolygon polygon(static_cast<qsizetype>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
  }
  mPainter.drawPolygon(polygon);
}

void QtCanvas::Text(PixelPoint topLeft, double degrees, std::string_view utf8) {
  if (mFont == nullptr || utf8.empty()) {
    return;
  }
  const QPen pen = mPainter.pen();
  // The shift, turn and text pen must end with this text, or later shapes would be moved and
  // turned too.
  mPainter.save();
  mPainter.setPen(mTextColour);
  mPainter.translate(topLeft.x, topLeft.y);
  if (degrees != 0) {
    mPainter.rotate(-degrees);  // Qt turns clockwise as seen
  }
  // Qt places text by its baseline, which lies one ascent below the top-left corner.
  mPainter.drawText(QPoint(0, mFont->metrics.ascent()),
                    QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
  mPainter.restore();
  mPainter.setPen(pen);
}

TextSize QtCanvas::TextExtent(std::string_view utf8) {
  if (mFont == nullptr) {
    return {};
  }
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return {mFont->metrics.horizontalAdvance(text), mFont->metrics.height()};
}

std::optional<std::string> QtCanvas::Encode(std::string_view format) {
  EndDrawing();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray(format.data(), static_cast<qsizetype>(format.size())));
  if (!writer.write(mImage)) {
    return std::nullopt;
  }
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QImage QtCanvas::TakeImage() {
  EndDrawing();
  // The returned image shares its pixels until one side changes them, so this copies little.
  return mImage;
}

}  // namespace lorventa::qt
