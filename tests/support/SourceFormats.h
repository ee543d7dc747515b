#pragma once
// Test helper: catalogue sources carry flow-data attributes in their readable
// forms. A test program that includes this header registers the forms once
// before any test runs, as a host does.
#include "PDiagrams/FlowSourceFormats.h"

#include <gtest/gtest.h>

namespace velkora::test {

class SourceFormatsEnvironment : public testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(velkora::flow::registerSourceFormats()); }
};

inline testing::Environment* const kSourceFormats =
    testing::AddGlobalTestEnvironment(new SourceFormatsEnvironment);

} // namespace velkora::test
