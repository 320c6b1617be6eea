#include "core/ThreadPool.h"

namespace lorventa {

ThreadPool::ThreadPool(unsigned threads) {
  const unsigned workers = threads > 1 ? threads - 1 : 0;
  mWorkers.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) {
    mWorkers.emplace_back([this](std::stop_token stop) { Work(stop); });
  }
}

ThreadPool::~ThreadPool() {
  for (std::jthread& worker : mWorkers) {
    worker.request_stop();
  }
  mWake.notify_all();
  // The jthreads join as they are destroyed, each after the queue has run dry.
  mWorkers.clear();
}

unsigned ThreadPool::Cores() {
  return std::max(std::thread::hardware_concurrency(), 1u);
}

void ThreadPool::Post(std::function<void()> task) {
  if (mWorkers.empty()) {
    task();
    return;
  }
  {
    std::lock_guard lock(mMutex);
    mTasks.push_back(std::move(task));
  }
  mWake.notify_one();
}

void ThreadPool::Work(std::stop_token stop) {
  std::unique_lock lock(mMutex);
  for (;;) {
    // A stop request ends the thread only once nothing is queued.
    if (!mWake.wait(lock, stop, [this] { return !mTasks.empty(); })) {
      return;
    }
    std::function<void()> task = std::move(mTasks.front());
    mTasks.pop_front();
    lock.unlock();
    task();
    task = nullptr;
    lock.lock();
  }
}

}  // namespace lorventa
