/*
 * Takes the place of the user interface while a test runs workflow code: what the code reports is
 * stored in public members, and what it asks is answered from two queues that the test fills
 * beforehand. Status, progress maximum, results, errors and messages also go into calls, which
 * keeps their order relative to one another; repaints, progress positions and questions are kept
 * outside it.
 */
#pragma once
// A Host for tests: records every call as a line of text and answers overwrite questions from a
// script (Yes when the script runs out).

#include "workflow/Host.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace lorventa::test {

class ScriptedHost : public Host {
 public:
  void SetStatusText(std::string_view text) override {
    statusText = std::string(text);
    calls.push_back("status: " + statusText);
  }
  void Repaint() override { ++repaints; }
  // A new maximum leaves progressPosition as it was.
  void SetProgressMax(int maximum) override {
    progressMax = maximum;
    calls.push_back("progress max: " + std::to_string(maximum));
  }
  void SetProgressPosition(int position) override { progressPosition = position; }
  void StepProgress() override { ++progressPosition; }
  OverwriteAnswer ConfirmOverwrite(const std::filesystem::path& file,
                                   std::string_view question) override {
    // Stored before an answer is chosen, so the question is on record even when the script is
    // empty.
    questions.push_back(file);
    questionTexts.emplace_back(question);
    if (answers.empty()) {
      return OverwriteAnswer::Yes;
    }
    const OverwriteAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowResult(std::string_view text) override {
    results.emplace_back(text);
    calls.push_back("result: " + results.back());
  }
  void ShowError(std::string_view text) override {
    errors.emplace_back(text);
    calls.push_back("error: " + errors.back());
  }
  void ShowMessage(std::string_view text) override {
    messages.emplace_back(text);
    calls.push_back("message: " + messages.back());
  }
  std::optional<PartitionNameAnswer> AskPartitionName(const std::string& name) override {
    partitionQuestions.push_back(name);
    if (partitionAnswers.empty()) {
      return std::nullopt;
    }
    // Copied out before pop_front, which destroys the element that front refers to.
    PartitionNameAnswer answer = partitionAnswers.front();
    partitionAnswers.pop_front();
    return answer;
  }
  void RecordsAppended() override { ++recordsRead; }

  std::vector<std::string> calls;
  std::vector<std::string> results;
  std::vector<std::string> errors;
  std::vector<std::string> messages;
  std::vector<std::filesystem::path> questions;
  std::vector<std::string> questionTexts;
  std::deque<OverwriteAnswer> answers;
  // Answers to the partition reminder; none left: nobody to ask.
  std::deque<PartitionNameAnswer> partitionAnswers;
  std::vector<std::string> partitionQuestions;
  std::string statusText;
  int repaints = 0;
  int progressMax = 0;
  // The last position set plus the steps since then; it is not limited to progressMax.
  int progressPosition = 0;
  int recordsRead = 0;
};

}  // namespace lorventa::test
