// The KiCad 6 target as the menus, the save dialog and --to find it.
#include "workflow/BuiltInTargets.h"

#include <gtest/gtest.h>

namespace lorventa {
namespace {

TEST(Kicad6TargetTest, IsReachedThroughItsMenuItemTheSaveDialogAndTo) {
  const SaveTargets targets = BuiltInSaveTargets();
  const SaveTargetDescriptor* kicad6 = targets.Find("kicad6");
  ASSERT_NE(kicad6, nullptr);
  EXPECT_EQ(kicad6->cliName, "kicad6");
  EXPECT_EQ(kicad6->menuObjectName, "SaveKiCAD6");
  EXPECT_EQ(kicad6->menuCaption, "KiCad 6+ (kicad_sym, pretty)");
  EXPECT_TRUE(kicad6->menuItemEnabled);
  EXPECT_EQ(kicad6->fileTypeLabel, "KiCad 6+ (kicad_sym, pretty)");
  EXPECT_EQ(kicad6->patterns, (std::vector<std::string>{"*.kicad_sym", "*.kicad_mod"}));
  EXPECT_FALSE(kicad6->drawsPictures);
  EXPECT_TRUE(kicad6->run);
  // A second KiCad target beside the legacy one, not in its place.
  const SaveTargetDescriptor* kicad = targets.Find("kicad");
  ASSERT_NE(kicad, nullptr);
  EXPECT_NE(kicad->menuObjectName, kicad6->menuObjectName);
  EXPECT_NE(kicad->fileTypeLabel, kicad6->fileTypeLabel);
}

}  // namespace
}  // namespace lorventa
