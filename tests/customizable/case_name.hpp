#pragma once
// Names a parameterised test after the `name` member of its case.
#include <gtest/gtest.h>

#include <string>

namespace orvane::customizable::fixtures {

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

}  // namespace orvane::customizable::fixtures
