#pragma once
// Checks every command shares: numeric options take numbers, and a mistyped
// option is answered with the nearest one the command has.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace velkora::cli {

// Makes every numeric option of the program refuse an empty value or one
// that is not wholly a number ("--temp: \"\" is not a number"), before any
// range check of its own.
void requireNumbers(CLI::App& app);

// An output file's name must not promise another format than the one
// written: a name with an extension takes one of `extensions` (".png", any
// case); names without one and "-" are taken.
CLI::Validator writesFormat(std::vector<std::string> extensions);

// After a parse that failed: "unknown option --WORD; did you mean --NAME?"
// for the first word left over that looks like a mistyped option, else "".
std::string mistypedOption(const CLI::App& app);

} // namespace velkora::cli
