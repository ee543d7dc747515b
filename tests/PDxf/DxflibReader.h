#pragma once
// Test helper: reads a DXF file with dxflib, a reader we did not write, and
// prints what it found in the form of ezdxf_dump.py (dxflib reports neither
// attribute definitions nor application IDs, so those lines are missing).
#include <string>

namespace velkora::test {

// The listing, or "error cannot read PATH" when dxflib refuses the file.
std::string dxflibListing(const std::string& path);

} // namespace velkora::test
