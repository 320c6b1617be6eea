#include "workflow/FileText.h"

#include "core/FileDescriptor.h"
#include "core/HugePages.h"
#include "core/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorventa {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Reads bytes bytes from offset into data; false on an error or an end of file before them.
bool ReadAt(int fd, char* data, std::size_t offset, std::size_t bytes) {
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t read = ::pread(fd, data + got, bytes - got, static_cast<off_t>(offset + got));
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read <= 0) {
      return false;  // an error, or a file shortened since its size was taken
    }
    got += static_cast<std::size_t>(read);
  }
  return true;
}

}  // namespace

FileText::~FileText() {
  if (mMapped != 0) {
    munmap(mData, mMapped);
  }
}

bool FileText::Read(const std::filesystem::path& file, unsigned threads) {
  // A folder opens too, with a size no buffer can take, and a FIFO would wait for a writer: the
  // type is checked on the opened descriptor, so the file cannot be swapped in between.
  const FileDescriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (fd.Get() < 0 || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)
      || status.st_size < 0) {
    return false;
  }
  const auto wanted = static_cast<std::size_t>(status.st_size);
  if (wanted == 0) {
    return true;
  }
  const std::size_t mapped = (wanted + kHugePage - 1) / kHugePage * kHugePage;
  void* const memory =
      mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    return false;
  }
  mData = static_cast<char*>(memory);
  mMapped = mapped;
  AdviseHugePages(memory, mapped);

  if (threads <= 1 || wanted < kSplitReadBytes) {
    if (!ReadAt(fd.Get(), mData, 0, wanted)) {
      return false;
    }
    mSize = wanted;
    return true;
  }
  // The mapping need not start on a huge page: the first piece takes the bytes before the first
  // one too, so that no two threads fault the same page.
  const std::size_t lead =
      (kHugePage - reinterpret_cast<std::uintptr_t>(mData) % kHugePage) % kHugePage;
  const std::size_t pieces = (wanted - lead + kReadPieceBytes - 1) / kReadPieceBytes;
  std::atomic<bool> failed = false;
  ThreadPool pool(static_cast<unsigned>(std::min<std::size_t>(threads, pieces)));
  ParallelFor(pool, pieces, [&](std::size_t piece) {
    if (failed.load(std::memory_order_relaxed)) {
      return;
    }
    const std::size_t first = piece == 0 ? 0 : lead + piece * kReadPieceBytes;
    const std::size_t last = std::min(wanted, lead + (piece + 1) * kReadPieceBytes);
    if (!ReadAt(fd.Get(), mData + first, first, last - first)) {
      failed.store(true, std::memory_order_relaxed);
    }
  });
  if (failed.load(std::memory_order_relaxed)) {
    return false;
  }
  mSize = wanted;
  return true;
}

}  // namespace lorventa
