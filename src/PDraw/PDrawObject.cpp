// The local object store and its attributes as bytes.
#include "PDraw/Handles.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ProjectObjects.h"
#include "PDraw/ReportSources.h"
#include "PLib/Report.h"
#include "velkora/PDraw.h"
#include "velkora/PMemoryTrack.h"
#include "velkora/ProjectAttributes.h"

#include <cstring>

using velkora::draw::AttRecord;
using velkora::draw::handleFits;
using velkora::draw::ObjectRecord;
using velkora::draw::ObjectStore;
using velkora::draw::objectStore;

namespace {

// Gives the zero-based slot for a handle, narrowed to int, and is used only in report messages.
int indexOf(long hobj) {
    return static_cast<int>(hobj - OBJIDBASE);
}

} // namespace

// A linear search that returns the first match. SetAtt updates an existing id in place, so each id
// appears at most once.
AttRecord* ObjectRecord::find(long id) {
    for (AttRecord& att : attributes)
        if (att.id == id) return &att;
    return nullptr;
}

const AttRecord* ObjectRecord::find(long id) const {
    return const_cast<ObjectRecord*>(this)->find(id);
}

// Handles map directly to vector slots. Deleted records are still returned with inUse false, so
// callers must check inUse themselves.
ObjectRecord* ObjectStore::object(long hobj) {
    const long index = hobj - OBJIDBASE;
    if (index < 0 || index >= static_cast<long>(objects.size())) return nullptr;
    return &objects[static_cast<size_t>(index)];
}

const ObjectRecord* ObjectStore::object(long hobj) const {
    return const_cast<ObjectStore*>(this)->object(hobj);
}

// Creating the system is the same as clearing it, so any earlier objects and attribute data are
// dropped.
int PDraw::CreateObjSys() {
    return DeleteObjSys();
}

// After the clear, new handles start again at OBJIDBASE, so handles from before the clear can name
// new objects. The revision increase marks the store as changed.
int PDraw::DeleteObjSys() {
    ObjectStore& store = objectStore(*this);
    store.objects.clear();
    store.data.clear();
    ++store.revision;
    return 0;
}

// Handles are the next slot number plus OBJIDBASE. Deleted slots are never reused, so the table
// fills up even when objects are deleted. It is full once the next handle would pass
// DR_LOCAL_OBJID_MAX.
long PDraw::CreateObj() {
    ObjectStore& store = objectStore(*this);
    const long handle = OBJIDBASE + static_cast<long>(store.objects.size());
    if (handle > DR_LOCAL_OBJID_MAX)
        return VK_FAIL(-1, kPDrawObjectSource,
                       "PDraw::CreateObj(): the object table is full: hobj== %li.", handle);
    ObjectRecord& record = store.objects.emplace_back();
    record.handle = static_cast<int32_t>(handle);
    record.inUse = true;
    ++store.revision;
    return handle;
}

// Handles above the local range belong to the opened project and are passed there. Deleting an
// already deleted object returns 1 and leaves the revision unchanged.
int PDraw::DeleteObj(long hobj) {
    if (!handleFits("DeleteObj", hobj)) return -1;
    if (hobj > DR_LOCAL_OBJID_MAX)
        return velkora::draw::deleteProjObj(*this, static_cast<int>(hobj));
    ObjectStore& store = objectStore(*this);
    ObjectRecord* record = store.object(hobj);
    if (!record)
        return VK_FAIL(-1, kPDrawObjectSource,
                       "PDraw::DeleteObj(): hobj too big or too small: hobj== %i, i==%i.",
                       static_cast<int>(hobj), indexOf(hobj));
    if (!record->inUse) return 1;
    record->inUse = false;
    // The record stays in place and only loses its attributes, which keeps its handle from being
    // handed out again.
    record->attributes = {};
    ++store.revision;
    return 0;
}

// Appends without clearing the list, so the count returned includes any entries the caller already
// had.
int PDraw::GetObjList(Pvector<long, 32>& list) const {
    for (const ObjectRecord& record : objectStore(*this).objects)
        if (record.inUse) list.append(record.handle);
    return list.count();
}

// Space is allocated for every slot, deleted ones included, but only live handles are written. An
// empty store returns null, while a store with only deleted objects returns a buffer with *n == 0.
// Free the buffer with ReleaseObjList.
long* PDraw::GetObjList(int* n) const {
    if (n) *n = 0;
    const std::vector<ObjectRecord>& objects = objectStore(*this).objects;
    if (objects.empty()) return nullptr;
    const size_t bytes = objects.size() * sizeof(long);
    auto* list =
        static_cast<long*>(MT_Alloc(static_cast<unsigned>(bytes), kPDrawObjectSource, __LINE__));
    if (!list) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource,
                  "PDraw::GetObjList(): Could not allocate memory %i bytes for v",
                  static_cast<int>(bytes));
        return nullptr;
    }
    int count = 0;
    for (const ObjectRecord& record : objects)
        if (record.inUse) list[count++] = record.handle;
    if (n) *n = count;
    return list;
}

int PDraw::ReleaseObjList(long* list) const {
    MT_Free(list, kPDrawObjectSource, __LINE__);
    return 0;
}

// Stores a byte copy of data. Capacity only grows: setting 16 bytes and then 8 reuses the 16-byte
// space with size 8, while a later 32-byte set takes fresh space. Project handles are refused with
// -1011.
int PDraw::SetAtt(long hobj, long attid, const void* data, int size) {
    if (!handleFits("SetAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (hobj > DR_LOCAL_OBJID_MAX)
        return VK_FAIL(-1011, kPDrawObjectSource, "PDraw: %s : hatt = %i", "Dr_SetAtt",
                       static_cast<int>(attid));
    if (!data) return VK_FAIL(DR_ERR_NODATA, kPDrawObjectSource, "PDraw::SetAtt(): data=NULL. ");
    ObjectStore& store = objectStore(*this);
    ObjectRecord* record = store.object(hobj);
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
        char* space = store.data.allocate(size);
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
    // Copying only after the space is settled means the attribute never holds a partly updated
    // size.
    std::memcpy(att->data, data, static_cast<size_t>(size));
    att->size = size;
    ++store.revision;
    return 0;
}

// Returns a pointer to the stored bytes, not a copy. *size is zeroed first, so every failure
// reports 0. A deleted object yields null without a report.
void* PDraw::GetAtt(long hobj, long attid, int* size) const {
    if (size) *size = 0;
    if (!handleFits("GetAtt", hobj, attid)) return nullptr;
    if (hobj > DR_LOCAL_OBJID_MAX) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource, "PDraw: %s : hatt = %i",
                  "this->GetAtt()", static_cast<int>(attid));
        return nullptr;
    }
    const ObjectRecord* record = objectStore(*this).object(hobj);
    if (!record) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource,
                  "PDraw::GetAtt(): hobj too big or too small: hobj== %i, i==%i.",
                  static_cast<int>(hobj), indexOf(hobj));
        return nullptr;
    }
    const AttRecord* att = record->inUse ? record->find(attid) : nullptr;
    if (!att) return nullptr;
    if (size) *size = att->size;
    return att->data;
}

// Returns 1 when the attribute was removed and 0 when the object had no such id. The revision
// changes only on removal. Project handles are passed to Proj_DeleteAtt.
int PDraw::DeleteAtt(long hobj, long attid) {
    if (!handleFits("DeleteAtt", hobj, attid)) return DR_ERR_HOBJ;
    if (hobj > DR_LOCAL_OBJID_MAX) {
        const int hPrj = velkora::draw::openedProject(*this);
        if (hPrj < 0) return hPrj;
        return Proj_DeleteAtt(hPrj, static_cast<int>(hobj), static_cast<int>(attid));
    }
    ObjectStore& store = objectStore(*this);
    ObjectRecord* record = store.object(hobj);
    if (!record)
        return VK_WARN(DR_ERR_HOBJ, kPDrawObjectSource,
                       "PDraw::DeleteAtt(): hobj wrong?: hobj== %i, i==%i.", static_cast<int>(hobj),
                       indexOf(hobj));
    if (!record->inUse) return DR_ERR_DELETED;
    auto& atts = record->attributes;
    for (auto it = atts.begin(); it != atts.end(); ++it)
        if (it->id == attid) {
            atts.erase(it);
            ++store.revision;
            return 1;
        }
    return 0;
}

// This typed form only works for project handles. A local handle warns if it is below OBJIDBASE
// and then fails with -1012.
int PDraw::SetAtt(long hobj, int attid, short type, const void* data) {
    if (!handleFits("SetAtt", hobj)) return DR_ERR_HOBJ;
    if (hobj < OBJIDBASE) VK_WARN(0, kPDrawObjectSource, "PDraw::SetAtt(): hobj<OBJIDBASE");
    if (hobj <= DR_LOCAL_OBJID_MAX)
        return VK_FAIL(-1012, kPDrawObjectSource, "PDraw: %s : hatt = %i", "Dr_SetAtt()", attid);
    const int hPrj = velkora::draw::openedProject(*this);
    if (hPrj < 0) return hPrj;
    if (Proj_SetAtt(hPrj, static_cast<int>(hobj), attid, type, data) != 0)
        return VK_FAIL(-1, kPDrawObjectSource, "Cannot set PDraw object attribute.");
    return 0;
}

// Project handles fill the caller's buffer through Proj_GetAtt. A local handle is served only when
// type is null, by the byte form: buffer and size are then ignored, and the stored pointer is
// returned with no size reported.
void* PDraw::GetAtt(long hobj, int attid, short* type, void* buffer, int size) const {
    if (!handleFits("GetAtt", hobj)) return nullptr;
    if (hobj < OBJIDBASE) VK_WARN(0, kPDrawObjectSource, "PDraw::GetAtt(): hobj<OBJIDBASE");
    if (hobj > DR_LOCAL_OBJID_MAX) {
        const int hPrj = velkora::draw::openedProject(*this);
        if (hPrj < 0) return nullptr;
        return Proj_GetAtt(hPrj, static_cast<int>(hobj), attid, type, buffer, size);
    }
    if (type) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjectSource, "PDraw: %s : hatt = %i",
                  "Dr_GetAtt()", attid);
        return nullptr;
    }
    return GetAtt(hobj, static_cast<long>(attid), nullptr);
}
