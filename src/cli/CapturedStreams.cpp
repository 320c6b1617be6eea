/*
 * Gives a run two FILE* streams whose writes end up in one list of chunks, each marked with its
 * stream. Append collects the writes and Replay puts them out in the same order.
 */
#include "cli/CapturedStreams.h"

#include <new>
#include <sys/types.h>

namespace lorventa::cli {

// A FILE* whose writes land here (glibc's fopencookie); reading, seeking and closing need
// nothing.
std::FILE* CapturedStreams::Open(Sink& sink) {
  cookie_io_functions_t functions{};
  functions.write = [](void* cookie, const char* bytes, std::size_t size) -> ssize_t {
    const auto* target = static_cast<Sink*>(cookie);
    target->owner->Append(target->error, bytes, size);
    return static_cast<ssize_t>(size);
  };
  std::FILE* file = fopencookie(&sink, "w", functions);
  if (file == nullptr) {
    throw std::bad_alloc();
  }
  // With buffers, text would reach Append in the order of flushing rather than of writing.
  std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
}

CapturedStreams::CapturedStreams() : mOut(Open(mOutSink)), mErr(Open(mErrSink)) {}

CapturedStreams::~CapturedStreams() {
  std::fclose(mOut);
  std::fclose(mErr);
}

void CapturedStreams::Append(bool error, const char* bytes, std::size_t size) {
  // Consecutive writes to one stream share a chunk: "a" and "b" to out, then "c" to err, make two
  // chunks, "ab" and "c".
  if (mChunks.empty() || mChunks.back().error != error) {
    mChunks.push_back({error, {}});
  }
  mChunks.back().bytes.append(bytes, size);
}

void CapturedStreams::Replay(std::FILE* out, std::FILE* err) const {
  for (const Chunk& chunk : mChunks) {
    std::FILE* target = chunk.error ? err : out;
    std::fwrite(chunk.bytes.data(), 1, chunk.bytes.size(), target);
    std::fflush(target);
  }
}

}  // namespace lorventa::cli
