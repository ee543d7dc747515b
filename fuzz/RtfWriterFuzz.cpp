// The RTF report writer driven by a script of calls with hostile texts
// (braces, backslashes, control characters, bytes beyond ASCII in single-
// and double-byte code pages, page-number placeholders) in the body, the
// header, the footer, drawings and font names. The file must stay one RTF
// group, as a reader of our own here checks it: it opens with {\rtf1, its
// braces balance, every escape is a control word, a \'hh or a control
// symbol, texts hold no byte outside printable ASCII, and nothing but a line
// end follows the closing brace.
#include "FuzzSupport.h"
#include "velkora/PPrint.h"
#include "velkora/StorageIO.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

using velkora::fuzz::InputReader;

// --- The script ---

// The texts of the header and the footer, which their producers print.
std::string headerText, footerText;

int printLine(PPrint* writer, const std::string& text) {
    writer->SetFont(1);
    writer->PrintText(0, 0, "%s", text.c_str());
    return writer->GetLineHeight();
}

int header(PPrint* writer) {
    return printLine(writer, headerText);
}

int footer(PPrint* writer) {
    return printLine(writer, footerText);
}

int codePage(InputReader& in) {
    constexpr int kCodePages[] = {1252, 1250, 1251, 1253, 1254, 1257, 874, 932, 936, 949, 950};
    return kCodePages[in.byte() % std::size(kCodePages)];
}

// Fonts are few: each is looked up and read from its file.
constexpr int kMaxFonts = 3;

// The numbers of a step, read before its text.
struct Numbers {
    uint8_t byte[6];

    explicit Numbers(InputReader& in) {
        for (uint8_t& value : byte)
            value = in.byte();
    }
};

void text(PPrint& writer, InputReader& in, uint8_t kind, const Numbers& n) {
    const uint8_t* b = n.byte;
    const std::string text = in.text();
    switch (kind % 4) {
    case 0:
        writer.PrintText(b[0] % 5,
                         b[1] & (PPRINT_TEXT_RIGHT | PPRINT_TEXT_CENTER | PPRINT_TEXT_DECIMAL),
                         "%s", text.c_str());
        break;
    case 1:
        writer.DrawText(b[0] * 4, b[1] * 4, b[2] & PPRINT_TEXT_VERTICAL, b[3] * 15, "%s",
                        text.c_str());
        break;
    case 2:
        headerText = text;
        writer.SetHeader(header);
        break;
    default:
        footerText = text;
        writer.SetFooter(footer);
        break;
    }
}

void layout(PPrint& writer, InputReader& in, uint8_t kind, const Numbers& n, int& fonts) {
    const uint8_t* b = n.byte;
    switch (kind % 6) {
    case 0:
        writer.NewLine(1);
        break;
    case 1:
        writer.NewPage();
        break;
    case 2:
        writer.SetTextColor(b[0] | b[1] << 8 | b[2] << 16);
        break;
    case 3:
        if (fonts < kMaxFonts) {
            ++fonts;
            const std::string name = in.text();
            writer.SetFont(writer.CreatePFont(name.c_str(), b[0] % 40, b[1] % 4));
        }
        break;
    case 4:
        writer.StartDrawing(b[0] % 5, b[1] * 8 + 1, b[2] * 8 + 1);
        writer.DrawLine(0, 0, b[3] * 4, b[4] * 4);
        break;
    default:
        writer.StopDrawing();
        break;
    }
}

void runScript(PPrint& writer, InputReader& in) {
    writer.SetCodePage(codePage(in));
    constexpr int kTabs[] = {0, 400, 900, 1500};
    writer.SetTabTable(kTabs, static_cast<int>(std::size(kTabs)));
    writer.SetFont(writer.CreatePFont("Liberation Sans", 10, 0));
    int fonts = 1;
    writer.NewPage();
    while (in.restSize() > 0) {
        const uint8_t step = in.byte();
        const Numbers numbers(in);
        if (step & 1)
            text(writer, in, step >> 1, numbers);
        else
            layout(writer, in, step >> 1, numbers, fonts);
    }
}

// --- The check ---

// The last byte of the escape that starts at `at`; aborts on a malformed one.
size_t escapeEnd(std::string_view rtf, size_t at) {
    const auto isIn = [&](size_t i, int (*test)(int)) {
        return i < rtf.size() && test(static_cast<unsigned char>(rtf[i]));
    };
    size_t end = at + 1;
    if (isIn(end, isalpha)) { // a control word, its number and the blank that ends it
        while (isIn(end, isalpha))
            ++end;
        if (end - at - 1 > 32) std::abort();
        if (end < rtf.size() && rtf[end] == '-') ++end;
        const size_t digits = end;
        while (isIn(end, isdigit))
            ++end;
        if (end - digits > 10) std::abort();
        return end < rtf.size() && rtf[end] == ' ' ? end : end - 1;
    }
    if (end < rtf.size() && rtf[end] == '\'') {
        if (!isIn(end + 1, isxdigit) || !isIn(end + 2, isxdigit)) std::abort();
        return end + 2;
    }
    if (end >= rtf.size() ||
        std::string_view("\\{}*~-_:|").find(rtf[end]) == std::string_view::npos)
        std::abort();
    return end;
}

void checkRtf(std::string_view rtf) {
    if (rtf.substr(0, 6) != "{\\rtf1") std::abort();
    size_t depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const auto c = static_cast<unsigned char>(rtf[i]);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth > 0) continue;
            if (rtf.find_first_not_of("\r\n", i + 1) != std::string_view::npos) std::abort();
            return;
        } else if (c == '\\') {
            i = escapeEnd(rtf, i);
        } else if (c >= 0x7F || (c < 0x20 && c != '\r' && c != '\n')) {
            std::abort();
        }
    }
    std::abort(); // a group left open
}

} // namespace

VELKORA_FUZZ_TARGET(RtfWriter, data, size) {
    InputReader in(data, size);
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    out->Open("report.rtf", STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF));
    std::unique_ptr<PPrint> writer(PPrint::Get(PPRINTER_RTF, out.get()));
    runScript(*writer, in);
    if (writer->Print() != 0) std::abort();
    const void* file = out->GetData();
    checkRtf({static_cast<const char*>(file), static_cast<size_t>(out->Size())});
    out->FreeData(file);
    return 0;
}
