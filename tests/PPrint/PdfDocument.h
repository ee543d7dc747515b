#pragma once
// Test fixture: a PDF writer bound to a file stream in a scratch directory,
// and what the independent readers say about the file it printed.
#include "PLib/StorageIO.h"
#include "PPrint/PPrint.h"
#include "PdfTools.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace velkora::test {

class PdfDocument {
public:
    explicit PdfDocument(const std::string& name)
        : path(scratchDir(name) / "report.pdf"), sio(StorageIO::Get(STORAGE_IO_FILE)),
          writer(PPrint::Get(PPRINTER_PDF, sio.get())) {
        sio->Open(path.c_str(), STORAGE_IO_OPEN_CREATE);
    }
    PPrint& operator*() { return *writer; }
    PPrint* operator->() { return writer.get(); }

    int print() {
        const int result = writer->Print();
        sio->Close();
        return result;
    }
    std::string bytes() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ToolResult check() const { return runTool("qpdf --check " + quoted(path)); }
    std::string fonts() const { return runTool("pdffonts " + quoted(path)).output; }
    std::string text(int page = 0) const {
        const std::string range =
            page ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
        return runTool("pdftotext -layout" + range + " " + quoted(path) + " -").output;
    }
    // The file with every stream decompressed, for looking at page content.
    std::string uncompressed() const {
        const auto qdf = path.parent_path() / "qdf.pdf";
        runTool("qpdf --qdf --object-streams=disable " + quoted(path) + " " + quoted(qdf));
        std::ifstream in(qdf, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path path;
    std::unique_ptr<StorageIO> sio;
    std::unique_ptr<PPrint> writer;
};

} // namespace velkora::test
