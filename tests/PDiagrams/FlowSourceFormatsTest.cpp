#include "PDiagrams/FlowElementCodec.h"
#include "PTech/CatalogueSource.h"
#include "support/SourceFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

std::vector<uint8_t> bytesOf(const std::string& line, std::string* error = nullptr) {
    velkora::tech::CatalogueSource source;
    std::string message;
    std::istringstream in("dictionary d.ddq\nrecord ABC K1\n" + line + "\n");
    if (!velkora::tech::parseCatalogueSource(in, "t", source, message)) {
        if (error) *error = message;
        return {};
    }
    return source.records.at(0).attributes.at(0).value;
}

using Bytes = std::vector<uint8_t>;

TEST(FlowSourceFormats, StoredLayoutsByteForByte) {
    struct Case {
        const char* line;
        Bytes bytes;
    };
    const Case cases[] = {
        {"1650 @flow-header 112 600 -1 1.5 -2 0.25 1",
         {0x70, 0x00, 0x58, 0x02, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x00,
          0x00, 0x00, 0xC0, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0x3F}},
        {"1649 @older-flow-header 20 160 1 2 0.5 0.25",
         {0x14, 0x00, 0xA0, 0x00, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
          0x00, 0x40, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3E}},
        {"1657 @flow-points 1 2; 0.5 -1",
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80,
          0xBF}},
        {"1652 @damper-points 90 1 2",
         {0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40}},
        {"1653 @sound-points 1 2 1 2 3 4 5 6 7 255",
         {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4, 5, 6, 7, 255}},
        {"1654 @band-levels 1 2 3 4 5 6 7 8", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1655 @attenuation-points 2 9 8 7 6 5 4 3 2",
         {0x00, 0x00, 0x00, 0x40, 9, 8, 7, 6, 5, 4, 3, 2}},
        {"1659 @throw-points 2 1", {0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x3F}},
        {"1660 @keyed-throw-points 45 2 1",
         {'4', '5', ' ', ' ', ' ', ' ', 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x3F}},
        {"1661 @param-rows \"B\" 0.5 -2 3 2",
         {'"', 'B', '"', ' ', ' ', ' ', 0x00, 0x00, 0x00, 0x3F, 0xFE, 0xFF, 0x03, 0x00, 0x00, 0x00,
          0x00, 0x40}},
        {"1670 @level-range 25 -1", {25, 0, 0xFF, 0xFF}},
        {"1671 @throw-range 0.5 2", {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x40}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(bytesOf(c.line, &error), c.bytes) << c.line << ": " << error;
    }
}

TEST(FlowSourceFormats, CodecReadsBackWhatItWrites) {
    const SoundPoint sound{12.5f, 30.25f, {1, 2, 3, 4, 5, 6, 7, 200}};
    const Bytes bytes = velkora::flow::encodeElements(&sound, 1);
    ASSERT_EQ(bytes.size(), 16u);
    SoundPoint back{};
    velkora::flow::decodeElements(bytes.data(), 1, &back);
    EXPECT_EQ(back.flow, sound.flow);
    EXPECT_EQ(back.dp, sound.dp);
    EXPECT_EQ(std::memcmp(back.lw, sound.lw, FLOW_BANDS), 0);
}

// Stored bytes are written in their readable form where it reads back to the
// same bytes, and as hex where it would not.
TEST(FlowSourceFormats, WrittenFormsReadBack) {
    const char* lines[] = {
        "1650 @flow-header 112 600 0 12.5 140 9 168",
        "1657 @flow-points 30 9; 50 24.25; 80 1e-05",
        "1660 @keyed-throw-points 0 40 1.8; ABCDEF 120 4.6",
        "1662 @param-rows PERF 0.5 -1 2 0.95",
    };
    for (const char* line : lines) {
        const Bytes bytes = bytesOf(line);
        const std::string text(line);
        const std::string value = text.substr(text.find(' ') + 1);
        EXPECT_EQ(velkora::tech::formatSourceValue(std::stoi(text), bytes.data(), bytes.size()),
                  value);
    }
    Bytes blankKey = bytesOf("1660 @keyed-throw-points K 1 2");
    std::memset(blankKey.data(), ' ', FLOW_KEY_CHARS);
    Bytes partPoint = bytesOf("1659 @throw-points 1 2");
    partPoint.resize(4);
    const std::pair<int, const Bytes*> unreadable[] = {{1660, &blankKey}, {1659, &partPoint}};
    for (const auto& [attId, raw] : unreadable) {
        const std::string text = velkora::tech::formatSourceValue(attId, raw->data(), raw->size());
        EXPECT_EQ(text.rfind("hex ", 0), 0u) << text;
    }
}

TEST(FlowSourceFormats, BadTextIsRefusedWithItsLine) {
    const char* bad[] = {
        "1650 @flow-header 112 600 0 1 2 3",                  // a field short
        "1650 @flow-header 112 600 0 1 2 3 4 5",              // one too many
        "1650 @flow-header 112 600 0 1 2 3 4; 1 2 3 4 5 6 7", // two headers
        "1650 @flow-header 40000 600 0 1 2 3 4",              // beyond 16 bits
        "1653 @sound-points 1 2 1 2 3 4 5 6 7 256",           // beyond a byte
        "1657 @flow-points 1 x",
        "1657 @flow-points 1 nan",
        "1657 @flow-points 1 2;; 3 4",
        "1660 @keyed-throw-points ABCDEFG 1 2", // key longer than its field
        ("1657 @flow-points 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 "
         "2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2; 1 2"), // 21 points
    };
    for (const char* line : bad) {
        std::string error;
        EXPECT_TRUE(bytesOf(line, &error).empty()) << line;
        EXPECT_NE(error.find("t:3"), std::string::npos) << error;
    }
}

} // namespace
