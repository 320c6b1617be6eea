// The PADS target as the menus, the save dialog and --to find it.
#include "workflow/BuiltInTargets.h"

#include <gtest/gtest.h>

namespace lorventa {
namespace {

TEST(PadsTargetTest, IsReachedThroughTheSaveDialogsFileType) {
  const SaveTargets targets = BuiltInSaveTargets();
  const SaveTargetDescriptor* pads = targets.Find("pads");
  ASSERT_NE(pads, nullptr);
  EXPECT_EQ(pads->menuObjectName, "SavePADs");
  EXPECT_EQ(pads->menuCaption, "Корсима");
  EXPECT_FALSE(pads->menuItemEnabled);
  EXPECT_EQ(pads->fileTypeLabel, "PADS (c, d, p)");
  EXPECT_EQ(pads->patterns, (std::vector<std::string>{"*.c", "*.d", "*.p"}));
  EXPECT_TRUE(pads->run);
  EXPECT_FALSE(pads->drawsPictures);
}

}  // namespace
}  // namespace lorventa
