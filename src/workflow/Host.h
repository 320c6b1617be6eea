#pragma once
// The one port through which headless commands talk to the person: the main window implements it
// with widgets, the batch converter with a terminal, tests with a scripted fake. All texts are
// UTF-8.

#include <filesystem>
#include <string_view>

namespace lorventa {

struct Library;

enum class OverwriteAnswer { Yes, YesToAll, No };

class Host {
 public:
  virtual ~Host() = default;

  virtual void SetStatusText(std::string_view text) = 0;
  // Lets the window show what changed since the last call (lists, counts, the gauge).
  virtual void Repaint() = 0;

  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void StepProgress() = 0;

  // Asked before an existing output file is replaced.
  virtual OverwriteAnswer ConfirmOverwrite(const std::filesystem::path& file) = 0;
  // The modal result window with a command's closing text; returns when it was closed.
  virtual void ShowResult(std::string_view text) = 0;
  // An error box with an OK button.
  virtual void ShowError(std::string_view text) = 0;
  // A plain message box with an OK button, for a remark that is no error.
  virtual void ShowMessage(std::string_view text) { ShowResult(text); }

  // After each top-level record while a library is read, so the lists and counts can grow on
  // screen. padStylesSorted is true once per Open, right after the pad styles were put in order.
  virtual void RecordRead(const Library& library, bool padStylesSorted) {
    (void)library;
    (void)padStylesSorted;
  }
};

}  // namespace lorventa
