// File names made from data: hostile texts give one name that stays in its
// folder, and different texts never share a name.
#include "velkora/SafeFileName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using velkora::kSafeFileNameMax;
using velkora::safeFileName;

// Whether `name` is one name of a folder entry that is neither hidden nor
// "." or "..", free of control characters and short enough.
bool staysInItsFolder(const std::string& name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    return !name.empty() && name.size() <= kSafeFileNameMax && name.front() != '.' &&
           name.find("..") == std::string::npos;
}

TEST(SafeFileName, HostileTextsBecomeOneNameInTheFolder) {
    struct Case {
        std::string text;
        std::string name;
    };
    const Case cases[] = {
        {"VKQ-600-250", "VKQ-600-250"},
        {"VDM_200+B.1", "VDM_200+B.1"},
        {"a/b", "a%2Fb"},
        {"../../../../e/x", "%2E%2E%2F.%2E%2F.%2E%2F.%2E%2Fe%2Fx"},
        {"/etc/passwd", "%2Fetc%2Fpasswd"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {".hidden", "%2Ehidden"},
        {"a..b", "a.%2Eb"},
        {"a\\b", "a%5Cb"},
        {"\x1b[2J\x07", "%1B%5B2J%07"},
        {std::string("nul\0x", 5), "nul%00x"},
        {"line\nfeed\x7f", "line%0Afeed%7F"},
        {"100%", "100%25"},
        {"a b", "a%20b"},
        {"\xD8-100", "%D8-100"},
        {"~a", "%7Ea"},
    };
    for (const Case& c : cases) {
        const std::string name = safeFileName(c.text);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_TRUE(staysInItsFolder(name)) << name;
    }
}

// Names that would be empty or too long end in a checksum of the whole text,
// cut where no %XX is split, and stay apart from each other and from every
// name that was not cut.
TEST(SafeFileName, EmptyAndLongTextsAreCutAndKeptApart) {
    const size_t max = kSafeFileNameMax;
    struct Case {
        std::string text;
        std::string kept; // what comes before "~" and the checksum; the name itself if not cut
        bool cut;
    };
    const Case cases[] = {
        {"", "", true},
        {std::string(max, 'a'), std::string(max, 'a'), false},
        {std::string(max + 1, 'a'), std::string(max - 9, 'a'), true},
        {std::string(300, 'L'), std::string(max - 9, 'L'), true},
        {std::string(300, 'L') + "x", std::string(max - 9, 'L'), true},
        {std::string(max - 10, 'a') + "//////", std::string(max - 10, 'a'), true}, // "%" left out
        {std::string(max - 11, 'a') + "//////", std::string(max - 11, 'a'), true}, // "%2" left out
        {std::string(max - 12, 'a') + "//////", std::string(max - 12, 'a') + "%2F", true},
    };
    std::set<std::string> names;
    for (const Case& c : cases) {
        const std::string name = safeFileName(c.text);
        EXPECT_TRUE(staysInItsFolder(name)) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(name, safeFileName(c.text)); // the same every time
        if (c.cut) {
            ASSERT_EQ(name.size(), c.kept.size() + 9) << name;
            EXPECT_EQ(name.substr(0, c.kept.size()), c.kept);
            EXPECT_EQ(name[c.kept.size()], '~');
        } else {
            EXPECT_EQ(name, c.kept);
        }
    }
}

} // namespace
