#pragma once
// Test fixture: a PDF writer bound to a file stream in a fresh directory.
#include "PLib/StorageIO.h"
#include "PPrint/PPrint.h"
#include "PdfReaders.h"

#include <memory>

namespace velkora::test {

class PdfDocument {
public:
    PdfDocument()
        : path(dir.file("report.pdf")), sio(StorageIO::Get(STORAGE_IO_FILE)),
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
    std::string bytes() const { return readFile(path); }
    // What qpdf --check, Ghostscript and MuPDF find wrong: empty when all
    // three read the file without a warning.
    std::string complaints() const {
        bool passed = false;
        const std::string report = qpdfCheck(path, passed);
        return (passed ? "" : report) + readerComplaints(path);
    }
    std::string fonts() const { return pdfFonts(path); }
    std::string text(int page = 0) const { return pdfText(path, page); }
    std::string uncompressed() const { return pdfUncompressed(path); }

    TempDir dir;
    std::string path;
    std::unique_ptr<StorageIO> sio;
    std::unique_ptr<PPrint> writer;
};

} // namespace velkora::test
