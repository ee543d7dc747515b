#pragma once
// What the independent PDF readers (qpdf, poppler's tools) say about a file.
#include "support/Pnm.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <string>

namespace velkora::test {

inline std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// qpdf --check: its report, and whether it passed.
inline std::string qpdfCheck(const std::string& pdf, bool& passed) {
    int status = -1;
    const std::string out = runTool("qpdf --check " + quoted(pdf) + " 2>&1", &status);
    passed = status == 0;
    return out;
}

// What Ghostscript and MuPDF say while drawing every page: empty when both
// read the file without an error or a warning.
inline std::string readerComplaints(const std::string& pdf) {
    int gs = 0, mutool = 0;
    std::string said =
        runTool("gs -q -o /dev/null -sDEVICE=nullpage " + quoted(pdf) + " 2>&1", &gs);
    said +=
        runTool("mutool draw -q -N -r 20 -F pgm -o /dev/null " + quoted(pdf) + " 2>&1", &mutool);
    if (gs != 0) said += "gs exit status " + std::to_string(gs) + "\n";
    if (mutool != 0) said += "mutool exit status " + std::to_string(mutool) + "\n";
    return said;
}

inline std::string pdfFonts(const std::string& pdf) {
    return runTool("pdffonts " + quoted(pdf) + " 2>&1");
}

inline std::string pdfImages(const std::string& pdf) {
    return runTool("pdfimages -list " + quoted(pdf) + " 2>&1");
}

// The text of one page (0: all pages), in reading layout or as it stands.
inline std::string pdfText(const std::string& pdf, int page = 0, bool layout = true) {
    const std::string range =
        page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return runTool(std::string("pdftotext") + (layout ? " -layout" : "") + range + " " +
                   quoted(pdf) + " -");
}

// The file with every stream decompressed, for looking at page content.
inline std::string pdfUncompressed(const std::string& pdf) {
    return runTool("qpdf --qdf --object-streams=disable " + quoted(pdf) + " -");
}

// One page rendered at `dpi`.
inline Pnm renderPage(const std::string& pdf, int page, int dpi) {
    const std::string p = std::to_string(page);
    return parsePnm(runTool("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " " +
                            quoted(pdf)));
}

} // namespace velkora::test
