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

inline std::string pdfFonts(const std::string& pdf) {
    return runTool("pdffonts " + quoted(pdf) + " 2>&1");
}

inline std::string pdfImages(const std::string& pdf) {
    return runTool("pdfimages -list " + quoted(pdf) + " 2>&1");
}

// The text of one page (0: all pages) in reading layout.
inline std::string pdfText(const std::string& pdf, int page = 0) {
    const std::string range =
        page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
    return runTool("pdftotext -layout" + range + " " + quoted(pdf) + " -");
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
