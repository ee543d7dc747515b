/*
 * Exercises a field descriptor against a plain window holding one edit control, a radio button and
 * a check box. gwdlg_setfields writes each bound variable into its control, and gwdlg_getfields
 * reads the typed text back, refusing wrong entries with a message box and leaving the variable
 * untouched. The same bindings also drive text buffers, table rows moved by a row counter, record
 * filters and a printed listing. The fixture keeps caught message boxes in a LogCapture and fills
 * the variables' storage with 0x5A, so any byte a field writes past its variable shows. Messages
 * are in English during each test, and the language goes back to 'F' afterwards.
 */
#include "velkora/DialogFields.h"
#include "velkora/Dates.h"
#include "velkora/MessageBoxes.h"
#include "velkora/WindowModel.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace velkora::win;
using velkora::test::LogCapture;

// Control IDs of the fixture's edit control, radio button and check box; BOX is the report kind
// under which caught message boxes are logged.
constexpr short EDIT = 101;
constexpr short RADIO = 102;
constexpr short CHECK = 103;
constexpr const char* BOX = "Data entry";

// Copies the raw bytes of a value for byte-exact comparison with the storage a field writes.
template <typename T> std::vector<unsigned char> bytesOf(const T& value) {
    std::vector<unsigned char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Pads with NULs or cuts to `size` bytes: textBytes("abc", 4) gives a, b, c, 0.
std::vector<unsigned char> textBytes(const std::string& text, size_t size) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.resize(size, '\0');
    return bytes;
}

// Keeps the low byte of each wide character; the texts compared here are plain ASCII.
std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// A window with one edit control and two buttons, a descriptor and room for
// the variables; message boxes are caught.
class DialogFields : public ::testing::Test {
protected:
    void SetUp() override {
        window =
            CreateWindowExA(0, "Frame", "", 0, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        edit = child("Edit", EDIT, 0);
        child("Button", RADIO, BS_AUTORADIOBUTTON);
        child("Button", CHECK, BS_AUTOCHECKBOX);
        // Room for eight fields, to which the tests bind their variables unless they build a fresh
        // descriptor.
        d = gwdlg_init(8, 1, 2, 0, 0);
        std::memset(storage, 0x5A, sizeof storage);
        // Messages are checked in English; TearDown sets the language back to 'F'.
        gwsetdlglanguage('E');
    }
    void TearDown() override {
        gwdlg_release(d);
        DestroyWindow(window);
        gwsetdlglanguage('F');
    }
    HWND child(const char* className, short id, uint32_t style) {
        // A child's control ID travels in the menu argument, which is where GetDlgItem finds it.
        return CreateWindowExA(0, className, "", WS_CHILD | style, 0, 0, 50, 20, window,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr,
                               nullptr);
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        // Only message boxes count; other log reports are skipped.
        for (const auto& r : log.reports)
            if (r.kind == BOX) texts.push_back(r.message);
        return texts;
    }
    // The user types `text` and the dialog reads its fields.
    int enter(const std::string& text) {
        // Widened char by char, so only ASCII text is typed faithfully.
        TypeText(edit, std::wstring(text.begin(), text.end()).c_str());
        return gwdlg_getfields(window, d);
    }

    LogCapture log;
    HWND window = nullptr;
    HWND edit = nullptr;
    GWDLG* d = nullptr;
    // Eight-aligned so that floats and doubles can live here, and larger than any tested value, so
    // the byte after each one can be checked.
    alignas(8) unsigned char storage[64];
};

struct RoundTrip {
    const char* what;
    std::function<int(GWDLG*, void*)> add;
    std::vector<unsigned char> value; // the bytes compared
    std::string text;                 // as the control shows it
};

std::vector<RoundTrip> roundTrips() {
    // Argument order, as the round trips show: descriptor, control, size, then for float and
    // double the decimals, then the lowest and highest value, the variable and the field's name; b
    // takes its range from the caller.
    auto b = [](short lo, short hi) {
        return [=](GWDLG* d, void* v) {
            return gwdlg_bytefield(d, EDIT, 4, lo, hi, static_cast<int8_t*>(v), "b");
        };
    };
    // The z variants show a null marker such as NULLBYTE as an empty control and zero as "0"; the
    // plain ones show zero as empty, as the table below checks.
    auto B = [](GWDLG* d, void* v) {
        return gwdlg_bytezfield(d, EDIT, 4, -127, 127, static_cast<int8_t*>(v), "B");
    };
    auto i = [](GWDLG* d, void* v) {
        return gwdlg_shofield(d, EDIT, 6, -32767, 32767, static_cast<int16_t*>(v), "i");
    };
    auto I = [](GWDLG* d, void* v) {
        return gwdlg_shozfield(d, EDIT, 6, 0, 100, static_cast<int16_t*>(v), "I");
    };
    auto L = [](GWDLG* d, void* v) {
        return gwdlg_longfield(d, EDIT, 9, -2000000, 2000000, static_cast<int32_t*>(v), "L");
    };
    auto l = [](GWDLG* d, void* v) {
        return gwdlg_longzfield(d, EDIT, 9, 0, 1000, static_cast<int32_t*>(v), "l");
    };
    auto f = [](GWDLG* d, void* v) {
        return gwdlg_flofield(d, EDIT, 8, 2, 0, 10, static_cast<float*>(v), "f");
    };
    auto F = [](GWDLG* d, void* v) {
        return gwdlg_flozfield(d, EDIT, 8, 2, -10, 10, static_cast<float*>(v), "F");
    };
    auto dd = [](GWDLG* d, void* v) {
        return gwdlg_dobfield(d, EDIT, 10, 3, -5, 5, static_cast<double*>(v), "d");
    };
    auto O = [](GWDLG* d, void* v) {
        return gwdlg_dobzfield(d, EDIT, 12, 1, 0, 1e7, static_cast<double*>(v), "O");
    };
    auto c = [](GWDLG* d, void* v) { return gwdlg_chrfield(d, EDIT, static_cast<char*>(v), "c"); };
    auto s = [](GWDLG* d, void* v) {
        return gwdlg_strfield(d, EDIT, 8, static_cast<char*>(v), "s");
    };
    auto S = [](GWDLG* d, void* v) {
        return gwdlg_ssfield(d, EDIT, 6, static_cast<char*>(v), "S");
    };
    auto z = [](GWDLG* d, void* v) {
        return gwdlg_szfield(d, EDIT, 5, static_cast<char*>(v), "z");
    };
    auto m = [](GWDLG* d, void* v) {
        return gwdlg_memofield(d, EDIT, 32, static_cast<char*>(v), "m");
    };
    auto D = [](GWDLG* d, void* v) {
        return gwdlg_btdatefield(d, EDIT, static_cast<btdate*>(v), "D");
    };
    auto Q = [](GWDLG* d, void* v) {
        return gwdlg_sqdatefield(d, EDIT, static_cast<sqdate*>(v), "Q");
    };
    auto G = [](GWDLG* d, void* v) {
        return gwdlg_gwdatefield(d, EDIT, static_cast<gwdate*>(v), "G");
    };
    // Four characters shown as typed; an empty entry reads back as four NULs.
    auto w = [](GWDLG* d, void* v) { return gwdlg_weekfield(d, EDIT, static_cast<char*>(v), "w"); };
    // Six stored characters show as their last four: 202431 shows as 2431, and typing 2431 gives
    // back 202431, while 9931 gives back 199931.
    auto W = [](GWDLG* d, void* v) {
        return gwdlg_week6field(d, EDIT, static_cast<char*>(v), "W");
    };
    // gwinitdate takes day, month and year, in the same order as btdate; sqdate keeps year, month
    // and day.
    gwdate feb10{};
    gwinitdate(&feb10, 10, 2, 2002);
    return {
        {"b zero", b(-128, 127), bytesOf<int8_t>(0), ""},
        {"b lowest", b(-128, 127), bytesOf<int8_t>(-128), "-128"},
        {"b highest", b(-128, 127), bytesOf<int8_t>(127), "127"},
        {"B empty", B, bytesOf<uint8_t>(NULLBYTE), ""},
        {"B zero", B, bytesOf<int8_t>(0), "0"},
        {"i zero", i, bytesOf<int16_t>(0), ""},
        {"i lowest", i, bytesOf<int16_t>(-32767), "-32767"},
        {"i highest", i, bytesOf<int16_t>(32767), "32767"},
        {"I empty", I, bytesOf(NULLSHORT), ""},
        {"I zero", I, bytesOf<int16_t>(0), "0"},
        {"L zero", L, bytesOf<int32_t>(0), ""},
        {"L lowest", L, bytesOf<int32_t>(-2000000), "-2000000"},
        {"l empty", l, bytesOf(NULLLONG), ""},
        {"l highest", l, bytesOf<int32_t>(1000), "1000"},
        {"f zero", f, bytesOf(0.0f), ""},
        {"f decimals", f, bytesOf(2.5f), "2.50"},
        {"f highest", f, bytesOf(10.0f), "10.00"},
        {"F empty", F, bytesOf(NULLFLOAT), ""},
        {"F zero", F, bytesOf(0.0f), "0.00"},
        {"F lowest", F, bytesOf(-10.0f), "-10.00"},
        {"d zero", dd, bytesOf(0.0), ""},
        {"d decimals", dd, bytesOf(-1.125), "-1.125"},
        {"O empty", O, bytesOf(NULLDOUBLE), ""},
        {"O highest", O, bytesOf(1e7), "10000000.0"},
        {"c", c, bytesOf('x'), "x"},
        {"c empty", c, bytesOf('\0'), ""},
        {"s", s, textBytes("abc", 4), "abc"},
        {"s full", s, textBytes("abcdefg", 8), "abcdefg"},
        {"s empty", s, textBytes("", 1), ""},
        {"S padded", S, textBytes("ab    ", 6), "ab    "},
        {"z full", z, textBytes("hello", 6), "hello"},
        {"m", m, textBytes("line 1\r\nline 2", 15), "line 1\r\nline 2"},
        {"D", D, bytesOf(btdate{10, 2, 2002}), "10.02.2002"},
        {"D empty", D, bytesOf(btdate{}), ""},
        {"Q", Q, bytesOf(sqdate{2002, 2, 10}), "10.02.2002"},
        {"G", G, bytesOf(feb10), "10.02.2002"},
        {"w", w, textBytes("0231", 4), "0231"},
        {"w empty", w, textBytes("", 4), ""},
        {"W this century", W, textBytes("202431", 6), "2431"},
        {"W last century", W, textBytes("199931", 6), "9931"},
    };
}

TEST_F(DialogFields, EveryTypeRoundTripsThroughItsControl) {
    // Each case rebuilds a one-field descriptor, shows the value, wipes the storage and types the
    // shown text back; the bytes must come back equal, with nothing written beyond them and no box
    // shown.
    for (const RoundTrip& t : roundTrips()) {
        SCOPED_TRACE(t.what);
        gwdlg_release(d);
        d = gwdlg_init(1, 1, 0, 0, 0);
        std::memset(storage, 0x5A, sizeof storage);
        std::memcpy(storage, t.value.data(), t.value.size());
        ASSERT_EQ(t.add(d, storage), 0);
        gwdlg_setfields(window, d);
        EXPECT_EQ(narrow(WindowText(edit)), t.text);

        std::memset(storage, 0x5A, sizeof storage);
        EXPECT_EQ(enter(t.text), 0);
        EXPECT_EQ(std::vector<unsigned char>(storage, storage + t.value.size()), t.value);
        EXPECT_EQ(storage[t.value.size()], 0x5A) << "wrote past the variable";
        EXPECT_TRUE(boxes().empty());
    }
}

struct Refusal {
    const char* what;
    std::function<int(GWDLG*, void*)> add;
    std::string text;
    std::string message;
};

TEST_F(DialogFields, WrongEntryIsRefusedWithItsMessageAndKeepsTheValue) {
    const std::vector<Refusal> refusals = {
        {"b above",
         [](GWDLG* d, void* v) {
             return gwdlg_bytefield(d, EDIT, 3, 0, 100, static_cast<int8_t*>(v), "n");
         },
         "101", "0 ... 100 !"},
        {"B beyond storage",
         [](GWDLG* d, void* v) {
             // The range allows 200, but an int8_t cannot hold it, so the entry is refused with
             // the range in the message.
             return gwdlg_bytezfield(d, EDIT, 3, -1000, 1000, static_cast<int8_t*>(v), "n");
         },
         "200", "-1000 ... 1000 !"},
        {"i not a number",
         [](GWDLG* d, void* v) {
             return gwdlg_shofield(d, EDIT, 3, -5, 5, static_cast<int16_t*>(v), "n");
         },
         "4x", "-5 ... 5 !"},
        {"L below",
         [](GWDLG* d, void* v) {
             return gwdlg_longfield(d, EDIT, 3, 1, 1000, static_cast<int32_t*>(v), "n");
         },
         "0", "1 ... 1000 !"},
        {"f above",
         [](GWDLG* d, void* v) {
             // The comma is a decimal point, so 12,5 is 12.5, which is over 10; float ranges print
             // with six decimals.
             return gwdlg_flofield(d, EDIT, 5, 1, 0, 10, static_cast<float*>(v), "n");
         },
         "12,5", "0.000000 ... 10.000000 !"},
        {"O not a number",
         [](GWDLG* d, void* v) {
             return gwdlg_dobzfield(d, EDIT, 5, 1, -1, 1, static_cast<double*>(v), "n");
         },
         "nan", "-1.000000 ... 1.000000 !"},
        {"D no date",
         [](GWDLG* d, void* v) { return gwdlg_btdatefield(d, EDIT, static_cast<btdate*>(v), "n"); },
         "31.02.2020", "Date format is DD.MM.YYYY"},
        {"Q short year",
         [](GWDLG* d, void* v) { return gwdlg_sqdatefield(d, EDIT, static_cast<sqdate*>(v), "n"); },
         "1.1.850", "Yearnumber must has all four digits!"},
        {"w week 0",
         [](GWDLG* d, void* v) { return gwdlg_weekfield(d, EDIT, static_cast<char*>(v), "n"); },
         "0200", "Week format is WWYY"},
        {"W week 54",
         [](GWDLG* d, void* v) { return gwdlg_week6field(d, EDIT, static_cast<char*>(v), "n"); },
         "2454", "Week format is WWYY"},
        {"w letters",
         [](GWDLG* d, void* v) { return gwdlg_weekfield(d, EDIT, static_cast<char*>(v), "n"); },
         "2a31", "Week format is WWYY"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        gwdlg_release(d);
        d = gwdlg_init(1, 1, 0, 0, 0);
        ASSERT_EQ(r.add(d, storage), 0);
        log.reports.clear();
        // Focus starts on the window, so moving it to the refused edit control can be seen.
        SetFocus(window);
        std::memset(storage, 0x5A, sizeof storage);
        EXPECT_EQ(enter(r.text), GWDLG_REJECTED);
        EXPECT_EQ(boxes(), std::vector<std::string>{r.message});
        EXPECT_EQ(GetFocus(), edit);
        // A refusal writes nothing: every byte, the variable's included, stays 0x5A.
        for (unsigned char byte : storage)
            ASSERT_EQ(byte, 0x5A);
    }
}

TEST_F(DialogFields, FloatTakesACommaAsDecimalPointAndSilentLevelShowsNothing) {
    float value = 1;
    gwdlg_flofield(d, EDIT, 5, 1, 0, 10, &value, "Flow");
    // Blanks around the number are ignored and the comma is read as a decimal point.
    EXPECT_EQ(enter(" 2,5 "), 0);
    EXPECT_EQ(value, 2.5f);
    // At level 0 a refused entry shows no box and leaves the focus where it was.
    gwdlg_setwarninglevel(d, 0);
    SetFocus(window);
    EXPECT_EQ(enter("12,5"), GWDLG_REJECTED);
    EXPECT_EQ(value, 2.5f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(DialogFields, YearOutsideTheCenturiesIsAsked) {
    btdate date{1, 1, 2000};
    gwdlg_btdatefield(d, EDIT, &date, "Date");
    std::vector<std::string> asked;
    bool answer = false;
    // The hook answers the question an entry of 1850 raises; 2100 raises none.
    velkora::setQuestionHook([&](const std::string&, const std::string& text) { // as a host does
        asked.push_back(text);
        return answer;
    });
    // Answered no: the entry is refused and the year stays 2000.
    EXPECT_EQ(enter("1.1.1850"), GWDLG_REJECTED);
    EXPECT_EQ(date.year, 2000);
    answer = true;
    EXPECT_EQ(enter("1.1.1850"), 0);
    EXPECT_EQ(date.year, 1850);
    EXPECT_EQ(enter("2.3.2100"), 0); // not asked
    velkora::setQuestionHook({});
    // One question per entry of 1850, with the entry on its second line.
    EXPECT_EQ(asked, std::vector<std::string>(2, "Year of date ok?\r\n1.1.1850"));
}

TEST_F(DialogFields, LanguageOfMessages) {
    char week[4] = {'0', '2', '3', '1'};
    gwdlg_weekfield(d, EDIT, week, "Week");
    // "99" is no four-character week, so each language's week message is shown; setting the
    // unknown code 'X' raises its own warning box at once.
    gwsetdlglanguage('F');
    enter("99");
    gwsetdlglanguage('S');
    enter("99");
    gwsetdlglanguage('X');
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Viikkomuoto on VuosiViikko\r\nEsim: 0231\r\nViikko oltava 1..53 !",
                           "Veckaformat är ÅÅVV", "Warning:Unknown dialog language code!"}));
}

TEST_F(DialogFields, TextsNeverPassTheirSize) {
    char s[6] = ".....";
    char z[6] = ".....";
    char S[6] = ".....";
    const char* typed = "abcdefgh";
    // Size 4 holds three characters and a NUL: the rest of "abcdefgh" is dropped and s[4] is
    // untouched.
    gwdlg_strfield(d, EDIT, 4, s, "s");
    EXPECT_EQ(enter(typed), 0);
    EXPECT_EQ(std::string(s, 5), std::string("abc\0.", 5));
    gwdlg_release(d);
    d = gwdlg_init(1, 0, 0, 0, 0);
    // For this type the size leaves out the NUL: size 3 still stores "abc" plus its terminator.
    gwdlg_szfield(d, EDIT, 3, z, "z");
    EXPECT_EQ(enter(typed), 0);
    EXPECT_EQ(std::string(z, 5), std::string("abc\0.", 5));
    gwdlg_release(d);
    d = gwdlg_init(1, 0, 0, 0, 0);
    // Fixed-length text: four characters and no terminator, so S[4] keeps its dot.
    gwdlg_ssfield(d, EDIT, 4, S, "S");
    EXPECT_EQ(enter(typed), 0);
    EXPECT_EQ(std::string(S, 5), "abcd.");
    char out[3];
    // A 3-byte buffer takes two characters and a NUL, and the count copied is returned.
    EXPECT_EQ(gwdlg_getfieldtobuf(d, EDIT, 0, out, sizeof out), 2);
    EXPECT_STREQ(out, "ab");
    gwdlg_setfields(window, d); // the control takes no more than the field holds
    TypeText(edit, L"123456");
    EXPECT_EQ(WindowText(edit), L"1234");
}

TEST_F(DialogFields, ButtonsAndTheModifiedFlag) {
    uint8_t radio = 1;
    uint8_t check = 0;
    int16_t count = 5;
    gwdlg_radiofield(d, RADIO, &radio, "Radio");
    gwdlg_checkboxfield(d, CHECK, &check, "Check");
    gwdlg_shofield(d, EDIT, 4, 0, 99, &count, "Count");
    gwdlg_setfields(window, d);
    // setfields checks the radio button because its variable is 1.
    EXPECT_EQ(IsDlgButtonChecked(window, RADIO), 1u);
    EXPECT_EQ(IsDlgButtonChecked(window, CHECK), 0u);
    // Nothing changed, so reading leaves the modified flag clear.
    EXPECT_EQ(gwdlg_getfields(window, d), 0);
    EXPECT_EQ(gwdlg_getmodify(d), 0);

    ClickButton(GetDlgItem(window, CHECK));
    // Reading just the check box returns 1 and stores the click.
    EXPECT_EQ(gwdlg_getfield(window, d, CHECK), 1);
    EXPECT_EQ(check, 1);
    EXPECT_EQ(gwdlg_getmodify(d), 1);
    // Cleared by hand, so the next change is seen on its own.
    gwdlg_setmodify(d, 0);
    EXPECT_EQ(enter("7"), 0);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(gwdlg_getmodify(d), 1);
    // Reading also clears the edit control's own modified flag.
    EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), 0);

    char text[4];
    // Buttons print as marks: radio on "X" and off " ", check box on "@" and off "O".
    gwdlg_getfieldtobuf(d, RADIO, 0, text, sizeof text);
    EXPECT_STREQ(text, "X");
    gwdlg_getfieldtobuf(d, CHECK, 0, text, sizeof text);
    EXPECT_STREQ(text, "@");
    radio = check = 0;
    gwdlg_getfieldtobuf(d, RADIO, 0, text, sizeof text);
    EXPECT_STREQ(text, " ");
    gwdlg_getfieldtobuf(d, CHECK, 0, text, sizeof text);
    EXPECT_STREQ(text, "O");

    // Empties the edit control and unchecks the radio button.
    gwdlg_clrdialog(window, d);
    EXPECT_EQ(WindowText(edit), L"");
    EXPECT_EQ(IsDlgButtonChecked(window, RADIO), 0u);
}

TEST_F(DialogFields, DescriptorIsBoundedAndAnswersQueries) {
    // Room for two fields; help ID 20 and filter dialog ID 30 come back from the queries below.
    GWDLG* small = gwdlg_init(2, 10, 20, 30, 40);
    int16_t a = 0;
    char memo[40] = "A long note\r\nthat goes on";
    double flow = 12.5;
    // A negative ID is stored as its positive: the field answers to 5 in each query below.
    EXPECT_EQ(gwdlg_shofield(small, -5, 3, 0, 9, &a, "Amount"), 0);
    EXPECT_EQ(gwdlg_dobfield(small, 6, 8, 1, 0, 99, &flow, "Flow"), 0);
    // A third field exceeds the room: -1 and one box.
    EXPECT_EQ(gwdlg_MEMOfield(small, 7, 40, memo, "Note"), -1);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Too many dialogfields !"});
    EXPECT_EQ(gwdlg_getNfields(small), 2);
    EXPECT_EQ(gwdlg_gethelpID(small), 20);
    EXPECT_EQ(gwdlg_getfilterdlgID(small), 30);
    // Names match regardless of case; an unknown one gives 0 and a logged warning.
    EXPECT_EQ(gwdlg_getfieldID(small, "FLOW"), 6);
    EXPECT_EQ(gwdlg_getfieldID(small, "Pressure"), 0);
    EXPECT_TRUE(log.contains("WARNING: Unknown datafieldsymbol Pressure"));
    // Data sizes follow the variable: 2 for an int16_t, 8 for a double.
    EXPECT_EQ(gwdlg_getfielddatasize(small, 5), 2);
    EXPECT_EQ(gwdlg_getfielddatasize(small, 6), 8);
    EXPECT_EQ(gwdlg_getfieldtodob(small, 6), 12.5);
    EXPECT_TRUE(gwdlg_fieldisnumeral(small, 5));
    EXPECT_FALSE(gwdlg_fieldisdate(small, 6));
    EXPECT_EQ(gwdlg_getcolumnwidth(small, 5), 6);
    EXPECT_EQ(gwdlg_getcolumnwidth(small, 9), 0);
    EXPECT_TRUE(log.contains("WARNING: Unknown datafield ID=9"));
    short ids[4];
    // Returns how many IDs were written: the number of fields, or fewer if the array is shorter.
    EXPECT_EQ(gwdlg_getallfieldID(small, ids, 4), 2);
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(gwdlg_getallfieldID(small, ids, 1), 1);
    // The window has no control 5, so reading stops with GWDLG_NO_CONTROL and a log line.
    EXPECT_EQ(gwdlg_getfields(window, small), GWDLG_NO_CONTROL);
    EXPECT_TRUE(log.contains("Cannot find field 5 !!"));
    gwdlg_release(small);

    // MEMO shows the first line followed by "...", and what is typed is not written back.
    EXPECT_EQ(gwdlg_MEMOfield(d, EDIT, 40, memo, "Note"), 0);
    gwdlg_setfields(window, d);
    EXPECT_EQ(WindowText(edit), L"A long note...");
    TypeText(edit, L"changed");
    EXPECT_EQ(gwdlg_getfields(window, d), 0);
    EXPECT_STREQ(memo, "A long note\r\nthat goes on");
}

// A 40-byte table row; the row counter steps the fields by this size.
struct Line {
    int16_t quantity;
    char code[6];
    float price;
    char spare[28];
};
static_assert(sizeof(Line) == 40);

TEST_F(DialogFields, TableRowsMoveByTheStride) {
    struct {
        Line guard; // what lies before the host's table
        Line lines[4];
    } table{{9, "G9", 9.5f, {}},
            {{1, "A1", 1.5f, {}}, {2, "B2", 2.5f, {}}, {3, "C3", 0, {}}, {4, "D4", 4.25f, {}}}};
    Line* lines = table.lines;
    short row = 0;
    // Fields are bound to row 0's members; the row counter, with a 40-byte stride, moves each one,
    // so row 2's price is read 80 bytes past row 0's.
    gwdlg_shofield(d, 10, 4, 0, 999, &lines[0].quantity, "Quantity");
    gwdlg_strfield(d, 11, 6, lines[0].code, "Code");
    gwdlg_flofield(d, 12, 6, 2, 0, 100, &lines[0].price, "Price");
    for (short control : {10, 11, 12})
        gwdlg_setrowcounter(d, control, &row, sizeof(Line));
    short ids[4];
    EXPECT_EQ(gwdlg_getrapofieldID(d, ids, 4), 0);

    // Row 2's price is 0, which the plain float field shows as empty.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "A1", "1.50"}, {"2", "B2", "2.50"}, {"3", "C3", ""}, {"4", "D4", "4.25"}};
    for (int r = 0; r < 4; ++r)
        for (short c = 0; c < 3; ++c) {
            char text[16];
            gwdlg_getfieldtobuf(d, static_cast<short>(10 + c), r, text, sizeof text);
            EXPECT_EQ(text, expected[r][c]) << "row " << r << " column " << c;
        }

    // 1 when the stored value changes, 0 when the text gives the same 7.75 again.
    EXPECT_EQ(gwdlg_getfieldfrombuf(window, d, 12, 2, "7,75"), 1);
    EXPECT_EQ(lines[2].price, 7.75f);
    EXPECT_EQ(gwdlg_getfieldfrombuf(window, d, 12, 2, "7.750"), 0); // unchanged
    // A negative row, or a price over 100, is refused and the price stays.
    EXPECT_EQ(gwdlg_getfieldfrombuf(window, d, 12, -1, "1"), GWDLG_REJECTED);
    EXPECT_EQ(gwdlg_getfieldfrombuf(window, d, 12, 2, "700"), GWDLG_REJECTED);
    EXPECT_EQ(lines[2].price, 7.75f);

    // Moving the counter moves every field to row 3 without binding them again.
    row = 3;
    EXPECT_EQ(gwdlg_getrowcounter(d, 10), 3);
    EXPECT_EQ(gwdlg_getfieldtodob(d, 12), 4.25);
    // The controls are created only now, so setfields and getfields find them.
    HWND price = child("Edit", 12, 0);
    child("Edit", 10, 0);
    child("Edit", 11, 0);
    gwdlg_setfields(window, d);
    EXPECT_EQ(WindowText(price), L"4.25");
    TypeText(price, L"9");
    EXPECT_EQ(gwdlg_getfields(window, d), 0);
    EXPECT_EQ(lines[3].price, 9.0f);
    // Only row 3 took the typed 9.
    EXPECT_EQ(lines[0].price, 1.5f);

    // A negative row counter is refused as a negative row is: nothing before
    // the table is read or written.
    row = -1;
    const size_t reportsBefore = log.reports.size();
    const std::wstring shown = WindowText(price);
    // Showing row -1 leaves the control's text alone.
    gwdlg_setfields(window, d);
    EXPECT_EQ(WindowText(price), shown);
    EXPECT_EQ(gwdlg_getfields(window, d), GWDLG_REJECTED);
    EXPECT_EQ(gwdlg_getfieldtodob(d, 12), 0);
    // Row -1 has no value, so even a greater-than-0 filter fails.
    ASSERT_EQ(gwdlg_setfilter(d, 12, GWDLG_FILTER_GT, "0", nullptr), 0);
    EXPECT_EQ(gwdlg_filterok(d), 0);
    char listing[512] = {};
    // One byte is held back so the listing stays NUL-terminated.
    FILE* out = fmemopen(listing, sizeof listing - 1, "w");
    gwdlg_fprintf(d, out);
    std::fclose(out);
    EXPECT_EQ(std::string(listing).find("G9"), std::string::npos) << listing;
    EXPECT_EQ(table.guard.price, 9.5f);
    EXPECT_EQ(std::string(table.guard.code), "G9");
    EXPECT_GT(log.reports.size(), reportsBefore);
    EXPECT_TRUE(log.contains("gwdlg: field 12 has no row -1"));
}

// Host record that the filter fields are bound to; each case copies a row into it.
struct Record {
    int16_t size;
    char name[24];
    btdate date;
    char week[6];
    double flow;
    char code[6]; // blank-padded, as hosts keep fixed-length texts
};

TEST_F(DialogFields, FiltersPassRecordsByTheirOperators) {
    Record current{};
    gwdlg_shozfield(d, 1, 4, 0, 999, &current.size, "Size");
    gwdlg_strfield(d, 2, 24, current.name, "Name");
    gwdlg_btdatefield(d, 3, &current.date, "Date");
    gwdlg_week6field(d, 4, current.week, "Week");
    gwdlg_dobzfield(d, 5, 8, 1, 0, 1000, &current.flow, "Flow");
    gwdlg_ssfield(d, 6, 6, current.code, "Code");
    const std::vector<Record> records = {
        {100,
         "Supply valve long name",
         {1, 3, 2020},
         {'2', '0', '2', '0', '1', '0'},
         50,
         {'a', 'b', ' ', ' ', ' ', ' '}},
        {200,
         "Exhaust",
         {15, 6, 2021},
         {'2', '0', '2', '1', '2', '4'},
         NULLDOUBLE,
         {'a', 'b', 'c', ' ', ' ', ' '}},
        {315,
         "supply grille",
         {31, 12, 2022},
         {'1', '9', '9', '9', '5', '2'},
         400,
         {'b', ' ', ' ', ' ', ' ', ' '}},
    };
    struct Case {
        short control;
        uint8_t op;
        const char* value1;
        const char* value2;
        std::vector<int> passing;
    };
    // Passing rows, traced: MATCH "SUPPLY" takes both supply names whatever their case; week
    // "2024" reads as year 20, week 24, which only 202124 reaches; an empty flow matches the
    // NULLDOUBLE row; the code's blank padding is ignored, so "ab" equals "ab    " and "abc" lies
    // within ab..abc.
    const std::vector<Case> cases = {
        {1, GWDLG_FILTER_GE, "200", nullptr, {1, 2}},
        {1, GWDLG_FILTER_LE, "200", nullptr, {0, 1}},
        {1, GWDLG_FILTER_NE, "200", nullptr, {0, 2}},
        {1, GWDLG_FILTER_GT, "200", nullptr, {2}},
        {1, GWDLG_FILTER_LT, "200", nullptr, {0}},
        {1, GWDLG_FILTER_EQ, "200", nullptr, {1}},
        {1, GWDLG_FILTER_RANGE, "100", "250", {0, 1}},
        {2, GWDLG_FILTER_MATCH, "SUPPLY", nullptr, {0, 2}},
        {2, GWDLG_FILTER_EQ, "Supply valve long name", nullptr, {0}},
        {2, GWDLG_FILTER_LT, "F", nullptr, {1}},
        {3, GWDLG_FILTER_RANGE, "1.1.2021", "31.12.2021", {1}},
        {3, GWDLG_FILTER_GT, "1.6.2021", nullptr, {1, 2}},
        {4, GWDLG_FILTER_GE, "2024", nullptr, {1}},
        {5, GWDLG_FILTER_GT, "10", nullptr, {0, 2}},
        {5, GWDLG_FILTER_EQ, "", nullptr, {1}},
        {6, GWDLG_FILTER_EQ, "ab", nullptr, {0}},
        {6, GWDLG_FILTER_GT, "ab", nullptr, {1, 2}},
        {6, GWDLG_FILTER_RANGE, "ab", "abc", {0, 1}},
        {0, GWDLG_FILTER_NONE, nullptr, nullptr, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "field " << c.control << " operator " << int(c.op));
        // Each case starts with no filter; control 0 sets none, so all three rows pass.
        gwdlg_resetfilter(d);
        EXPECT_EQ(gwdlg_filteractive(d), 0);
        if (c.control) {
            ASSERT_EQ(gwdlg_setfilter(d, c.control, c.op, c.value1, c.value2), 0);
        }
        std::vector<int> passing;
        for (int r = 0; r < static_cast<int>(records.size()); ++r) {
            current = records[r];
            if (gwdlg_filterok(d)) passing.push_back(r);
        }
        EXPECT_EQ(passing, c.passing);
    }
    // Two fields: both must pass.
    gwdlg_resetfilter(d);
    // Filters on two fields combine: size 150 or more plus a supply name passes only row 2.
    gwdlg_setfilter(d, 1, GWDLG_FILTER_GE, "150", nullptr);
    gwdlg_setfilter(d, 2, GWDLG_FILTER_MATCH, "supply", nullptr);
    current = records[2];
    EXPECT_EQ(gwdlg_filterok(d), 1);
    current = records[0];
    EXPECT_EQ(gwdlg_filterok(d), 0);
    // A filter value is parsed like an entry, so an unreadable date is refused.
    EXPECT_EQ(gwdlg_setfilter(d, 3, GWDLG_FILTER_EQ, "no date", nullptr), GWDLG_REJECTED);
}

TEST_F(DialogFields, ListingPadsNamesAndWrapsMemos) {
    int32_t airflow = 125;
    char memo[100] =
        "first line\r\nsecond line that is a good deal longer than the room and more words";
    uint8_t check = 1;
    gwdlg_longfield(d, 1, 6, 0, 1000, &airflow, "Airflow");
    gwdlg_memofield(d, 2, 100, memo, "Note");
    gwdlg_checkboxfield(d, 3, &check, "Ok");
    char* text = nullptr;
    size_t size = 0;
    // open_memstream grows its buffer as needed; the caller frees it after fclose.
    FILE* stream = open_memstream(&text, &size);
    gwdlg_fprintf(d, stream);
    std::fclose(stream);
    // Names are padded with dots to eleven characters before ": "; later memo lines, and the
    // wrapped rest of a long line, are indented to line up under the value.
    EXPECT_EQ(std::string(text, size),
              "Airflow....: 125\n"
              "Note.......: first line\n"
              "             second line that is a good deal longer than the room\n"
              "             and more words\n"
              "Ok.........: @\n");
    free(text);
}

} // namespace
