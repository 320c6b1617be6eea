#include "core/ThreadPool.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lorventa {
namespace {

struct MapCase {
  const char* name;
  unsigned threads;
  std::size_t count;
  MapWindow window;
};

class OrderedMapTest : public testing::TestWithParam<MapCase> {};

// Every result arrives once, in index order, on the calling thread; prepare runs there in order
// too, and never more than the window ahead of consume.
TEST_P(OrderedMapTest, HandsResultsBackInOrderOnTheCallingThread) {
  const MapCase& param = GetParam();
  ThreadPool pool(param.threads);
  const auto caller = std::this_thread::get_id();
  const std::size_t ahead = param.window.ahead == 0
                                ? 4 * std::max<std::size_t>(param.window.grain, 1) * pool.Threads()
                                : param.window.ahead;
  std::size_t prepared = 0;
  std::size_t consumed = 0;
  std::size_t widest = 0;
  bool preparedElsewhere = false;
  bool consumedElsewhere = false;
  std::atomic<std::size_t> made = 0;
  PreparedOrderedMap(
      pool, param.count,
      [&](std::size_t i) {
        EXPECT_EQ(i, prepared);
        preparedElsewhere = preparedElsewhere || std::this_thread::get_id() != caller;
        ++prepared;
        widest = std::max(widest, prepared - consumed);
        return i * 3;
      },
      [&](std::size_t i, std::size_t& input) {
        ++made;
        // Uneven work, so that later items often finish before earlier ones.
        if (i % 7 == 0) {
          std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return std::to_string(i) + ":" + std::to_string(input);
      },
      [&](std::size_t i, std::string&& result) {
        consumedElsewhere = consumedElsewhere || std::this_thread::get_id() != caller;
        EXPECT_EQ(i, consumed);
        EXPECT_EQ(result, std::to_string(i) + ":" + std::to_string(i * 3));
        ++consumed;
      },
      param.window);
  EXPECT_EQ(prepared, param.count);
  EXPECT_EQ(consumed, param.count);
  EXPECT_EQ(made.load(), param.count);
  EXPECT_FALSE(preparedElsewhere);
  EXPECT_FALSE(consumedElsewhere);
  EXPECT_LE(widest, std::max<std::size_t>(ahead, 1));
}

INSTANTIATE_TEST_SUITE_P(ThreadsAndWindows,
                         OrderedMapTest,
                         testing::Values(
                             MapCase{
                                 "one_thread", 1, 100, {}
},
                             MapCase{"two_threads", 2, 100, {}},
                             MapCase{"eight_threads", 8, 1000, {}},
                             MapCase{"eight_threads_grain_16", 8, 1000, {16, 0}},
                             MapCase{"eight_threads_window_of_3", 8, 500, {1, 3}},
                             MapCase{"grain_larger_than_window", 4, 200, {32, 8}},
                             MapCase{"nothing_to_do", 8, 0, {}},
                             MapCase{"a_single_item", 8, 1, {}}),
                         test::CaseName());

// On one thread the map is the loop it replaces: each item is prepared, built and consumed
// before the next one is prepared.
TEST(OrderedMapOneThreadTest, RunsEachItemToTheEndBeforeTheNext) {
  ThreadPool pool(1);
  EXPECT_EQ(pool.Threads(), 1u);
  std::string steps;
  PreparedOrderedMap(
      pool, 3,
      [&](std::size_t i) {
        steps += "p" + std::to_string(i);
        return i;
      },
      [&](std::size_t i, std::size_t&) {
        steps += "m" + std::to_string(i);
        return i;
      },
      [&](std::size_t i, std::size_t&&) { steps += "c" + std::to_string(i); });
  EXPECT_EQ(steps, "p0m0c0p1m1c1p2m2c2");
}

TEST(OrderedMapStopTest, ConsumeReturningFalseEndsTheMap) {
  ThreadPool pool(8);
  std::atomic<std::size_t> made = 0;
  std::vector<std::size_t> consumed;
  const MapWindow window{2, 16};
  OrderedMap(
      pool, 100000,
      [&](std::size_t i) {
        ++made;
        return i;
      },
      [&](std::size_t i, std::size_t&&) {
        consumed.push_back(i);
        return i < 40;
      },
      window);
  ASSERT_EQ(consumed.size(), 41u);
  EXPECT_EQ(consumed.back(), 40u);
  // Nothing is built beyond the window after the item that stopped it.
  EXPECT_LE(made.load(), 41u + window.ahead);
}

// A make may depend on what the consumes before it wrote, once the progress says they are done.
TEST(OrderedMapProgressTest, WhatTheConsumedItemsWroteIsSeenByLaterMakes) {
  for (const unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ThreadPool pool(threads);
    constexpr std::size_t kItems = 20000;
    std::vector<std::size_t> written(kItems, 0);
    MapProgress progress;
    std::atomic<std::size_t> unseen = 0;
    std::atomic<std::size_t> madeAfterSome = 0;
    OrderedMap(
        pool, kItems,
        [&](std::size_t i) {
          const std::size_t consumed = progress.Consumed();
          EXPECT_LE(consumed, i);
          madeAfterSome += consumed > 0 ? 1 : 0;
          for (std::size_t k = 0; k < consumed; k += 97) {
            unseen += written[k] == k + 1 ? 0 : 1;
          }
          return i;
        },
        [&](std::size_t i, std::size_t&&) {
          written[i] = i + 1;
          return i + 1 < kItems / 2;
        },
        MapWindow{.grain = 4, .progress = &progress});
    EXPECT_EQ(unseen.load(), 0u);
    EXPECT_GT(madeAfterSome.load(), 0u);
    // The consume that stopped the map is not counted.
    EXPECT_EQ(progress.Consumed(), kItems / 2 - 1);
  }
}

// A failure while building item k reaches the caller after items 0 .. k-1 have been consumed,
// as the loop would have met it; the later items are never consumed.
TEST(OrderedMapErrorTest, AnExceptionFromMakeArrivesInItsTurn) {
  for (const unsigned threads : {1u, 2u, 8u}) {
    ThreadPool pool(threads);
    std::size_t consumed = 0;
    EXPECT_THROW(OrderedMap(
                     pool, 1000,
                     [](std::size_t i) {
                       if (i == 123) {
                         throw std::runtime_error("item 123");
                       }
                       return i;
                     },
                     [&](std::size_t i, std::size_t&&) {
                       EXPECT_EQ(i, consumed);
                       ++consumed;
                     }),
                 std::runtime_error)
        << threads;
    EXPECT_EQ(consumed, 123u) << threads;
  }
}

// However the map is left, no make is still running afterwards: it may use the caller's stack.
TEST(OrderedMapErrorTest, AnExceptionFromConsumeWaitsForEveryStartedMake) {
  ThreadPool pool(8);
  std::atomic<int> running = 0;
  EXPECT_THROW(OrderedMap(
                   pool, 10000,
                   [&](std::size_t i) {
                     ++running;
                     std::this_thread::sleep_for(std::chrono::microseconds(20));
                     --running;
                     return i;
                   },
                   [&](std::size_t i, std::size_t&&) {
                     if (i == 50) {
                       throw std::logic_error("consume");
                     }
                   }),
               std::logic_error);
  EXPECT_EQ(running.load(), 0);
}

// Each item of an outer map runs a map of its own on the same pool, as a batch of libraries
// whose exports share the threads would; every thread may end up waiting inside an outer item.
TEST(OrderedMapNestingTest, MapsInsideMapsOnOnePoolFinish) {
  ThreadPool pool(4);
  std::vector<std::size_t> sums;
  OrderedMap(
      pool, 16,
      [&](std::size_t outer) {
        std::size_t sum = 0;
        OrderedMap(
            pool, 200, [outer](std::size_t inner) { return outer * 1000 + inner; },
            [&](std::size_t, std::size_t&& value) { sum += value; });
        return sum;
      },
      [&](std::size_t, std::size_t&& sum) { sums.push_back(sum); });
  ASSERT_EQ(sums.size(), 16u);
  for (std::size_t outer = 0; outer < sums.size(); ++outer) {
    EXPECT_EQ(sums[outer], outer * 1000 * 200 + 199 * 200 / 2);
  }
}

// Every index is worked on exactly once, whatever the grain and however it divides the count,
// and all of them before ParallelFor returns.
TEST(ParallelForTest, WorksOnEveryIndexOnceBeforeReturning) {
  for (const unsigned threads : {1u, 4u}) {
    ThreadPool pool(threads);
    for (const std::size_t grain :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
      for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{100}}) {
        SCOPED_TRACE(std::to_string(threads) + " threads, grain " + std::to_string(grain) + ", "
                     + std::to_string(count) + " items");
        std::vector<std::atomic<int>> visits(count);
        ParallelFor(
            pool, count, [&visits](std::size_t i) { ++visits[i]; }, grain);
        for (std::size_t i = 0; i < count; ++i) {
          EXPECT_EQ(visits[i].load(), 1) << i;
        }
      }
    }
  }
}

TEST(ThreadPoolTest, RunsEveryPostedTaskBeforeItIsGone) {
  std::atomic<int> ran = 0;
  {
    ThreadPool pool(3);
    EXPECT_EQ(pool.Threads(), 3u);
    for (int i = 0; i < 200; ++i) {
      pool.Post([&ran] { ++ran; });
    }
  }
  EXPECT_EQ(ran.load(), 200);
  EXPECT_GE(ThreadPool::Cores(), 1u);
}

}  // namespace
}  // namespace lorventa
