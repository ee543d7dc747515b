#pragma once
// Subcommands of the velkora program register themselves here: each lives in
// its own source file and adds itself to the application at start-up.
#include "Messages.h"

#include <CLI/CLI.hpp>

namespace velkora::cli {

using CommandSetup = void (*)(CLI::App& app);

struct CommandRegistration {
    explicit CommandRegistration(CommandSetup setup);
};

} // namespace velkora::cli
