#pragma once
// The sample text table (data/texts.txs) as the sample commands use it: its
// languages by their codes and the table built and opened.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velkora::cli {

// The languages of the sample table: en, de, pl, ru, el, ja and their IDs.
const std::map<std::string, int16_t>& sampleLanguages();
std::vector<std::string> sampleLanguageCodes();

// Builds data/texts.txs into the text table file `table`; fails the program
// when it cannot.
void buildSampleTexts(const std::string& data, const std::string& table);

// An open text table, closed when it goes; fails the program when it cannot
// be opened.
class TextTable {
public:
    TextTable(const std::string& table, const std::string& ddq);
    ~TextTable();
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;
    int get() const { return handle_; }

private:
    int handle_ = 0;
};

// The sample table built in a scratch folder (removed when it goes), opened,
// in one of its languages.
class SampleTextTable {
public:
    SampleTextTable(const std::string& data, const std::string& languageCode);
    ~SampleTextTable();
    SampleTextTable(const SampleTextTable&) = delete;
    SampleTextTable& operator=(const SampleTextTable&) = delete;
    int get() const { return table_->get(); }
    int16_t language() const { return language_; }

private:
    std::string folder_;
    std::unique_ptr<TextTable> table_;
    int16_t language_ = 0;
};

} // namespace velkora::cli
