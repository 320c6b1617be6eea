// Joining the items that waited as parsed: every collection ends as appending the pieces one after
// another would leave it, the large ones moved into place on several threads included.
#include "core/ThreadPool.h"
#include "library/ItemPieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorventa {
namespace {

PadInstance Pad(int n) {
  PadInstance pad;
  pad.padNum = n;
  pad.key = n;
  pad.padStyle = n % 7;
  pad.x = n * 0.5;
  // Long designators live on the heap: a move that copied the string's bytes wrongly shows.
  pad.pinDes =
      n % 3 == 0 ? "designator long enough for the heap " + std::to_string(n) : std::to_string(n);
  return pad;
}

// Pieces of 1 to 400 pads each; with the pads already in the collection, n pads in all.
ItemPieces PadPieces(int first, int n, std::vector<PadInstance>& expected) {
  ItemPieces pieces;
  for (int at = first; at < first + n;) {
    const int size = std::min(1 + at % 400, first + n - at);
    std::vector<PadInstance>& piece = pieces.cellPads.emplace_back();
    for (int i = 0; i < size; ++i, ++at) {
      piece.push_back(Pad(at));
      expected.push_back(Pad(at));
    }
  }
  return pieces;
}

void ExpectPads(const std::vector<PadInstance>& got, const std::vector<PadInstance>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].padNum, expected[i].padNum) << i;
    ASSERT_EQ(got[i].pinDes, expected[i].pinDes) << i;
    ASSERT_EQ(got[i].padStyle, expected[i].padStyle) << i;
  }
}

TEST(ItemPiecesTest, JoiningAppendsThePiecesInOrderBehindWhatTheCollectionHeld) {
  // A few hundred pads stay in one thread's join; 100 000 (7 MB) are moved side by side.
  for (const int count : {300, 100'000}) {
    for (const unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::to_string(count) + " pads, " + std::to_string(threads) + " threads");
      Library library;
      std::vector<PadInstance> expected;
      for (int i = 0; i < 5; ++i) {
        library.cellPads.push_back(Pad(-5 + i));
        expected.push_back(Pad(-5 + i));
      }
      ItemPieces pieces = PadPieces(0, count, expected);
      Line line;
      line.x1 = 1;
      pieces.cellGraphics.lines.push_back({line, line});
      pieces.partPins.push_back({});
      ThreadPool pool(threads);
      JoinItemPieces(pieces, library, pool);
      ExpectPads(library.cellPads, expected);
      EXPECT_EQ(library.cellLines.size(), 2u);
      EXPECT_TRUE(library.partPins.empty());
      EXPECT_TRUE(pieces.cellPads.empty());
      EXPECT_TRUE(pieces.cellGraphics.lines.empty());
    }
  }
}

TEST(ItemPiecesTest, ACellsPadsAreItsPieceWhileItWaitsAndTheLibrarysOnceJoined) {
  Library library;
  library.cells.resize(3);
  library.cellPads = {Pad(1)};  // the first cell's, joined before
  ItemPieces pieces;
  pieces.cellPads.push_back({Pad(2), Pad(3)});
  pieces.cellPads.push_back({});
  EXPECT_EQ(pieces.PadsOfCell(library, 0).size(), 1u);
  ASSERT_EQ(pieces.PadsOfCell(library, 1).size(), 2u);
  EXPECT_EQ(pieces.PadsOfCell(library, 1)[1].padNum, 3);
  EXPECT_TRUE(pieces.PadsOfCell(library, 2).empty());
}

}  // namespace
}  // namespace lorventa
