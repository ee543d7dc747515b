#include "PText/TextCache.h"

#include "PText/PText.h"
#include "PText/TextEscapes.h"
#include "Platform/Languages.h"
#include "ServiceLib/Owned.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace velkora::text {

void TextCache::add(QBHANDLE db, QBREC rec, int32_t textNo, int lng, const char* stored,
                    int length) {
    if (lng < 0 || length > kMaxLength) return;
    const int codePage = platform::languageCodePage(lng);
    // Only a text attribute has a wide form.
    const qbase::OwnedAttribute<wchar_t> wide(qbcopywsz(db, rec, lng, nullptr, 0, codePage));
    if (!wide) return;
    CachedText text{stored, wide.get()};
    if (text.wide.size() > size_t(kMaxLength)) return;
    replaceEscapes(text.narrow.data(), codePage);
    text.narrow.resize(std::strlen(text.narrow.c_str()));
    replaceEscapes(text.wide.data(), codePage);
    text.wide.resize(std::wcslen(text.wide.c_str()));
    texts_.insert_or_assign(key(textNo, lng), std::move(text));
}

void TextCache::fill(QBHANDLE db) {
    texts_.clear();
    for (qbase::OwnedRecord rec(qbfirstmember(db, kTextClass)); rec;
         rec.reset(qbnextmember(db, rec.get()))) {
        int32_t textNo = 0;
        if (qbgetID(db, rec.get(), nullptr, &textNo) != 0) continue;
        int16_t lng = 0;
        int16_t length = 0;
        for (qbase::OwnedAttribute<> stored(
                 qbcopyfirstatt(db, rec.get(), &lng, &length, nullptr, 0));
             stored; stored.reset(qbcopynextatt(db, rec.get(), &lng, &length, nullptr, 0)))
            add(db, rec.get(), textNo, lng, static_cast<const char*>(stored.get()), length);
    }
}

void TextCache::refresh(QBHANDLE db, int32_t textNo, int lng) {
    texts_.erase(key(textNo, lng));
    const qbase::OwnedRecord rec(qbfindrec(db, kTextClass, &textNo, QB_EQUAL));
    if (!rec) return;
    int16_t length = 0;
    const qbase::OwnedAttribute<> stored(qbcopyatt(db, rec.get(), lng, &length, nullptr, 0));
    if (stored) add(db, rec.get(), textNo, lng, static_cast<const char*>(stored.get()), length);
}

} // namespace velkora::text
