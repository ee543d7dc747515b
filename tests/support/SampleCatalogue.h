#pragma once
// Test helper: a suite fixture that builds the sample catalogue
// (data/catalogues/air_devices.tcs) once into a temporary folder with the
// velkora program, for the commands that read it.
#include "support/RunCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velkora::test {

class SampleCatalogueSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        catalogue = dir->file("air_devices.tdb");
        const auto built = runCli(
            {"catalogue", "build",
             std::string(std::getenv("VELKORA_DATA")) + "/catalogues/air_devices.tcs", catalogue});
        ASSERT_EQ(built.status, 0) << built.err;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    inline static TempDir* dir = nullptr;
    inline static std::string catalogue;
};

} // namespace velkora::test
