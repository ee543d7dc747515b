// Descriptors: making them, adding field records and answering queries.
#include "gw/gwdlgField.h"

#include "PLib/Report.h"

#include "Platform/MessageBox.h"
#include "velkora/Dates.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace velkora::gwdlg {

// Reuses the const lookup. The result points into d's own fields, so writing through it changes d.
Field* findField(GWDLG* d, short control) {
    return const_cast<Field*>(findField(static_cast<const GWDLG*>(d), control));
}

// A negative control is looked up by its absolute value, because filter fields are stored as
// positive numbers. The first match wins. An unknown ID logs a warning and gives null, while a
// null descriptor gives null with no warning.
const Field* findField(const GWDLG* d, short control) {
    if (!d) return nullptr;
    const int wanted = control < 0 ? -control : control;
    for (const Field& f : d->fields)
        if (f.control == wanted) return &f;
    VK_WARN(0, SOURCE, "WARNING: Unknown datafield ID=%d", static_cast<int>(control));
    return nullptr;
}

} // namespace velkora::gwdlg

using namespace velkora;
using namespace velkora::gwdlg;

namespace {

// Date and week fields get these fixed sizes whatever the caller wants. Memo fields report this
// fixed column width.
constexpr short WEEK_SIZE = 4;
constexpr short DATE_SIZE = 10;
constexpr short MEMO_COLUMN_WIDTH = 18;

// Checks run in the order shown, and each failure returns through VK_FAIL with -1 as its first
// argument. Bounds are stored as float, so an int32 bound of 16777217 becomes 16777216.
int addField(GWDLG* d, short control, char type, short size, void* data, const char* name,
             float minimum = 0, float maximum = 0, short decimals = 0) {
    if (!d) return VK_FAIL(-1, SOURCE, "gwdlg: no descriptor");
    if (!data) return VK_FAIL(-1, SOURCE, "gwdlg: field %d has no variable", control);
    if (size < 1) return VK_FAIL(-1, SOURCE, "gwdlg: field %d has size %d", control, size);
    // The limit is the maximum given to gwdlg_init and counts every field, including filter
    // fields. Refusing here keeps the vector within its reserved capacity.
    if (static_cast<int>(d->fields.size()) >= d->maximum) {
        platform::showMessageBox("Data entry", "Too many dialogfields !");
        return VK_FAIL(-1, SOURCE, "Too many dialogfields !");
    }
    Field f;
    // 5 and -5 are both stored as control 5, with the negative one flagged as a filter field. A
    // lookup by either finds whichever was added first.
    f.control = static_cast<int16_t>(control < 0 ? -control : control);
    f.filterField = control < 0;
    f.type = type;
    f.size = size;
    f.decimals = decimals;
    f.minimum = minimum;
    f.maximum = maximum;
    f.data = data;
    // Copies at most GWDLG_NAME_LENGTH characters. A null name leaves f.name as Field initialised
    // it.
    if (name) std::strncpy(f.name, name, GWDLG_NAME_LENGTH);
    d->fields.push_back(f);
    return 0;
}

} // namespace

GWDLG* gwdlg_init(short maximum, short dialogTemplate, short helpNumber, short filterTemplate,
                  short spare) {
    // A maximum below 1 fails with a null descriptor, as does a failed nothrow allocation.
    if (maximum < 1) {
        VK_FAIL(0, SOURCE, "gwdlg_init: room for %d fields", maximum);
        return nullptr;
    }
    auto* d = new (std::nothrow) GWDLG;
    if (!d) return nullptr;
    d->maximum = maximum;
    d->dialogTemplate = dialogTemplate;
    d->helpNumber = helpNumber;
    d->filterTemplate = filterTemplate;
    d->spare = spare;
    // Because addField refuses fields beyond maximum, push_back never reallocates. Field pointers
    // returned by findField therefore stay valid while more fields are added.
    d->fields.reserve(static_cast<size_t>(maximum));
    return d;
}

// Deleting null does nothing. The variables the fields point to belong to the caller and are not
// freed.
void gwdlg_release(GWDLG* d) {
    delete d;
}

// Each adder only chooses a type letter and passes its arguments on. The z variants use the
// opposite case from their plain forms, except for longs, where the plain form is 'L' and the z
// form 'l'.
int gwdlg_bytefield(GWDLG* d, short control, short size, short minimum, short maximum, int8_t* data,
                    const char* name) {
    return addField(d, control, 'b', size, data, name, minimum, maximum);
}
int gwdlg_bytezfield(GWDLG* d, short control, short size, short minimum, short maximum,
                     int8_t* data, const char* name) {
    return addField(d, control, 'B', size, data, name, minimum, maximum);
}
int gwdlg_shofield(GWDLG* d, short control, short size, short minimum, short maximum, int16_t* data,
                   const char* name) {
    return addField(d, control, 'i', size, data, name, minimum, maximum);
}
int gwdlg_shozfield(GWDLG* d, short control, short size, short minimum, short maximum,
                    int16_t* data, const char* name) {
    return addField(d, control, 'I', size, data, name, minimum, maximum);
}
int gwdlg_longfield(GWDLG* d, short control, short size, int32_t minimum, int32_t maximum,
                    int32_t* data, const char* name) {
    return addField(d, control, 'L', size, data, name, static_cast<float>(minimum),
                    static_cast<float>(maximum));
}
int gwdlg_longzfield(GWDLG* d, short control, short size, int32_t minimum, int32_t maximum,
                     int32_t* data, const char* name) {
    return addField(d, control, 'l', size, data, name, static_cast<float>(minimum),
                    static_cast<float>(maximum));
}
int gwdlg_flofield(GWDLG* d, short control, short size, short decimals, float minimum,
                   float maximum, float* data, const char* name) {
    return addField(d, control, 'f', size, data, name, minimum, maximum, decimals);
}
int gwdlg_flozfield(GWDLG* d, short control, short size, short decimals, float minimum,
                    float maximum, float* data, const char* name) {
    return addField(d, control, 'F', size, data, name, minimum, maximum, decimals);
}
int gwdlg_dobfield(GWDLG* d, short control, short size, short decimals, double minimum,
                   double maximum, double* data, const char* name) {
    return addField(d, control, 'd', size, data, name, static_cast<float>(minimum),
                    static_cast<float>(maximum), decimals);
}
int gwdlg_dobzfield(GWDLG* d, short control, short size, short decimals, double minimum,
                    double maximum, double* data, const char* name) {
    return addField(d, control, 'O', size, data, name, static_cast<float>(minimum),
                    static_cast<float>(maximum), decimals);
}
// Single characters, radio buttons and check boxes are always added with size 1.
int gwdlg_chrfield(GWDLG* d, short control, char* data, const char* name) {
    return addField(d, control, 'c', 1, data, name);
}
int gwdlg_strfield(GWDLG* d, short control, short size, char* data, const char* name) {
    return addField(d, control, 's', size, data, name);
}
int gwdlg_ssfield(GWDLG* d, short control, short size, char* data, const char* name) {
    return addField(d, control, 'S', size, data, name);
}
int gwdlg_szfield(GWDLG* d, short control, short size, char* data, const char* name) {
    return addField(d, control, 'z', size, data, name);
}
int gwdlg_memofield(GWDLG* d, short control, short size, char* data, const char* name) {
    return addField(d, control, 'm', size, data, name);
}
int gwdlg_MEMOfield(GWDLG* d, short control, short size, char* data, const char* name) {
    return addField(d, control, 'M', size, data, name);
}
// Every date type gets size DATE_SIZE, and only the type letter tells the three apart.
int gwdlg_btdatefield(GWDLG* d, short control, btdate* data, const char* name) {
    return addField(d, control, 'D', DATE_SIZE, data, name);
}
int gwdlg_sqdatefield(GWDLG* d, short control, sqdate* data, const char* name) {
    return addField(d, control, 'Q', DATE_SIZE, data, name);
}
int gwdlg_gwdatefield(GWDLG* d, short control, gwdate* data, const char* name) {
    return addField(d, control, 'G', DATE_SIZE, data, name);
}
int gwdlg_weekfield(GWDLG* d, short control, char* data, const char* name) {
    return addField(d, control, 'w', WEEK_SIZE, data, name);
}
int gwdlg_week6field(GWDLG* d, short control, char* data, const char* name) {
    return addField(d, control, 'W', WEEK_SIZE, data, name);
}
int gwdlg_radiofield(GWDLG* d, short control, uint8_t* data, const char* name) {
    return addField(d, control, 'C', 1, data, name);
}
int gwdlg_checkboxfield(GWDLG* d, short control, uint8_t* data, const char* name) {
    return addField(d, control, 'R', 1, data, name);
}

// Every query below returns 0 for a null descriptor.
short gwdlg_getNfields(const GWDLG* d) {
    return d ? static_cast<short>(d->fields.size()) : 0;
}
int gwdlg_getmodify(const GWDLG* d) {
    return d ? d->modified : 0;
}
void gwdlg_setmodify(GWDLG* d, uint8_t modified) {
    if (d) d->modified = modified;
}
void gwdlg_setwarninglevel(GWDLG* d, uint8_t level) {
    if (d) d->warningLevel = level;
}
short gwdlg_gethelpID(const GWDLG* d) {
    return d ? d->helpNumber : 0;
}
short gwdlg_getfilterdlgID(const GWDLG* d) {
    return d ? d->filterTemplate : 0;
}
int gwdlg_filteractive(const GWDLG* d) {
    return d ? d->filterActive : 0;
}

// These predicates go through findField, so an unknown ID logs a warning as well as giving 0.
int gwdlg_fieldisnumeral(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    return f && isNumeral(f->type);
}

int gwdlg_fieldisdate(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    return f && isDate(f->type);
}

namespace {
// Writes at most max controls, so a max of zero or less writes none. It returns the number
// written. Filter fields appear as positive numbers, and with withoutRowCounter set, fields bound
// to a row counter are skipped.
int copyControls(const GWDLG* d, short* out, short max, bool withoutRowCounter) {
    if (!d || !out) return 0;
    int n = 0;
    for (const Field& f : d->fields) {
        if (n >= max) break;
        if (withoutRowCounter && f.rowCounter) continue;
        out[n++] = f.control;
    }
    return n;
}
} // namespace

int gwdlg_getallfieldID(const GWDLG* d, short* out, short max) {
    return copyControls(d, out, max, false);
}

int gwdlg_getrapofieldID(const GWDLG* d, short* out, short max) {
    return copyControls(d, out, max, true);
}

// Memo fields always report 18. Other fields report the longer of the name length and the size, so
// a name of "Amount" (6) with size 10 gives 10.
int gwdlg_getcolumnwidth(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    if (!f) return 0;
    if (isMemo(f->type)) return MEMO_COLUMN_WIDTH;
    return std::max(static_cast<int>(std::strlen(f->name)), static_cast<int>(f->size));
}

// Either out-pointer may be null and is then skipped. An unknown control gives GWDLG_NO_CONTROL
// and writes nothing.
int gwdlg_getfieldformat(const GWDLG* d, short control, short* size, short* decimals) {
    const Field* f = findField(d, control);
    if (!f) return GWDLG_NO_CONTROL;
    if (size) *size = f->size;
    if (decimals) *decimals = f->decimals;
    return 0;
}

// The match is case-insensitive and the first one wins. 0 means not found and comes with a
// warning, including for a null name or descriptor.
short gwdlg_getfieldID(const GWDLG* d, const char* name) {
    if (d && name)
        for (const Field& f : d->fields)
            if (strcasecmp(f.name, name) == 0) return f.control;
    VK_WARN(0, SOURCE, "WARNING: Unknown datafieldsymbol %s", name ? name : "(null)");
    return 0;
}

const char* gwdlg_getfieldnameptr(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    return f ? f->name : nullptr;
}

void* gwdlg_getfielddataptr(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    return f ? f->data : nullptr;
}

int gwdlg_getfielddatasize(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    return f ? dataSize(*f) : 0;
}

// Reads the value at the field's currentAddress and converts it with numericValue. The result is 0
// when the field is unknown or that address is null.
double gwdlg_getfieldtodob(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    const void* value = f ? currentAddress(*f) : nullptr;
    return value ? numericValue(*f, value) : 0;
}

// A null counter removes the binding, so the field is listed again by gwdlg_getrapofieldID.
int gwdlg_setrowcounter(GWDLG* d, short control, short* counter, unsigned short stride) {
    Field* f = findField(d, control);
    if (!f) return GWDLG_NO_CONTROL;
    f->rowCounter = counter;
    f->rowStride = stride;
    return 0;
}

short gwdlg_getrowcounter(const GWDLG* d, short control) {
    const Field* f = findField(d, control);
    // Gives the counter's current value, or 0 when the field is unknown or has no counter.
    return f && f->rowCounter ? *f->rowCounter : 0;
}

// Passes the language code straight to setLanguage, with no check here.
void gwsetdlglanguage(char code) {
    setLanguage(code);
}
