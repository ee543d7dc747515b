#include "PProj/ProjectObject.h"

#include "PLib/Report.h"
#include "Platform/HandleTable.h"

namespace {

velkora::platform::HandleTable<PProj>& projects() {
    static velkora::platform::HandleTable<PProj> table;
    return table;
}

} // namespace

PProj::PProj() {
    for (int attribute : {1202, 1201, 1203})
        partReferenceAttributes.append(attribute);
}

PProj* ProjectFind(int hPrj) {
    PProj* project = projects().get(hPrj);
    return project && project->tag == PProj::kTag ? project : nullptr;
}

PProj* ProjectGetClass(int hPrj, const char* function, const char* source) {
    PProj* project = ProjectFind(hPrj);
    if (!project)
        VK_REPORT(velkora::Severity::Error, source,
                  "PProj: Project with this handler is not found. %s() : hPrj = %i", function,
                  hPrj);
    return project;
}

int ProjectAdd(std::unique_ptr<PProj> project) {
    PProj* object = project.get();
    const int handle = projects().add(std::move(project));
    if (handle) object->handle = handle;
    return handle;
}

void ProjectRemove(int hPrj) {
    if (PProj* project = projects().get(hPrj)) project->tag = 0;
    projects().remove(hPrj);
}
