#pragma once
// Test helper: reads DXF files with ezdxf (ezdxf_dump.py) and returns its
// listing: errors of its reader and audit first, then table entries, blocks
// and entities. One Python process serves the whole test program, so ezdxf
// is imported once.
#include <string>

namespace velkora::test {

// The path of a file beside the DXF tests' sources.
std::string dxfTestFile(const std::string& name);

std::string ezdxfListing(const std::string& path);

} // namespace velkora::test
