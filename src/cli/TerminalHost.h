#pragma once
// The Host of the batch converter: status and a progress bar on standard error when it is a
// terminal (nothing otherwise), results on standard output, errors on standard error, overwrite
// questions answered by the --overwrite policy or, on a terminal, by the person.

#include "workflow/Host.h"

#include <cstdio>
#include <istream>
#include <string>

namespace lorventa::cli {

enum class OverwritePolicy { Ask, All, Never };

class TerminalHost : public Host {
 public:
  // Questions are answered from answers (the terminal's standard input in the program).
  TerminalHost(std::FILE* out,
               std::FILE* err,
               bool progress,
               bool quiet,
               OverwritePolicy policy,
               std::istream& answers);

  void SetStatusText(std::string_view text) override;
  void Repaint() override;
  void SetProgressMax(int maximum) override;
  void SetProgressPosition(int position) override;
  void StepProgress() override;
  OverwriteAnswer ConfirmOverwrite(const std::filesystem::path& file,
                                   std::string_view question) override;
  void ShowResult(std::string_view text) override;
  void ShowError(std::string_view text) override;
  void ShowMessage(std::string_view text) override;
  void RecordsAppended() override;

  // The file at which the run stopped because overwriting it was refused, if any.
  const std::filesystem::path& RefusedFile() const { return mRefused; }

 private:
  void DrawProgress();
  void ClearProgress();

  std::FILE* mOut;
  std::FILE* mErr;
  bool mProgress;
  bool mQuiet;
  OverwritePolicy mPolicy;
  std::istream& mAnswers;
  bool mAll = false;
  std::string mStatus;
  int mMax = 0;
  int mPosition = 0;
  bool mDrawn = false;
  int mRecords = 0;
  std::filesystem::path mRefused;
};

// "\n\r" and "\r\n" of the window texts become plain line feeds for a terminal.
std::string TerminalText(std::string_view text);

}  // namespace lorventa::cli
