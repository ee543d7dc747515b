#include "ServiceLib/Dictionary.h"
#include "ServiceLib/QBase.h"
#include "support/DataFile.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using velkora::qbase::Dictionary;
using velkora::qbase::ElementType;
using velkora::test::dataFile;

namespace {

TEST(Dictionary, SampleDictionariesDescribeTheirKeys) {
    struct Case {
        const char* file;
        int16_t idType, scope, classLength, idLength;
    };
    const Case cases[] = {
        {"project.ddq", QB_IDTYPE_DWORD, 0, 3, 4},
        {"PDraw.ddq", QB_IDTYPE_DWORD, 0, 3, 4},
        {"texts.ddq", QB_IDTYPE_DWORD, 0, 2, 4},
        {"catalogue.ddq", QB_IDTYPE_TEXT, 0, 3, 24},
        {"catalogue-classed.ddq", QB_IDTYPE_TEXT, 1, 3, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QBHANDLE ddq = ddq_opendatabase(dataFile(c.file).c_str());
        ASSERT_GT(ddq, 0);
        int16_t idType = 0, scope = -1, classLength = 0, idLength = 0;
        EXPECT_EQ(ddq_getIDinfo(ddq, &idType, &scope, &classLength, &idLength), 0);
        EXPECT_EQ(idType, c.idType);
        EXPECT_EQ(scope, c.scope);
        EXPECT_EQ(classLength, c.classLength);
        EXPECT_EQ(idLength, c.idLength);
        EXPECT_EQ(ddq_releasedatabase(ddq), 0);
    }
}

TEST(Dictionary, ElementTypesFollowTheNumberAndExplicitDeclarationsWin) {
    std::string error;
    auto d = Dictionary::parse("dictionary T\nid dword\nclass 3\n"
                               "every 100-199 int16\nevery 500-599 text\n"
                               "att 1651 bytes 8\natt 2100-2102 double\n",
                               error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->element(1102).type, ElementType::Int16);
    EXPECT_EQ(d->element(31102).size, 2);
    EXPECT_EQ(d->element(1510).type, ElementType::Text);
    EXPECT_EQ(d->element(1651).size, 8);
    EXPECT_EQ(d->element(2101).type, ElementType::Double);
    EXPECT_EQ(d->element(2103).type, ElementType::Int16); // back to the per-thousand rule
    EXPECT_EQ(d->element(1200).size, 0);
    EXPECT_EQ(d->element(-1).size, 0);
    EXPECT_EQ(d->element(32768).size, 0);
}

TEST(Dictionary, MalformedTextIsRefusedWithItsLine) {
    const std::string head = "dictionary T\nid dword\nclass 3\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"id dword\nclass 3\n", "no dictionary name"},
        {"dictionary T\nclass 3\n", "no id statement"},
        {"dictionary T\nid dword\n", "no class statement"},
        {"dictionary T\nid text 1024\n", "line 2: id needs"},
        {"dictionary T\nid dword\nclass 4\n", "line 3: class length must be 1 to 3"},
        {head + "scope 2\n", "line 4: scope must be 0 or 1"},
        {head + "every 100-1000 int16\n", "line 4: bad attribute range"},
        {head + "att 40000 int8\n", "line 4: bad attribute range"},
        {head + "att 5-3 int8\n", "line 4: bad attribute range"},
        {head + "att 700 bytes 0\n", "line 4: unknown element type"},
        {head + "att 700 long\n", "line 4: unknown element type"},
        {head + "att 700 int8 extra\n", "line 4: unexpected \"extra\""},
        {head + "colour red\n", "line 4: unknown statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Dictionary::parse(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Dictionary, MissingOrBadFileGivesACodeAndAReport) {
    velkora::test::LogCapture log;
    velkora::test::TempDir dir;
    EXPECT_EQ(ddq_opendatabase(dir.file("none.ddq").c_str()), QB_E_DICTIONARY);
    EXPECT_EQ(ddq_opendatabase(nullptr), QB_E_DICTIONARY);
    EXPECT_EQ(qbopendatabase(dir.file("none.ddq").c_str(), nullptr, 1), QB_E_DICTIONARY);
    EXPECT_EQ(log.count("Error"), 3u);
    EXPECT_TRUE(log.contains("cannot read the dictionary"));
    EXPECT_EQ(ddq_getIDinfo(12345, nullptr, nullptr, nullptr, nullptr), QB_E_HANDLE);
}

} // namespace
