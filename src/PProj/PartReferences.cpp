#include "PProj/PartReferences.h"

#include "PProj/ProjectReports.h"

namespace velkora::proj {

void rebasePartReferences(const PProj& project, QBHANDLE db, QBREC* record) {
    int32_t id = 0;
    if (qbgetID(db, *record, nullptr, &id) != 0) return;
    const int32_t newPage = pageOf(id);
    for (int i = 0; i < project.partReferenceAttributes.count(); ++i) {
        const int attribute = project.partReferenceAttributes[i];
        if (attribute % 1000 < 200 || attribute % 1000 > 249) continue; // no 32-bit integers
        int16_t count = 0;
        // The whole array as a copy: every element is re-based and written
        // back, however long the array is.
        auto* parts = static_cast<int32_t*>(qbcopyatt(db, *record, attribute, &count, nullptr, 0));
        if (!parts) continue;
        for (int16_t e = 0; e < count; ++e) {
            const int32_t page = pageOf(parts[e]);
            if (page <= 0) {
                wrongPart("PProj/Part", "GetPartsHPAGE()", parts[e]);
                continue;
            }
            parts[e] = parts[e] - page + newPage;
        }
        qbinsertatt(db, record, attribute, parts, count);
        qbreleaseatt(parts);
    }
}

} // namespace velkora::proj
