#include "DemoLanguage.h"

#include "DemoProject.h"
#include "NumberFormat.h"

#include "velkora/CodePages.h"
#include "velkora/TextAPI.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace velkora::cli {

std::string whyNotPrintable(const std::string& text, int codePage) {
    // Checked one character at a time: a character the code page lacks
    // becomes "?", which does not convert back.
    for (const wchar_t c : toWide(text, kCodePageUtf8)) {
        if (c == 0xFFFD) return "it is not UTF-8 text";
        const std::wstring one(1, c);
        if (toWide(fromWide(one, codePage), codePage) == one) continue;
        char unicode[16];
        std::snprintf(unicode, sizeof unicode, "U+%04X", static_cast<unsigned>(c));
        return "'" + fromWide(one, kCodePageUtf8) + "' (" + unicode +
               ") cannot be printed in the report's code page " + std::to_string(codePage);
    }
    return "";
}

ReportLanguage::ReportLanguage(int hText, int codePage) : hText_(hText), codePage_(codePage) {
    const std::string separator = text(kTextDecimalSeparator);
    if (separator.size() == 1) decimal_ = separator[0];
}

std::string ReportLanguage::text(int number) const {
    const char* t = TextAPI_Str(hText_, number);
    return t ? t : "";
}

std::string ReportLanguage::number(double value, int decimals) const {
    std::string text = fixed(value, decimals);
    if (const size_t point = text.find('.'); point != std::string::npos) text[point] = decimal_;
    return text;
}

std::string ReportLanguage::fromCatalogue(const std::string& text) const {
    return convertCodePage(text, 1252, codePage_);
}

bool checkPrintable(const DemoProject& project, const std::string& path, int codePage,
                    std::string& error) {
    const ProjectTitle& t = project.title;
    std::vector<std::pair<int, const std::string*>> texts{{project.line, &project.name}};
    for (const ProjectTitle::Field* field :
         {&t.number, &t.revision, &t.date, &t.prepared, &t.checked})
        texts.emplace_back(field->line, &field->text);
    for (const DemoRoom& room : project.rooms) {
        texts.emplace_back(room.line, &room.name);
        for (const DemoDevice& device : room.devices)
            texts.emplace_back(device.line, &device.tag);
    }
    for (const auto& [line, text] : texts)
        if (const std::string why = whyNotPrintable(*text, codePage); !why.empty()) {
            error = path + ":" + std::to_string(line) + ": cannot print '" + *text + "': " + why;
            return false;
        }
    return true;
}

std::string ReportLanguage::format(int number, const std::vector<std::string>& values) const {
    std::string t = text(number);
    size_t at = 0;
    for (const std::string& value : values) {
        at = t.find("%s", at);
        if (at == std::string::npos) break;
        t.replace(at, 2, value);
        at += value.size();
    }
    return t;
}

std::string ReportLanguage::fromProject(const std::string& text) const {
    return convertCodePage(text, kCodePageUtf8, codePage_);
}

} // namespace velkora::cli
