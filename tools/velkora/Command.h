#pragma once
// Subcommands of the velkora program register themselves here: each lives in
// its own source file and adds itself to the application at start-up.
#include <CLI/CLI.hpp>

#include <string>

namespace velkora::cli {

using CommandSetup = void (*)(CLI::App& app);

struct CommandRegistration {
    explicit CommandRegistration(CommandSetup setup);
};

// Reports a bad input on one line of standard error and fails the program.
[[noreturn]] void fail(const std::string& message);

} // namespace velkora::cli
