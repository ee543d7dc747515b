/*
 * Tests the settings text format: formatSettings writes a SettingsTree as a registry export under
 * a root name, and parseSettings reads such text back into a tree, returning false with the reason
 * or line in an error string. The tests pin the exact output, carry every value type through a
 * write and a read, read a hand-edited export with its line endings, comments and continued hex
 * lines, and list the texts that are refused. The rest check that key and value names match
 * whatever their case, in any script, while keeping the spelling they were first given.
 */
#include "Platform/SettingsFormat.h"

#include <gtest/gtest.h>

#include <string>

using namespace velkora::platform;

namespace {

// Every parse and format here uses this root; a section under any other root is refused, as the
// HKEY_LOCAL_MACHINE case shows.
constexpr const char* ROOT = "HKEY_CURRENT_USER";

// Fails the test with the parser's message when the text does not parse, but still returns the
// tree so later checks report too.
SettingsTree parsed(const std::string& text) {
    SettingsTree tree;
    std::string error;
    EXPECT_TRUE(parseSettings(text, ROOT, tree, error)) << error;
    return tree;
}

// Each value becomes one char, so 0x80 or 0xFF give bytes above 0x7F that a string literal would
// need escapes for.
std::string bytes(std::initializer_list<int> values) {
    std::string data;
    for (int v : values)
        data += static_cast<char>(v);
    return data;
}

TEST(SettingsFormat, WritesTheRegistryExportForm) {
    SettingsTree tree;
    tree.setValue("Software\\Velkora\\Window", "Title", SETTING_STRING, "Say \"hi\" C:\\x");
    tree.setValue("Software\\Velkora\\Window", "Width", SETTING_DWORD, bytes({0x80, 2, 0, 0}));
    tree.setValue("Software\\Velkora\\Window", "", SETTING_STRING, "default");
    tree.setValue("Software\\Velkora\\Window", "Data", SETTING_BINARY, bytes({1, 0xAB}));
    tree.setValue("Software\\Velkora\\Window", "Files", SETTING_STRING_LIST,
                  std::string("a\0b\0\0", 5));
    tree.createKey("Software\\Velkora\\Empty");
    // Width's bytes 80 02 00 00 are little-endian, so they print as dword:00000280; the empty name
    // prints as @; values keep the order they were set in, while keys come in name order, Empty
    // before Window, and each ancestor gets a section of its own.
    EXPECT_EQ(formatSettings(tree, ROOT), "Windows Registry Editor Version 5.00\n"
                                          "\n"
                                          "[HKEY_CURRENT_USER\\Software]\n"
                                          "\n"
                                          "[HKEY_CURRENT_USER\\Software\\Velkora]\n"
                                          "\n"
                                          "[HKEY_CURRENT_USER\\Software\\Velkora\\Empty]\n"
                                          "\n"
                                          "[HKEY_CURRENT_USER\\Software\\Velkora\\Window]\n"
                                          "\"Title\"=\"Say \\\"hi\\\" C:\\\\x\"\n"
                                          "\"Width\"=dword:00000280\n"
                                          "@=\"default\"\n"
                                          "\"Data\"=hex:01,ab\n"
                                          "\"Files\"=hex(7):61,00,62,00,00\n"
                                          "\n");
}

TEST(SettingsFormat, EveryValueReadsBackAsItWasStored) {
    SettingsTree tree;
    const std::string binary(300, '\xC3'); // wraps over several lines
    // Each entry takes a different path through writing: UTF-8 and Latin-1 bytes, CR LF, an empty
    // string, a dword of only two bytes that must stay two bytes, binary long enough to wrap, a
    // string list, a type given only by its number, a name made of the format's own marks, and the
    // empty name.
    const SettingValue values[] = {
        {"Text", SETTING_STRING, "Grüße"},
        {"Line breaks", SETTING_STRING, "one\r\ntwo"}, // not quotable: hex(1)
        {"Latin-1", SETTING_STRING, "caf\xE9"},
        {"Empty", SETTING_STRING, ""},
        {"Dword", SETTING_DWORD, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {"Short dword", SETTING_DWORD, bytes({1, 2})},
        {"Binary", SETTING_BINARY, binary},
        {"Empty binary", SETTING_BINARY, ""},
        {"List", SETTING_STRING_LIST, std::string("x\0yz\0\0", 6)},
        {"Quad", 11, bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {"=\\\"[]@", SETTING_STRING, "]"},
        {"", SETTING_DWORD, bytes({7, 0, 0, 0})},
    };
    for (const auto& v : values)
        tree.setValue("A\\B c\\D", v.name, v.type, v.data);
    // A value on the root key itself goes in a section headed by the root name alone.
    tree.setValue("", "At the root", SETTING_STRING, "r");
    const std::string text = formatSettings(tree, ROOT);
    const SettingsTree back = parsed(text);
    for (const auto& v : values) {
        const SettingValue* read = back.findValue("A\\B c\\D", v.name);
        ASSERT_NE(read, nullptr) << v.name;
        EXPECT_EQ(read->type, v.type) << v.name;
        EXPECT_EQ(read->data, v.data) << v.name;
    }
    EXPECT_EQ(back.findValue("", "At the root")->data, "r");
    // Formatting the tree that was read back gives the same text, so a read and a write leave an
    // unchanged file unchanged.
    EXPECT_EQ(formatSettings(back, ROOT), text);
}

// Letters beyond ASCII that fold to ASCII ones (dotless i to I, long s to S)
// make one key of two spellings: it is written under its first spelling,
// before the keys below it whatever their spelling, so the text reads back
// as it was written.
TEST(SettingsFormat, KeysSpeltInTwoScriptsReadBackAsWritten) {
    const std::string text = "Windows Registry Editor Version 5.00\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\i]\n"
                             "\"a\"=\"1\"\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\\u0131\\x]\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\S]\n"
                             "\"b\"=\"2\"\n"
                             "\n"
                             "[HKEY_CURRENT_USER\\\u017f\\t]\n"
                             "\n";
    // The children's sections name their parent in the other script, yet each follows its parent's
    // section rather than falling where its bytes would sort.
    EXPECT_EQ(formatSettings(parsed(text), ROOT), text);
}

TEST(SettingsFormat, ReadsWhatTheRegistryEditorWrites) {
    const SettingsTree tree =
        parsed("\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
               "\r\n"
               "; exported by hand\r\n"
               "[HKEY_CURRENT_USER\\Software\\Any company\\Recent File List]\r\n"
               "\"File1\"=\"C:\\\\data\\\\a.vpr\"  \r\n"
               "\"Bytes\"=hex:00,01,02,\\\r\n"
               "  03,04\r\n"
               "\"Paths\"=hex(2):25,00\r\n");
    // Key and value are looked up in another case than the text gives them.
    const SettingValue* file = tree.findValue("software\\ANY COMPANY\\recent file list", "file1");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->data, "C:\\data\\a.vpr");
    EXPECT_EQ(tree.findValue("Software\\Any company\\Recent File List", "Bytes")->data,
              bytes({0, 1, 2, 3, 4}));
    EXPECT_EQ(tree.findValue("Software\\Any company\\Recent File List", "Paths")->type,
              SETTING_EXPAND_STRING);
    // Ancestors of a section are keys of their own; a key name matches only whole, so "Any" does
    // not find "Any company".
    EXPECT_TRUE(tree.keyExists("SOFTWARE"));
    EXPECT_FALSE(tree.keyExists("Software\\Any"));
    // The older REGEDIT4 header is accepted too, and a text with no sections gives an empty tree.
    EXPECT_TRUE(parsed("REGEDIT4\n").keys().empty());
}

TEST(SettingsFormat, RefusesWhatIsNoSettingsText) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "not a registry export text"},
        {"[HKEY_CURRENT_USER\\A]\n", "line 1"},
        {"Windows Registry Editor Version 5.00\n\"a\"=\"b\"\n", "line 2: a value before"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\A]\n", "root"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\n", "\"]\""},
        {"Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\A]\n", "deletions"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=-\n", "deletions"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=dword:123\n", "line 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=hex:1,2\n", "two hex"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=hex:01 02\n", "commas"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=hex:01,\\\n", "ends"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=hex(x):01\n", "type"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a=\"b\"\n", "line 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=\"b\n", "line 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=\"\\n\"\n", "line 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=\"b\"x\n", "line 3"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER]\n\"a\"=word:1\n", "unknown"},
    };
    // Each message must contain its fragment, either the line number or a word of the reason, so
    // rewording the parser's errors breaks these cases.
    for (const auto& [text, fault] : cases) {
        SettingsTree tree;
        std::string error;
        EXPECT_FALSE(parseSettings(text, ROOT, tree, error)) << text;
        EXPECT_NE(error.find(fault), std::string::npos) << text << " gave: " << error;
    }
}

TEST(SettingsFormat, KeysIgnoreCaseAndKeepTheirSpelling) {
    SettingsTree tree;
    // The doubled and trailing backslashes fold away, leaving the key Window\Main.
    tree.setValue("Window\\\\Main\\", "Width", SETTING_DWORD, bytes({1, 0, 0, 0}));
    tree.setValue("WINDOW\\main", "WIDTH", SETTING_DWORD, bytes({2, 0, 0, 0}));
    ASSERT_NE(tree.findKey("window\\MAIN"), nullptr);
    // The second spelling found the same key and value, so the path keeps the first one.
    EXPECT_EQ(tree.findKey("window\\MAIN")->path, "Window\\Main");
    EXPECT_EQ(tree.findKey("window\\MAIN")->values.size(), 1u);
    EXPECT_EQ(tree.findValue("Window\\Main", "width")->data, bytes({2, 0, 0, 0}));
    EXPECT_TRUE(tree.deleteValue("window\\main", "WiDtH"));
    // A second delete of the same value, or one in a missing key, returns false.
    EXPECT_FALSE(tree.deleteValue("window\\main", "Width"));
    EXPECT_FALSE(tree.deleteValue("nowhere", "Width"));
    // Deleting a key's last value leaves the key in place.
    EXPECT_TRUE(tree.keyExists("Window\\Main"));
}

// Case is ignored for the letters of every script, as the registry does.
TEST(SettingsFormat, KeysAndValueNamesIgnoreCaseInEveryScript) {
    SettingsTree tree;
    tree.setValue("\u00c4pfel\\Z\u00e4hler", "\u0393\u03ac\u03bc\u03bc\u03b1", SETTING_DWORD,
                  bytes({1, 0, 0, 0}));
    tree.setValue("\u00e4pfel\\Z\u00c4HLER", "\u0393\u0386\u039c\u039c\u0391", SETTING_DWORD,
                  bytes({2, 0, 0, 0}));
    ASSERT_NE(tree.findKey("\u00c4PFEL\\z\u00e4hler"), nullptr);
    EXPECT_EQ(tree.findKey("\u00c4PFEL\\z\u00e4hler")->path, "\u00c4pfel\\Z\u00e4hler");
    EXPECT_EQ(tree.findKey("\u00e4pfel\\z\u00e4hler")->values.size(), 1u);
    EXPECT_EQ(tree.findValue("\u00c4pfel\\Z\u00e4hler", "\u03b3\u03ac\u03bc\u03bc\u03b1")->data,
              bytes({2, 0, 0, 0}));
    // Bytes that are not UTF-8 compare as they are, their ASCII letters aside.
    tree.setValue("Raw\xff", "A", SETTING_DWORD, bytes({3, 0, 0, 0}));
    // Only the ASCII letters fold here: "R" matches "r", but the bytes 0xFF and 0xFE stay apart.
    EXPECT_NE(tree.findValue("raw\xff", "a"), nullptr);
    EXPECT_EQ(tree.findValue("raw\xfe", "a"), nullptr);
}

} // namespace
