#pragma once
// Part-reference attributes: attributes whose elements are part handles, and
// their re-basing when a record is copied to another page.
#include "PProj/ProjectObject.h"

namespace velkora::proj {

// The page part of a record or part handle.
inline int32_t pageOf(int32_t handle) {
    return handle - handle % 1000000;
}

// Rewrites the part-reference attributes of `*record`, a record of `db`
// that now has a new ID, so that every part handle points to the same part
// offset on the record's new page. Elements whose page part is no page are
// reported and kept. The caller saves the record.
void rebasePartReferences(const PProj& project, QBHANDLE db, QBREC* record);

} // namespace velkora::proj
