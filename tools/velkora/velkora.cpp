#include "velkora/velkora.h"

#include "Command.h"
#include "OptionChecks.h"

#include "velkora/version.h"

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

} // namespace velkora::cli

namespace {

// The first word of the command line that should name a subcommand and
// names none, or "" (options and the arguments of a command are left to
// the parser).
std::string unknownCommand(CLI::App& app, int argc, char** argv) {
    CLI::App* current = &app;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Only a command that needs one of its subcommands names them; other
        // words are its arguments.
        if (word.starts_with("-") || current->get_subcommands({}).empty() ||
            current->get_require_subcommand_min() == 0)
            return "";
        CLI::App* next = nullptr;
        for (CLI::App* command : current->get_subcommands({}))
            if (command->check_name(word)) next = command;
        if (!next) return word;
        current = next;
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"velkora: HVAC design engine (project database, catalogues, texts, flow "
                 "calculations, diagrams and reports)",
                 "velkora"};
    app.set_version_flag("--version", "velkora " VELKORA_VERSION);
    app.require_subcommand(1);
    // Bad command lines get one line, like every other refusal.
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return "velkora: " + velkora::cli::printable(e.what()) + " (see --help)\n";
    });
    for (auto setup : velkora::cli::registeredCommands())
        setup(app);
    velkora::cli::requireNumbers(app);
    velkora::cli::captureLibraryReports();
    if (const std::string word = unknownCommand(app, argc, argv); !word.empty()) {
        std::cerr << "velkora: unknown command '" << velkora::cli::printable(word)
                  << "' (see --help)\n";
        return velkora::cli::kUsageErrorStatus;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code(); // a failure, already reported on one line
    } catch (const CLI::ParseError& e) {
        // A mistyped option is the cause of whatever else went wrong.
        if (const std::string mistyped = velkora::cli::mistypedOption(app);
            e.get_exit_code() != 0 && !mistyped.empty()) {
            std::cerr << "velkora: " << velkora::cli::printable(mistyped) << " (see --help)\n";
            return velkora::cli::kUsageErrorStatus;
        }
        const int status = app.exit(e);
        return status == 0 ? 0 : velkora::cli::kUsageErrorStatus;
    } catch (const std::exception& e) {
        std::cerr << "velkora: " << velkora::cli::printable(e.what()) << "\n";
        return 1;
    }
    return 0;
}
