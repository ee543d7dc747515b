#include "PText/TextSource.h"
#include "support/DataFile.h"
#include "support/RunCli.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using velkora::test::dataFile;
using velkora::test::runCli;
using velkora::test::TempDir;
namespace text = velkora::text;

namespace {

std::string parseError(const std::string& source) {
    text::TextSource parsed;
    std::istringstream in(source);
    std::string error;
    EXPECT_FALSE(text::parseTextSource(in, "s.txs", parsed, error)) << source;
    return error;
}

TEST(TextSource, BadLinesAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"10 1600 Text", "s.txs:1: \"1600\" is not a language ID (1510 to 1542)"},
        {"# c\n\n10 1528 Stra\xc3\x9f"
         "e", // "ß" has no place in code page 1251
         "s.txs:3: character U+00DF has no place in code page 1251 of language 1528"},
        {"10 1512 caf\xc3", "s.txs:1: the text is not valid UTF-8"},
        {"10 1512 One\n10 1512 Two", "s.txs:2: text 10 is given twice in language 1512"},
        {"10 1512", "s.txs:1: text 10 has no text"},
        {"-3 1512 x", "s.txs:1: \"-3\" is neither a statement nor a text number"},
        {"screen-languages 1512 1512", "s.txs:1: language 1512 is listed twice"},
        {"default-language 1512 1511", "s.txs:1: text after the default language"},
        {"dictionary a.ddq\ndictionary b.ddq", "s.txs:2: a second dictionary"},
    };
    for (const auto& [source, message] : cases)
        EXPECT_EQ(parseError(source), message);
    EXPECT_NE(parseError("10 1537 " + std::string(1022, 'x') + "\xe8\xa1\xa8").find("1024 bytes"),
              std::string::npos);
}

TEST(TextSource, WrittenFormReadsBackTheSameTexts) {
    text::TextSource source;
    std::istringstream in("default-language 1511\n20 1512 \\ lead\n10 1528 "
                          "\xd0\x9f\xd0\xb0\n10 1512 a\\nb\n");
    std::string error;
    ASSERT_TRUE(text::parseTextSource(in, "s", source, error)) << error;
    source.texts.push_back({30, 1512, " line\nbreak", 0}); // as a table may hold it
    std::ostringstream out;
    text::writeTextSource(out, source);
    EXPECT_EQ(out.str(), "default-language 1511\n10 1512 a\\nb\n10 1528 \xd0\x9f\xd0\xb0\n"
                         "20 1512 \\ lead\n30 1512 \\ line\\nbreak\n");
}

TEST(TextsCommand, BuildAndDumpTheSampleTable) {
    TempDir dir;
    const std::string table = dir.file("texts.vkr");
    const auto built = runCli({"texts", "build", dataFile("texts.txs"), table});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_EQ(built.out, table + ": 107 texts, 6 screen languages, 648 translations and names\n");

    const auto dumped = runCli({"texts", "dump", table, "--dictionary", dataFile("texts.ddq")});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.out.rfind("dictionary texts.ddq\nscreen-languages 1512 1511 1518 1528 1542 "
                               "1537\n",
                               0),
              0u);
    EXPECT_NE(dumped.out.find("\n0 1537 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n"),
              std::string::npos);
    EXPECT_NE(dumped.out.find("\n213 1528 \xd0\x9f\xd0\xbe\xd1\x82\xd0\xb5\xd1\x80\xd0\xb8 "),
              std::string::npos);

    // The dump is a source of the same table.
    velkora::test::writeFile(dir.file("texts.txs"), dumped.out);
    velkora::test::writeFile(dir.file("texts.ddq"), velkora::test::readFile(dataFile("texts.ddq")));
    ASSERT_EQ(runCli({"texts", "build", dir.file("texts.txs"), dir.file("again.vkr")}).status, 0);
    const auto again = runCli({"texts", "dump", dir.file("again.vkr")}); // dictionary beside it
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, dumped.out);
}

TEST(TextsCommand, BadInputFailsWithOneLine) {
    TempDir dir;
    velkora::test::writeFile(dir.file("bad.txs"), "dictionary ../nowhere.ddq\n");
    velkora::test::writeFile(dir.file("worse.txs"), "10 1600 x\n");
    velkora::test::writeFile(dir.file("plain.vkr"), "not a table");
    const std::vector<std::vector<std::string>> bad = {
        {"texts", "build", dir.file("missing.txs"), dir.file("t.vkr")},
        {"texts", "build", dir.file("bad.txs"), dir.file("t.vkr")},
        {"texts", "build", dir.file("worse.txs"), dir.file("t.vkr")},
        {"texts", "dump", dir.file("missing.vkr"), "--dictionary", dataFile("texts.ddq")},
        {"texts", "dump", dir.file("plain.vkr"), "--dictionary", dataFile("texts.ddq")},
        {"texts", "dump", dir.file("plain.vkr"), "--dictionary", dir.file("none.ddq")},
        {"texts"},
    };
    for (const auto& args : bad) {
        const auto result = runCli(args);
        EXPECT_GT(result.status, 0) << args.back();
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_FALSE(result.err.empty()) << args.back();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.vkr")));
    // The library's reason is given, not a pointer to the log: a table read
    // with the dictionary of projects.
    const std::string table = dir.file("texts.vkr");
    ASSERT_EQ(runCli({"texts", "build", dataFile("texts.txs"), table}).status, 0);
    const auto foreign = runCli({"texts", "dump", table, "--dictionary", dataFile("project.ddq")});
    EXPECT_EQ(foreign.status, 1);
    EXPECT_NE(foreign.err.find(": not a readable text table ("), std::string::npos) << foreign.err;
    EXPECT_NE(foreign.err.find("belongs to dictionary \"VelkoraTexts\""), std::string::npos)
        << foreign.err;
    for (const char* sub : {"build", "dump"}) {
        const auto help = runCli({"texts", sub, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("TABLE"), std::string::npos);
    }
}

} // namespace
