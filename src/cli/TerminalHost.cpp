/*
 * Keeps a one-line progress display on the error stream and prints results, errors and questions
 * around it. The setters store status, maximum and position and redraw the line in place; text
 * output and overwrite questions erase it first, so their text starts on a clean line. A refused
 * overwrite leaves its path behind for RefusedFile, and one answer of "all" settles later
 * questions for the life of the object.
 */
#include "cli/TerminalHost.h"

#include "library/Library.h"

#include <string>

namespace lorventa::cli {

// Either order of the two characters makes one break, but a repeated character makes two:
// "a\r\n\r\nb" becomes "a\n\nb".
std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      out.push_back('\n');
      const char pair = c == '\n' ? '\r' : '\n';
      if (i + 1 < text.size() && text[i + 1] == pair) {
        ++i;
      }
    } else {
      out.push_back(c);
    }
  }
  return out;
}

TerminalHost::TerminalHost(std::FILE* out,
                           std::FILE* err,
                           bool progress,
                           bool quiet,
                           OverwritePolicy policy,
                           std::istream& answers)
    : mOut(out),
      mErr(err),
      mProgress(progress && !quiet),
      mQuiet(quiet),
      mPolicy(policy),
      mAnswers(answers) {}

void TerminalHost::SetStatusText(std::string_view text) {
  mStatus = std::string(text);
  DrawProgress();
}

void TerminalHost::Repaint() {
  DrawProgress();
}

void TerminalHost::SetProgressMax(int maximum) {
  mMax = maximum;
  DrawProgress();
}

void TerminalHost::SetProgressPosition(int position) {
  mPosition = position;
  DrawProgress();
}

void TerminalHost::StepProgress() {
  ++mPosition;
  DrawProgress();
}

void TerminalHost::RecordsAppended() {
  // Reading has no known end; a count every few thousand records keeps the terminal calm.
  if (++mRecords % 4096 == 0) {
    DrawProgress();
  }
}

void TerminalHost::DrawProgress() {
  if (!mProgress) {
    return;
  }
  // The carriage return and erase code replace the previous line, which is why no line feed is
  // written here.
  std::string line = "\r\x1b[K" + mStatus;
  if (mMax > 0) {
    // Division rounds down, so 199 of 200 shows 99%; a position beyond the maximum is held at
    // 100%.
    const int percent = mPosition >= mMax ? 100 : mPosition * 100 / mMax;
    line += " " + std::to_string(mPosition) + "/" + std::to_string(mMax) + " ("
            + std::to_string(percent) + "%)";
  } else if (mRecords > 0 && !mStatus.empty()) {
    line += " " + std::to_string(mRecords);
  }
  std::fputs(line.c_str(), mErr);
  std::fflush(mErr);
  mDrawn = true;
}

void TerminalHost::ClearProgress() {
  // With nothing drawn no escape code goes out, so error output without a progress display stays
  // plain text.
  if (mDrawn) {
    std::fputs("\r\x1b[K", mErr);
    mDrawn = false;
  }
}

OverwriteAnswer TerminalHost::ConfirmOverwrite(const std::filesystem::path& file,
                                               std::string_view question) {
  // An earlier "all" is checked before the policy, so the person is asked no further.
  if (mAll || mPolicy == OverwritePolicy::All) {
    return OverwriteAnswer::YesToAll;
  }
  if (mPolicy == OverwritePolicy::Never) {
    mRefused = file;
    return OverwriteAnswer::No;
  }
  ClearProgress();
  std::fprintf(mErr, "%s (%s) Перезаписать? [Да/Всё/Нет] ", TerminalText(question).c_str(),
               file.c_str());
  std::fflush(mErr);
  std::string answer;
  // End of input counts as a refusal, so a closed input does not lead to overwriting.
  if (!std::getline(mAnswers, answer)) {
    mRefused = file;
    return OverwriteAnswer::No;
  }
  // Accept the Russian words, their first letters, and y/a/n for a Latin keyboard.
  const std::string word = answer.substr(0, answer.find_first_of(" \t\r"));
  if (word == "Всё" || word == "всё" || word == "Все" || word == "все" || word == "В" || word == "в"
      || word == "a" || word == "A" || word == "all") {
    mAll = true;
    return OverwriteAnswer::YesToAll;
  }
  if (word == "Да" || word == "да" || word == "Д" || word == "д" || word == "y" || word == "Y"
      || word == "yes") {
    return OverwriteAnswer::Yes;
  }
  // Whatever was not recognised above refuses, including an empty line or an answer that starts
  // with a space.
  mRefused = file;
  return OverwriteAnswer::No;
}

void TerminalHost::ShowResult(std::string_view text) {
  ClearProgress();
  if (!mQuiet) {
    std::fprintf(mOut, "%s\n", TerminalText(text).c_str());
    std::fflush(mOut);
  }
}

void TerminalHost::ShowMessage(std::string_view text) {
  ShowResult(text);
}

// Unlike results, errors are printed even when quiet is set.
void TerminalHost::ShowError(std::string_view text) {
  ClearProgress();
  std::fprintf(mErr, "%s\n", TerminalText(text).c_str());
  std::fflush(mErr);
}

}  // namespace lorventa::cli
