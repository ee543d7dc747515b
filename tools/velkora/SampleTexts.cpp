#include "SampleTexts.h"

#include "Messages.h"

#include "velkora/TextAPI.h"
#include "velkora/TextTables.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace velkora::cli {

const std::map<std::string, int16_t>& sampleLanguages() {
    static const std::map<std::string, int16_t> languages = {
        {"en", 1512}, {"de", 1511}, {"pl", 1518}, {"ru", 1528}, {"el", 1542}, {"ja", 1537},
    };
    return languages;
}

std::vector<std::string> sampleLanguageCodes() {
    std::vector<std::string> codes;
    for (const auto& [code, id] : sampleLanguages())
        codes.push_back(code);
    return codes;
}

void buildSampleTexts(const std::string& data, const std::string& table) {
    TextTableCounts counts;
    std::string error;
    if (!buildTextTableFile(data + "/texts.txs", table, counts, error)) fail(error);
}

TextTable::TextTable(const std::string& table, const std::string& ddq)
    : handle_(TextAPI_Init(table.c_str(), ddq.c_str())) {
    if (handle_ == 0) fail(withLibraryReason("cannot open the text table " + table));
}

TextTable::~TextTable() {
    TextAPI_Close(handle_);
}

SampleTextTable::SampleTextTable(const std::string& data, const std::string& languageCode) {
    const auto language = sampleLanguages().find(languageCode);
    if (language == sampleLanguages().end()) fail("no sample language " + languageCode);
    language_ = language->second;
    std::string pattern = (std::filesystem::temp_directory_path() / "velkora-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fail("cannot make a scratch folder for the text table");
    folder_ = pattern;
    buildSampleTexts(data, folder_ + "/texts.vkr");
    table_ = std::make_unique<TextTable>(folder_ + "/texts.vkr", data + "/texts.ddq");
    TextAPI_SetLng(table_->get(), language_);
}

SampleTextTable::~SampleTextTable() {
    table_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace velkora::cli
