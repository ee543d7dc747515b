// The local object store and its attributes as bytes.
#include "PDraw/Handles.h"
#include "PDraw/PDrawData.h"
#include "PDraw/ProjectObjects.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"
#include "velkora/PMemoryTrack.h"
#include "velkora/ProjectAttributes.h"

#include <cstring>

using velkora::draw::AttRecord;
using velkora::draw::handleFits;
using velkora::draw::ObjectRecord;

namespace {

int indexOf(long hobj) {
    return static_cast<int>(hobj - OBJIDBASE);
}

} // namespace

int PDraw::CreateObjSys() {
    return DeleteObjSys();
}

int PDraw::DeleteObjSys() {
    d_->objects.clear();
    d_->data.clear();
    ++d_->revision;
    return 0;
}

long PDraw::CreateObj() {
    const long handle = OBJIDBASE + static_cast<long>(d_->objects.size());
    if (handle > DR_LOCAL_OBJID_MAX)
        return VK_FAIL(-1, kPDrawObjectSource,
                       "PDraw::CreateObj(): the object table is full: hobj== %li.", handle);
    ObjectRecord& record = d_->objects.emplace_back();
    record.handle = static_cast<int32_t>(handle);
    record.inUse = true;
    ++d_->revision;
    return handle;
}

int PDraw::DeleteObj(long hobj) {
    if (!handleFits("DeleteObj", hobj)) return -1;
    if (hobj > DR_LOCAL_OBJID_MAX)
        return velkora::draw::deleteProjObj(*this, static_cast<int>(hobj));
    ObjectRecord* record = d_->object(hobj);
    if (!record)
        return VK_FAIL(-1, kPDrawObjectSource,
                       "PDraw::DeleteObj(): hobj too big or too small: hobj== %i, i==%i.",
                       static_cast<int>(hobj), indexOf(hobj));
    if (!record->inUse) return 1;
    record->inUse = false;
    record->attributes = {};
    ++d_->revision;
    return 0;
}

int PDraw::GetObjList(Pvector<long, 32>& list) {
    for (const ObjectRecord& record : d_->objects)
        if (record.inUse) list.append(record.handle);
    return list.count();
}

long* PDraw::GetObjList(int* n) {
    if (n) *n = 0;
    if (d_->objects.empty()) return nullptr;
    const size_t bytes = d_->objects.size() * sizeof(long);
    auto* list =
        static_cast<long*>(MT_Alloc(static_cast<unsigned>(bytes), kPDrawObjectSource, __LINE__));
    if (!list) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource,
                  "PDraw::GetObjList(): Could not allocate memory %i bytes for v",
                  static_cast<int>(bytes));
        return nullptr;
    }
    int count = 0;
    for (const ObjectRecord& record : d_->objects)
        if (record.inUse) list[count++] = record.handle;
    if (n) *n = count;
    return list;
}

int PDraw::ReleaseObjList(long* list) {
    MT_Free(list, kPDrawObjectSource, __LINE__);
    return 0;
}

int PDraw::SetAtt(long hobj, long attid, const void* data, int size) {
    if (!handleFits("SetAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (hobj > DR_LOCAL_OBJID_MAX)
        return VK_FAIL(-1011, kPDrawObjectSource, "PDraw: %s : hatt = %i", "Dr_SetAtt",
                       static_cast<int>(attid));
    if (!data) return VK_FAIL(DR_ERR_NODATA, kPDrawObjectSource, "PDraw::SetAtt(): data=NULL. ");
    ObjectRecord* record = d_->object(hobj);
    if (!record)
        return VK_FAIL(DR_ERR_HOBJ, kPDrawObjectSource,
                       "PDraw::SetAtt(): hobj wrong? hobj== %i, i==%i.", static_cast<int>(hobj),
                       indexOf(hobj));
    if (!record->inUse) return DR_ERR_DELETED;
    if (size < 1)
        return VK_FAIL(DR_ERR_NODATA, kPDrawObjectSource, "PDraw::SetAtt(): size < 1: size== %i.",
                       size);
    AttRecord* att = record->find(attid);
    if (!att || att->capacity < size) {
        // Fresh space first, so that a failure leaves the attribute as it was.
        char* space = d_->data.allocate(size);
        if (!space)
            return VK_FAIL(DR_ERR_NOMEMORY, kPDrawObjectSource,
                           "PDraw::SetAtt(): Could not allocate memory %i bytes.", size);
        if (!att) {
            // Objects carry a handful of attributes: one allocation for them.
            if (record->attributes.empty()) record->attributes.reserve(8);
            att = &record->attributes.emplace_back();
            att->id = static_cast<int32_t>(attid);
        }
        att->data = space;
        att->capacity = size;
    }
    std::memcpy(att->data, data, static_cast<size_t>(size));
    att->size = size;
    ++d_->revision;
    return 0;
}

void* PDraw::GetAtt(long hobj, long attid, int* size) {
    if (size) *size = 0;
    if (!handleFits("GetAtt", hobj, attid)) return nullptr;
    if (hobj > DR_LOCAL_OBJID_MAX) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource, "PDraw: %s : hatt = %i",
                  "this->GetAtt()", static_cast<int>(attid));
        return nullptr;
    }
    ObjectRecord* record = d_->object(hobj);
    if (!record) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource,
                  "PDraw::GetAtt(): hobj too big or too small: hobj== %i, i==%i.",
                  static_cast<int>(hobj), indexOf(hobj));
        return nullptr;
    }
    AttRecord* att = record->inUse ? record->find(attid) : nullptr;
    if (!att) return nullptr;
    if (size) *size = att->size;
    return att->data;
}

int PDraw::DeleteAtt(long hobj, long attid) {
    if (!handleFits("DeleteAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (hobj > DR_LOCAL_OBJID_MAX) {
        if (const int opened = velkora::draw::CheckOrInit_PProj(*this); opened < 0) return opened;
        return Proj_DeleteAtt(d_->hPrj, static_cast<int>(hobj), static_cast<int>(attid));
    }
    ObjectRecord* record = d_->object(hobj);
    if (!record)
        return VK_WARN(DR_ERR_HOBJ, kPDrawObjectSource,
                       "PDraw::DeleteAtt(): hobj wrong?: hobj== %i, i==%i.", static_cast<int>(hobj),
                       indexOf(hobj));
    if (!record->inUse) return DR_ERR_DELETED;
    auto& atts = record->attributes;
    for (auto it = atts.begin(); it != atts.end(); ++it)
        if (it->id == attid) {
            atts.erase(it);
            ++d_->revision;
            return 1;
        }
    return 0;
}

int PDraw::SetAtt(long hobj, int attid, short type, const void* data) {
    if (!handleFits("SetAtt", hobj)) return DR_ERR_HOBJ;
    if (hobj < OBJIDBASE) VK_WARN(0, kPDrawObjectSource, "PDraw::SetAtt(): hobj<OBJIDBASE");
    if (hobj <= DR_LOCAL_OBJID_MAX)
        return VK_FAIL(-1012, kPDrawObjectSource, "PDraw: %s : hatt = %i", "Dr_SetAtt()", attid);
    if (const int opened = velkora::draw::CheckOrInit_PProj(*this); opened < 0) return opened;
    if (Proj_SetAtt(d_->hPrj, static_cast<int>(hobj), attid, type, data) != 0)
        return VK_FAIL(-1, kPDrawObjectSource, "Cannot set PDraw object attribute.");
    return 0;
}

void* PDraw::GetAtt(long hobj, int attid, short* type, void* buffer, int size) {
    if (!handleFits("GetAtt", hobj)) return nullptr;
    if (hobj < OBJIDBASE) VK_WARN(0, kPDrawObjectSource, "PDraw::GetAtt(): hobj<OBJIDBASE");
    if (hobj > DR_LOCAL_OBJID_MAX) {
        if (velkora::draw::CheckOrInit_PProj(*this) < 0) return nullptr;
        return Proj_GetAtt(d_->hPrj, static_cast<int>(hobj), attid, type, buffer, size);
    }
    if (type) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource, "PDraw: %s : hatt = %i",
                  "Dr_GetAtt()", attid);
        return nullptr;
    }
    return GetAtt(hobj, static_cast<long>(attid), nullptr);
}
