// What text 0 of a table tells: the language lists and the languages' names;
// and raw attributes of any text record.
#include "PText/PText.h"
#include "PText/TextAPI.h"
#include "ServiceLib/Owned.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace velkora::text;

namespace {

constexpr int32_t kMetadataText = 0;

// Language list `listAtt` of text 0 as a copy to release, with its count.
int16_t* languageList(const PText& t, int listAtt, int16_t& count) {
    count = 0;
    if (listAtt != TEXTAPI_ATT_SCREEN_LANGUAGES && listAtt != TEXTAPI_ATT_PRINTER_LANGUAGES)
        return nullptr;
    return static_cast<int16_t*>(
        qbfindatt(t.memory, kTextClass, &kMetadataText, listAtt, &count, nullptr, 0));
}

int copyLanguageIds(int hText, int listAtt, int16_t* ids, int16_t maxIds) {
    if (ids && maxIds > 0) std::fill_n(ids, maxIds, int16_t(0));
    const PText* t = GetPTextPtr(hText);
    if (!t) return 0;
    int16_t count = 0;
    const velkora::qbase::OwnedAttribute<int16_t> list(languageList(*t, listAtt, count));
    if (!list) return 0;
    if (ids && maxIds > 0) std::copy_n(list.get(), std::min(count, maxIds), ids);
    return count;
}

// The name text 0 gives a language, or "LNG n".
std::string languageName(const PText& t, int16_t id) {
    int16_t length = 0;
    const velkora::qbase::OwnedAttribute<char> name(static_cast<char*>(
        qbfindatt(t.memory, kTextClass, &kMetadataText, id, &length, nullptr, 0)));
    if (!name) return "LNG " + std::to_string(id);
    return std::string(name.get(), static_cast<size_t>(length));
}

} // namespace

int TextAPI_GetLanguageIDList(int hText, int16_t* ids, int16_t maxIds) {
    return copyLanguageIds(hText, TEXTAPI_ATT_SCREEN_LANGUAGES, ids, maxIds);
}

int TextAPI_GetPrinterLanguageIDList(int hText, int16_t* ids, int16_t maxIds) {
    return copyLanguageIds(hText, TEXTAPI_ATT_PRINTER_LANGUAGES, ids, maxIds);
}

int TextAPI_GetLanguages(int hText, int listAtt, char* buf, int bufSize) {
    if (buf && bufSize > 0) std::memset(buf, 0, static_cast<size_t>(bufSize));
    const PText* t = GetPTextPtr(hText);
    if (!t) return 0;
    int16_t count = 0;
    const velkora::qbase::OwnedAttribute<int16_t> list(languageList(*t, listAtt, count));
    if (!list) return 0;
    size_t used = 0;
    for (int i = 0; buf && i < count; ++i) {
        const std::string name = languageName(*t, list.get()[i]);
        if (used + name.size() + 2 > static_cast<size_t>(std::max(bufSize, 0))) break;
        std::memcpy(buf + used, name.data(), name.size());
        used += name.size() + 1; // the zeroed buffer terminates it
    }
    return count;
}

void* TextAPI_GetAtt(int hText, int textNo, int attId, int16_t* pLen, void* buf, int bufSize) {
    if (pLen) *pLen = 0;
    const PText* t = GetPTextPtr(hText);
    if (!t) return nullptr;
    const velkora::qbase::OwnedRecord rec(qbfindrec(t->memory, kTextClass, &textNo, QB_EQUAL));
    if (!rec) return nullptr;
    return qbcopyatt(t->memory, rec.get(), attId, pLen, buf, std::clamp(bufSize, 0, 32767));
}

int TextAPI_ReleaseAtt(void* value) {
    qbreleaseatt(value);
    return 0;
}
