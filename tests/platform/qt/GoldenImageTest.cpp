// Pictures of the example library drawn through the whole image set on the Qt canvas, compared
// pixel for pixel with pictures kept beside the tests, so that any change in drawing shows as a
// picture diff. They hold no text (fonts differ between machines): no captions, no legend, no pin
// labels. The kept pictures are our own, checked by eye; LORVENTA_UPDATE_GOLDEN=1 writes them anew.
#include "core/Cp1251.h"
#include "export/common/MemoryOutputFolder.h"
#include "library/LibraryReader.h"
#include "platform/qt/QtImageWriter.h"
#include "preview/ImageSetExport.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lorventa {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(LORVENTA_FIXTURES) / "preview";

qt::QtImageWriter& Writer() {
  static qt::QtImageWriter* writer = new qt::QtImageWriter;  // never destroyed, as Qt wants
  return *writer;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example's image set as PNG files in memory, without any text.
const MemoryOutputFolder& ExampleImages() {
  static const MemoryOutputFolder* images = [] {
    auto* output = new MemoryOutputFolder;
    Library library;
    MessageLog log;
    log.CreateInMemory("example.log");
    const std::string text = ReadFile(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia");
    const auto read = ReadLibraryText(text, library, log);
    EXPECT_TRUE(read && read->complete);
    CompleteLibrary(library);
    Settings settings;
    settings.SetText(TextSetting::SS_FileExt, "png");
    for (const FlagSetting off : {FlagSetting::ShowSymbolPinNum, FlagSetting::ShowSymbolPinName,
                                  FlagSetting::ShowSymbolText}) {
      settings.SetFlag(off, false);
    }
    for (const FlagSetting on : {FlagSetting::SS_UnShowStepGrid, FlagSetting::SS_UnShowPads}) {
      settings.SetFlag(on, true);
    }
    const Selection selection = Selection::AllChecked(library);
    QuietProgress progress;
    ExportJob job{library, selection, settings, log, *output, progress, "example", {}};
    const ExportResult result = ExportImageSet(job, Writer());
    EXPECT_TRUE(result && *result == ExportOutcome::Finished);
    return output;
  }();
  return *images;
}

struct GoldenCase {
  const char* name;
  const char* image;   // in the image set
  const char* golden;  // beside the tests
};

class GoldenImageTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenImageTest, DrawsAsItDidWhenCheckedByEye) {
  const auto& files = ExampleImages().files;
  const auto found = files.find(std::string("example/") + GetParam().image);
  ASSERT_NE(found, files.end()) << GetParam().image;
  QImage drawn;
  ASSERT_TRUE(drawn.loadFromData(reinterpret_cast<const uchar*>(found->second.data()),
                                 static_cast<int>(found->second.size())));
  drawn = drawn.convertToFormat(QImage::Format_RGB32);
  const std::filesystem::path golden = kGolden / GetParam().golden;
  if (std::getenv("LORVENTA_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << found->second;
  }
  QImage kept(QString::fromStdString(golden.string()));
  ASSERT_FALSE(kept.isNull()) << golden;
  kept = kept.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), kept.size());
  int differing = 0;
  for (int y = 0; y < kept.height(); ++y) {
    for (int x = 0; x < kept.width(); ++x) {
      differing += drawn.pixel(x, y) != kept.pixel(x, y) ? 1 : 0;
    }
  }
  if (differing > 0) {
    const auto actual = std::filesystem::path(testing::TempDir()) / GetParam().golden;
    std::ofstream(actual, std::ios::binary) << found->second;
    ADD_FAILURE() << differing << " pixels differ; the new picture is " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Example,
    GoldenImageTest,
    testing::Values(GoldenCase{"dip8", "Корпуса/DIP8.Primary.png", "golden-dip8.png"},
                    GoldenCase{"mounting_hole", "Корпуса/HOLE.Primary.png", "golden-hole.png"},
                    GoldenCase{"two_pads_and_a_circle", "Корпуса/КОРПУС_2.Плотный.png",
                               "golden-korpus2.png"},
                    GoldenCase{"nand_symbol", "УГО/NAND2.png", "golden-nand2.png"},
                    GoldenCase{"diode_symbol", "УГО/ДИОД.png", "golden-diode.png"}),
    test::CaseName{});

TEST(ExampleImageSetTest, EveryImageIsAValidPictureOfItsSize) {
  for (const auto& [name, bytes] : ExampleImages().files) {
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                   static_cast<int>(bytes.size())))
        << name;
    EXPECT_EQ(image.width(), name.find("УГО") != std::string::npos ? 200 : 300) << name;
  }
  EXPECT_EQ(ExampleImages().files.size(), 8u);
}

}  // namespace
}  // namespace lorventa
