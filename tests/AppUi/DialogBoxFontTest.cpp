// Dialogs shown with the user's dialog font: the rewritten template against
// what an independent resource compiler writes for the dialog with that
// font, the font settings, and the templates that are refused.
#include "velkora/DynDialog.h"
#include "velkora/Registry.h"
#include "velkora/WindowModel.h"

#include "AppUi/DialogBoxFont.h"
#include "support/LogCapture.h"
#include "support/ResourceCompiler.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

using namespace velkora::win;
using velkora::test::LogCapture;

namespace {

// Dialog 1 without a font, 2 with one, 3 extended; 11 and 12 are 1 and 2
// as they read with "MS Sans Serif" at 10 points.
std::string script() {
    // Dialogs 1, 2, 11 and 12 share these controls, so any difference between a rewritten template
    // and its compiled counterpart can only come from the header, the caption or the font.
    const std::string body = R"(
BEGIN
  LTEXT "Name", 100, 7, 7, 40, 8
  EDITTEXT 101, 50, 5, 80, 12
  DEFPUSHBUTTON "OK", 1, 80, 30, 50, 14
END
)";
    // Dialog 11 differs from dialog 1 in its style value as well as in its FONT line, so the copy
    // that templateWithFont makes of dialog 1 only matches 11 if the style is changed too, not
    // just the font added.
    return "1 DIALOG 0, 0, 140, 50\nSTYLE 0x80C80080\nCAPTION \"Ohne\"" + body +
           "2 DIALOG 0, 0, 140, 50\nSTYLE 0x80C800C0\nCAPTION \"Mit\"\nFONT 8, \"Courier New\"" +
           body + "3 DIALOGEX 0, 0, 140, 50\nSTYLE 0x80C800C0\nFONT 8, \"Tahoma\"" + body +
           "11 DIALOG 0, 0, 140, 50\nSTYLE 0x80C800C0\nCAPTION \"Ohne\"\n"
           "FONT 10, \"MS Sans Serif\"" +
           body +
           "12 DIALOG 0, 0, 140, 50\nSTYLE 0x80C800C0\nCAPTION \"Mit\"\n"
           "FONT 10, \"MS Sans Serif\"" +
           body;
}

class DialogBoxFontTest : public ::testing::Test {
protected:
    // Each test's DialogBoxFont call runs the modal script below inside the dialog; the script
    // records the font, caption and control count into the fixture, then ends the dialog with 42.
    void SetUp() override {
        const std::string res = compiler.compile(script());
        ASSERT_FALSE(res.empty()) << compiler.error();
        module = LoadResourceFile(res.c_str());
        Reg_Init(nullptr, nullptr, nullptr);
        SetModalScript([this](HWND d) {
            GetDialogFont(d, &font);
            caption = WindowText(d);
            controls = 0;
            // Adds one for each of the three control ids that exists, so 3 means every control of
            // the body was created from the rewritten template.
            for (const int id : {100, 101, 1})
                controls += GetDlgItem(d, id) != nullptr;
            // DialogBoxFont returning 42 is therefore proof that the dialog was really shown and
            // this script ran.
            EndDialog(d, 42);
        });
    }
    // The script is cleared before the settings are closed and the module is freed, so nothing run
    // later can reach the freed module.
    void TearDown() override {
        SetModalScript({});
        Reg_Close();
        FreeResourceModule(module);
    }

    // Returns an empty vector for a missing id: with null data the end of the range is data + 0.
    std::vector<uint8_t> resource(uint16_t id) const {
        size_t size = 0;
        const auto* data = static_cast<const uint8_t*>(
            FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), MAKEINTRESOURCEA(id), &size));
        return {data, data + (data ? size : 0)};
    }

    velkora::test::SettingsSandbox sandbox;
    velkora::test::ResourceCompiler compiler;
    HINSTANCE module = nullptr;
    DialogFont font;
    std::wstring caption;
    int controls = 0;
};

TEST_F(DialogBoxFontTest, TheCopyIsTheTemplateTheCompilerWritesWithThatFont) {
    for (const auto& [id, expected] : {std::pair{1, 11}, std::pair{2, 12}}) {
        std::string error;
        const auto copy = velkora::templateWithFont(resource(static_cast<uint16_t>(id)),
                                                    "MS Sans Serif", 10, error);
        ASSERT_TRUE(copy) << error;
        // Compared byte for byte; on a mismatch only the dialog id is printed.
        EXPECT_TRUE(*copy == resource(static_cast<uint16_t>(expected))) << id;
    }
}

// With no face, size or settings, "MS Sans Serif" at 10 points is used and then written to the
// Font1.Name and Font1.Size settings.
TEST_F(DialogBoxFontTest, WithoutArgumentsOrSettingsTheDefaultsAreUsedAndStored) {
    EXPECT_EQ(DialogBoxFont(nullptr, module, MAKEINTRESOURCEA(1), nullptr, nullptr, 0), 42);
    EXPECT_EQ(font.face, L"MS Sans Serif");
    EXPECT_EQ(font.pointSize, 10);
    EXPECT_EQ(caption, L"Ohne");
    EXPECT_EQ(controls, 3);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", ""),
                 "MS Sans Serif");
    EXPECT_EQ(Reg_GetIntAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Size", 0), 10);

    // The settings, when present, and the arguments before them.
    Reg_SetStringAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Name", "Tahoma");
    Reg_SetIntAtt(nullptr, "Window Preferences\\Dialogs\\Font1.Size", 9);
    // "#2" names dialog 2 by number; the stored Tahoma at 9 points is used because no arguments
    // are given.
    EXPECT_EQ(DialogBoxFont(nullptr, module, "#2", nullptr, nullptr, 0), 42);
    EXPECT_EQ(font.face, L"Tahoma");
    EXPECT_EQ(font.pointSize, 9);
    EXPECT_EQ(caption, L"Mit");
    // Arguments given explicitly take precedence over the stored settings.
    EXPECT_EQ(DialogBoxFont(nullptr, module, "#2", nullptr, "Arial", 12), 42);
    EXPECT_EQ(font.face, L"Arial");
    EXPECT_EQ(font.pointSize, 12);
    EXPECT_EQ(controls, 3);
}

// A refused template returns -1 before any dialog is shown, so the caption stays at the "not run"
// marker set below.
TEST_F(DialogBoxFontTest, ExtendedMissingAndBrokenTemplatesAreRefused) {
    LogCapture log;
    caption = L"not run";
    EXPECT_EQ(DialogBoxFont(nullptr, module, MAKEINTRESOURCEA(3), nullptr, "Arial", 8), -1);
    EXPECT_TRUE(log.contains("DialogBoxFont: dialog template #3: an extended template"));
    EXPECT_EQ(DialogBoxFont(nullptr, module, MAKEINTRESOURCEA(4), nullptr, "Arial", 8), -1);
    EXPECT_TRUE(log.contains("DialogBoxFont: no dialog template #4"));
    EXPECT_EQ(caption, L"not run");

    // Dialog 1 with its last 5 bytes dropped is added as "CUT" and then looked up as "cut", so the
    // lookup finds it regardless of letter case.
    std::vector<uint8_t> cut = resource(1);
    cut.resize(cut.size() - 5);
    AddResource(module, MAKEINTRESOURCEA(RT_DIALOG_ID), "CUT", cut.data(), cut.size());
    EXPECT_EQ(DialogBoxFont(nullptr, module, "cut", nullptr, "Arial", 8), -1);
    EXPECT_TRUE(log.contains("dialog template cut: the dialog template is cut short"));
    // One error each for the extended, the missing and the cut template.
    EXPECT_EQ(log.count("Error"), 3u);
}

} // namespace
