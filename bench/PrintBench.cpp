// A 200-page tabbed text report written twice in one run: through PPrint's
// PDF writer (embedded TrueType font) and through cairo's PDF surface with
// the same font file, texts and positions. The counter "bytes" is the size
// of the file each one writes.
#include "PLib/StorageIO.h"
#include "PPrint/PPrint.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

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

// The five cells of one row, the same for both writers.
std::vector<std::string> cells(int row) {
    char flow[32], pressure[32], sound[16], room[16];
    snprintf(flow, sizeof flow, "%.1f", 40.0 + (row % 500) * 3.5);
    snprintf(pressure, sizeof pressure, "%.2f", 12.0 + (row % 97) * 1.37);
    snprintf(sound, sizeof sound, "%d", 20 + row % 30);
    snprintf(room, sizeof room, "%d.%02d", 1 + row / 100, row % 100);
    return {"VK-" + std::to_string(row) + " Ceiling diffuser", flow, pressure, sound, room};
}

void BM_PPrintPdf(benchmark::State& state) {
    long size = 0;
    for (auto _ : state) {
        std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
        // In memory only: with the CRLF bit the stream's Flush writes no file.
        out->Open("bench-pprint.pdf",
                  static_cast<STORAGE_IO_OPEN_MODE>(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF));
        std::unique_ptr<PPrint> p(PPrint::Get(PPRINTER_PDF, out.get()));
        p->SetMargins(kLeft, kLeft, kTop, kTop);
        p->SetFont(p->CreatePFont("Liberation Sans", kFontSize, 0));
        p->SetTabTable(kTabs, 5);
        for (int page = 0; page < kPages; ++page) {
            p->NewPage();
            for (int line = 0; line < kRowsPerPage; ++line) {
                const auto row = cells(page * kRowsPerPage + line);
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

std::string liberationSansFile() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans"));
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

void BM_CairoPdf(benchmark::State& state) {
    const double pt = 72.0 / 254.0; // points per tenth of a millimetre
    size_t size = 0;
    for (auto _ : state) {
        FT_Library library;
        FT_Init_FreeType(&library);
        FT_Face face;
        if (FT_New_Face(library, liberationSansFile().c_str(), 0, &face) != 0) {
            state.SkipWithError("no Liberation Sans");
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
                const auto row = cells(page * kRowsPerPage + line);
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

BENCHMARK(BM_PPrintPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoPdf)->Unit(benchmark::kMillisecond);

} // namespace
