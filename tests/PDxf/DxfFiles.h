#pragma once
// Test helpers for DXF files: a drawing written to text or to a file, and
// what the two independent readers (ezdxf and dxflib) find in a file.
#include "DxflibReader.h"
#include "EzdxfReader.h"
#include "support/TempDir.h"

#include "velkora/PDxf.h"
#include "velkora/StorageIO.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace velkora::test {

// The file a writer writes, as text; "" when Write fails.
inline std::string dxfText(PDxf& dxf) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    out->Open("drawing.dxf", STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF));
    if (dxf.Write(out.get()) != 0) return "";
    return std::string(static_cast<const char*>(out->GetData()), size_t(out->Size()));
}

// The listing without the lines dxflib cannot give: application IDs and
// attribute definitions.
inline std::string withoutEzdxfOnlyLines(const std::string& listing) {
    std::istringstream in(listing);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("appid ", 0) != 0 && line.find("ATTDEF ") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// Writes the drawing to a file and checks that both readers take it without
// an error and agree on what it holds; returns ezdxf's listing.
inline std::string readBack(PDxf& dxf) {
    TempDir dir;
    const std::string path = dir.file("drawing.dxf");
    writeFile(path, dxfText(dxf));
    const std::string ezdxf = ezdxfListing(path);
    // Error lines, or Python's own complaints, would come first.
    EXPECT_EQ(ezdxf.rfind("linetype CONTINUOUS", 0), 0u) << ezdxf;
    EXPECT_EQ(dxflibListing(path), withoutEzdxfOnlyLines(ezdxf));
    return ezdxf;
}

} // namespace velkora::test
