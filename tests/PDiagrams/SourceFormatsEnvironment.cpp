// The catalogue sources these tests read carry flow-data attributes in their
// readable forms, registered once before any test runs, as a host does.
#include "PDiagrams/FlowSourceFormats.h"

#include <gtest/gtest.h>

namespace {

class SourceFormats : public testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(velkora::flow::registerSourceFormats()); }
};

[[maybe_unused]] testing::Environment* const kSourceFormats =
    testing::AddGlobalTestEnvironment(new SourceFormats);

} // namespace
