#include "conditioning/EqualPinNames.h"
#include "core/Printf.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lorventa {
namespace {

// The pairwise walk as it reads: every pin against every other, both of an equal pair renamed,
// each new name made free of the other pins' names.
std::string FreeName(const std::vector<std::string>& names, std::string name, std::size_t pin) {
  const auto taken = [&](const std::string& candidate) {
    for (std::size_t other = 0; other < names.size(); ++other) {
      if (other != pin && names[other] == candidate) {
        return true;
      }
    }
    return false;
  };
  if (!taken(name)) {
    return name;
  }
  for (int suffix = 2;; ++suffix) {
    std::string candidate = Sprintf("%s_%i", name, suffix);
    if (!taken(candidate)) {
      return candidate;
    }
  }
}

bool LiteralWalk(std::vector<std::string>& names, const std::vector<int>& numbers) {
  bool renamed = false;
  for (std::size_t a = 0; a < names.size(); ++a) {
    for (std::size_t b = 0; b < names.size(); ++b) {
      if (a != b && names[a] == names[b]) {
        names[a] = FreeName(names, Sprintf("%s_%i", names[a], numbers[a]), a);
        names[b] = FreeName(names, Sprintf("%s_%i", names[b], numbers[b]), b);
        renamed = true;
      }
    }
  }
  return renamed;
}

TEST(EqualPinNamesTest, PairsRenamedAndTakenSuffixesSkipped) {
  std::vector<std::string> names{"A", "A", "A", "B", "B", "B_1"};
  const std::vector<int> numbers{1, 2, 3, 1, 1, 7};
  EXPECT_TRUE(SuffixEqualPinNames(names, numbers));
  // The first pair is renamed; the third pin then has a name of its own. B_1 is taken, and so is
  // the second B's number.
  EXPECT_EQ(names, (std::vector<std::string>{"A_1", "A_2", "A", "B_1_2", "B_1_3", "B_1"}));
}

// Small gates of names that collide with each other's suffixed forms, pin numbers repeated: the
// result is the literal walk's, name for name.
TEST(EqualPinNamesTest, SameResultAsThePairwiseWalk) {
  const std::vector<std::string> alphabet{"A", "A_1", "A_2", "A_1_2", "B", "B_1", "", "_1"};
  std::mt19937 random(12345);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t size = 1 + random() % 8;
    std::vector<std::string> names;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < size; ++i) {
      names.push_back(alphabet[random() % alphabet.size()]);
      numbers.push_back(static_cast<int>(random() % 3));
    }
    std::vector<std::string> expected = names;
    const bool expectedRenamed = LiteralWalk(expected, numbers);

    const bool renamed = SuffixEqualPinNames(names, numbers);

    ASSERT_EQ(names, expected) << "round " << round;
    ASSERT_EQ(renamed, expectedRenamed) << "round " << round;
  }
}

TEST(EqualPinNamesTest, AHundredThousandPinsNamedAlikeAreAllNumbered) {
  std::vector<std::string> names(100000, "GND");
  std::vector<int> numbers(names.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = static_cast<int>(i + 1);
  }
  EXPECT_TRUE(SuffixEqualPinNames(names, numbers));

  EXPECT_EQ(names[0], "GND_1");
  EXPECT_EQ(names[1], "GND_2");
  EXPECT_EQ(names[99999], "GND_100000");
}

}  // namespace
}  // namespace lorventa
