#include "Platform/Languages.h"

#include <gtest/gtest.h>

TEST(Languages, CodePageOfEachLanguage) {
    const std::pair<int, int> cases[] = {
        {1510, 1252}, {1529, 1252}, {1541, 1252}, {1518, 1250}, {1535, 1250}, {1525, 1257},
        {1527, 1257}, {1528, 1251}, {1531, 1251}, {1536, 1256}, {1537, 932},  {1538, 1254},
        {1539, 950},  {1542, 1253}, {1600, 1252}, {0, 1252},    {-1, 1252},
    };
    for (const auto& [language, codePage] : cases)
        EXPECT_EQ(velkora::platform::languageCodePage(language), codePage) << language;
}
