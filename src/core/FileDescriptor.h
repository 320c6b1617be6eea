#pragma once
// An open file descriptor closed when it goes out of scope, so that no early return leaks it.

#include <unistd.h>

namespace lorventa {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : mFd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (mFd >= 0) {
      ::close(mFd);
    }
  }
  int Get() const { return mFd; }

 private:
  int mFd;
};

}  // namespace lorventa
