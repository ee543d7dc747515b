#ifndef VELKORA_TEXT_API_H
#define VELKORA_TEXT_API_H
/// @file
/// Language texts: numbered texts in several languages, read from a text
/// table (a record file of the dictionary data/texts.ddq).
///
/// A text table holds one record of class "A0" per text number; each
/// translation is a text attribute whose number is the language ID (1510 to
/// 1542), stored as 8-bit text in the language's code page. Text 0 carries the
/// table's screen languages (attribute 1100, 16-bit IDs), printer languages
/// (1104), default language (1105) and, under each language ID, the language's
/// name.
///
/// TextAPI_Init reads the whole table into memory: look-ups never touch the
/// file. Changing a translation (TextAPI_SetStringValue,
/// TextAPI_DeleteStringValue) writes the file and then the copy in memory.
///
/// Results of the look-up functions that are not "Alloc" forms live in rings of
/// ten slots of 1024 characters per table (one for 8-bit, one for wide text):
/// a result stays valid during the next nine look-ups of the same kind on the
/// same table. Texts are cut to 1023 characters (8-bit texts only where a
/// character ends). Escapes in stored texts are replaced: \\a \\b \\n \\r \\t give
/// the control characters 7, 8, 10, 13, 9, a backslash before any other
/// character gives that character, a backslash at the end is dropped.
#include "velkora/Export.h"

#include <cstdint>

/// @name Modes of TextAPI_SetMode / TextAPI_GetMode
/// @{
constexpr int TEXTAPI_MODE_MISSING = 0;   ///< missing text: 0 null, 1 "", 2 "str(N) not found"
constexpr int TEXTAPI_MODE_FALLBACK = 1;  ///< non-zero: take a missing translation from the default
constexpr int TEXTAPI_MODE_AMPERSAND = 2; ///< non-zero: dialog texts get "&" doubled
constexpr int TEXTAPI_MODE_NUMBER = 4;    ///< non-zero: ring results start with "N:"
/// @}

/// @name Error codes
/// @{
constexpr int TEXTAPI_E_HANDLE = -1101; ///< no text table with this handle
constexpr int TEXTAPI_E_WRITE = -1102;  ///< the text file cannot be opened or written
constexpr int TEXTAPI_E_NOTEXT = -1103; ///< no text with this number, or no such translation
/// @}

/// @{
/// Text table attributes of text 0.
constexpr int TEXTAPI_ATT_SCREEN_LANGUAGES = 1100;
constexpr int TEXTAPI_ATT_PRINTER_LANGUAGES = 1104;
constexpr int TEXTAPI_ATT_DEFAULT_LANGUAGE = 1105;
/// @}

/// Opens a text table: the record file `textFile` of the dictionary `defFile`
/// (paths as given, shorter than 260 characters). Returns the text handle, or
/// 0 after a report.
VELKORA_API int TextAPI_Init(const char* textFile, const char* defFile);
/// Closes a table; 0, or -1 for an unknown handle.
VELKORA_API int TextAPI_Close(int hText);
/// Does nothing; returns 0. Every table is closed with TextAPI_Close.
VELKORA_API int TextAPI_CloseAll();

/// @{
/// Text `textNo` in the current language, the printer language or `lng`; the
/// missing-text result (mode 0) when the table has no such text or the handle
/// is unknown (then null). A text whose record exists but lacks the
/// translation gives "" (or, in mode 1, the default language's translation).
VELKORA_API const char* TextAPI_Str(int hText, int textNo);
VELKORA_API const wchar_t* TextAPI_StrW(int hText, int textNo);
VELKORA_API const char* TextAPI_PrinterStr(int hText, int textNo);
VELKORA_API const wchar_t* TextAPI_PrinterStrW(int hText, int textNo);
VELKORA_API const char* TextAPI_StrLng(int hText, int16_t lng, int textNo);
VELKORA_API const wchar_t* TextAPI_StrLngW(int hText, int16_t lng, int textNo);
/// @}

/// @{
/// The text in a block the caller owns (no number prefix, not cut), released
/// with the matching release function; null when there is nothing to give.
VELKORA_API char* TextAPI_StrLngAlloc(int hText, int16_t lng, int textNo);
VELKORA_API wchar_t* TextAPI_StrLngAllocW(int hText, int16_t lng, int textNo);
/// @}
/// @{
/// Frees a text of TextAPI_StrLngAlloc (TextAPI_StrLngAllocW); 0.
VELKORA_API int TextAPI_StrLngRelease(char* text);
VELKORA_API int TextAPI_StrLngReleaseW(wchar_t* text);
/// @}

/// The text as wide characters in `buf` (cut to bufLen - 1 characters and
/// terminated); the number of characters, or -1 when `buf` is null, `bufLen`
/// is below 1 (nothing is written) or there is no text.
VELKORA_API int TextAPI_StrLngUnicode(int hText, int16_t lng, int textNo, wchar_t* buf, int bufLen);

/// @{
/// Set return the previous language, Get the current one; -1 for an unknown
/// handle.
VELKORA_API int16_t TextAPI_SetLng(int hText, int16_t lng);
VELKORA_API int16_t TextAPI_GetLng(int hText);
VELKORA_API int16_t TextAPI_SetPrinterLng(int hText, int16_t lng);
VELKORA_API int16_t TextAPI_GetPrinterLng(int hText);
/// @}

/// @{
/// Modes 0, 1, 2 and 4 (TEXTAPI_MODE_*). Set returns the previous value, or -1
/// for an unknown mode or handle; Get returns the value, 0 for an unknown mode,
/// -1 for an unknown handle.
VELKORA_API int TextAPI_SetMode(int hText, int mode, int value);
VELKORA_API int TextAPI_GetMode(int hText, int mode);
/// @}

/// @{
/// The table's screen (printer) languages: up to `maxIds` IDs into `ids` (the
/// rest of the `maxIds` entries zeroed); returns how many the table lists, 0
/// when none.
VELKORA_API int TextAPI_GetLanguageIDList(int hText, int16_t* ids, int16_t maxIds);
VELKORA_API int TextAPI_GetPrinterLanguageIDList(int hText, int16_t* ids, int16_t maxIds);
/// @}
/// The names of the languages of list `listAtt` (1100 or 1104), in list order,
/// each terminated, the whole ended by one more NUL, in the code page of each
/// language ("LNG n" for a language the table does not name). The buffer is
/// zeroed first; names stop before the first that does not fit with its
/// terminator and the final NUL. Returns the number of IDs in the list, 0 when
/// there is none or `listAtt` is another number.
VELKORA_API int TextAPI_GetLanguages(int hText, int listAtt, char* buf, int bufSize);

/// Changes one translation in the file and in memory: 0, TEXTAPI_E_HANDLE,
/// TEXTAPI_E_WRITE or TEXTAPI_E_NOTEXT (no record with this number; no new
/// record is made). An empty text is stored as the translation (look-ups give
/// "", never the default language's text); a null text deletes it.
VELKORA_API int TextAPI_SetStringValue(int hText, int16_t lng, int textNo, const char* text);
/// 0, TEXTAPI_E_HANDLE, TEXTAPI_E_WRITE or TEXTAPI_E_NOTEXT (no such text or
/// translation).
VELKORA_API int TextAPI_DeleteStringValue(int hText, int16_t lng, int textNo);

/// @{
/// Attribute `attId` of text record `textNo` as the record engine's qbcopyatt
/// gives it: into `buf` (`bufSize` bytes) or, with a null buffer, as a copy to
/// give back with TextAPI_ReleaseAtt; the element count in *pLen. Null when
/// absent.
VELKORA_API void* TextAPI_GetAtt(int hText, int textNo, int attId, int16_t* pLen, void* buf,
                                 int bufSize);
VELKORA_API int TextAPI_ReleaseAtt(void* value);
/// @}

/// @{
/// The Windows code page of a language (1252 for an unknown one), and the
/// record engine's character-set number for it (-1 when it has none).
VELKORA_API int TextAPI_GetCodePage(int16_t lng);
VELKORA_API int TextAPI_GetQBCharset(int16_t lng);
/// @}

/// @{
/// Conversions in the code page of a language, as MultiByteToWideChar and
/// WideCharToMultiByte do with a terminated source: the number of characters
/// (bytes) written including the terminator; with a length of 0, the number
/// needed; 0 when the destination is too small (nothing written) or an
/// argument is null. utilFromUnicode writes "?" for characters the code page
/// lacks.
VELKORA_API int utilToUnicode(int16_t lng, const char* mbStr, wchar_t* wStr, int wLen);
VELKORA_API int utilFromUnicode(int16_t lng, const wchar_t* wStr, char* mbStr, int mbLen);
/// @}

#endif // VELKORA_TEXT_API_H
