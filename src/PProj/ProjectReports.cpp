#include "PProj/ProjectReports.h"

#include "PLib/Report.h"
#include "velkora/Project.h"

namespace velkora::proj {

std::string withParentheses(const char* function) {
    return std::string(function) + "()";
}

int noDatabase(const char* source, const char* function, int hPrj) {
    return VK_FAIL(PROJ_ERR_NODATABASE, source,
                   "PProj: No opened database in project. %s : hPrj = %i", function, hPrj);
}

int noCurrentPage(const char* source, const char* function) {
    return VK_FAIL(PROJ_ERR_NOCURRENTPAGE, source, "PProj: No current page in project. %s",
                   function);
}

int pageNotFound(const char* source, const char* function, int hPage) {
    return VK_FAIL(PROJ_ERR_PAGENOTFOUND, source, "PProj: Page not found. %s : hpage = %i",
                   function, hPage);
}

int wrongPart(const char* source, const char* function, int hPart) {
    return VK_FAIL(PROJ_ERR_WRONGPART, source, "PProj: Wrong part handler. %s : hpart = %i",
                   function, hPart);
}

int partNotFound(const char* source, const char* function, int hPart) {
    return VK_FAIL(PROJ_ERR_PARTNOTFOUND, source, "PProj: Part not found. %s : hpart = %i",
                   function, hPart);
}

int cannotCreateRecord(const char* source, const char* function) {
    return VK_FAIL(PROJ_ERR_CREATERECORD, source, "PProj: Can't create record. %s", function);
}

int cannotSaveRecord(const char* source, const char* function) {
    return VK_FAIL(PROJ_ERR_SAVERECORD, source, "PProj: Can't save record. %s", function);
}

int nullList(const char* source, const char* function) {
    return VK_FAIL(PROJ_ERR_NULLLIST, source, "PProj: Pointer to list could not be NULL. %s",
                   function);
}

} // namespace velkora::proj
