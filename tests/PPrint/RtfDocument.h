#pragma once
// Test fixture: an RTF writer bound to a file stream in a fresh directory.
// Every file it prints is checked for sound structure.
#include "PPrint/PrintBase.h"
#include "support/RtfReaders.h"
#include "velkora/StorageIO.h"

#include <gtest/gtest.h>

#include <memory>

namespace velkora::test {

class RtfDocument {
public:
    RtfDocument()
        : path(dir.file("report.rtf")), sio(StorageIO::Get(STORAGE_IO_FILE)),
          writer(PPrint::Get(PPRINTER_RTF, sio.get())) {
        sio->Open(path.c_str(), STORAGE_IO_OPEN_CREATE);
    }
    PPrint& operator*() { return *writer; }
    PPrint* operator->() { return writer.get(); }
    const PPrintBase& base() const { return static_cast<const PPrintBase&>(*writer); }

    int print() {
        const int result = writer->Print();
        sio->Close();
        rtf = readFile(path);
        EXPECT_EQ(rtfStructureErrors(rtf), "");
        return result;
    }
    // unrtf's text; the pictures it extracted are then in `pictures()`.
    std::string text() const { return unrtfText(path, dir.path()); }
    std::vector<ExtractedPicture> pictures() const { return unrtfPictures(dir.path()); }

    TempDir dir;
    std::string path;
    std::unique_ptr<StorageIO> sio;
    std::unique_ptr<PPrint> writer;
    std::string rtf; // the file as printed
};

} // namespace velkora::test
