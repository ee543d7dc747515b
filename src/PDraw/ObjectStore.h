#pragma once
// The object store of a drawing state: the local objects in creation order,
// their attributes with the values in the data area, the revision counter,
// and the link to the private project database that keeps the project
// objects (ProjectObjects.h).
#include "PDraw/DataArea.h"

#include <cstdint>
#include <vector>

class PDraw;

namespace velkora::draw {

// One attribute of a local object: its value lives in the data area.
struct AttRecord {
    int32_t id = 0;
    int32_t capacity = 0;
    int32_t size = 0;
    char* data = nullptr;
};

// One local object, kept in creation order; its handle is OBJIDBASE + index.
struct ObjectRecord {
    std::vector<AttRecord> attributes;
    int32_t handle = 0;
    bool inUse = false;

    AttRecord* find(long id);
    const AttRecord* find(long id) const;
};

struct ObjectStore {
    std::vector<ObjectRecord> objects;
    DataArea data;
    // Counts changes to the objects, their attributes and their extents (a
    // view change resets extents), so that what is derived from them knows
    // when it is out of date.
    uint64_t revision = 0;
    // The private project database, made on first use by readers too (it
    // adds nothing a reader sees); 0 until then.
    mutable int hPrj = 0;

    // The object behind a local handle, or null when outside the table.
    ObjectRecord* object(long hobj);
    const ObjectRecord* object(long hobj) const;
};

ObjectStore& objectStore(PDraw& draw);
const ObjectStore& objectStore(const PDraw& draw);

} // namespace velkora::draw
