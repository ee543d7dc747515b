#include "PTech/CatalogueSource.h"
#include "PTech/CatalogueBuild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/stat.h>

namespace velkora::tech {
namespace {

bool parse(const std::string& text, CatalogueSource& source, std::string& error) {
    std::istringstream in(text);
    return parseCatalogueSource(in, "src", source, error);
}

std::vector<uint8_t> bytesOf(const std::string& value) {
    CatalogueSource source;
    std::string error;
    EXPECT_TRUE(parse("dictionary d.ddq\nrecord SUP K\n" + value + "\n", source, error)) << error;
    return source.records.empty() || source.records[0].attributes.empty()
               ? std::vector<uint8_t>{}
               : source.records[0].attributes[0].value;
}

TEST(CatalogueSource, EncodesValuesByAttributeType) {
    using B = std::vector<uint8_t>;
    EXPECT_EQ(bytesOf("10 4 -1 0xFF"), (B{4, 0xff, 0xff}));
    EXPECT_EQ(bytesOf("1101 -2 0x8000"), (B{0xfe, 0xff, 0x00, 0x80}));
    EXPECT_EQ(bytesOf("201 410125"), (B{0x0d, 0x42, 0x06, 0x00}));
    EXPECT_EQ(bytesOf("301 1.5"), (B{0, 0, 0xc0, 0x3f}));
    EXPECT_EQ(bytesOf("401 -2"), (B{0, 0, 0, 0, 0, 0, 0, 0xc0}));
    EXPECT_EQ(bytesOf(R"(501 "a\"b\\c\x41")"), (B{'a', '"', 'b', '\\', 'c', 'A'}));
    EXPECT_EQ(bytesOf("960 hex 3a23 01"), (B{0x3a, 0x23, 0x01}));
    EXPECT_EQ(bytesOf("960 hex 01 02 \\\n   03 04"), (B{1, 2, 3, 4}));
    EXPECT_EQ(bytesOf("101 hex 0100"), (B{1, 0}));
}

TEST(CatalogueSource, FormattedValuesReadBackToTheSameBytes) {
    using B = std::vector<uint8_t>;
    const std::pair<int, B> values[] = {
        {10, {4, 0xff, 0x80}},
        {1101, {0xfe, 0xff, 0x00, 0x80}},
        {201, {0x0d, 0x42, 0x06, 0x80}},
        {301, {0x96, 0x43, 0x0b, 0x3c}}, // 0.0085f
        {401, {1, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
        {501, {'a', '"', '\\', '\n', 0x01, 0xe9, ' '}},
        {502, {'a', 0, 'b'}}, // a NUL inside text goes out as bytes
        {960, {0x3a, 0x23, 0x01}},
    };
    for (const auto& [attId, bytes] : values) {
        const std::string text = formatSourceValue(attId, bytes.data(), bytes.size());
        EXPECT_EQ(bytesOf(std::to_string(attId) + " " + text), bytes) << text;
    }
    const B area = {0x96, 0x43, 0x0b, 0x3c};
    EXPECT_EQ(formatSourceValue(301, area.data(), area.size()), "0.0085");
}

struct BadSource {
    const char* text;
    const char* problem;
};

class CatalogueSourceErrors : public testing::TestWithParam<BadSource> {};

TEST_P(CatalogueSourceErrors, NameTheLineAndTheProblem) {
    CatalogueSource source;
    std::string error;
    EXPECT_FALSE(parse(GetParam().text, source, error));
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    EXPECT_TRUE(source.records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueSourceErrors,
    testing::Values(
        BadSource{"record SUP K\n", "src:1: name the dictionary"},
        BadSource{"dictionary d\nrecord SUPX K\n", "src:2: a class ID"},
        BadSource{"dictionary d\nrecord SUP\n", "a key is one word"},
        BadSource{"dictionary d\nrecord SUP K L\n", "a key is one word"},
        BadSource{"dictionary d\nrecord SUP K\nrecord SUP K\n", "src:3: record SUP K is listed"},
        BadSource{"dictionary d\n10 1\n", "belongs to a record"},
        BadSource{"dictionary d\nrecord A K\n10 256\n", "src:3: '256' is not a value"},
        BadSource{"dictionary d\nrecord A K\n10 -129\n", "'-129'"},
        BadSource{"dictionary d\nrecord A K\n101 65536\n", "'65536'"},
        BadSource{"dictionary d\nrecord A K\n301 1,5\n", "'1,5'"},
        BadSource{"dictionary d\nrecord A K\n201 12abc\n", "'12abc'"},
        BadSource{"dictionary d\nrecord A K\n501 abc\n", "double quotes"},
        BadSource{"dictionary d\nrecord A K\n501 \"abc\n", "unterminated"},
        BadSource{"dictionary d\nrecord A K\n501 \"a\" b\n", "after the closing quote"},
        BadSource{"dictionary d\nrecord A K\n501 \"a\\x00\"\n", "NUL"},
        BadSource{"dictionary d\nrecord A K\n960 12\n", "no type of its own"},
        BadSource{"dictionary d\nrecord A K\n960 hex 1\n", "odd number"},
        BadSource{"dictionary d\nrecord A K\n960 hex zz\n", "bad hex"},
        BadSource{"dictionary d\nrecord A K\n201 hex 01 02\n", "whole number of elements"},
        BadSource{"dictionary d\nrecord A K\n960 @nosuch x\n", "unknown value format"},
        BadSource{"dictionary d\nrecord A K\n10 1\n10 2\n", "src:4: attribute 10 is given twice"},
        BadSource{"dictionary d\nrecord A K\n40000 1\n", "16-bit"},
        BadSource{"dictionary d\nrecord A K\n201\n", "has no value"},
        BadSource{"dictionary d\nrecord A K\n960 hex 01 \\\n", "continues past the end"},
        BadSource{"dictionary d\nbogus\n", "unknown statement 'bogus'"},
        BadSource{"# nothing\n", "no dictionary"}));

TEST(CatalogueSource, NamedFormatsTurnTextIntoBytes) {
    ASSERT_TRUE(registerAttributeFormat(
        "reverse", [](const std::string& text, std::vector<uint8_t>& bytes, std::string& error) {
            if (text.empty()) error = "nothing to reverse";
            bytes.assign(text.rbegin(), text.rend());
            return !text.empty();
        }));
    EXPECT_FALSE(registerAttributeFormat("reverse", nullptr));
    EXPECT_EQ(bytesOf("960 @reverse abc"), (std::vector<uint8_t>{'c', 'b', 'a'}));
    CatalogueSource source;
    std::string error;
    EXPECT_FALSE(parse("dictionary d\nrecord A K\n960 @reverse\n", source, error));
    EXPECT_NE(error.find("src:3: nothing to reverse"), std::string::npos) << error;
}

TEST(CatalogueSource, SampleSourcesParse) {
    const std::string data = std::getenv("VELKORA_DATA");
    for (const char* name : {"air_devices.tcs", "sizes.tcs"}) {
        CatalogueSource source;
        std::string error;
        EXPECT_TRUE(readCatalogueSource(data + "/catalogues/" + name, source, error)) << error;
        EXPECT_GE(source.records.size(), 5u);
    }
}

// A built catalogue gets the permissions of any new file under the umask,
// and a name as long as a folder takes (255 bytes) can be written.
TEST(CatalogueBuild, OutputHonoursTheUmaskAndTakesLongNames) {
    const std::string data = std::getenv("VELKORA_DATA");
    test::TempDir dir;
    const std::string out = dir.file(std::string(251, 'c') + ".tdb");
    const mode_t saved = ::umask(022);
    std::string error;
    const bool built = buildCatalogueFile(data + "/catalogues/sizes.tcs", out, error);
    ::umask(saved);
    ASSERT_TRUE(built) << error;
    struct stat status {};
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

} // namespace
} // namespace velkora::tech
