// Layer keys and the key index past the 32-bit range: a library of millions of items must not
// alias the keys of a late cell with those of an early one.
#include "library/LayerKey.h"
#include "library/LibraryIndex.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace lorventa {
namespace {

struct Keyed {
  ItemKey key;
};

TEST(LayerKeyTest, KeysOfLateCellsStayDistinctAndDecodeBack) {
  // 262 144 × 8192 is 2^31: the first cell whose keys leave the 32-bit range.
  constexpr std::int64_t kLateCell = 262144;
  const ItemKey late = LayerKey::For(kLateCell, 31, 255);
  EXPECT_GT(late, static_cast<ItemKey>(INT_MAX));
  EXPECT_EQ(LayerKey::Cell(late), kLateCell);
  EXPECT_EQ(LayerKey::Graphic(late), 31);
  EXPECT_EQ(LayerKey::Layer(late), 255);
  EXPECT_NE(LayerKey::For(kLateCell, 0, 0), LayerKey::For(0, 0, 0));
  EXPECT_EQ(LayerKey::For(kLateCell - 1, 31, 255) + 1, LayerKey::For(kLateCell, 0, 0));
}

TEST(KeyIndexTest, FindsItemsOfKeysBeyondThe32BitRange) {
  const ItemKey early = LayerKey::For(0, 0, kPadLayer);
  // 524 288 × 8192 is 2^32: truncated to 32 bits this key would equal the first cell's.
  const ItemKey late = LayerKey::For(524288, 0, kPadLayer);
  ASSERT_EQ(static_cast<std::uint32_t>(late), static_cast<std::uint32_t>(early));
  const std::vector<Keyed> items{{late}, {early}, {late}, {LayerKey::For(300000, 2, 7)}};
  KeyIndex index;
  index.Build(items);
  const auto lateItems = index.Find(late);
  EXPECT_EQ(std::vector<int>(lateItems.begin(), lateItems.end()), (std::vector<int>{0, 2}));
  const auto earlyItems = index.Find(early);
  EXPECT_EQ(std::vector<int>(earlyItems.begin(), earlyItems.end()), (std::vector<int>{1}));
  EXPECT_TRUE(index.Find(LayerKey::For(300000, 2, 6)).empty());
}

}  // namespace
}  // namespace lorventa
