#pragma once
// Test fixture: the sample catalogues of data/catalogues built into a fresh
// folder, and a helper that opens them.
#include "PTech/CatalogueBuild.h"
#include "support/SourceFormats.h"
#include "support/TempDir.h"
#include "velkora/PTech.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velkora::test {

inline std::string dataPath(const std::string& name) {
    return std::string(std::getenv("VELKORA_DATA")) + "/" + name;
}

// Builds data/catalogues/NAME.tcs into `out`; returns the dictionary path.
inline std::string buildSample(const std::string& name, const std::string& out) {
    std::string dictionary;
    std::string error;
    EXPECT_TRUE(
        tech::buildCatalogueFile(dataPath("catalogues/" + name + ".tcs"), out, error, &dictionary))
        << error;
    return dictionary;
}

class SampleCatalogues : public testing::Test {
protected:
    void SetUp() override {
        airDictionary = buildSample("air_devices", air);
        sizesDictionary = buildSample("sizes", sizes);
    }
    void TearDown() override {
        for (int h : opened)
            if (Tech_ExistsDb(h)) Tech_CloseDb(h);
    }

    int open(const std::string& dictionary, const std::string& data, bool useIndex = false,
             bool loadToMemory = false, int positionMatch = 0) {
        int h = 0;
        EXPECT_EQ(Tech_OpenDb(&h, dictionary.c_str(), data.c_str(), positionMatch, useIndex,
                              loadToMemory, 0),
                  0);
        opened.push_back(h);
        return h;
    }
    int openAir(bool useIndex = false, bool loadToMemory = false) {
        return open(airDictionary, air, useIndex, loadToMemory);
    }

    TempDir dir;
    const std::string air = dir.file("air_devices.tdb");
    const std::string sizes = dir.file("sizes.tdb");
    std::string airDictionary;
    std::string sizesDictionary;
    std::vector<int> opened;
};

} // namespace velkora::test
