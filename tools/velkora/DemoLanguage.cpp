#include "DemoLanguage.h"

#include "NumberFormat.h"

#include "velkora/CodePages.h"
#include "velkora/TextAPI.h"

namespace velkora::cli {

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

} // namespace velkora::cli
