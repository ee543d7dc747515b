#pragma once
// Output files of the subcommands: written whole, an older file replaced
// only when everything is written.
#include <cstddef>
#include <string>

namespace velkora::cli {

// Writes the bytes; fails the program when the file cannot be written.
void writeFileWhole(const std::string& path, const void* data, size_t size);

// The same, then prints "wrote PATH (N bytes)".
void writeOutputFile(const std::string& path, const void* data, size_t size);

// As writeOutputFile, but "-" writes the bytes alone to standard output.
void writeOutput(const std::string& path, const void* data, size_t size);

} // namespace velkora::cli
