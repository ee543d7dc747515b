// The fixed-width text fields of flow data: read whether terminated or not,
// compared on their key length, written cut and terminated.
#include "velkora/FlowFieldText.h"
#include "velkora/FlowElements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using velkora::flow::copyToField;
using velkora::flow::cutToKey;
using velkora::flow::fieldText;

TEST(FlowFieldText, FieldsReadUpToTheirTerminatorOrTheirEnd) {
    const char full[FLOW_KEY_CHARS] = {'A', 'B', 'C', 'D', 'E', 'F'};
    const char shorter[FLOW_KEY_CHARS] = {'1', '2', '5', '\0', 'x', 'x'};
    EXPECT_EQ(fieldText(full, sizeof full), "ABCDEF");
    EXPECT_EQ(fieldText(shorter, sizeof shorter), "125");
    EXPECT_EQ(fieldText(full, 0), "");
}

TEST(FlowFieldText, KeysAreCutToSixCharactersAndTrailingBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"250", "250"},       {"250   ", "250"}, {"ABCDEFGH", "ABCDEF"},
        {"ABCDE G", "ABCDE"}, {" A", " A"},      {"", ""},
    };
    for (const auto& [text, key] : cases)
        EXPECT_EQ(cutToKey(text), key) << text;
    EXPECT_EQ(cutToKey(nullptr), "");
}

TEST(FlowFieldText, CopiesAreCutTerminatedAndZeroFilled) {
    char field[6];
    std::memset(field, 'x', sizeof field);
    copyToField(field, sizeof field, "AB");
    EXPECT_EQ(std::string(field, sizeof field), std::string("AB\0\0\0\0", 6));
    copyToField(field, sizeof field, "ABCDEFGH");
    EXPECT_EQ(std::string(field, sizeof field), std::string("ABCDE\0", 6));
    copyToField(field, 0, "ABC"); // no room: nothing written
    EXPECT_EQ(field[0], 'A');
}

} // namespace
