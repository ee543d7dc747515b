// Text tables built from a source file and read back as source, as a host
// calls them.
#include "velkora/TextTables.h"
#include "support/DataFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using velkora::test::dataFile;
using velkora::test::TempDir;
using velkora::test::writeFile;

TEST(TextTables, SourceBuildsATableThatReadsBackAsTheSameSource) {
    TempDir dir;
    writeFile(dir.file("texts.ddq"), velkora::test::readFile(dataFile("texts.ddq")));
    writeFile(dir.file("texts.txs"), "dictionary texts.ddq\nscreen-languages 1512 1511\n"
                                     "0 1511 Deutsch\n0 1512 English\n"
                                     "10 1511 Zuluft\n10 1512 Supply\n20 1512 Exhaust\n");
    velkora::TextTableCounts counts;
    std::string error;
    ASSERT_TRUE(
        velkora::buildTextTableFile(dir.file("texts.txs"), dir.file("t.vkr"), counts, error))
        << error;
    EXPECT_EQ(counts.texts, 2);
    EXPECT_EQ(counts.screenLanguages, 2);
    EXPECT_EQ(counts.entries, 5);

    std::string source;
    ASSERT_TRUE(velkora::textTableSource(dir.file("t.vkr"), dir.file("texts.ddq"), source, error))
        << error;
    EXPECT_EQ(source, velkora::test::readFile(dir.file("texts.txs")));
}

TEST(TextTables, FaultsAreRefusedWithTheFileNamed) {
    TempDir dir;
    writeFile(dir.file("none.txs"), "10 1512 x\n");
    writeFile(dir.file("elsewhere.txs"), "dictionary missing.ddq\n10 1512 x\n");
    writeFile(dir.file("bad.txs"), "dictionary texts.ddq\n10 1600 x\n");
    writeFile(dir.file("plain.vkr"), "not a table");
    struct Case {
        std::string source;
        std::string error;
    };
    const Case builds[] = {
        {dir.file("none.txs"), dir.file("none.txs") + ": names no dictionary"},
        {dir.file("elsewhere.txs"), dir.file("elsewhere.txs") + ": the dictionary " +
                                        dir.file("missing.ddq") + " is no readable file"},
        {dir.file("bad.txs"), dir.file("bad.txs") + ":2: \"1600\" is not a language ID"},
        {dir.file("missing.txs"), dir.file("missing.txs") + ": cannot be read"},
    };
    for (const Case& c : builds) {
        velkora::TextTableCounts counts;
        std::string error;
        EXPECT_FALSE(velkora::buildTextTableFile(c.source, dir.file("t.vkr"), counts, error));
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.vkr")));

    std::string source, error;
    EXPECT_FALSE(
        velkora::textTableSource(dir.file("plain.vkr"), dataFile("texts.ddq"), source, error));
    EXPECT_EQ(error, dir.file("plain.vkr") + ": not a readable text table (see the log)");
    EXPECT_TRUE(source.empty());
}

} // namespace
