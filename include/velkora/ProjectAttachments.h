#ifndef VELKORA_PROJECT_ATTACHMENTS_H
#define VELKORA_PROJECT_ATTACHMENTS_H
/// @file
/// Attachments and access marks of project records. `hPart` addresses a
/// record as for attributes (Attributes.h): 0 the project record, a page, a
/// part, -1 the current page.
///
/// An attachment is one opaque block of 1 byte or more stored with a record;
/// it travels with the record through files and copies. An access mark
/// records when a record was last marked in a mode (a four-character word):
/// attribute 7701 holds 12-byte entries of the mode, the local date
/// (year * 10000 + month * 100 + day) and time (hour * 10000 + minute * 100 +
/// second), one entry per mode in the order the modes were first marked.
#include "velkora/Export.h"

#include <cstdint>

/// A copy of the record's attachment, to give back with
/// Proj_ReleaseAttachment, and its length; null when there is none or on a
/// failure (reported).
VELKORA_API void* Proj_GetAttachment(int hPrj, int hPart, int32_t* length);
/// 0, or PROJ_ERR_NULLATTACHMENT for null.
VELKORA_API int Proj_ReleaseAttachment(void* attachment);
/// Stores `length` bytes at `data` as the record's attachment: the engine's
/// result (0 = stored), a PROJ_ERR_ code, or PROJ_ERR_ATTACHMENTLENGTH for a
/// negative length or null data. A length of 0 is reported and stores nothing
/// (result 0).
VELKORA_API int Proj_SetAttachment(int hPrj, int hPart, const void* data, int32_t length);
/// Removes the record's attachment: 0, or a PROJ_ERR_ code.
VELKORA_API int Proj_DeleteAttachment(int hPrj, int hPart);

/// Marks the record as accessed now in `mode` (its first four characters,
/// blanks after a shorter one): 0, or PROJ_ERR_NOPROJECT, _NOCURRENTPAGE,
/// _WRONGPART, _ACCESSMODE, _ACCESSMEMORY, or the code of the failed store.
VELKORA_API int Proj_MarkAccess(int hPrj, int hPart, const char* mode);
/// Compares the mark of `mode1` on record 1 with that of `mode2` on record 2:
/// 1 when record 1's is later (or only record 1 has one), -1 when earlier (or
/// only record 2 has one), 0 when equal or neither has one; or a PROJ_ERR_
/// code.
VELKORA_API int Proj_CmpAccess(int hPrj, int hPart1, const char* mode1, int hPart2,
                               const char* mode2);

#endif // VELKORA_PROJECT_ATTACHMENTS_H
