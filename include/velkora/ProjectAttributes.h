#ifndef VELKORA_PROJECT_ATTRIBUTES_H
#define VELKORA_PROJECT_ATTRIBUTES_H
/// @file
/// Typed attributes of project records. Every function takes a project and a
/// record handle `hPart`: 0 the project record, a page handle a page, a part
/// handle a part, -1 the current page. A record is found by its ID alone.
///
/// The type of an attribute follows from its number modulo 1000:
/// 0-49 signed 8-bit, 100-199 signed 16-bit, 200-249 signed 32-bit integers,
/// 300-399 32-bit float, 400-449 64-bit double, 500-599 text (one 8-bit
/// character an element, no terminator), 600-899 blocks whose size the
/// dictionary declares. Other remainders belong to no typed function.
///
/// Failures are reported (source PProj/Attr) and returned as PROJ_ERR_ codes
/// of Project.h, or as the record engine's code for a failed store.
#include "velkora/Export.h"

#include <cstdint>

/// Sets `count` elements at `data`; a count of 0 or null data deletes the
/// attribute. 0, the engine's code, PROJ_ERR_NOPROJECT, _NOCURRENTPAGE,
/// _WRONGPART.
VELKORA_API int Proj_SetAtt(int hPrj, int hPart, int attribute, int16_t count, const void* data);
/// Reads an attribute into `buffer` (`size` bytes, zeroed first; whole
/// elements only, texts terminated) or, without a buffer, as a copy to free
/// with Proj_ReleaseAtt. The element count goes to *count. Null when absent.
VELKORA_API void* Proj_GetAtt(int hPrj, int hPart, int attribute, int16_t* count, void* buffer,
                              int size);
/// The engine's result (0 = deleted), or a PROJ_ERR_ code.
VELKORA_API int Proj_DeleteAtt(int hPrj, int hPart, int attribute);
/// Frees a copy from Proj_GetAtt (null allowed); returns null.
VELKORA_API void* Proj_ReleaseAtt(void* data);

/// @{
/// One integer (cut to the element width) or floating-point value (float for
/// 300-399). PROJ_ERR_ATTRIBUTERANGE for a number of another type.
VELKORA_API int Proj_SetIntAtt(int hPrj, int hPart, int attribute, int value);
VELKORA_API int Proj_GetIntAtt(int hPrj, int hPart, int attribute, int defaultValue);
VELKORA_API int Proj_SetFloatAtt(int hPrj, int hPart, int attribute, double value);
/// @}
/// The value, the default, or -1000.0 for an unknown project.
VELKORA_API double Proj_GetFloatAtt(int hPrj, int hPart, int attribute, double defaultValue);

/// @{
/// Arrays of integers or doubles converted to and from the element type. The
/// getters store at most `capacity` elements and return how many they stored;
/// -1 for a number of another type.
VELKORA_API int Proj_SetIntAtt_Vector(int hPrj, int hPart, int attribute, int16_t count,
                                      const int* values);
VELKORA_API int Proj_GetIntAtt_Vector(int hPrj, int hPart, int attribute, int capacity,
                                      int* values);
VELKORA_API int Proj_SetFloatAtt_Vector(int hPrj, int hPart, int attribute, int16_t count,
                                        const double* values);
VELKORA_API int Proj_GetFloatAtt_Vector(int hPrj, int hPart, int attribute, int capacity,
                                        double* values);
/// @}

/// Text attributes (500-599; an empty or null text deletes) and blocks
/// (600-899; `text` points at one block of the declared size).
VELKORA_API int Proj_SetStringAtt(int hPrj, int hPart, int attribute, const char* text);
/// The text (or block) in a rotating buffer of 10 KB shared by all projects,
/// terminated; stays valid until the buffer wraps (at least about 9 KB of
/// later results). The default when absent; null for an unknown project.
VELKORA_API const char* Proj_GetStringAtt(int hPrj, int hPart, int attribute,
                                          const char* defaultText);
/// Wide text stored in the code page of `language` ("?" for what it lacks),
/// cut where a character ends to at most 10239 bytes.
VELKORA_API int Proj_SetStringAttUnicode(int hPrj, int16_t language, int hPart, int attribute,
                                         const wchar_t* text);
/// The text widened from the code page of `language` into `buffer`, cut to
/// capacity - 1 characters and terminated: the characters written with the
/// terminator; -1 for a null buffer or a capacity below 1, -3 when absent.
VELKORA_API int Proj_GetStringAttUnicode(int hPrj, int16_t language, int hPart, int attribute,
                                         wchar_t* buffer, int capacity);

/// @{
/// A coordinate system: 4 x 4 doubles in row order (a double attribute).
VELKORA_API int Proj_SetCSAtt(int hPrj, int hPart, int attribute, const double cs[16]);
VELKORA_API double* Proj_GetCSAtt(int hPrj, int hPart, int attribute, double cs[16]);
/// @}

/// @{
/// The record's class (3 characters): 1, PROJ_ERR_NOPROJECT, _PARTNOTFOUND.
/// The record keeps its ID, attributes and attachment. Proj_GetClass writes
/// 3 characters (zeros after a shorter class).
VELKORA_API int Proj_SetClass(int hPrj, int hPart, const char* cls);
VELKORA_API int Proj_GetClass(int hPrj, int hPart, char* cls);
/// @}

/// Adds an attribute to the project's part-reference attributes (whose
/// elements are part handles re-based when records are copied): 0,
/// PROJ_ERR_NOPROJECT or PROJ_ERR_PARTATTREGISTERED.
VELKORA_API int Proj_RegisterHPartAtt(int hPrj, int attribute);

/// The attribute numbers of a record in ascending order: the first `maxIds`
/// into `ids` (which may be null when `maxIds` is 0). Returns how many the
/// record has, or PROJ_ERR_NOPROJECT, _NOCURRENTPAGE, _WRONGPART,
/// _PARTNOTFOUND or _NULLLIST (reported).
VELKORA_API int Proj_GetAttIDList(int hPrj, int hPart, int* ids, int maxIds);
/// The bytes of one element of `attribute` as the project's dictionary
/// declares it (1 for texts, the block's size for blocks), 0 for an
/// attribute it does not declare; PROJ_ERR_NOPROJECT (reported).
VELKORA_API int Proj_GetAttElementSize(int hPrj, int attribute);

#endif // VELKORA_PROJECT_ATTRIBUTES_H
