#include "PProj/PartReferences.h"

#include "PProj/ProjectReports.h"
#include "ServiceLib/AttributeKind.h"
#include "ServiceLib/Owned.h"

namespace velkora::proj {

void rebasePartReferences(const PProj& project, QBHANDLE db, QBREC* record) {
    int32_t id = 0;
    if (qbgetID(db, *record, nullptr, &id) != 0) return;
    const int32_t newPage = pageOf(id);
    for (int i = 0; i < project.partReferenceAttributes.count(); ++i) {
        const int attribute = project.partReferenceAttributes[i];
        if (qbase::attributeElement(db, attribute).type != qbase::ElementType::Int32) continue;
        int16_t count = 0;
        // The whole array as a copy: every element is re-based and written
        // back, however long the array is.
        const qbase::OwnedAttribute<int32_t> parts(
            static_cast<int32_t*>(qbcopyatt(db, *record, attribute, &count, nullptr, 0)));
        if (!parts) continue;
        for (int16_t e = 0; e < count; ++e) {
            int32_t& part = parts.get()[e];
            const int32_t page = pageOf(part);
            if (page <= 0) {
                wrongPart("PProj/Part", "GetPartsHPAGE()", part);
                continue;
            }
            part = part - page + newPage;
        }
        qbinsertatt(db, record, attribute, parts.get(), count);
    }
}

} // namespace velkora::proj
