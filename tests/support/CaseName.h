#pragma once
// Names parameterised test cases after the `name` field of their case struct, so ctest lists
// them as ReadsValue/exponent_without_digits.

#include <gtest/gtest.h>

#include <string>

namespace lorventa::test {

struct CaseName {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& caseInfo) const {
    return std::string(caseInfo.param.name);
  }
};

}  // namespace lorventa::test
