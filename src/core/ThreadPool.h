#pragma once
// Threads for work that falls into independent pieces: the records of one output file, the
// images of an image set, the libraries of a batch run. A pool owns a fixed set of threads;
// OrderedMap builds the pieces on all of them and hands the results back to the calling thread
// one by one in index order, so whatever the results feed (a file, the log, the progress gauge)
// sees exactly what a loop on one thread would have given it. Nothing else of the program needs
// to know about threads: a piece is built by a function that reads shared data and writes only
// its own result.
//
//   ThreadPool pool(job.threads);
//   OrderedMap(pool, cells.size(),
//              [&](std::size_t i) { return BuildCell(i); },             // any thread
//              [&](std::size_t i, CellText&& text) { Write(text); });   // the calling thread
//
// A pool of one thread starts none: every call then runs on the calling thread, prepare, make
// and consume strictly one item after another, as the loop it replaces. A pool may be shared by
// several maps at once and maps may nest: a thread waiting for its results only ever builds
// pieces of its own map, never foreign work, so no waiting chain can close on itself.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace lorventa {

class ThreadPool {
 public:
  // threads counts the calling thread, which takes part in every map: 0 and 1 both start none.
  explicit ThreadPool(unsigned threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  // Runs every task still queued, then joins the threads.
  ~ThreadPool();

  // The threads working for a map, the calling thread included (at least 1).
  unsigned Threads() const { return static_cast<unsigned>(mWorkers.size()) + 1; }
  // The processor threads of this machine (at least 1): the default of "all cores".
  static unsigned Cores();

  // Runs task on one of the pool's threads; on the calling thread, at once, when it has none.
  // The task must not throw: nobody would be there to catch it.
  void Post(std::function<void()> task);

 private:
  void Work(std::stop_token stop);

  std::mutex mMutex;
  std::condition_variable_any mWake;
  std::deque<std::function<void()>> mTasks;
  std::vector<std::jthread> mWorkers;  // last member: the threads start once the rest exists
};

// How many items of a map the calling thread has consumed, for a make whose work depends on what
// consuming the items before it did: every item below Consumed() has been consumed, a consume that
// stopped the map not counted, and what those consumes wrote is visible to the thread that asks.
class MapProgress {
 public:
  std::size_t Consumed() const { return mConsumed.load(std::memory_order_acquire); }
  void MarkConsumed(std::size_t items) { mConsumed.store(items, std::memory_order_release); }

 private:
  std::atomic<std::size_t> mConsumed = 0;
};

// How far a map may run ahead of the calling thread.
struct MapWindow {
  // Consecutive items a thread takes at a time: more for small items (less hand-over), 1 for
  // large ones. Never more than ahead.
  std::size_t grain = 1;
  // Items prepared or built but not yet consumed, at most (0: four grains for every thread). It
  // bounds the memory of the results waiting for their turn.
  std::size_t ahead = 0;
  // Kept up to date after every consume, when given.
  MapProgress* progress = nullptr;
};

namespace detail {

template <class Input, class Result>
struct MapState {
  struct Slot {
    std::optional<Input> input;
    // Left in place after it is consumed: the thread that builds the slot's next item gives the
    // memory back, not the calling thread, whose time is the one that counts.
    std::optional<Result> result;
    std::exception_ptr error;
    // Set by the thread that built the item, read by the calling thread without the lock.
    std::atomic<bool> done = false;
  };

  explicit MapState(std::size_t size) : ring(size) {}
  Slot& At(std::size_t item) { return ring[item % ring.size()]; }

  std::mutex mutex;
  std::condition_variable wake;  // the calling thread waits here for an item or the helpers
  std::vector<Slot> ring;        // a ring: item i lives in slot i % size
  // Guarded by mutex:
  std::size_t published = 0;  // items [0, published) have their input
  std::size_t claimed = 0;    // items [0, claimed) are taken by some thread
  std::size_t helpers = 0;    // helper tasks posted and not yet ended
  std::size_t building = 0;   // helpers inside make right now
  bool waiting = false;       // the calling thread is waiting on wake
  bool stopping = false;
};

// Builds items [first, last) of the map; the caller holds no lock.
template <class State, class Make>
void BuildItems(State& state, Make& make, std::size_t first, std::size_t last) {
  for (std::size_t item = first; item < last; ++item) {
    auto& slot = state.At(item);
    try {
      slot.result.emplace(make(item, *slot.input));
    } catch (...) {
      slot.error = std::current_exception();
    }
    slot.done.store(true, std::memory_order_release);
  }
}

}  // namespace detail

// Calls prepare(i) on the calling thread for i = 0, 1, ... in order, make(i, input) on any of
// the pool's threads, and consume(i, result) on the calling thread in order again. prepare is for
// what must happen in order before an item is built (reading a clock, taking a number) and may
// run up to window.ahead items before the consume of the same item. consume may return false to
// stop: no item after it is consumed, and no further make starts (some may already have run).
// An exception from make reaches the caller from the consume step of its item, after every
// earlier item has been consumed; one from prepare or consume leaves at once. Either way every
// make that has started has finished when OrderedMap returns or throws.
template <class Prepare, class Make, class Consume>
void PreparedOrderedMap(ThreadPool& pool,
                        std::size_t count,
                        Prepare&& prepare,
                        Make&& make,
                        Consume&& consume,
                        MapWindow window = {}) {
  using Input = std::decay_t<std::invoke_result_t<Prepare&, std::size_t>>;
  using Result = std::decay_t<std::invoke_result_t<Make&, std::size_t, Input&>>;
  constexpr bool kCanStop = !std::is_void_v<std::invoke_result_t<Consume&, std::size_t, Result&&>>;

  const std::size_t threads = pool.Threads();
  if (threads <= 1 || count <= 1) {
    for (std::size_t item = 0; item < count; ++item) {
      Input input = prepare(item);
      if constexpr (kCanStop) {
        if (!consume(item, make(item, input))) {
          return;
        }
      } else {
        consume(item, make(item, input));
      }
      if (window.progress != nullptr) {
        window.progress->MarkConsumed(item + 1);
      }
    }
    return;
  }

  // The window is the bound on memory, so a grain never exceeds it.
  const std::size_t wantedGrain = std::max<std::size_t>(window.grain, 1);
  const std::size_t ahead = window.ahead == 0 ? 4 * wantedGrain * threads : window.ahead;
  const std::size_t grain = std::min(wantedGrain, ahead);
  using State = detail::MapState<Input, Result>;
  // Shared with the helper tasks: one that starts after the map has ended finds it stopping
  // and leaves without touching anything but the state.
  const auto state = std::make_shared<State>(ahead);

  auto helper = [state, &make, grain] {
    std::unique_lock lock(state->mutex);
    while (!state->stopping && state->claimed < state->published) {
      const std::size_t first = state->claimed;
      const std::size_t last = std::min(first + grain, state->published);
      state->claimed = last;
      ++state->building;
      lock.unlock();
      detail::BuildItems(*state, make, first, last);
      lock.lock();
      --state->building;
      if (state->waiting) {
        state->wake.notify_one();
      }
    }
    --state->helpers;
    if (state->waiting) {
      state->wake.notify_one();
    }
  };

  // However the map ends, no helper may still be inside make, which lives on this stack.
  struct StopGuard {
    State& state;
    ~StopGuard() {
      std::unique_lock lock(state.mutex);
      state.stopping = true;
      state.waiting = true;
      state.wake.wait(lock, [this] { return state.building == 0; });
      state.waiting = false;
    }
  } guard{*state};

  std::size_t prepared = 0;
  for (std::size_t consumed = 0; consumed < count; ++consumed) {
    // Fill the window a whole grain at a time (a thread woken for less costs more than it
    // builds), and call helpers for what is waiting to be built.
    while (prepared < count && prepared < consumed + ahead
           && (prepared + grain <= consumed + ahead || count - prepared < grain)) {
      const std::size_t last = std::min({prepared + grain, count, consumed + ahead});
      for (; prepared < last; ++prepared) {
        auto& slot = state->At(prepared);
        slot.done.store(false, std::memory_order_relaxed);
        slot.error = nullptr;
        slot.input.emplace(prepare(prepared));
      }
      std::size_t post = 0;
      {
        std::lock_guard lock(state->mutex);
        state->published = prepared;
        const std::size_t waiting = (state->published - state->claimed + grain - 1) / grain;
        const std::size_t wanted = std::min(waiting, threads - 1);
        if (wanted > state->helpers) {
          post = wanted - state->helpers;
          state->helpers = wanted;
        }
      }
      for (; post > 0; --post) {
        pool.Post(helper);
      }
    }

    auto& slot = state->At(consumed);
    if (!slot.done.load(std::memory_order_acquire)) {
      std::unique_lock lock(state->mutex);
      state->waiting = true;
      while (!slot.done.load(std::memory_order_acquire)) {
        if (state->claimed < state->published) {
          // Rather than wait, build the next items waiting for a thread.
          const std::size_t first = state->claimed;
          const std::size_t last = std::min(first + grain, state->published);
          state->claimed = last;
          lock.unlock();
          detail::BuildItems(*state, make, first, last);
          lock.lock();
        } else {
          state->wake.wait(lock);
        }
      }
      state->waiting = false;
    }
    // A done item belongs to this thread alone until its slot is published again.
    if (slot.error) {
      std::rethrow_exception(slot.error);
    }
    if constexpr (kCanStop) {
      if (!consume(consumed, std::move(*slot.result))) {
        return;
      }
    } else {
      consume(consumed, std::move(*slot.result));
    }
    if (window.progress != nullptr) {
      window.progress->MarkConsumed(consumed + 1);
    }
  }
}

// The same without a prepare step: make(i) builds item i from what it can read by itself.
template <class Make, class Consume>
void OrderedMap(
    ThreadPool& pool, std::size_t count, Make&& make, Consume&& consume, MapWindow window = {}) {
  struct NoInput {};
  PreparedOrderedMap(
      pool, count, [](std::size_t) { return NoInput{}; },
      [&make](std::size_t item, NoInput&) { return make(item); }, std::forward<Consume>(consume),
      window);
}

// Calls work(i) for i = 0 .. count - 1 on the pool's threads, grain consecutive items at a time,
// for pieces that each write only their own part of the result; returns once every piece is done.
template <class Work>
void ParallelFor(ThreadPool& pool, std::size_t count, Work&& work, std::size_t grain = 1) {
  const std::size_t step = std::max<std::size_t>(grain, 1);
  OrderedMap(
      pool, (count + step - 1) / step,
      [&](std::size_t piece) {
        const std::size_t last = std::min(count, (piece + 1) * step);
        for (std::size_t i = piece * step; i < last; ++i) {
          work(i);
        }
        return true;
      },
      [](std::size_t, bool) {});
}

}  // namespace lorventa
