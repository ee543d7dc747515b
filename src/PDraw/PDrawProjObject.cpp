/*
 * Keeps one project database per drawing, created on first use, and maps drawing objects onto its
 * parts. CheckOrInit_PProj creates the database and one page the first time and stores the handle
 * in the drawing's object store. openedProject returns that handle, or the negative error from
 * initialisation. The create, delete, delete-all and list functions each go through openedProject
 * before calling the project API. Failures are reported with VK_FAIL, and its negative code is
 * returned to the caller.
 */
#include "PDraw/ObjectStore.h"
#include "PDraw/ProjectObjects.h"
#include "PLib/Report.h"
#include "velkora/Project.h"
#include "velkora/ProjectPages.h"
#include "velkora/ProjectParts.h"

namespace velkora::draw {

namespace {

constexpr const char* kPDrawProjObjectSource = "PDraw/PDrawProjObject";

} // namespace

int CheckOrInit_PProj(const PDraw& draw) {
    int& hPrj = objectStore(draw).hPrj;
    // A nonzero stored handle means the database already exists, so repeated calls return 0
    // without doing anything.
    if (hPrj != 0) return 0;
    int handle = 0;
    if (Proj_CreateDb(&handle, "PDraw.ddq", 0) != 0 || handle == 0)
        return VK_FAIL(-1000, kPDrawProjObjectSource, "PDraw: %s : hPrj = %i", "CheckOrInit_PProj",
                       handle);
    // If the page cannot be created, the database is released and hPrj stays 0, so the next call
    // starts again from scratch.
    if (Proj_CreatePage(handle, true, 0) < 0) {
        Proj_ReleaseDb(handle);
        return VK_FAIL(-1010, kPDrawProjObjectSource, "PDraw: %s : hPrj = %i", "CheckOrInit_PProj",
                       handle);
    }
    // The handle is stored only after both the database and its page were created.
    hPrj = handle;
    return 0;
}

int openedProject(const PDraw& draw) {
    // A negative result from initialisation is passed straight up; otherwise the stored handle is
    // the result.
    if (const int opened = CheckOrInit_PProj(draw); opened < 0) return opened;
    return objectStore(draw).hPrj;
}

int createProjObj(PDraw& draw) {
    const int hPrj = openedProject(draw);
    if (hPrj < 0) return hPrj;
    const int part = Proj_CreatePart(hPrj, "PPA", -1, 0);
    if (part < 0)
        return VK_FAIL(-1006, kPDrawProjObjectSource, "PDraw: %s : hPrj = %i", "Dr_CreateObj",
                       hPrj);
    return part;
}

int deleteProjObj(PDraw& draw, int hobj) {
    const int hPrj = openedProject(draw);
    if (hPrj < 0) return hPrj;
    if (Proj_DeletePart(hPrj, hobj, false) != 0)
        return VK_FAIL(-1007, kPDrawProjObjectSource, "PDraw: %s : hObj = %i", "Dr_DeleteObj",
                       hobj);
    return 0;
}

int deleteAllProjObj(PDraw& draw) {
    const int hPrj = openedProject(draw);
    if (hPrj < 0) return hPrj;
    // Every page is deleted (-1) and one new page is created, which leaves the project as
    // CheckOrInit_PProj first sets it up.
    if (Proj_DeletePage(hPrj, -1) != 0)
        return VK_FAIL(-1007, kPDrawProjObjectSource, "PDraw: %s : hObj = %i", "Dr_DeleteAllObj",
                       hPrj);
    if (Proj_CreatePage(hPrj, true, 0) < 0)
        return VK_FAIL(-1010, kPDrawProjObjectSource, "PDraw: %s : hPrj = %i", "Dr_DeleteAllObj",
                       hPrj);
    return 0;
}

int getProjObjList(const PDraw& draw, Pvector<int, 32>* list) {
    if (!list) return VK_WARN(-1, kPDrawProjObjectSource, "PDraw::getProjObjList(): ObjList==NULL");
    const int hPrj = openedProject(draw);
    if (hPrj < 0) return hPrj;
    // Proj_GetParts fills list, and its non-negative result is returned as the count.
    const int n = Proj_GetParts(hPrj, list, -1);
    if (n < 0)
        return VK_FAIL(-1009, kPDrawProjObjectSource, "PDraw: %s : hPrj = %i", "Dr_GetObjList",
                       hPrj);
    return n;
}

} // namespace velkora::draw
