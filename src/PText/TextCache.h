#pragma once
// The translations of a text table as look-ups hand them out: for every text
// and language, the 8-bit text with its escapes replaced and the wide text
// converted with the language's code page. Made once when the table is read
// and again for a translation when it changes, so that a look-up is one hash
// probe and one copy. Texts too long to reach a ring slot whole, and
// attributes that are no texts, are left out: their look-ups take the full
// path through the record.
#include "ServiceLib/QBase.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace velkora::text {

struct CachedText {
    std::string narrow;
    std::wstring wide;
};

class TextCache {
public:
    // The longest stored text kept: it fits a ring slot after the longest
    // number prefix ("-2147483648:").
    static constexpr int kMaxLength = 1023 - 12;

    const CachedText* find(int32_t textNo, int lng) const {
        const auto it = texts_.find(key(textNo, lng));
        return it == texts_.end() ? nullptr : &it->second;
    }

    // Every translation of every record of `db`.
    void fill(QBHANDLE db);
    // Translation `lng` of text `textNo` as `db` holds it now.
    void refresh(QBHANDLE db, int32_t textNo, int lng);

private:
    static uint64_t key(int32_t textNo, int lng) {
        return uint64_t(uint32_t(textNo)) << 16 | uint16_t(lng);
    }
    void add(QBHANDLE db, QBREC rec, int32_t textNo, int lng, const char* stored, int length);

    std::unordered_map<uint64_t, CachedText> texts_;
};

} // namespace velkora::text
