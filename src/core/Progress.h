#pragma once
// All that a long-running command sees of the person: the status text, the gauge and a chance to
// repaint. Exports and renderers take this and nothing more; the Host adds the questions and boxes.
// Texts are UTF-8.

#include <string_view>

namespace lorventa {

class Progress {
 public:
  virtual ~Progress() = default;

  virtual void SetStatusText(std::string_view text) = 0;
  // Lets the window show what changed since the last call (lists, counts, the gauge).
  virtual void Repaint() = 0;

  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  virtual void StepProgress() = 0;
};

// For runs nobody watches: benchmarks, fuzzing, tests that do not look at the gauge.
class QuietProgress : public Progress {
 public:
  void SetStatusText(std::string_view) override {}
  void Repaint() override {}
  void SetProgressMax(int) override {}
  void SetProgressPosition(int) override {}
  void StepProgress() override {}
};

}  // namespace lorventa
