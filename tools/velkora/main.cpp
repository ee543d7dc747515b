#include "Command.h"

#include <iostream>
#include <vector>

namespace velkora::cli {
namespace {
std::vector<CommandSetup>& registeredCommands() {
    static std::vector<CommandSetup> commands;
    return commands;
}
} // namespace

CommandRegistration::CommandRegistration(CommandSetup setup) {
    registeredCommands().push_back(setup);
}

void fail(const std::string& message) {
    std::cerr << "velkora: " << message << "\n";
    throw CLI::RuntimeError(1);
}

} // namespace velkora::cli

int main(int argc, char** argv) {
    CLI::App app{"velkora: HVAC design engine (project database, catalogues, texts, flow "
                 "calculations, diagrams and reports)",
                 "velkora"};
    app.set_version_flag("--version", "velkora " VELKORA_VERSION);
    app.require_subcommand(1);
    // Bad command lines get one line, like every other refusal.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("velkora: ") + e.what() + " (see --help)\n";
    });
    for (auto setup : velkora::cli::registeredCommands())
        setup(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // 0 for --help and --version, 1 for a refusal of a command (fail),
        // 2 for a command line that cannot be parsed.
        const int status = app.exit(e);
        return status == 0 || status == 1 ? status : 2;
    }
    return 0;
}
