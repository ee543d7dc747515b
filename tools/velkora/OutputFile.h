#pragma once
// Output files of the subcommands, all written the same way: missing folders
// are made, each file is written whole beside its target (an older file is
// replaced only when the new one is complete) with the permissions the umask
// gives, and "-" names standard output.
#include "velkora/WholeFiles.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace velkora::cli {

// True for "-", standard output.
bool isStandardOutput(const std::string& path);

// Makes the folder of the output file `path` when it is missing; fails the
// program when it cannot. For outputs the library writes itself.
void makeOutputFolder(const std::string& path);

// Files a command writes together: each is staged when added and all are put
// in place by commit, so when one cannot be written none is.
class Outputs {
public:
    Outputs();
    ~Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;

    // Stages the bytes for `path`; fails the program when it cannot, or when
    // `path` is a folder or another file that is not a regular one. At most
    // one output may go to standard output.
    void add(const std::string& path, const void* data, size_t size);
    // Where the command's own messages go: standard error when an output
    // goes to standard output, else standard output.
    std::ostream& messages() const;
    // Puts every staged file in place, printing "wrote PATH (N bytes)" for
    // each when `announce` is set; fails the program when it cannot.
    void commit(bool announce = true);

private:
    struct Staged {
        std::string path;
        size_t size = 0;
        std::unique_ptr<TemporaryFile> file;
    };
    std::vector<Staged> staged_;
    std::vector<uint8_t> standardOutput_;
    bool toStandardOutput_ = false;
};

// One output written whole; fails the program when it cannot.
void writeFileWhole(const std::string& path, const void* data, size_t size);

// The same, then prints "wrote PATH (N bytes)"; "-" writes the bytes alone
// to standard output.
void writeOutputFile(const std::string& path, const void* data, size_t size);

} // namespace velkora::cli
