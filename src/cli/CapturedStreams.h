#pragma once
// Standard output and standard error of one library's run kept in memory, in the order the run
// wrote them, so that runs side by side can be printed one after another, each as if it had run
// alone: its results and errors interleaved as they were written.

#include <cstdio>
#include <string>
#include <vector>

namespace lorventa::cli {

class CapturedStreams {
 public:
  CapturedStreams();
  ~CapturedStreams();
  CapturedStreams(const CapturedStreams&) = delete;
  CapturedStreams& operator=(const CapturedStreams&) = delete;

  // Unbuffered, so that what goes to either arrives in the order written.
  std::FILE* Out() const { return mOut; }
  std::FILE* Err() const { return mErr; }

  // Writes everything to the real streams, in order, flushing at every change of stream.
  void Replay(std::FILE* out, std::FILE* err) const;

 private:
  struct Chunk {
    bool error;
    std::string bytes;
  };
  struct Sink {
    CapturedStreams* owner;
    bool error;
  };
  void Append(bool error, const char* bytes, std::size_t size);
  static std::FILE* Open(Sink& sink);

  std::vector<Chunk> mChunks;
  Sink mOutSink{this, false};
  Sink mErrSink{this, true};
  std::FILE* mOut = nullptr;
  std::FILE* mErr = nullptr;
};

}  // namespace lorventa::cli
