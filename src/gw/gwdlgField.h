#pragma once
// The descriptor and field records behind velkora/DialogFields.h, and the
// conversions of one field's variable to and from text.
#include "velkora/DialogFields.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::gwdlg {

inline constexpr const char* SOURCE = "gw/gwdlg";
// Bytes of each filter value.
inline constexpr int FILTER_VALUE_SIZE = 16;

struct Field {
    int16_t control = 0; // absolute value of the number given
    int16_t size = 0;
    int16_t decimals = 0;
    float minimum = 0;
    float maximum = 0;
    char type = 0;
    void* data = nullptr;
    char name[GWDLG_NAME_LENGTH + 1] = {};
    uint8_t filterField = 0;
    uint8_t filterOperator = GWDLG_FILTER_NONE;
    alignas(8) unsigned char filterValue1[FILTER_VALUE_SIZE] = {};
    alignas(8) unsigned char filterValue2[FILTER_VALUE_SIZE] = {};
    int16_t* rowCounter = nullptr;
    uint16_t rowStride = 0;
};

bool isNumeral(char type);
bool isDate(char type);
bool isMemo(char type);
bool isButton(char type);
// Bytes of the variable.
int dataSize(const Field& field);
// The variable of `row`.
void* rowAddress(const Field& field, int row);
// The variable of the row the field's counter points at; null (reported)
// when the counter is negative.
void* currentAddress(const Field& field);

// The text a control shows for the value at `value`.
std::string shownText(const Field& field, const void* value);
// The text of a listing: as shown, but whole memos and marks for buttons.
std::string listedText(const Field& field, const void* value);
// Reads `text` into the value at `value`: true when stored; false when
// refused, the value untouched and, when `warn`, the reason shown.
bool readText(const Field& field, void* value, std::string_view text, bool warn);
// Selects the language of the date and week messages.
void setLanguage(char code);
// The value as a double (numeric types; 0 otherwise).
double numericValue(const Field& field, const void* value);

} // namespace velkora::gwdlg

struct GWDLG {
    int16_t maximum = 0;
    uint8_t modified = 0;
    uint8_t filterActive = 0;
    uint8_t warningLevel = 1;
    int16_t dialogTemplate = 0;
    int16_t helpNumber = 0;
    int16_t filterTemplate = 0;
    int16_t spare = 0;
    std::vector<velkora::gwdlg::Field> fields;
};

namespace velkora::gwdlg {
// The field of `control`, or null after "WARNING: Unknown datafield ID=%d".
Field* findField(GWDLG* d, short control);
const Field* findField(const GWDLG* d, short control);
} // namespace velkora::gwdlg
