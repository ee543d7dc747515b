#pragma once
// Shared by the `velkora catalogue` subcommands: the command group itself,
// and an open catalogue file.
#include "Command.h"

#include <string>

namespace velkora::cli {

// The `catalogue` group, made on first use.
CLI::App& catalogueCommand(CLI::App& app);

// A catalogue opened through the technical database; closed when it goes.
// Without a dictionary file, the dictionary stored in the catalogue is used.
class OpenCatalogue {
public:
    OpenCatalogue(const std::string& path, const std::string& dictionary, bool useIndex);
    ~OpenCatalogue();
    OpenCatalogue(const OpenCatalogue&) = delete;
    OpenCatalogue& operator=(const OpenCatalogue&) = delete;

    int handle() const { return handle_; }

private:
    int handle_ = 0;
};

} // namespace velkora::cli
