// Dialog templates built in memory, byte for byte against what an
// independent resource compiler writes for the same dialog; the block's
// bounds, the text cut and the hex dump.
#include "velkora/DynDialog.h"
#include "velkora/WindowModel.h"

#include "support/LogCapture.h"
#include "support/ResourceCompiler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace velkora::win;
using velkora::test::LogCapture;

namespace {

// Compiles the script, then copies the bytes of dialog `id` before the module is freed, so the
// returned vector does not depend on the module; the result is empty when the dialog is missing.
std::vector<uint8_t> compiledDialog(const std::string& script, uint16_t id) {
    velkora::test::ResourceCompiler compiler;
    const std::string res = compiler.compile(script);
    // EXPECT rather than ASSERT because this function returns a value; callers check for an empty
    // result themselves.
    EXPECT_FALSE(res.empty()) << compiler.error();
    const HINSTANCE module = LoadResourceFile(res.c_str());
    size_t size = 0;
    const auto* data = static_cast<const uint8_t*>(
        FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), MAKEINTRESOURCEA(id), &size));
    std::vector<uint8_t> bytes(data, data + (data ? size : 0));
    FreeResourceModule(module);
    return bytes;
}

// The bytes of the template `build` makes (and frees).
std::vector<uint8_t> built(const std::function<void*()>& build) {
    // dyndlgsize gives the number of bytes written so far, so the copy stops at the template's end
    // and ignores the unused rest of the block.
    auto* block = static_cast<uint8_t*>(build());
    EXPECT_NE(block, nullptr);
    std::vector<uint8_t> bytes(block, block + dyndlgsize());
    freedyndlg(block);
    return bytes;
}

// Where two byte strings first differ, with the bytes from there on.
std::string difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t at = 0;
    // Stops at the shorter length, so when one string is a prefix of the other the reported offset
    // is the shorter size and only the longer string shows bytes.
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    std::string text = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                       ", first difference at offset " + std::to_string(at) + ":";
    for (const auto* bytes : {&a, &b}) {
        text += "\n ";
        for (size_t i = at; i < bytes->size() && i < at + 24; ++i) {
            // Room for a space, two hex digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", (*bytes)[i]);
            text += hex;
        }
    }
    return text;
}

struct Case {
    const char* name;
    const char* script; // dialog 1
    std::function<void*()> build;
};

TEST(DynDialog, TemplatesMatchTheResourceCompilerByteForByte) {
    // The captions are given as bytes in this code page, so it must match how the compiler reads
    // the script's text.
    SetAnsiCodePage(1252);
    const Case cases[] = {
        {"bare header", "1 DIALOG 0, 0, 0, 0\nSTYLE 0x80880000\nBEGIN\nEND\n",
         [] {
             // No face is given, so the size 10 is not written; this matches a script that has no
             // FONT line.
             return createdyndlg(0x80880000, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr,
                                 nullptr, 10);
         }},
        {"named menu and class, no font",
         "1 DIALOG 3, 4, 100, 50\nSTYLE 0x80C80000\nMENU MAINMENU\nCLASS \"OWNCLASS\"\n"
         "CAPTION \"Einstellungen\"\nBEGIN\nEND\n",
         [] {
             // The face "Ignored" must leave no trace in the bytes, because the compiled dialog
             // has no FONT statement.
             return createdyndlg(0x80C80000, 0, 0, 3, 4, 100, 50, "MAINMENU", 0, "OWNCLASS", 0,
                                 "Einstellungen", "Ignored", 10);
         }},
        // The compiler's shortcut statements are given the WS_GROUP (and
        // WS_TABSTOP) bits that the shortcuts here add, so that both describe
        // the same dialog; it writes class names in capitals.
        {"every control kind",
         R"(1 DIALOG 0 - 5, 20, 200, 120
STYLE 0x80C800C0
EXSTYLE 0x00000100
CAPTION "Über"
MENU 300
CLASS "MYCLASS"
FONT 9, "Tahoma"
BEGIN
  PUSHBUTTON "&Apply", 10, 5, 5, 50, 14, 0x00020000
  DEFPUSHBUTTON "OK", 1, 60, 5, 50, 14, 0x00020000
  CHECKBOX "Check", 11, 5, 22, 50, 10, 0x00020000
  AUTOCHECKBOX "Auto", 12, 60, 22, 50, 10, 0x00020000
  AUTO3STATE "Three", 13, 115, 22, 50, 10, 0x00030000
  GROUPBOX "Group", 14, 5, 35, 190, 40, 0x00030000
  LTEXT "Left", 15, 10, 45, 40, 8
  CTEXT "Centre", 16, 55, 45, 40, 8
  RTEXT "Right", 17, 100, 45, 40, 8
  ICON "APPICON", 18, 150, 45, 0, 0, 0x00020000
  EDITTEXT 19, 5, 80, 60, 12, 0x00020000
  COMBOBOX 20, 70, 80, 60, 50, 0x00030001
  SCROLLBAR 21, 135, 80, 60, 10, 0x00020000
  CONTROL "List", 22, "SYSLISTVIEW32", 0x00030001, 5, 95, 190, 20
END
)",
         [] {
             // Count 14 matches the fourteen controls added below, -5 matches the script's "0 -
             // 5", and menu 300 is given by number because the name is null.
             void* block =
                 createdyndlg(0x80C800C0, 0x100, 14, -5, 20, 200, 120, nullptr, 300, "MYCLASS", 0,
                              "\xdc"
                              "ber",
                              "Tahoma", 9);
             // A style of 0 gives each control its kind's default, which must equal the bits the
             // script states explicitly.
             PUSHBUTTON("&Apply", 10, 5, 5, 50, 14, 0);
             DEFPUSHBUTTON("OK", 1, 60, 5, 50, 14, 0);
             CHECKBOX("Check", 11, 5, 22, 50, 10, 0);
             AUTOCHECKBOX("Auto", 12, 60, 22, 50, 10, 0);
             AUTO3STATE("Three", 13, 115, 22, 50, 10, 0);
             GROUPBOX("Group", 14, 5, 35, 190, 40, 0);
             LTEXT("Left", 15, 10, 45, 40, 8, 0);
             CTEXT("Centre", 16, 55, 45, 40, 8, 0);
             RTEXT("Right", 17, 100, 45, 40, 8, 0);
             ICON("APPICON", 18, 150, 45, 0, 0, 0);
             EDITTEXT(19, 5, 80, 60, 12, 0);
             COMBOBOX(20, 70, 80, 60, 50, 0);
             SCROLLBAR(21, 135, 80, 60, 10, 0);
             CONTROL("List", 22, "SYSLISTVIEW32", 0, 5, 95, 190, 20);
             return block;
         }},
    };
    // Each case is compiled separately and must match what the builder writes, byte for byte.
    for (const Case& c : cases) {
        const std::vector<uint8_t> expected = compiledDialog(c.script, 1);
        ASSERT_FALSE(expected.empty()) << c.name;
        const std::vector<uint8_t> actual = built(c.build);
        EXPECT_TRUE(actual == expected) << c.name << ": " << difference(actual, expected);
    }
}

TEST(DynDialog, AGivenStyleReplacesTheDefaultOfTheKind) {
    struct StyleCase {
        std::function<int()> add;
        uint32_t style;
    };
    // A given style replaces the default rather than adding to it: a push button with 0 gets
    // 0x50030000, but with 0x00000001 it gets 0x50020001, so the 0x00010000 bit is dropped.
    const StyleCase cases[] = {
        {[] { return PUSHBUTTON("a", 1, 0, 0, 1, 1, 0); }, 0x50030000},
        {[] { return PUSHBUTTON("a", 1, 0, 0, 1, 1, 0x00000001); }, 0x50020001},
        {[] { return DEFPUSHBUTTON("a", 1, 0, 0, 1, 1, 0x00800000); }, 0x50820001},
        {[] { return LTEXT("a", 1, 0, 0, 1, 1, 0); }, 0x50020000},
        {[] { return EDITTEXT(1, 0, 0, 1, 1, 0x00000080); }, 0x50020080},
        {[] { return CONTROL("a", 1, "X", 0, 0, 0, 1, 1); }, 0x50030001},
    };
    for (const StyleCase& c : cases) {
        auto* block = static_cast<uint8_t*>(
            createdyndlg(0, 0, 1, 0, 0, 9, 9, nullptr, 0, nullptr, 0, nullptr, nullptr, 0));
        // The first control item starts at the header size rounded up to a multiple of four; a
        // header of 25 bytes gives (25 + 3) / 4 * 4 = 28. The item's style is its first four
        // bytes.
        const int start = (dyndlgsize() + 3) / 4 * 4;
        ASSERT_EQ(c.add(), 1);
        // The bytes are assembled little-endian; the top byte is widened to uint32_t first so that
        // shifting it by 24 cannot overflow a signed int.
        const uint32_t style = block[start] | block[start + 1] << 8 | block[start + 2] << 16 |
                               static_cast<uint32_t>(block[start + 3]) << 24;
        EXPECT_EQ(style, c.style);
        freedyndlg(block);
    }
}

TEST(DynDialog, AControlThatDoesNotFitIsRefusedAndNothingWritten) {
    LogCapture log;
    // With no template open, adding a control returns 0.
    EXPECT_EQ(LTEXT("x", 1, 0, 0, 1, 1, 0), 0); // no template yet
    auto* block = static_cast<uint8_t*>(
        createdyndlg(0, 0, 0, 0, 0, 9, 9, nullptr, 0, nullptr, 0, nullptr, nullptr, 0));
    // Each item is 426 bytes, which becomes 428 when padded to a four-byte boundary.
    const std::string text(200, 'w'); // 18 + 4 + 402 + 2 bytes an item
    int added = 0;
    while (LTEXT(text.c_str(), 1, 0, 0, 1, 1, 0) == 1)
        ++added;
    // After the 24-byte header, each item takes 428 bytes, so the number of items added is the
    // remaining space divided by 428.
    EXPECT_EQ(added, (DYNDLG_BLOCKSIZE - 24) / 428);
    const int size = dyndlgsize();
    EXPECT_LE(size, DYNDLG_BLOCKSIZE);
    // Every byte past the template's size must still be zero, which shows that the refused item
    // wrote nothing.
    EXPECT_TRUE(std::all_of(block + size, block + DYNDLG_BLOCKSIZE, [](uint8_t b) { return !b; }));
    // A short one still fits.
    EXPECT_EQ(LTEXT("", 1, 0, 0, 1, 1, 0), 1);
    EXPECT_TRUE(log.contains("does not fit in the dialog template")) << log.reports.back().message;
    freedyndlg(block);
    EXPECT_EQ(LTEXT("", 1, 0, 0, 1, 1, 0), 0); // the freed template is not written to
    // The three errors are the add with no template, the refused long item and the add after the
    // template was freed.
    EXPECT_EQ(log.count("Error"), 3u);
}

TEST(DynDialog, LongTextsAreCutWhereACharacterEnds) {
    // Reads UTF-16 units from offset 22 up to a zero unit; the size check shows that the caption
    // and its terminator are the last bytes of the header.
    const auto unitsOfCaption = [](const char* caption) {
        auto* block = static_cast<uint8_t*>(
            createdyndlg(0, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, caption, nullptr, 0));
        std::u16string units;
        for (int at = 22; block[at] || block[at + 1]; at += 2)
            units.push_back(static_cast<char16_t>(block[at] | block[at + 1] << 8));
        EXPECT_EQ(dyndlgsize(), 22 + 2 * static_cast<int>(units.size()) + 2);
        freedyndlg(block);
        return units;
    };
    SetAnsiCodePage(1252);
    // 300 characters are cut to 255 units.
    EXPECT_EQ(unitsOfCaption(std::string(300, 'a').c_str()), std::u16string(255, u'a'));
    // In UTF-8 a character beyond U+FFFF takes a surrogate pair, which is
    // never split.
    SetAnsiCodePage(65001);
    // 254 units plus the two units of a four-byte UTF-8 character would come to 256, so the whole
    // character is dropped rather than half of its pair.
    const std::string text = std::string(254, 'a') + "\xf0\x9f\x98\x80";
    EXPECT_EQ(unitsOfCaption(text.c_str()), std::u16string(254, u'a'));
    // With 253 units, the pair fits exactly into 255 units and is kept.
    EXPECT_EQ(unitsOfCaption((std::string(253, 'a') + "\xf0\x9f\x98\x80").c_str()),
              std::u16string(253, u'a') + u"\U0001F600");
    // Restored to the code page the other tests expect.
    SetAnsiCodePage(1252);
}

TEST(DynDialog, TheHexDumpShowsTheTemplateRowByRow) {
    LogCapture log;
    void* block =
        createdyndlg(0x80880000, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, 0);
    debugDynDlg();
    ASSERT_EQ(log.reports.size(), 1u);
    const std::string& dump = log.reports[0].message;
    // The 24 bytes are dumped 16 to a row with hex offsets, and the style appears in little-endian
    // order at the start.
    EXPECT_NE(dump.find(", size = 24:\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n0x0000:  00 00 88 80 00 00 00 00 00 00 00 00 00 00 00 00"
                        "\n0x0010:  00 00 00 00 00 00 00 00\n-----------------------\n"),
              std::string::npos)
        << dump;
    freedyndlg(block);
}

} // namespace
