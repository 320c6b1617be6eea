/*
 * Asks a TerminalHost about three existing files in turn and compares its answers, and whether it
 * remembers a refused file, with a table of policies and typed lines. The host reads the answers
 * from a string stream and is given a temporary file for its output, so no terminal is needed. A
 * second test checks how line breaks are turned into line feeds.
 */
#include "cli/TerminalHost.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace lorventa::cli {
namespace {

struct OverwriteCase {
  const char* name;
  OverwritePolicy policy;
  const char* typed;                     // what the person types, one answer per line
  std::vector<OverwriteAnswer> answers;  // for three existing files in turn
  bool refused;                          // the run stops at a file
};

class TerminalOverwriteTest : public testing::TestWithParam<OverwriteCase> {};

TEST_P(TerminalOverwriteTest, AnswersAsThePolicyAndThePersonSay) {
  const OverwriteCase& c = GetParam();
  std::istringstream typed(c.typed);
  std::FILE* sink = std::tmpfile();
  ASSERT_NE(sink, nullptr);
  TerminalHost host(sink, sink, false, false, c.policy, typed);
  std::vector<OverwriteAnswer> answers;
  // One host answers for all three files, so an earlier answer can carry over: in "yes_then_all"
  // two lines are typed, and the third file gets YesToAll without another.
  for (const char* file : {"a.hkp", "b.hkp", "c.hkp"}) {
    answers.push_back(host.ConfirmOverwrite(file, "Файл уже существует!"));
  }
  std::fclose(sink);
  EXPECT_EQ(answers, c.answers);
  EXPECT_EQ(!host.RefusedFile().empty(), c.refused);
}

using enum OverwriteAnswer;

// Unknown text such as "x" counts as No.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    TerminalOverwriteTest,
    testing::Values(
        OverwriteCase{
            "all", OverwritePolicy::All, "", {YesToAll, YesToAll, YesToAll},
               false
},
        OverwriteCase{"never", OverwritePolicy::Never, "", {No, No, No}, true},
        OverwriteCase{
            "yes_then_all", OverwritePolicy::Ask, "Да\nВсё\n", {Yes, YesToAll, YesToAll}, false},
        OverwriteCase{"latin_letters", OverwritePolicy::Ask, "y\nn\ny\n", {Yes, No, Yes}, true},
        OverwriteCase{"no", OverwritePolicy::Ask, "Нет\nнет\nx\n", {No, No, No}, true},
        // Standard input closed: nothing is replaced without a person saying so.
        OverwriteCase{"no_input", OverwritePolicy::Ask, "", {No, No, No}, true}),
    test::CaseName());

// Both orders, LF CR and CR LF, become a single line feed, and a lone LF stays.
TEST(TerminalTextTest, WindowLineBreaksBecomeLineFeeds) {
  EXPECT_EQ(TerminalText("a\n\rb\r\nc\nd"), "a\nb\nc\nd");
}

}  // namespace
}  // namespace lorventa::cli
