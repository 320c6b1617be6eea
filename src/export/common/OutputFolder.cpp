/*
 * Gathers output in a buffer before passing it to a sink, and decides whether a file may be
 * created. Create rejects a name already written, asks through Confirm, then opens the sink and
 * records the name. A failed write is remembered in mFailed and reported by Close; the destructor
 * also flushes but discards the outcome.
 */
#include "export/common/OutputFolder.h"

#include <utility>

namespace lorventa {

OutputFile::OutputFile(std::unique_ptr<OutputSink> sink, std::string displayPath)
    : mSink(std::move(sink)), mDisplayPath(std::move(displayPath)) {
  mBuffer.reserve(kFlushSize + kFlushSize / 4);
}

OutputFile::~OutputFile() {
  if (mSink) {
    Flush();
    mSink->Close();
  }
}

void OutputFile::Flush() {
  if (!mFailed && !mBuffer.empty() && !mSink->Write(mBuffer)) {
    mFailed = true;
  }
  // Cleared even after a failure, so a failed file does not keep piling up bytes.
  mBuffer.clear();
}

// Bypasses the buffer, so anything still in it must be flushed first to keep the order.
void OutputFile::WriteThrough(std::string_view bytes) {
  if (!mFailed && !mSink->Write(bytes)) {
    mFailed = true;
  }
}

std::expected<void, Fatal> OutputFile::Close() {
  if (!mSink) {
    return {};
  }
  Flush();
  const bool closed = mSink->Close();
  // Without a sink the destructor has nothing left to flush or close.
  mSink.reset();
  if (mFailed || !closed) {
    mFailed = true;
    return std::unexpected(Fatal{Sprintf("Не удалось записать файл \"%s\"!", mDisplayPath)});
  }
  return {};
}

bool OutputFolder::Confirm(std::string_view relative, std::string_view question) {
  std::string name(relative);
  // Yes answers are remembered, so a later Create does not ask again; a No is not.
  if (mConfirmed.contains(name) || mWritten.contains(name)) {
    return true;
  }
  if (!mOverwriteAll && Exists(relative)) {
    switch (Ask(relative, question)) {
      case OverwriteAnswer::Yes:
        break;
      case OverwriteAnswer::YesToAll:
        mOverwriteAll = true;
        break;
      case OverwriteAnswer::No:
        return false;
    }
  }
  mConfirmed.insert(std::move(name));
  return true;
}

std::expected<std::optional<OutputFile>, Fatal> OutputFolder::Create(const FileRequest& request) {
  if (const auto earlier = WrittenBy(request.relative)) {
    return std::unexpected(Fatal{Sprintf("Файл \"%s\" уже записан в этом экспорте (\"%s\").",
                                         DisplayPath(request.relative), *earlier)});
  }
  if (!Confirm(request.relative, request.question)) {
    // An empty optional means the answer was No, which is not an error.
    return std::optional<OutputFile>();
  }
  std::unique_ptr<OutputSink> sink = Open(request.relative);
  if (!sink) {
    return std::unexpected(Fatal{std::string(request.cannotCreate)});
  }
  std::string name(request.relative);
  // Reached only once the sink is open, so a failed Open leaves the name free for another try.
  mConfirmed.erase(name);
  mWritten.emplace(std::move(name), std::string(request.item));
  return std::optional<OutputFile>(std::in_place, std::move(sink), DisplayPath(request.relative));
}

std::expected<void, Fatal> OutputFolder::CreateFolder(std::string_view relative) {
  if (!MakeFolder(relative)) {
    return std::unexpected(
        Fatal{Sprintf("Не удалось создать папку \"%s\"!", DisplayPath(relative))});
  }
  return {};
}

std::optional<std::string_view> OutputFolder::WrittenBy(std::string_view relative) const {
  const auto found = mWritten.find(std::string(relative));
  if (found == mWritten.end()) {
    return std::nullopt;
  }
  return std::string_view(found->second);
}

}  // namespace lorventa
