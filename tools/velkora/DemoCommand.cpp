#include "Command.h"

#include "PLib/PDebug.h"

#include <iostream>

namespace velkora::cli {
namespace {
void runDemo() {
    std::cout << "velkora " VELKORA_VERSION " demo\n";
    PDebug::SetLogMode(0, 0, 0, PDBG_TO_STDOUT | PDBG_WITH_FUNCTION);
    PDebug::Message("diagnostics ready", "tools/velkora", __LINE__, "runDemo");
}

const CommandRegistration registration([](CLI::App& app) {
    auto* demo = app.add_subcommand("demo", "Run the library's main job on the sample data");
    demo->callback(runDemo);
});
} // namespace
} // namespace velkora::cli
