#pragma once
// The record a Proj_ function works on, shared by the attribute, attachment
// and access-mark modules.
#include "PProj/ProjectObject.h"
#include "ServiceLib/Owned.h"

namespace velkora::proj {

// The common start: -1 becomes the current page. 0 with `hPart` resolved,
// or PROJ_ERR_NOCURRENTPAGE / PROJ_ERR_WRONGPART after a report naming
// `function` (without "()") from `source`.
int resolvePart(const PProj& project, int& hPart, const char* function, const char* source);

// Whether `db` holds a record with ID `id` (of class `cls`, or any class for null).
bool recordExists(QBHANDLE db, const char* cls, int32_t id);

// Saves `record` into `db` with the attachment `block` when `length` is 1 or
// more, plainly otherwise; the service's result (0 = saved).
int saveWithAttachment(QBHANDLE db, QBREC record, const void* block, int32_t length);
inline int saveWithAttachment(QBHANDLE db, QBREC record, const qbase::RecordAttachment& a) {
    return saveWithAttachment(db, record, a.block.get(), a.length);
}

// Stores a new, empty record of class `cls` and ID `id`: 0, or the code of
// cannotCreateRecord / cannotSaveRecord reported for `function`.
int storeNewRecord(QBHANDLE db, const char* cls, int32_t id, const char* source,
                   const char* function);

// The record with ID `hPart` (any class), or null.
qbase::OwnedRecord findRecord(const PProj& project, int32_t hPart);

} // namespace velkora::proj
