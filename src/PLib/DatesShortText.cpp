// Date_ToStr: a date in the user's short-date pattern.
#include "velkora/Dates.h"

#include "PLib/Report.h"

#include "Platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

namespace {

using namespace velkora;

constexpr const char* DEFAULT_PATTERN = "d/m/y";

// The user's pattern: the setting the host's locale settings keep it in.
std::string shortDatePattern() {
    const auto snapshot = platform::readSettings(platform::SettingsStore::User);
    if (!snapshot.error.empty())
        VK_REPORT(Severity::Error, "PLib/Dates", "PDate: settings cannot be read: %s",
                  snapshot.error.c_str());
    const auto* value = snapshot.tree->findValue("Control Panel\\International", "sShortDate");
    if (!value || value->type != platform::SETTING_STRING) return DEFAULT_PATTERN;
    return value->data.substr(0, DATE_TEXT_SIZE - 1);
}

char fieldOf(char c) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == 'd' || lower == 'm' || lower == 'y' ? lower : '\0';
}

} // namespace

const char* Date_ToStr(int year, int month, int day) {
    static char text[DATE_TEXT_SIZE];
    const std::string pattern = shortDatePattern();
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char field = fieldOf(pattern[i]);
        size_t run = 1;
        while (field && i + run < pattern.size() && fieldOf(pattern[i + run]) == field)
            ++run;
        if (!field) {
            out += pattern[i];
        } else {
            int value = field == 'd' ? day : field == 'm' ? month : year;
            if (field == 'y' && run < 3 && value >= 100) value %= 100;
            const int width = field != 'y' && run == 1 ? 0 : static_cast<int>(run);
            char number[DATE_TEXT_SIZE + 16];
            std::snprintf(number, sizeof number, "%0*d", std::min(width, DATE_TEXT_SIZE), value);
            out += number;
        }
        i += run;
        if (out.size() >= DATE_TEXT_SIZE - 1) break;
    }
    const size_t length = std::min(out.size(), static_cast<size_t>(DATE_TEXT_SIZE - 1));
    out.copy(text, length);
    text[length] = '\0';
    return text;
}
