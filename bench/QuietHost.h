#pragma once
// A Host that answers nothing and shows nothing, so benchmarks time the commands alone.

#include "workflow/Host.h"

namespace lorventa::bench {

class QuietHost : public Host {
 public:
  void SetStatusText(std::string_view) override {}
  void Repaint() override {}
  void SetProgressMax(int) override {}
  void SetProgressPosition(int) override {}
  void StepProgress() override {}
  OverwriteAnswer ConfirmOverwrite(const std::filesystem::path&, std::string_view) override {
    return OverwriteAnswer::No;
  }
  void ShowResult(std::string_view) override {}
  void ShowError(std::string_view) override {}
  void ShowMessage(std::string_view) override {}
};

}  // namespace lorventa::bench
