// Hit testing of every object at once: the objects' device extents filed
// in a grid, and the full test on those whose extents meet the rectangle.
#include "PDraw/HitTest.h"
#include "PDraw/HitTestGeometry.h"
#include "PDraw/HitTestState.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ReportSources.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using velkora::draw::FiledExtents;
using velkora::draw::hitSubjectOf;
using velkora::draw::ObjectRecord;

// The extents of an object in use that IsObjAtPos can find (false for one
// without extents of its own size); `always` where its device extents are
// not known, so only the full test decides.
bool filed(ObjectRecord& record, int32_t index, FiledExtents& out) {
    const velkora::draw::AttRecord* att = record.inUse ? record.find(DRATT_MINMAX) : nullptr;
    DR_MINMAXPOINTS mm;
    if (!att || att->size != static_cast<int>(sizeof mm)) return false;
    std::memcpy(&mm, att->data, sizeof mm);
    if (!mm.ECS.fIsValid) return false;
    out.object = index;
    out.always = !mm.WCS.fIsValid || !mm.VPCS.fIsValid || !mm.DCS.fIsValid;
    for (int k = 0; k < 2; ++k) {
        out.min[k] = mm.DCS.min[k];
        out.max[k] = mm.DCS.max[k];
    }
    return true;
}

// Files the objects in the index afresh. Extents out of date are brought up
// to date first, as the test of each object would.
void fileObjects(PDraw& draw) {
    velkora::draw::ObjectStore& store = velkora::draw::objectStore(draw);
    velkora::draw::HitTestState& hit = velkora::draw::hitTestState(draw);
    const velkora::draw::DrawView& view = velkora::draw::viewPipeline(draw).view;
    std::vector<FiledExtents> objects;
    objects.reserve(store.objects.size());
    for (size_t i = 0; i < store.objects.size(); ++i)
        if (FiledExtents e; filed(store.objects[i], static_cast<int32_t>(i), e))
            objects.push_back(e);
    if (std::any_of(objects.begin(), objects.end(),
                    [](const FiledExtents& e) { return e.always; })) {
        draw.MinMaxUpdateAllObjects(true, nullptr, true, nullptr, true, nullptr);
        for (FiledExtents& e : objects)
            filed(store.objects[static_cast<size_t>(e.object)], e.object, e);
    }
    hit.subjects.assign(store.objects.size(), {});
    for (const FiledExtents& e : objects)
        if (!e.always)
            hit.subjects[static_cast<size_t>(e.object)] = hitSubjectOf(draw, OBJIDBASE + e.object);
    const double deviceMin[2] = {view.DevMin[0], view.DevMin[1]};
    const double deviceMax[2] = {view.DevMax[0], view.DevMax[1]};
    hit.index.build(objects, deviceMin, deviceMax);
    hit.indexed = store.revision;
}

// The objects are scattered in memory: while one is tested, what the test
// of the one after the next needs is asked for ahead.
void prefetchAhead(const velkora::draw::HitTestState& hit,
                   const std::vector<FiledExtents>& candidates, size_t k) {
    if (k + 2 < candidates.size())
        __builtin_prefetch(&hit.subjects[static_cast<size_t>(candidates[k + 2].object)]);
}

} // namespace

int PDraw::FindObjsAtPos(const velkora::gdi::RECT& r, int mode, Pvector<long, 32>& hits,
                         DR_FP_ONHIT onHit, void* context) {
    if (mode < DR_HIT_WINDOW_OR_CROSSING || mode > DR_HIT_POINT_INTERSECTIONS)
        return VK_FAIL(-1, kPDrawObjAtPosSource, "PDraw::FindObjsAtPos Unknown mode=%d", mode);
    velkora::draw::HitTestState& hit = velkora::draw::hitTestState(*this);
    // Read as it is now each time: `onHit` and the tests may change it.
    const uint64_t& revision = velkora::draw::objectStore(*this).revision;
    if (hit.indexed != revision) fileObjects(*this);
    // The list is taken out while the objects are tested: `onHit` may
    // search again.
    std::vector<FiledExtents> candidates = std::move(hit.candidates);
    hit.index.candidates(velkora::draw::hitRectangle(r, mode), candidates);
    const uint64_t filedAt = revision;
    int found = 0;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const FiledExtents& e = candidates[k];
        prefetchAhead(hit, candidates, k);
        // What was filed holds until something changes (`onHit`, or a test
        // that brings extents up to date): then each object is tested on
        // its own.
        const long hobj = OBJIDBASE + e.object;
        const bool filedHold = !e.always && revision == filedAt;
        if (!(filedHold ? velkora::draw::isAtPos(*this, hobj, e.min, e.max, r, mode,
                                                 &hit.subjects[static_cast<size_t>(e.object)])
                        : IsObjAtPos(hobj, r, mode)))
            continue;
        hits.append(hobj);
        ++found;
        if (onHit) onHit(*this, hobj, context);
    }
    hit.candidates = std::move(candidates);
    return found;
}
