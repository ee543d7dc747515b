#include "PText/TextSource.h"

#include "PText/PText.h"
#include "PText/TextAPI.h"
#include "Platform/CodePage.h"
#include "Platform/Languages.h"
#include "ServiceLib/Owned.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

namespace velkora::text {
namespace {

constexpr int16_t kFirstLanguage = 1510;
constexpr int16_t kLastLanguage = 1542;
constexpr size_t kMaxTextBytes = kSlotChars - 1;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next blank-separated word of `line` from `pos`; `pos` moves past it
// and the blanks after it.
std::string nextWord(const std::string& line, size_t& pos) {
    const size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos]))
        ++pos;
    std::string word = line.substr(start, pos - start);
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    return word;
}

template <typename Int> bool parseInt(const std::string& word, Int& value) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size();
}

bool parseLanguage(const std::string& word, int16_t& language, std::string& error) {
    if (!parseInt(word, language) || language < kFirstLanguage || language > kLastLanguage) {
        error = "\"" + word + "\" is not a language ID (1510 to 1542)";
        return false;
    }
    return true;
}

// The text in its language's code page, or false with `error`.
bool encode(const std::string& utf8, int16_t language, std::string& bytes, std::string& error) {
    const std::wstring wide = platform::toWide(utf8, platform::kCodePageUtf8);
    if (platform::fromWide(wide, platform::kCodePageUtf8) != utf8) {
        error = "the text is not valid UTF-8";
        return false;
    }
    const int codePage = platform::languageCodePage(language);
    bytes = platform::fromWide(wide, codePage);
    if (platform::toWide(bytes, codePage) != wide) {
        for (const wchar_t c : wide) {
            if (platform::toWide(platform::fromWide(std::wstring(1, c), codePage), codePage) ==
                std::wstring(1, c))
                continue;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            error = std::string("character ") + code + " has no place in code page " +
                    std::to_string(codePage) + " of language " + std::to_string(language);
            return false;
        }
    }
    if (bytes.size() > kMaxTextBytes) {
        error = "the text takes " + std::to_string(bytes.size()) + " bytes in code page " +
                std::to_string(codePage) + ", more than " + std::to_string(kMaxTextBytes);
        return false;
    }
    return true;
}

bool parseLanguageList(size_t pos, const std::string& line, std::vector<int16_t>& list,
                       std::string& error) {
    if (!list.empty()) {
        error = "the list is given twice";
        return false;
    }
    while (pos < line.size()) {
        int16_t language = 0;
        if (!parseLanguage(nextWord(line, pos), language, error)) return false;
        if (std::find(list.begin(), list.end(), language) != list.end()) {
            error = "language " + std::to_string(language) + " is listed twice";
            return false;
        }
        list.push_back(language);
    }
    if (list.empty()) error = "the list names no language";
    return !list.empty();
}

bool parseLine(const std::string& line, int lineNo, TextSource& source,
               std::set<std::pair<int32_t, int16_t>>& seen, std::string& error) {
    size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    if (pos == line.size() || line[pos] == '#') return true;
    const std::string word = nextWord(line, pos);
    if (word == "dictionary") {
        if (!source.dictionary.empty() || pos == line.size()) {
            error = source.dictionary.empty() ? "no dictionary file named" : "a second dictionary";
            return false;
        }
        source.dictionary = line.substr(pos);
        return true;
    }
    if (word == "screen-languages")
        return parseLanguageList(pos, line, source.screenLanguages, error);
    if (word == "printer-languages")
        return parseLanguageList(pos, line, source.printerLanguages, error);
    if (word == "default-language") {
        int16_t language = 0;
        if (source.defaultLanguage) {
            error = "a second default language";
            return false;
        }
        if (!parseLanguage(nextWord(line, pos), language, error)) return false;
        source.defaultLanguage = language;
        if (pos < line.size()) error = "text after the default language";
        return pos == line.size();
    }
    SourceText text{0, 0, {}, lineNo};
    if (!parseInt(word, text.number) || text.number < 0) {
        error = "\"" + word + "\" is neither a statement nor a text number";
        return false;
    }
    if (!parseLanguage(nextWord(line, pos), text.language, error)) return false;
    text.text = line.substr(pos);
    if (text.text.empty()) {
        error = "text " + word + " has no text";
        return false;
    }
    std::string bytes;
    if (!encode(text.text, text.language, bytes, error)) return false;
    if (!seen.insert({text.number, text.language}).second) {
        error = "text " + word + " is given twice in language " + std::to_string(text.language);
        return false;
    }
    source.texts.push_back(std::move(text));
    return true;
}

// A stored text as one source line: line breaks and a leading blank are
// written as escapes, which look-ups turn back into the same characters.
std::string sourceForm(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (i == 0 && isBlank(c))
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out;
}

void writeList(std::ostream& out, const char* name, const std::vector<int16_t>& list) {
    if (list.empty()) return;
    out << name;
    for (const int16_t language : list)
        out << ' ' << language;
    out << '\n';
}

// Reads the attributes of one text record into `source`.
void readRecord(QBHANDLE db, QBREC rec, int32_t number, TextSource& source) {
    int16_t attribute = 0;
    int16_t count = 0;
    for (velkora::qbase::OwnedAttribute<> owned(
             qbcopyfirstatt(db, rec, &attribute, &count, nullptr, 0));
         owned; owned.reset(qbcopynextatt(db, rec, &attribute, &count, nullptr, 0))) {
        const void* value = owned.get();
        const auto* ids = static_cast<const int16_t*>(value);
        if (number == 0 && attribute == TEXTAPI_ATT_SCREEN_LANGUAGES)
            source.screenLanguages.assign(ids, ids + count);
        else if (number == 0 && attribute == TEXTAPI_ATT_PRINTER_LANGUAGES)
            source.printerLanguages.assign(ids, ids + count);
        else if (number == 0 && attribute == TEXTAPI_ATT_DEFAULT_LANGUAGE && count == 1)
            source.defaultLanguage = ids[0];
        else if (attribute >= kFirstLanguage && attribute <= kLastLanguage)
            source.texts.push_back(
                {number, attribute,
                 platform::fromWide(
                     platform::toWide({static_cast<const char*>(value), size_t(count)},
                                      platform::languageCodePage(attribute)),
                     platform::kCodePageUtf8),
                 0});
    }
}

bool insertList(QBHANDLE db, const velkora::qbase::OwnedRecord& rec, int attribute,
                const std::vector<int16_t>& list) {
    return list.empty() || velkora::qbase::insertAttribute(db, rec, attribute, list.data(),
                                                           static_cast<int>(list.size())) == 0;
}

// Stores the record of one text number with its translations.
bool storeRecord(QBHANDLE db, int32_t number, const std::vector<const SourceText*>& texts,
                 const TextSource& source) {
    const velkora::qbase::OwnedRecord rec(qbcreaterec(db, kTextClass, &number));
    bool ok = rec != nullptr;
    for (const SourceText* text : texts) {
        std::string bytes, ignored;
        ok = ok && encode(text->text, text->language, bytes, ignored) &&
             velkora::qbase::insertAttribute(db, rec, text->language, bytes.data(),
                                             static_cast<int>(bytes.size())) == 0;
    }
    if (number == 0) {
        ok = ok && insertList(db, rec, TEXTAPI_ATT_SCREEN_LANGUAGES, source.screenLanguages) &&
             insertList(db, rec, TEXTAPI_ATT_PRINTER_LANGUAGES, source.printerLanguages);
        if (source.defaultLanguage)
            ok = ok && velkora::qbase::insertAttribute(db, rec, TEXTAPI_ATT_DEFAULT_LANGUAGE,
                                                       &*source.defaultLanguage, 1) == 0;
    }
    return ok && qbsaverec(db, rec.get()) == 0;
}

} // namespace

bool parseTextSource(std::istream& in, const std::string& name, TextSource& source,
                     std::string& error) {
    source = {};
    std::set<std::pair<int32_t, int16_t>> seen;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string problem;
        if (!parseLine(line, lineNo, source, seen, problem)) {
            error = name + ":" + std::to_string(lineNo) + ": " + problem;
            return false;
        }
    }
    return true;
}

bool readTextSource(const std::string& path, TextSource& source, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    return parseTextSource(in, path, source, error);
}

void writeTextSource(std::ostream& out, const TextSource& source) {
    if (!source.dictionary.empty()) out << "dictionary " << source.dictionary << '\n';
    writeList(out, "screen-languages", source.screenLanguages);
    writeList(out, "printer-languages", source.printerLanguages);
    if (source.defaultLanguage) out << "default-language " << *source.defaultLanguage << '\n';
    std::vector<const SourceText*> texts;
    for (const SourceText& text : source.texts)
        texts.push_back(&text);
    std::stable_sort(texts.begin(), texts.end(), [](const SourceText* a, const SourceText* b) {
        return std::tie(a->number, a->language) < std::tie(b->number, b->language);
    });
    for (const SourceText* text : texts)
        out << text->number << ' ' << text->language << ' ' << sourceForm(text->text) << '\n';
}

bool buildTextTable(const TextSource& source, const std::string& ddqPath,
                    const std::string& tablePath, std::string& error) {
    std::map<int32_t, std::vector<const SourceText*>> records;
    if (!source.screenLanguages.empty() || !source.printerLanguages.empty() ||
        source.defaultLanguage)
        records[0];
    for (const SourceText& text : source.texts)
        records[text.number].push_back(&text);
    const QBHANDLE db = qbopendatabase(ddqPath.c_str(), tablePath.c_str(), QB_CREATE);
    if (db < 0) {
        error = tablePath + ": cannot be created with the dictionary " + ddqPath;
        return false;
    }
    bool ok = qbbeginquickupdate(db) == 0;
    for (const auto& [number, texts] : records)
        ok = ok && storeRecord(db, number, texts, source);
    ok = qbendquick(db) == 0 && ok;
    // Only a complete table replaces the file: closing writes it whole.
    if (!ok) {
        qbclosedatabase(db);
        error = tablePath + ": the texts cannot be stored (see the log)";
        return false;
    }
    if (qbclosedatabase(db) != 0) {
        error = tablePath + ": cannot be written (see the log)";
        return false;
    }
    return true;
}

bool readTextTable(const std::string& tablePath, const std::string& ddqPath, TextSource& source,
                   std::string& error) {
    source = {};
    const QBHANDLE ddq = ddq_opendatabase(ddqPath.c_str());
    if (ddq < 0) {
        error = ddqPath + ": not a readable data dictionary";
        return false;
    }
    const QBHANDLE file = ddq_initfile(ddq, tablePath.c_str());
    const bool open = file >= 0 && qbopenfile(file, QB_READ) == 0;
    if (open) {
        for (velkora::qbase::OwnedRecord rec(qbfirstrec(file)); rec;
             rec.reset(qbnextrec(file, rec.get()))) {
            char cls[QB_CLASSBUF] = {};
            int32_t number = 0;
            if (qbgetID(file, rec.get(), cls, &number) == 0 && std::string(cls) == kTextClass)
                readRecord(file, rec.get(), number, source);
        }
    }
    const bool sound = open && qberror(file) == 0;
    if (file >= 0) qbreleasefile(file);
    ddq_releasedatabase(ddq);
    if (!sound) error = tablePath + ": not a readable text table (see the log)";
    return sound;
}

} // namespace velkora::text
