#ifndef VELKORA_DIALOG_FIELDS_H
#define VELKORA_DIALOG_FIELDS_H
/// @file
/// Data-entry dialog fields (gwdlg_*): the edit fields, radio buttons and
/// check boxes of a host's dialog bound to variables in the host's memory.
/// The host describes a dialog once (a descriptor with one field record per
/// control: control number, type, size, decimals, range, the variable's
/// address and the field's name), shows all values with gwdlg_setfields and
/// reads, checks and stores them with gwdlg_getfields. The same descriptor
/// serves table rows (a row counter moves every address by the row stride),
/// record filters and plain-text listings.
///
/// Numbers are shown and read in the C locale; in float and double texts the
/// first comma is read as a decimal point. Values that mean "empty" are the
/// markers of velkora/NullValues.h.
#include "velkora/Export.h"
#include "velkora/NullValues.h"
#include "velkora/WindowHandle.h"
#include "velkora/WindowTypes.h"

#include <cstdint>
#include <cstdio>

struct btdate;
struct sqdate;
struct gwdate;

/// A descriptor (opaque).
struct GWDLG;

/// Field names keep at most this many characters.
constexpr int GWDLG_NAME_LENGTH = 31;
/// @{
/// Controls shown by gwdlg_setfields and gwdlg_clrdialog are numbered below
/// GWDLG_SHOWN_LIMIT; those read by gwdlg_getfields below GWDLG_READ_LIMIT.
constexpr int GWDLG_SHOWN_LIMIT = 160;
constexpr int GWDLG_READ_LIMIT = 140;
/// @}

/// @name Results of reading fields
/// @{
constexpr int GWDLG_REJECTED = -1;   ///< the value was refused (not read, or out of range)
constexpr int GWDLG_NO_CONTROL = -2; ///< no field has this control number
/// @}

/// Filter operators.
enum GwdlgFilterOperator : uint8_t {
    GWDLG_FILTER_NONE = 0,
    GWDLG_FILTER_GE = 1,
    GWDLG_FILTER_LE = 2,
    GWDLG_FILTER_NE = 3,
    GWDLG_FILTER_GT = 4,
    GWDLG_FILTER_LT = 5,
    GWDLG_FILTER_EQ = 6,
    GWDLG_FILTER_RANGE = 7, ///< value 1 <= value <= value 2
    GWDLG_FILTER_MATCH = 8  ///< the field's text contains value 1, ignoring case
};

/// A descriptor with room for `maximum` fields (1 to 32767), or null. The
/// caller owns it and frees it with gwdlg_release.
VELKORA_API GWDLG* gwdlg_init(short maximum, short dialogTemplate, short helpNumber,
                              short filterTemplate, short spare);
/// Frees a descriptor (null is accepted); the host's variables are not touched.
VELKORA_API void gwdlg_release(GWDLG* descriptor);

/// @{
/// Adding fields: each appends one record and returns 0; -1 (after the message
/// "Too many dialogfields !" when the descriptor is full, or a report for a
/// missing address or a size below 1) adds nothing. A negative control number
/// marks a filter field. Ranges bound the numbers accepted from the user.
VELKORA_API int gwdlg_bytefield(GWDLG* d, short control, short size, short minimum, short maximum,
                                int8_t* data, const char* name);
VELKORA_API int gwdlg_bytezfield(GWDLG* d, short control, short size, short minimum, short maximum,
                                 int8_t* data, const char* name);
VELKORA_API int gwdlg_shofield(GWDLG* d, short control, short size, short minimum, short maximum,
                               int16_t* data, const char* name);
VELKORA_API int gwdlg_shozfield(GWDLG* d, short control, short size, short minimum, short maximum,
                                int16_t* data, const char* name);
VELKORA_API int gwdlg_longfield(GWDLG* d, short control, short size, int32_t minimum,
                                int32_t maximum, int32_t* data, const char* name);
VELKORA_API int gwdlg_longzfield(GWDLG* d, short control, short size, int32_t minimum,
                                 int32_t maximum, int32_t* data, const char* name);
VELKORA_API int gwdlg_flofield(GWDLG* d, short control, short size, short decimals, float minimum,
                               float maximum, float* data, const char* name);
VELKORA_API int gwdlg_flozfield(GWDLG* d, short control, short size, short decimals, float minimum,
                                float maximum, float* data, const char* name);
VELKORA_API int gwdlg_dobfield(GWDLG* d, short control, short size, short decimals, double minimum,
                               double maximum, double* data, const char* name);
VELKORA_API int gwdlg_dobzfield(GWDLG* d, short control, short size, short decimals, double minimum,
                                double maximum, double* data, const char* name);
VELKORA_API int gwdlg_chrfield(GWDLG* d, short control, char* data, const char* name);
/// @}
/// A zero-terminated text in `size` bytes.
VELKORA_API int gwdlg_strfield(GWDLG* d, short control, short size, char* data, const char* name);
/// `size` bytes padded with blanks, without terminator.
VELKORA_API int gwdlg_ssfield(GWDLG* d, short control, short size, char* data, const char* name);
/// A zero-terminated text of at most `size` characters in `size` + 1 bytes.
VELKORA_API int gwdlg_szfield(GWDLG* d, short control, short size, char* data, const char* name);
/// @{
/// A zero-terminated multi-line text in `size` bytes; the M form shows only
/// its beginning and is not read back.
VELKORA_API int gwdlg_memofield(GWDLG* d, short control, short size, char* data, const char* name);
VELKORA_API int gwdlg_MEMOfield(GWDLG* d, short control, short size, char* data, const char* name);
/// @}
/// @{
/// A date record shown and read as "dd.mm.yyyy".
VELKORA_API int gwdlg_btdatefield(GWDLG* d, short control, btdate* data, const char* name);
VELKORA_API int gwdlg_sqdatefield(GWDLG* d, short control, sqdate* data, const char* name);
VELKORA_API int gwdlg_gwdatefield(GWDLG* d, short control, gwdate* data, const char* name);
/// @}
/// @{
/// Weeks: 4 characters YYWW, or 6 characters CCYYWW (no terminator).
VELKORA_API int gwdlg_weekfield(GWDLG* d, short control, char* data, const char* name);
VELKORA_API int gwdlg_week6field(GWDLG* d, short control, char* data, const char* name);
/// @}
/// @{
/// A byte: non-zero when the button is checked.
VELKORA_API int gwdlg_radiofield(GWDLG* d, short control, uint8_t* data, const char* name);
VELKORA_API int gwdlg_checkboxfield(GWDLG* d, short control, uint8_t* data, const char* name);
/// @}

/// @{
/// Shows every field whose control number is below GWDLG_SHOWN_LIMIT, or one
/// field (GWDLG_NO_CONTROL for an unknown one, else 0).
VELKORA_API void gwdlg_setfields(HWND dialog, GWDLG* d);
VELKORA_API int gwdlg_setfield(HWND dialog, GWDLG* d, short control);
/// @}
/// Reads, checks and stores every field below GWDLG_READ_LIMIT: 0, or
/// GWDLG_REJECTED at the first value refused (the variable keeps its value;
/// the focus moves to its control when the warning level is non-zero), or
/// GWDLG_NO_CONTROL when a control is missing. A changed control sets the
/// descriptor's modified flag and its change mark is cleared.
VELKORA_API int gwdlg_getfields(HWND dialog, GWDLG* d);
/// One field: GWDLG_NO_CONTROL, GWDLG_REJECTED, else 1 when the control was
/// changed and 0 when not.
VELKORA_API int gwdlg_getfield(HWND dialog, GWDLG* d, short control);
/// Empties the controls below GWDLG_SHOWN_LIMIT (buttons are unchecked).
VELKORA_API void gwdlg_clrdialog(HWND dialog, GWDLG* d);

/// The number of fields (0 for null).
VELKORA_API short gwdlg_getNfields(const GWDLG* d);
/// The change mark: non-zero once a read changed a variable (0 for null).
VELKORA_API int gwdlg_getmodify(const GWDLG* d);
/// Sets the change mark.
VELKORA_API void gwdlg_setmodify(GWDLG* d, uint8_t modified);
/// Non-zero: a refused value is shown to the user and its control focused.
VELKORA_API void gwdlg_setwarninglevel(GWDLG* d, uint8_t level);
/// The help number given to gwdlg_init.
VELKORA_API short gwdlg_gethelpID(const GWDLG* d);
/// The filter dialog template given to gwdlg_init.
VELKORA_API short gwdlg_getfilterdlgID(const GWDLG* d);
/// Non-zero while a filter is set.
VELKORA_API int gwdlg_filteractive(const GWDLG* d);
/// 1 when the field of `control` holds a number.
VELKORA_API int gwdlg_fieldisnumeral(const GWDLG* d, short control);
/// 1 when the field of `control` holds a date.
VELKORA_API int gwdlg_fieldisdate(const GWDLG* d, short control);
/// @{
/// Copies at most `max` control numbers in record order (of the fields
/// without a row counter for the second); the number copied.
VELKORA_API int gwdlg_getallfieldID(const GWDLG* d, short* out, short max);
VELKORA_API int gwdlg_getrapofieldID(const GWDLG* d, short* out, short max);
/// @}
/// 18 for memos, else the larger of the name's length and the size; 0 for an
/// unknown control.
VELKORA_API int gwdlg_getcolumnwidth(const GWDLG* d, short control);
/// 0, or GWDLG_NO_CONTROL.
VELKORA_API int gwdlg_getfieldformat(const GWDLG* d, short control, short* size, short* decimals);
/// The control of the field named `name` (ignoring case), else 0 with a
/// warning.
VELKORA_API short gwdlg_getfieldID(const GWDLG* d, const char* name);
/// The field's name, kept in the descriptor; null for an unknown control.
VELKORA_API const char* gwdlg_getfieldnameptr(const GWDLG* d, short control);
/// The address of the field's variable; null for an unknown control.
VELKORA_API void* gwdlg_getfielddataptr(const GWDLG* d, short control);
/// Bytes of the variable: b, B, c 1; i, I 2; L, l, f, F, D, G, w 4; d, O 8;
/// Q, W 6; texts their size; 0 for an unknown control.
VELKORA_API int gwdlg_getfielddatasize(const GWDLG* d, short control);
/// A numeric field's value as a double; 0 for other types.
VELKORA_API double gwdlg_getfieldtodob(const GWDLG* d, short control);

/// @{
/// Rows: with a row counter and a stride, the field's variable of row r lies
/// r × stride bytes after its address (row 0 or no stride: the address).
VELKORA_API int gwdlg_setrowcounter(GWDLG* d, short control, short* counter, unsigned short stride);
VELKORA_API short gwdlg_getrowcounter(const GWDLG* d, short control);
/// @}
/// The field's text of `row` (radio buttons "X" or a blank, check boxes "\@" or
/// "O"), cut to `outSize` bytes with the terminator: the length written,
/// GWDLG_NO_CONTROL, or GWDLG_REJECTED for a negative row.
VELKORA_API int gwdlg_getfieldtobuf(const GWDLG* d, short control, int row, char* out, int outSize);
/// Reads `text` into the field's variable of `row`, answering as
/// gwdlg_getfield (1 when the value changed); a negative row is refused.
VELKORA_API int gwdlg_getfieldfrombuf(HWND owner, GWDLG* d, short control, int row,
                                      const char* text);

/// Filters: the operator and its values of one field, the values given as
/// texts the field would accept (value2 only for a range): 0, GWDLG_REJECTED
/// for a value refused, GWDLG_NO_CONTROL. Setting one makes the filter active.
VELKORA_API int gwdlg_setfilter(GWDLG* d, short control, uint8_t filterOperator, const char* value1,
                                const char* value2);
/// 1 when the current values pass the filter (always without an active one).
VELKORA_API int gwdlg_filterok(const GWDLG* d);
/// Clears every field's filter; the filter is no longer active.
VELKORA_API void gwdlg_resetfilter(GWDLG* d);

/// One line per field: the name padded with "." to the longest name plus 4,
/// ": " and the text; memos continue wrapped on lines indented to the value.
VELKORA_API void gwdlg_fprintf(const GWDLG* d, FILE* stream);

/// Runs the descriptor's dialog template (a dialog resource of `module`
/// numbered as the template) modally; the procedure gets the descriptor with
/// WM_INITDIALOG. The dialog's result, or -1 when there is no such template.
VELKORA_API INT_PTR gwdlg_run(GWDLG* d, HINSTANCE module, HWND parent, DLGPROC procedure);
/// Runs the filter dialog: 2 when the descriptor has no filter template, else
/// its result (-1 when the template is missing). The dialog holds an edit
/// control for each filter field, numbered as the field; the user types
/// ">=", "<=", "<>", ">", "<" or "=" and a value, two values joined by ".."
/// for a range, or for a text field a part of the text to look for (other
/// fields compare equal to a bare value); an empty control sets no filter on
/// the field. OK takes every control's filter, or stays with the focus on a
/// value refused; Cancel keeps the filter as it was.
VELKORA_API INT_PTR gwdlg_runfilterdlg(HWND parent, HINSTANCE module, GWDLG* d);

/// @{
/// Places a dialog: its top-left corner at the mouse cursor, its centre at
/// the cursor, or its centre on the centre of its owner (false without one).
VELKORA_API bool gwdlgtocursor(HWND dialog);
VELKORA_API bool gwdlg_center_to_cursor(HWND dialog);
VELKORA_API bool gwdlg_center_of_owner(HWND dialog);
/// @}

/// 'E', 'F' or 'S': the language of the date and week messages ('F' at start).
VELKORA_API void gwsetdlglanguage(char code);

#endif // VELKORA_DIALOG_FIELDS_H
