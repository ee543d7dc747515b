// Attachment blocks of project records.
#include "PLib/Report.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"
#include "velkora/Project.h"
#include "velkora/ProjectAttachments.h"

using velkora::proj::findRecord;
using velkora::proj::resolvePart;
using velkora::proj::wrongPart;
using velkora::qbase::OwnedRecord;

namespace {

constexpr const char* kAttachmentSource = "PProj/Attachment";

// The project and the record of a call, or null after a report; `code`
// receives the failure.
OwnedRecord targetRecord(int hPrj, int hPart, const char* function, PProj*& project, int& code) {
    project = ProjectGetClass(hPrj, function, kAttachmentSource);
    code = PROJ_ERR_NOPROJECT;
    if (!project) return nullptr;
    if ((code = resolvePart(*project, hPart, function, kAttachmentSource)) != 0) return nullptr;
    OwnedRecord record = findRecord(*project, hPart);
    if (!record) code = wrongPart(kAttachmentSource, function, hPart);
    return record;
}

} // namespace

void* Proj_GetAttachment(int hPrj, int hPart, int32_t* length) {
    if (!length)
        return VK_FAIL(nullptr, kAttachmentSource,
                       "PProj:Proj_GetAttachment() Wrong parameter attachment_length == NULL");
    *length = 0;
    PProj* project = nullptr;
    int code = 0;
    const OwnedRecord record = targetRecord(hPrj, hPart, "Proj_GetAttachment", project, code);
    if (!record) return nullptr;
    return qbgetahm(project->memoryDb, record.get(), length);
}

int Proj_ReleaseAttachment(void* attachment) {
    if (!attachment)
        return VK_FAIL(PROJ_ERR_NULLATTACHMENT, kAttachmentSource,
                       "PProj:%s() Wrong parameter attachment == %p", "Proj_ReleaseAttachment",
                       attachment);
    qbreleaseahm(attachment);
    return 0;
}

int Proj_SetAttachment(int hPrj, int hPart, const void* data, int32_t length) {
    if (length <= 0)
        return VK_FAIL(length == 0 ? 0 : PROJ_ERR_ATTACHMENTLENGTH, kAttachmentSource,
                       "PProj:Proj_SetAttachment() Wrong parameter attachment_length = %d", length);
    if (!data)
        return VK_FAIL(PROJ_ERR_ATTACHMENTLENGTH, kAttachmentSource,
                       "PProj:%s() Wrong parameter attachment == %p", "Proj_SetAttachment", data);
    PProj* project = nullptr;
    int code = 0;
    const OwnedRecord record = targetRecord(hPrj, hPart, "Proj_SetAttachment", project, code);
    if (!record) return code;
    return qbsaverecwithahm(project->memoryDb, record.get(), data, length);
}

int Proj_DeleteAttachment(int hPrj, int hPart) {
    PProj* project = nullptr;
    int code = 0;
    const OwnedRecord record = targetRecord(hPrj, hPart, "Proj_DeleteAttachment", project, code);
    if (!record) return code;
    qbdeleteahm(project->memoryDb, record.get());
    return 0;
}
