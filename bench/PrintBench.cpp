// A 200-page tabbed text report written twice in one run: through PPrint's
// PDF writer (embedded TrueType font) and through cairo's PDF surface with
// the same font file, texts and positions; once in English (Liberation Sans,
// code page 1252) and once in Japanese (IPAGothic, code page 932). The
// counter "bytes" is the size of the file each one writes.
#include "PLib/StorageIO.h"
#include "PPrint/PPrint.h"
#include "Platform/CodePage.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 200;
constexpr int kRowsPerPage = 60;
constexpr int kFontSize = 9;   // points
constexpr int kRowHeight = 42; // tenths of a millimetre
constexpr int kLeft = 200, kTop = 150;
// Tab positions (tenths of a millimetre) and whether the column ends there.
constexpr int kTabs[] = {0, 700, 1000, 1300, 1400};
constexpr bool kRightAligned[] = {false, true, true, true, false};

using Row = std::array<std::string, 5>;

struct Report {
    const char* family;
    int codePage;
    std::vector<Row> utf8;      // what cairo shows
    std::vector<Row> codePaged; // the same in the code page, for PPrint
};

// The five cells of each row: a product and its room in the report's
// language, flow, pressure drop and sound level.
Report makeReport(const char* family, int codePage, const std::vector<std::string>& products,
                  const std::vector<std::string>& rooms) {
    Report report{family, codePage, {}, {}};
    for (int row = 0; row < kPages * kRowsPerPage; ++row) {
        char flow[32], pressure[32], sound[16], number[16];
        snprintf(flow, sizeof flow, "%.1f", 40.0 + (row % 500) * 3.5);
        snprintf(pressure, sizeof pressure, "%.2f", 12.0 + (row % 97) * 1.37);
        snprintf(sound, sizeof sound, "%d", 20 + row % 30);
        snprintf(number, sizeof number, "%d.%02d", 1 + row / 100, row % 100);
        const Row cells{"VK-" + std::to_string(row) + " " + products[row % products.size()], flow,
                        pressure, sound, rooms[row / 7 % rooms.size()] + " " + number};
        report.utf8.push_back(cells);
        Row converted;
        for (size_t i = 0; i < cells.size(); ++i)
            converted[i] = velkora::platform::fromWide(
                velkora::platform::toWide(cells[i], velkora::platform::kCodePageUtf8), codePage);
        report.codePaged.push_back(converted);
    }
    return report;
}

const Report& english() {
    static const Report report =
        makeReport("Liberation Sans", 1252, {"Ceiling diffuser", "Exhaust valve", "Slot diffuser"},
                   {"Office", "Meeting room", "Corridor"});
    return report;
}

const Report& japanese() {
    static const Report report =
        makeReport("IPAGothic", 932,
                   {"天井ディフューザー", "排気バルブ", "円形ディフューザー", "線状吹出口",
                    "風量調整ダンパー", "消音器", "床吹出口", "ノズル型吹出口"},
                   {"事務室", "会議室", "廊下", "受付", "食堂", "倉庫", "役員室", "更衣室"});
    return report;
}

void writeWithPPrint(benchmark::State& state, const Report& report) {
    long size = 0;
    for (auto _ : state) {
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        // In memory only: with the CRLF bit the stream's Flush writes no file.
        out->Open("bench-pprint.pdf",
                  static_cast<STORAGE_IO_OPEN_MODE>(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF));
        std::unique_ptr<PPrint> p(PPrint::Get(PPRINTER_PDF, out.get()));
        p->SetMargins(kLeft, kLeft, kTop, kTop);
        p->SetCodePage(report.codePage);
        p->SetFont(p->CreatePFont(report.family, kFontSize, 0));
        p->SetTabTable(kTabs, 5);
        for (int page = 0; page < kPages; ++page) {
            p->NewPage();
            for (int line = 0; line < kRowsPerPage; ++line) {
                const Row& row = report.codePaged[static_cast<size_t>(page * kRowsPerPage + line)];
                for (int tab = 0; tab < 5; ++tab)
                    p->PrintText(tab, kRightAligned[tab] ? PPRINT_TEXT_RIGHT : 0, "%s",
                                 row[static_cast<size_t>(tab)].c_str());
                p->NewLine(1);
            }
        }
        if (p->Print() != 0) state.SkipWithError("Print failed");
        size = out->Size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string fontFile(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    std::string path;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

void writeWithCairo(benchmark::State& state, const Report& report) {
    const double pt = 72.0 / 254.0; // points per tenth of a millimetre
    size_t size = 0;
    for (auto _ : state) {
        FT_Library library;
        FT_Init_FreeType(&library);
        FT_Face face;
        if (FT_New_Face(library, fontFile(report.family).c_str(), 0, &face) != 0) {
            state.SkipWithError("font not found");
            FT_Done_FreeType(library);
            break;
        }
        std::string file;
        cairo_surface_t* surface =
            cairo_pdf_surface_create_for_stream(collect, &file, 2100 * pt, 2970 * pt);
        cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_4);
        cairo_t* cr = cairo_create(surface);
        cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_set_font_face(cr, font);
        cairo_set_font_size(cr, kFontSize);
        cairo_font_extents_t metrics;
        cairo_font_extents(cr, &metrics);
        for (int page = 0; page < kPages; ++page) {
            for (int line = 0; line < kRowsPerPage; ++line) {
                const Row& row = report.utf8[static_cast<size_t>(page * kRowsPerPage + line)];
                const double baseline = (kTop + line * kRowHeight) * pt + metrics.ascent;
                for (int tab = 0; tab < 5; ++tab) {
                    const char* text = row[static_cast<size_t>(tab)].c_str();
                    double x = (kLeft + kTabs[tab]) * pt;
                    if (kRightAligned[tab]) {
                        cairo_text_extents_t extents;
                        cairo_text_extents(cr, text, &extents);
                        x -= extents.x_advance;
                    }
                    cairo_move_to(cr, x, baseline);
                    cairo_show_text(cr, text);
                }
            }
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
            state.SkipWithError("cairo failed");
        cairo_surface_destroy(surface);
        cairo_font_face_destroy(font);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        size = file.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_PPrintPdf(benchmark::State& state) {
    writeWithPPrint(state, english());
}
void BM_CairoPdf(benchmark::State& state) {
    writeWithCairo(state, english());
}
void BM_PPrintPdfJapanese(benchmark::State& state) {
    writeWithPPrint(state, japanese());
}
void BM_CairoPdfJapanese(benchmark::State& state) {
    writeWithCairo(state, japanese());
}

BENCHMARK(BM_PPrintPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PPrintPdfJapanese)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPdfJapanese)->Unit(benchmark::kMillisecond);

} // namespace
