#include "PProj/RecordTarget.h"

#include "PLib/Report.h"
#include "PProj/Project.h"

namespace velkora::proj {

int resolvePart(const PProj& project, int& hPart, const char* function, const char* source) {
    if (hPart == -1) {
        if (project.currentPage < 0)
            return VK_FAIL(PROJ_ERR_NOCURRENTPAGE, source,
                           "PProj: No current page in project. %s()", function);
        hPart = project.currentPage;
    }
    if (hPart < 0)
        return VK_FAIL(PROJ_ERR_WRONGPART, source, "PProj: Wrong part handler. %s : hpart = %i",
                       function, hPart);
    return 0;
}

QBREC findRecord(const PProj& project, int32_t hPart) {
    return qbfindrec(project.memoryDb, nullptr, &hPart, QB_EQUAL);
}

} // namespace velkora::proj
