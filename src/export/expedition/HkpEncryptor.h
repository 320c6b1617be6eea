#pragma once
// Expedition can take its HKP files encrypted by Mentor's own converter. The export hands each
// HKP file over right after closing it and goes on at once; what the converter makes of it is
// not looked at. The real hand-off starts a process (workflow/); tests record the calls.

#include <string_view>

namespace lorventa {

class HkpEncryptor {
 public:
  virtual ~HkpEncryptor() = default;
  // relative is the file's name inside the output folder (UTF-8). False when the converter could
  // not be started; true only when it is running on the file.
  virtual bool Start(std::string_view relative) = 0;
};

// For runs with nobody to hand files to: nothing can be started.
class NoHkpEncryptor : public HkpEncryptor {
 public:
  bool Start(std::string_view) override { return false; }
};

}  // namespace lorventa
