// The DXF writer driven by a script of calls with hostile texts (names,
// texts and extended data with line breaks, control characters, group-code
// look-alikes, long and non-UTF-8 bytes) and extreme numbers. Whatever it
// accepts, the file it writes must stay a sound stream of groups, as a
// reader of our own here checks it: lines end in CR LF and hold no other
// line break, each group is a code line holding an integer and a value line,
// number codes hold finite numbers, and the file ends with the EOF group.
#include "FuzzSupport.h"
#include "velkora/PDxf.h"
#include "velkora/StorageIO.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using velkora::fuzz::InputReader;

// --- The script ---

// The numbers of a step, read before its texts: lengths, angles and scales
// among ordinary and extreme values, and small numbers (colours, flags,
// counts) with negative ones and 256 (colour by layer) among them.
struct Numbers {
    // Twelve reals, each picked from kReals by one input byte; every call below takes them by
    // position, so one value can be a coordinate in one call and an angle or scale in another.
    double real[12];
    // Six small numbers: a byte of 255 becomes 256, any other byte is read as a signed byte, so
    // 200 gives -56 and 5 gives 5.
    short small[6];

    // Takes exactly 18 bytes in order, 12 for reals and then 6 for small numbers; once the input
    // runs out byte() gives 0, so the remaining reals are 0 and the remaining small numbers 0.
    explicit Numbers(InputReader& in) {
        constexpr double kReals[] = {0,
                                     1,
                                     -1,
                                     2.5,
                                     1000,
                                     -123.456,
                                     1e-7,
                                     1e15,
                                     -1e300,
                                     DBL_MAX,
                                     DBL_TRUE_MIN,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity()};
        // The byte is taken modulo the 14 choices: byte 20 gives 20 % 14 = 6, which is 1e-7.
        for (double& value : real)
            value = kReals[in.byte() % std::size(kReals)];
        for (short& value : small) {
            const uint8_t byte = in.byte();
            value = byte == 255 ? 256 : static_cast<short>(static_cast<int8_t>(byte));
        }
    }
};

// An empty text of the script stands for none.
const char* orNull(const std::string& text) {
    // Lets a script pass null for optional names; required texts below are passed with c_str()
    // even when empty.
    return text.empty() ? nullptr : text.c_str();
}

// Both texts are read before the kind is chosen, so every entity consumes them whatever call
// follows.
void entity(PDxf& dxf, InputReader& in, uint8_t kind, const Numbers& n) {
    const double* r = n.real;
    const short* s = n.small;
    const std::string layer = in.text(), linetype = in.text();
    switch (kind % 6) {
    case 0:
        dxf.Line(orNull(layer), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8],
                 orNull(linetype), s[0], r[9]);
        break;
    case 1:
        dxf.Arc(orNull(layer), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8],
                orNull(linetype), s[0], r[9]);
        break;
    case 2:
        dxf.Solid(orNull(layer), r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10],
                  r[11], 0, 0, 1, orNull(linetype), s[0], 0);
        break;
    case 3:
        // kind is step >> 3, so kind & 8 and kind & 16 are bits 6 and 7 of the step byte; they
        // also take part in kind % 6, so flags and call are not chosen independently.
        dxf.Begin_Polyline(orNull(layer), kind & 8, r[0], r[1], r[2], r[3], r[4], r[5],
                           orNull(linetype), s[0], s[1], s[2], kind & 16);
        break;
    case 4:
        dxf.Vertex(orNull(layer), r[0], r[1], r[2], r[3], r[4], orNull(linetype), s[0], kind & 8);
        break;
    default: {
        // Text reads two further texts, after layer and linetype.
        const std::string text = in.text(), style = in.text();
        dxf.Text(orNull(layer), r[0], r[1], r[2], r[3], text.c_str(), s[1], r[4], r[5], r[6], s[2],
                 s[3], 0, 0, 1, orNull(linetype), s[0], r[7], r[8], r[9], s[4], orNull(style));
        break;
    }
    }
}

void tableEntry(PDxf& dxf, InputReader& in, uint8_t kind, const Numbers& n) {
    const double* r = n.real;
    const short* s = n.small;
    const std::string name = in.text(), other = in.text();
    switch (kind % 3) {
    case 0:
        dxf.Add_Layer(name.c_str(), s[0], orNull(other));
        break;
    case 1:
        // s[0] may be negative, so s[0] % 4 lies in -3..3, e.g. -5 gives -1; all twelve reals are
        // passed as the array.
        dxf.Add_LineType(name.c_str(), other.c_str(), s[0] % 4, r);
        break;
    default: {
        const std::string bigFont = in.text();
        dxf.Add_Style(name.c_str(), r[0], other.c_str(), r[1], r[2], s[0], orNull(bigFont));
        break;
    }
    }
}

void blockDefinition(PDxf& dxf, InputReader& in, uint8_t kind, const Numbers& n) {
    const double* r = n.real;
    const short* s = n.small;
    const std::string name = in.text(), layer = in.text();
    switch (kind % 4) {
    case 0:
        dxf.Begin_Block(name.c_str(), orNull(layer), r[0], r[1], r[2]);
        break;
    case 1: {
        char generated[64];
        // The mask keeps the length at most 63, within the 64-byte buffer; s[0] = -1 gives 63. A
        // block is begun only when the name call does not return a negative value.
        if (dxf.CreateBlockName(name.c_str(), generated, unsigned(s[0] & 63)) >= 0)
            dxf.Begin_Block(generated, orNull(layer), 0, 0, 0);
        break;
    }
    case 2:
        dxf.Insert(orNull(layer), name.c_str(), r[0], r[1], r[2], 0, 0, 1, r[3], r[4], r[5], r[6],
                   s[0], s[1], r[7], r[8], nullptr, s[2]);
        break;
    // Closes a block and a polyline whether or not either was begun, so unmatched ends reach the
    // writer.
    default:
        dxf.End_Block();
        dxf.End_Polyline();
        break;
    }
}

void attdef(PDxf& dxf, InputReader& in, const Numbers& n) {
    // The four texts are read in this order: layer, value, prompt, tag.
    const std::string layer = in.text(), value = in.text(), prompt = in.text(), tag = in.text();
    dxf.Attdef(orNull(layer), n.real[0], n.real[1], n.real[2], value.c_str(), prompt.c_str(),
               tag.c_str(), n.real[3], n.small[0]);
}

void extendedData(PDxf& dxf, InputReader& in, uint8_t kind, const Numbers& n) {
    // The extended-data codes plus 999 and 0, which lie outside that range. The low byte of s[0]
    // picks one: 256 gives 0, i.e. 1000; -1 gives 255 % 12 = 3, i.e. 1003.
    constexpr int kCodes[] = {1000, 1001, 1002, 1003, 1004, 1005, 1010, 1040, 1070, 1071, 999, 0};
    const std::string text = in.text();
    switch (kind % 3) {
    case 0: {
        const std::string groups = in.text();
        dxf.XDataBegin(text.c_str(), orNull(groups));
        break;
    }
    case 1:
        dxf.XDataAdd(kCodes[unsigned(n.small[0] & 0xFF) % std::size(kCodes)], text.c_str());
        break;
    default:
        dxf.XDataEnd();
        break;
    }
}

// Reads no texts; only the step's numbers are used.
void drawingSettings(PDxf& dxf, uint8_t kind, const Numbers& n) {
    const double* r = n.real;
    switch (kind % 4) {
    case 0:
        dxf.SetExtents(r[0], r[1], r[2], r[3], r[4], r[5]);
        break;
    case 1:
        dxf.SetActiveViewport(r[0], r[1], r[2], r[3]);
        break;
    case 2:
        dxf.SetLTScale(r[0]);
        break;
    default:
        dxf.SetInchUnits(kind & 4);
        break;
    }
}

// Each step byte chooses a group by its low three bits (0 and 1 both make entities, 6 and 7
// settings) and passes its upper five bits on as kind. Each step takes at least its own byte, so
// the loop ends when the input is used up.
void runScript(PDxf& dxf, InputReader& in) {
    while (in.restSize() > 0) {
        const uint8_t step = in.byte();
        // Step 75: 75 & 7 = 3 makes a block definition, kind = 9, and 9 % 4 = 1 names a generated
        // block.
        const uint8_t kind = step >> 3;
        const Numbers numbers(in);
        switch (step & 7) {
        case 0:
        case 1:
            entity(dxf, in, kind, numbers);
            break;
        case 2:
            tableEntry(dxf, in, kind, numbers);
            break;
        case 3:
            blockDefinition(dxf, in, kind, numbers);
            break;
        case 4:
            attdef(dxf, in, numbers);
            break;
        case 5:
            extendedData(dxf, in, kind, numbers);
            break;
        default:
            drawingSettings(dxf, kind, numbers);
            break;
        }
    }
    // Closes extended data, a polyline and a block that the script may have left open before the
    // file is written.
    dxf.XDataEnd();
    dxf.End_Polyline();
    dxf.End_Block();
}

// --- The check ---

bool isInteger(std::string_view text) {
    // The whole text must be an integer: a leading '+', a space or any trailing character fails.
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool isFiniteNumber(std::string_view text) {
    double value = 0;
    // from_chars accepts "inf" and "nan", which isfinite then rejects; "1e400" fails as out of
    // range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool within(int code, int first, int last) {
    return code >= first && code <= last;
}

bool isRealCode(int code) {
    return within(code, 10, 59) || within(code, 110, 149) || within(code, 210, 239) ||
           within(code, 1010, 1059);
}

bool isIntegerCode(int code) {
    return within(code, 60, 79) || within(code, 90, 99) || within(code, 170, 179) ||
           within(code, 270, 289) || within(code, 370, 389) || within(code, 400, 409) ||
           within(code, 1060, 1071);
}

// The lines of the file; aborts on a line not ended by CR LF or holding a
// line break of its own.
std::vector<std::string_view> lines(std::string_view file) {
    // An empty file gives no lines; trailing text with no CR LF after it aborts, since find
    // returns npos.
    std::vector<std::string_view> result;
    for (size_t at = 0; at < file.size();) {
        const size_t end = file.find("\r\n", at);
        if (end == std::string_view::npos) std::abort();
        const std::string_view line = file.substr(at, end - at);
        // A lone CR or LF inside a line aborts.
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
        result.push_back(line);
        at = end + 2;
    }
    return result;
}

void checkGroups(std::string_view file) {
    const std::vector<std::string_view> all = lines(file);
    // At least one group, and only whole code/value pairs.
    if (all.size() < 2 || all.size() % 2 != 0) std::abort();
    for (size_t i = 0; i < all.size(); i += 2) {
        std::string_view codeLine = all[i];
        // Code lines may be padded with leading spaces, as "  0"; a line of only spaces becomes
        // empty and then fails to parse.
        codeLine.remove_prefix(std::min(codeLine.find_first_not_of(' '), codeLine.size()));
        int code = 0;
        const auto [end, error] =
            std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        if (error != std::errc() || end != codeLine.data() + codeLine.size()) std::abort();
        const std::string_view value = all[i + 1];
        // Codes in neither range, such as strings and 1000, accept any value.
        if ((isRealCode(code) && !isFiniteNumber(value)) ||
            (isIntegerCode(code) && !isInteger(value)))
            std::abort();
    }
    // The last group must be exactly the padded code "  0" followed by EOF.
    if (all[all.size() - 2] != "  0" || all.back() != "EOF") std::abort();
}

} // namespace

VELKORA_FUZZ_TARGET(DxfWriter, data, size) {
    InputReader in(data, size);
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    runScript(*dxf, in);
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    // CR LF mode, so that lines() can require CR LF at every line end.
    out->Open("drawing.dxf", STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF));
    // A refused drawing is not checked.
    if (dxf->Write(out.get()) != 0) return 0; // refused: extended data left open
    const void* file = out->GetData();
    // The memory stream's buffer holds Size() bytes and is given back after the check.
    checkGroups({static_cast<const char*>(file), static_cast<size_t>(out->Size())});
    out->FreeData(file);
    return 0;
}
