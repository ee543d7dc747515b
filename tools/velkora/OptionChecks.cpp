#include "OptionChecks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace velkora::cli {
namespace {

// The type name of an option, before any validator's description.
bool isNumericType(const std::string& typeName) {
    const std::string type = typeName.substr(0, typeName.find(':'));
    return type == "FLOAT" || type == "INT" || type == "UINT" || type == "NUMBER";
}

// Empty when `text` is wholly a number (C syntax, no blanks), else why not.
std::string notANumber(const std::string& text) {
    if (text.empty()) return "\"\" is not a number";
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || std::isspace(static_cast<unsigned char>(text.front())) || std::isnan(value))
        return "\"" + text + "\" is not a number";
    return "";
}

void requireNumbersOf(CLI::App& command) {
    for (CLI::Option* option : command.get_options())
        if (isNumericType(option->get_type_name()))
            option->transform(
                CLI::Validator([](std::string& value) { return notANumber(value); }, "", "number"));
    for (CLI::App* sub : command.get_subcommands({}))
        requireNumbersOf(*sub);
}

size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The command the parse reached: the deepest one chosen.
const CLI::App& commandParsed(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands())
        return commandParsed(*sub);
    return app;
}

// The option of the command the parse reached whose name is nearest to
// `word` (a few letters off at most), or "".
std::string nearestOption(const CLI::App& app, const std::string& word) {
    const std::string name = word.substr(0, word.find('='));
    std::string nearest;
    size_t best = std::max<size_t>(2, name.size() / 3) + 1;
    for (const CLI::Option* option : commandParsed(app).get_options())
        for (const std::string& candidate : option->get_lnames()) {
            const size_t distance = editDistance(name, "--" + candidate);
            if (distance < best) best = distance, nearest = "--" + candidate;
        }
    return nearest;
}

// The extension of a file name in lower case, or "".
std::string extensionOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    std::string extension = name.substr(dot);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

CLI::Validator writesFormat(std::vector<std::string> extensions) {
    std::string names;
    for (const std::string& e : extensions)
        names += (names.empty() ? "" : " or ") + e;
    return CLI::Validator(
        [extensions, names](std::string& path) -> std::string {
            const std::string extension = extensionOf(path);
            if (path == "-" || extension.empty() ||
                std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
                return "";
            return "\"" + path + "\" names another format than " + names;
        },
        "", "format");
}

void requireNumbers(CLI::App& app) {
    requireNumbersOf(app);
}

std::string mistypedOption(const CLI::App& app) {
    for (const std::string& word : commandParsed(app).remaining())
        if (word.starts_with("--"))
            if (const std::string nearest = nearestOption(app, word); !nearest.empty())
                return "unknown option " + word.substr(0, word.find('=')) + "; did you mean " +
                       nearest + "?";
    return "";
}

} // namespace velkora::cli
