// The Qt canvas draws what the toolkit calls mean, pixel for pixel: rectangles cover l to r − 1,
// nothing is antialiased, fonts asked for by line height get that line height, text renders on
// the off-screen platform, and images come out in the formats the image set writes.
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtImageWriter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lorventa::qt {
namespace {

// Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB notation.
constexpr ColourValue kRed = 0x0000FF;
constexpr ColourValue kBlue = 0xFF0000;

// One Qt application for the whole test program, never destroyed: Qt's clean-up must not run
// during static destruction.
QtImageWriter& Writer() {
  static QtImageWriter* writer = new QtImageWriter;
  return *writer;
}

// Taking the fonts from Writer() also makes sure the Qt application exists before the canvas
// draws.
QImage Draw(int width, int height, const std::function<void(QtCanvas&)>& draw) {
  QtCanvas canvas(width, height, Writer().Fonts());
  draw(canvas);
  return canvas.TakeImage();
}

// The pixels of this colour, as "x,y" texts.
std::set<std::string> PixelsOf(const QImage& image, QColor colour) {
  std::set<std::string> pixels;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == colour) {
        pixels.insert(std::to_string(x) + "," + std::to_string(y));
      }
    }
  }
  return pixels;
}

// The distinct colours of the whole picture, so that a single blended pixel shows as one more
// entry.
QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      colours.insert(image.pixel(x, y));
    }
  }
  return colours;
}

TEST(QtCanvasTest, ColoursAreTheSettingsBlueGreenRed) {
  EXPECT_EQ(ColourOf(0x0000FF), QColor(255, 0, 0));
  // 0x80 in the highest byte is blue 128. The third value has equal red and blue, so it tests the
  // green byte but could not show an exchange of the other two.
  EXPECT_EQ(ColourOf(0x800000), QColor(0, 0, 128));
  EXPECT_EQ(ColourOf(0xC0DCC0), QColor(0xC0, 0xDC, 0xC0));
}

TEST(QtCanvasTest, RectanglesCoverLeftToRightMinusOne) {
  // Left 2, top 3, right 5, bottom 5 gives columns 2 to 4 and rows 3 to 4: six pixels.
  const QImage filled = Draw(8, 8, [](QtCanvas& canvas) { canvas.FillRect({2, 3, 5, 5}, kRed); });
  EXPECT_EQ(PixelsOf(filled, Qt::red),
            (std::set<std::string>{"2,3", "3,3", "4,3", "2,4", "3,4", "4,4"}));

  // The outline obeys the same rule: columns 1 to 4 and rows 1 to 3 are 12 pixels, less the 2
  // inside that stay unpainted without a brush.
  const QImage outline = Draw(8, 8, [](QtCanvas& canvas) {
    canvas.SetPen(kRed, 1);
    canvas.SetBrush(std::nullopt);
    canvas.Rectangle({1, 1, 5, 4});
  });
  EXPECT_EQ(PixelsOf(outline, Qt::red), (std::set<std::string>{"1,1", "2,1", "3,1", "4,1", "1,2",
                                                               "4,2", "1,3", "2,3", "3,3", "4,3"}));

  const QImage both = Draw(8, 8, [](QtCanvas& canvas) {
    canvas.SetPen(kRed, 1);
    canvas.SetBrush(kBlue);
    canvas.Rectangle({1, 1, 5, 5});
  });
  EXPECT_EQ(PixelsOf(both, Qt::blue), (std::set<std::string>{"2,2", "3,2", "2,3", "3,3"}));
  // The box is 4 × 4 = 16 pixels; the brush fills the inner 4 and the pen keeps the other 12.
  EXPECT_EQ(PixelsOf(both, Qt::red).size(), 12u);
}

// Curves and slanted edges are where smoothing would show. A blend of red, blue or white would be
// a fourth colour and break the equality, which also demands that the three are there.
TEST(QtCanvasTest, NothingIsAntialiased) {
  const QImage image = Draw(60, 60, [](QtCanvas& canvas) {
    canvas.SetPen(kRed, 3);
    canvas.SetBrush(kBlue);
    canvas.Ellipse({5, 5, 50, 40});
    canvas.RoundRect({10, 42, 55, 58}, 9, 9);
    canvas.Polygon(std::vector<PixelPoint>{
        {0,  0 },
        {59, 13},
        {20, 59}
    });
    canvas.SetBrush(std::nullopt);
    canvas.Line({0, 59}, {59, 0});
    canvas.Arc({10, 10, 50, 50}, 30, 200);
  });
  EXPECT_EQ(Colours(image),
            (QSet<QRgb>{QColor(Qt::white).rgb(), QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()}));
}

TEST(QtCanvasTest, AnArcRunsCounterClockwiseFromItsStart) {
  // A quarter from 0 to 90 degrees is the upper right of the circle.
  const QImage image = Draw(40, 40, [](QtCanvas& canvas) {
    canvas.SetPen(kRed, 1);
    canvas.Arc({0, 0, 40, 40}, 0, 90);
  });
  for (const std::string& pixel : PixelsOf(image, Qt::red)) {
    // stoi stops at the comma, so "20,0" gives x = 20.
    const int x = std::stoi(pixel);
    const int y = std::stoi(pixel.substr(pixel.find(',') + 1));
    // The circle's centre is at 20, 20; the bounds allow two pixels to its left and one below it
    // for rounding.
    EXPECT_GE(x, 18) << pixel;
    EXPECT_LE(y, 21) << pixel;
  }
  // With no red pixel at all the loop above would pass unnoticed.
  EXPECT_FALSE(PixelsOf(image, Qt::red).empty());
}

TEST(QtCanvasTest, AFontAskedForByLineHeightHasThatLineHeight) {
  for (const int line : {8, 15, 20, 50, 120}) {
    // A machine may lack some of these families and Qt then substitutes another font; the line
    // height must hold for the substitute too.
    for (const char* family : {"", "DejaVu Sans", "MS Sans Serif", "Arial"}) {
      FontSpec font;
      font.family = family;
      font.lineHeight = line;
      font.weight = 600;
      const TextSize size = Writer().Measure(font, "Шаг");
      // The tolerance grows with the size, in whole numbers: 1 pixel at 8 and 15, 2 at 20, 3 at 50
      // and 7 at 120.
      EXPECT_NEAR(size.height, line, 1 + line / 20) << family << " " << line;
      EXPECT_GT(size.width, 0);
    }
  }
}

TEST(QtCanvasTest, TextRendersOffScreenAndTurnsAboutItsCorner) {
  FontSpec font;
  font.pixelSize = 20;
  // The corner lies in the middle of the picture, so text running the wrong way would still land
  // inside it and be caught.
  const QImage level = Draw(200, 200, [&](QtCanvas& canvas) {
    canvas.SetFont(font);
    canvas.SetTextColour(kRed);
    canvas.Text({100, 100}, 0, "Диод");
  });
  const QImage turned = Draw(200, 200, [&](QtCanvas& canvas) {
    canvas.SetFont(font);
    canvas.SetTextColour(kRed);
    canvas.Text({100, 100}, 90, "Диод");
  });
  const auto bounds = [](const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor colour = image.pixelColor(x, y);
        // White has equal red and green and is no ink. Red blended with white keeps red at 255, so
        // it counts once green is below 195; fainter edges are ignored.
        if (colour.red() > colour.green() + 60) {  // red ink, antialiased edges included
          box |= QRect(x, y, 1, 1);
        }
      }
    }
    return box;
  };
  const QRect flat = bounds(level);
  ASSERT_FALSE(flat.isEmpty());
  EXPECT_GE(flat.left(), 100);
  EXPECT_GE(flat.top(), 100);
  EXPECT_GT(flat.width(), flat.height());
  // Turned counter-clockwise it runs upward from the corner, below the corner's row no ink.
  const QRect up = bounds(turned);
  ASSERT_FALSE(up.isEmpty());
  EXPECT_GE(up.left(), 100);
  EXPECT_LE(up.bottom(), 100);
  EXPECT_GT(up.height(), up.width());
}

TEST(QtCanvasTest, EncodesTheFormatsOfTheImageSet) {
  for (const char* format : {"bmp", "png", "jpg"}) {
    ASSERT_TRUE(Writer().CanWrite(format)) << format;
    std::unique_ptr<RasterImage> image = Writer().CreateImage(30, 20);
    // 0xF0FBFF is blue F0, green FB, red FF, hence the QColor with the bytes reversed below.
    image->FillRect({0, 0, 30, 20}, 0xF0FBFF);
    image->FillRect({0, 0, 10, 10}, kRed);
    const std::optional<std::string> bytes = image->Encode(format);
    ASSERT_TRUE(bytes) << format;
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(bytes->data()),
                                     static_cast<int>(bytes->size())))
        << format;
    EXPECT_EQ(decoded.size(), QSize(30, 20));
    // JPEG is lossy, so exact colours are asked of BMP and PNG only.
    if (std::string(format) != "jpg") {
      EXPECT_EQ(decoded.pixelColor(2, 2), QColor(Qt::red)) << format;
      EXPECT_EQ(decoded.pixelColor(20, 15), QColor(0xFF, 0xFB, 0xF0)) << format;
    }
  }
  const std::string bmp = *Writer().CreateImage(2, 2)->Encode("bmp");
  // A Windows bitmap file starts with these two letters.
  EXPECT_TRUE(bmp.starts_with("BM"));
  EXPECT_FALSE(Writer().CanWrite("gif"));  // Qt reads GIF but does not write it
  EXPECT_FALSE(Writer().CanWrite("tiff-or-something"));
}

}  // namespace
}  // namespace lorventa::qt
