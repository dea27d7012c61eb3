#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a table of cases by its `name` field, so that a failure
// and a --gtest_filter say which row: the fourth argument of
// INSTANTIATE_TEST_SUITE_P for every table whose records have one.
struct byCaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
