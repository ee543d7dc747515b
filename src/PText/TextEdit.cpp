// Changing a translation: the record file first, then the table's copy in
// memory, so that both always hold the same texts.
#include "PText/PText.h"
#include "ServiceLib/Owned.h"
#include "velkora/TextAPI.h"

#include <cstring>

using namespace velkora::text;

namespace {

// The text file, open for writing from construction to destruction: the
// file is closed on every path.
class WriteSession {
public:
    explicit WriteSession(QBHANDLE file) : file_(file), open_(qbopenfile(file, QB_WRITE) == 0) {}
    ~WriteSession() { close(); }
    WriteSession(const WriteSession&) = delete;
    WriteSession& operator=(const WriteSession&) = delete;

    bool open() const { return open_; }
    // Closes the file; true when everything written is safely stored.
    bool close() {
        if (!open_) return true;
        open_ = false;
        return qbclosefile(file_) == 0;
    }

private:
    QBHANDLE file_;
    bool open_;
};

// Sets (or, for a null text, removes) translation `lng` of text `textNo` in
// one database: 0, TEXTAPI_E_NOTEXT or TEXTAPI_E_WRITE. An empty text is a
// translation of its own, stored as its terminator alone, so that look-ups
// give it rather than falling back to the default language.
int storeTranslation(QBHANDLE db, int16_t lng, int32_t textNo, const char* text) {
    const velkora::qbase::OwnedRecord rec(qbfindrec(db, kTextClass, &textNo, QB_EQUAL));
    if (!rec) return TEXTAPI_E_NOTEXT;
    int rc = 0;
    if (!text) {
        rc = qbremoveatt(db, rec.get(), lng);
        if (rc == QB_E_NOTFOUND) rc = 0; // nothing to remove
    } else {
        const size_t length = std::strlen(text);
        rc = velkora::qbase::insertAttribute(db, rec, lng, text,
                                             static_cast<int>(length == 0 ? 1 : length));
    }
    if (rc == 0) rc = qbsaverec(db, rec.get());
    return rc == 0 ? 0 : TEXTAPI_E_WRITE;
}

// Deletes translation `lng` of text `textNo` in one database.
int deleteTranslation(QBHANDLE db, int16_t lng, int32_t textNo) {
    int16_t length = 0;
    const velkora::qbase::OwnedAttribute<> value(
        qbfindatt(db, kTextClass, &textNo, lng, &length, nullptr, 0));
    if (!value || length == 0) return TEXTAPI_E_NOTEXT;
    return qbdeleteatt(db, kTextClass, &textNo, lng) == 0 ? 0 : TEXTAPI_E_WRITE;
}

// Applies a change of translation `lng` of text `textNo` to the file and,
// once it is stored there, to memory and the look-up cache.
template <typename Change> int change(int hText, int16_t lng, int32_t textNo, Change&& apply) {
    PText* t = GetPTextPtr(hText);
    if (!t) return TEXTAPI_E_HANDLE;
    WriteSession session(t->file);
    if (!session.open()) return TEXTAPI_E_WRITE;
    if (const int rc = apply(t->file); rc != 0) return rc;
    if (!session.close()) return TEXTAPI_E_WRITE;
    const int rc = apply(t->memory);
    t->cache.refresh(t->memory, textNo, lng);
    return rc;
}

} // namespace

int TextAPI_SetStringValue(int hText, int16_t lng, int textNo, const char* text) {
    return change(hText, lng, textNo,
                  [&](QBHANDLE db) { return storeTranslation(db, lng, textNo, text); });
}

int TextAPI_DeleteStringValue(int hText, int16_t lng, int textNo) {
    return change(hText, lng, textNo,
                  [&](QBHANDLE db) { return deleteTranslation(db, lng, textNo); });
}
