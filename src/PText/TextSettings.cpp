// Per-table settings: screen and printer language, and the modes.
#include "PText/PText.h"
#include "velkora/TextAPI.h"

using namespace velkora::text;

namespace {

// Sets a language field; returns the language it held.
int16_t replaceLanguage(uint16_t& field, int16_t value) {
    const auto previous = static_cast<int16_t>(field);
    field = static_cast<uint16_t>(value);
    return previous;
}

int32_t* modeField(PText& t, int mode) {
    switch (mode) {
    case TEXTAPI_MODE_MISSING:
        return &t.missingMode;
    case TEXTAPI_MODE_FALLBACK:
        return &t.fallbackMode;
    case TEXTAPI_MODE_AMPERSAND:
        return &t.ampersandMode;
    case TEXTAPI_MODE_NUMBER:
        return &t.numberMode;
    default:
        return nullptr;
    }
}

} // namespace

int16_t TextAPI_SetLng(int hText, int16_t lng) {
    PText* t = GetPTextPtr(hText);
    return t ? replaceLanguage(t->language, lng) : int16_t(-1);
}

int16_t TextAPI_GetLng(int hText) {
    const PText* t = GetPTextPtr(hText);
    return t ? static_cast<int16_t>(t->language) : int16_t(-1);
}

int16_t TextAPI_SetPrinterLng(int hText, int16_t lng) {
    PText* t = GetPTextPtr(hText);
    return t ? replaceLanguage(t->printerLanguage, lng) : int16_t(-1);
}

int16_t TextAPI_GetPrinterLng(int hText) {
    const PText* t = GetPTextPtr(hText);
    return t ? static_cast<int16_t>(t->printerLanguage) : int16_t(-1);
}

int TextAPI_SetMode(int hText, int mode, int value) {
    PText* t = GetPTextPtr(hText);
    int32_t* field = t ? modeField(*t, mode) : nullptr;
    if (!field) return -1;
    const int previous = *field;
    *field = value;
    return previous;
}

int TextAPI_GetMode(int hText, int mode) {
    PText* t = GetPTextPtr(hText);
    if (!t) return -1;
    const int32_t* field = modeField(*t, mode);
    return field ? *field : 0;
}
