#include "OutputFile.h"

#include "Command.h"

#include "PLib/StorageIO.h"

#include <iostream>
#include <memory>

namespace velkora::cli {

void writeFileWhole(const std::string& path, const void* data, size_t size) {
    std::unique_ptr<StorageIO> file(StorageIO::Get(STORAGE_IO_MEMORY));
    const bool written = file && file->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) == 0 &&
                         file->Write(static_cast<const char*>(data), static_cast<unsigned>(size)) ==
                             static_cast<int>(size) &&
                         file->Flush() == 0;
    if (file) file->Close();
    if (!written) fail("cannot write " + path);
}

void writeOutputFile(const std::string& path, const void* data, size_t size) {
    writeFileWhole(path, data, size);
    std::cout << "wrote " << path << " (" << size << " bytes)\n";
}

void writeOutput(const std::string& path, const void* data, size_t size) {
    if (path != "-") return writeOutputFile(path, data, size);
    std::cout.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::cout.flush();
    if (!std::cout) fail("cannot write to standard output");
}

} // namespace velkora::cli
