#include "PPrint/PdfContent.h"

#include <cmath>
#include <cstdio>

namespace velkora::pprint {
namespace {

constexpr long long kMilli = 1000;
constexpr double kEmboldening = 1.0 / 30; // stroke width per point of font size

// A fixed-point value with `decimals` decimals as PDF writes numbers.
std::string fixedPoint(long long value, int decimals) {
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = value < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(value) : value;
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / scale);
    unsigned long long fraction = magnitude % scale;
    if (fraction) {
        char digits[24];
        snprintf(digits, sizeof digits, ".%0*llu", decimals, fraction);
        std::string part = digits;
        while (part.back() == '0')
            part.pop_back();
        text += part;
    }
    return text;
}

long long milli(double value) {
    return std::llround(value * kMilli);
}

std::string literal(std::string_view bytes) {
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\r"; // a bare line end would read as a line feed
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + ")";
}

// Tj of the run's bytes; TJ with its shifts between the pieces when it has any.
std::string shownOperator(const PdfTextRun& run) {
    if (run.shifts.empty()) return literal(run.bytes) + "Tj\n";
    const std::string_view bytes = run.bytes;
    std::string out = "[";
    size_t from = 0;
    for (const PdfGlyphShift& shift : run.shifts) {
        if (shift.at > from) out += literal(bytes.substr(from, shift.at - from));
        out += pdfNumber(-shift.shift);
        from = shift.at;
    }
    return out + literal(bytes.substr(from)) + "]TJ\n";
}

} // namespace

std::string pdfNumber(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return fixedPoint(std::llround(value * scale), decimals);
}

void PdfContent::begin() {
    inText_ = turned_ = stroked_ = false;
    font_ = size_ = 0;
    fill_.clear();
    stroke_.clear();
    width_.clear();
    dash_.clear();
}

void PdfContent::endText() {
    if (!inText_) return;
    out_.write("ET\n");
    inText_ = false;
}

void PdfContent::writeColor(uint32_t color, const char* op, std::string& current) {
    const std::string value = pdfNumber((color & 0xFF) / 255.0) + " " +
                              pdfNumber(((color >> 8) & 0xFF) / 255.0) + " " +
                              pdfNumber(((color >> 16) & 0xFF) / 255.0);
    if (value == current) return;
    current = value;
    out_.write(value);
    out_.write(op);
}

void PdfContent::showText(double x, double y, double angle, uint32_t color, int size,
                          const std::vector<PdfTextRun>& runs) {
    if (!inText_) {
        out_.write("BT\n");
        inText_ = true;
        turned_ = false;
        lineX_ = lineY_ = 0;
    }
    writeColor(color, " rg\n", fill_);
    const long long mx = milli(x), my = milli(y);
    if (angle != 0) {
        const double c = std::cos(angle), s = std::sin(angle);
        out_.write(pdfNumber(c, 5) + " " + pdfNumber(s, 5) + " " + pdfNumber(-s, 5) + " " +
                   pdfNumber(c, 5) + " " + fixedPoint(mx, 3) + " " + fixedPoint(my, 3) + " Tm\n");
        turned_ = true;
    } else if (turned_) {
        out_.write("1 0 0 1 " + fixedPoint(mx, 3) + " " + fixedPoint(my, 3) + " Tm\n");
        turned_ = false;
    } else {
        out_.write(fixedPoint(mx - lineX_, 3) + " " + fixedPoint(my - lineY_, 3) + " Td\n");
    }
    lineX_ = mx;
    lineY_ = my;
    for (const PdfTextRun& run : runs) {
        if (run.font != font_ || size != size_) {
            font_ = run.font;
            size_ = size;
            out_.format("/F%i %i Tf\n", font_, size_);
        }
        if (run.emboldened) {
            setStrokeColor(color);
            setLineWidth(size * kEmboldening);
        }
        if (run.emboldened != stroked_) {
            stroked_ = run.emboldened;
            out_.write(stroked_ ? "2 Tr\n" : "0 Tr\n");
        }
        if (run.rise != 0) out_.write(pdfNumber(run.rise * size / kMilli) + " Ts\n");
        out_.write(shownOperator(run));
        if (run.rise != 0) out_.write("0 Ts\n");
    }
}

void PdfContent::setStrokeColor(uint32_t color) {
    writeColor(color, " RG\n", stroke_);
}

void PdfContent::setFillColor(uint32_t color) {
    writeColor(color, " rg\n", fill_);
}

void PdfContent::setLineWidth(double width) {
    const std::string value = pdfNumber(width);
    if (value == width_) return;
    width_ = value;
    out_.write(value + " w\n");
}

void PdfContent::setDash(std::string_view dash) {
    if (dash == dash_) return;
    dash_ = dash;
    out_.write(dash);
}

void PdfContent::graphics(std::string_view operators) {
    endText();
    out_.write(operators);
}

} // namespace velkora::pprint
