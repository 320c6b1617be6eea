/*
 * Keeps an export's output in maps and sets instead of on disk. Open hands out a sink that appends
 * to its entry in files and adds to the shared byte count, so the folder must outlive its sinks.
 * Ask and the failure sets play back what was set up beforehand.
 */
#include "export/common/MemoryOutputFolder.h"

namespace lorventa {
namespace {

class MemorySink : public OutputSink {
 public:
  MemorySink(std::string* bytes, std::size_t& counted, bool fails)
      : mBytes(bytes), mCounted(counted), mFails(fails) {}

  bool Write(std::string_view bytes) override {
    if (mFails) {
      return false;
    }
    // Null when bytes are not kept; the count below still grows.
    if (mBytes != nullptr) {
      mBytes->append(bytes);
    }
    mCounted += bytes.size();
    return true;
  }
  bool Close() override { return !mFails; }

 private:
  std::string* mBytes;
  std::size_t& mCounted;
  bool mFails;
};

}  // namespace

bool MemoryOutputFolder::Exists(std::string_view relative) const {
  return existing.contains(std::string(relative));
}

OverwriteAnswer MemoryOutputFolder::Ask(std::string_view relative, std::string_view question) {
  questions.push_back({std::string(relative), std::string(question)});
  if (answers.empty()) {
    return OverwriteAnswer::Yes;
  }
  const OverwriteAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::unique_ptr<OutputSink> MemoryOutputFolder::Open(std::string_view relative) {
  const std::string name(relative);
  if (uncreatable.contains(name)) {
    return nullptr;
  }
  std::string* bytes = nullptr;
  if (mKeepBytes) {
    // Map nodes stay put, so the sink's pointer survives later insertions; clearing drops the
    // bytes of an earlier file.
    bytes = &files[name];
    bytes->clear();
  }
  return std::make_unique<MemorySink>(bytes, bytesWritten, failingWrites.contains(name));
}

bool MemoryOutputFolder::MakeFolder(std::string_view relative) {
  const std::string name(relative);
  if (uncreatable.contains(name)) {
    return false;
  }
  folders.insert(name);
  return true;
}

}  // namespace lorventa
