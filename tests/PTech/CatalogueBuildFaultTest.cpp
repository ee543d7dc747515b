// A catalogue build that a failing disk stops keeps the previous catalogue.
#include "PTech/CatalogueBuild.h"
#include "support/DataFile.h"
#include "support/DiskFaults.h"
#include "support/TempDir.h"

#include <filesystem>

namespace velkora::test {
namespace {

// Finds a catalogue source in the catalogues subfolder of the test data.
std::string catalogueSource(const std::string& name) {
    return dataFile("catalogues/" + name);
}

// True when any entry in the folder has a name starting with .velkora-. After a failed build, none
// may be left.
bool hasTemporaries(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".velkora-")) return true;
    return false;
}

class CatalogueBuildUnderDiskFaults : public ::testing::TestWithParam<DiskFault> {};

// The first build must succeed, to give a previous file. failEachDiskCall then reruns the build
// from sizes.tcs with one disk call failing at a time. After each failure the target must hold
// exactly the old bytes, with no temporaries beside it. More than three calls must have been
// failed, and at the end the target must differ from before.
TEST_P(CatalogueBuildUnderDiskFaults, EveryFailedBuildKeepsThePreviousCatalogue) {
    TempDir dir;
    const std::string target = dir.file("catalogue.tdb");
    std::string error;
    ASSERT_TRUE(tech::buildCatalogueFile(catalogueSource("air_devices.tcs"), target, error))
        << error;
    const std::string previous = readFile(target);
    const int failed = failEachDiskCall(
        GetParam(),
        [&] { return tech::buildCatalogueFile(catalogueSource("sizes.tcs"), target, error); },
        [&](int nth) {
            EXPECT_EQ(readFile(target), previous) << "disk call " << nth << " failed";
            EXPECT_FALSE(hasTemporaries(dir.path())) << "disk call " << nth << " failed";
        });
    EXPECT_GT(failed, 3);
    EXPECT_NE(readFile(target), previous);
}

INSTANTIATE_TEST_SUITE_P(Faults, CatalogueBuildUnderDiskFaults, ::testing::ValuesIn(kDiskFaults));

} // namespace
} // namespace velkora::test
