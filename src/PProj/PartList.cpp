// Part lists: the parts of a page, supply and exhaust parts in airside
// order, search by keys, accessories, cases and the parts inside a case.
// Every list is one walk over the page plus at most a sort: O(n log n).
#include "PLib/Report.h"
#include "PProj/PageWalk.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"
#include "velkora/Project.h"
#include "velkora/ProjectParts.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace velkora::proj;

namespace {

constexpr const char* kPartListSource = "PProj/PartList";
constexpr int kAirsideIndexes = 32767; // indexes 0 to 32,766

// What the lists need of one part.
struct PartInfo {
    int32_t handle = 0;
    std::optional<PROJ_AIRSIDE> airside;
    std::optional<int32_t> caseHandle; // attribute 1202
    int32_t owner = 0;                 // attribute 1203, 0 when absent
};

template <typename T> std::optional<T> firstElement(QBHANDLE db, QBREC record, int attribute) {
    T value{};
    int16_t count = 0;
    qbcopyatt(db, record, attribute, &count, &value, sizeof value);
    return count >= 1 ? std::optional<T>(value) : std::nullopt;
}

// The parts of a page in handle order; 0 or PROJ_ERR_PAGENOTFOUND.
int readPage(const PProj& project, int32_t page, const char* function,
             std::vector<PartInfo>& parts) {
    const QBHANDLE db = project.memoryDb;
    return walkPage(project, page, function, kPartListSource,
                    [&](QBREC record, int32_t id, bool isPart) {
                        if (!isPart) return;
                        PartInfo& part = parts.emplace_back();
                        part.handle = id;
                        part.airside = firstElement<PROJ_AIRSIDE>(db, record, PROJ_ATT_AIRSIDE);
                        part.caseHandle = firstElement<int32_t>(db, record, PROJ_ATT_CASE);
                        part.owner = firstElement<int32_t>(db, record, PROJ_ATT_OWNER).value_or(0);
                    });
}

// The common start of the list functions: the project, a list that is not
// null (emptied), the page (-1 the current one) and its parts.
const PProj* startList(int hPrj, Pvector<int, 32>* list, int& page, const char* function,
                       std::vector<PartInfo>& parts, int& rc) {
    const PProj* project = ProjectGetClass(hPrj, function, kPartListSource);
    if (!project) {
        rc = PROJ_ERR_NOPROJECT;
        return nullptr;
    }
    if (!list) {
        rc = nullList(kPartListSource, withParentheses(function).c_str());
        return nullptr;
    }
    list->clear();
    rc = resolvePage(*project, page, function, kPartListSource);
    if (rc == 0) rc = readPage(*project, page, function, parts);
    return rc == 0 ? project : nullptr;
}

int fill(Pvector<int, 32>* list, const std::vector<int32_t>& handles) {
    for (const int32_t handle : handles)
        list->append(handle);
    return list->count();
}

struct IndexedPart {
    int index;
    int32_t handle;
};

// The supply ('S---') or exhaust parts of `unit` ordered by airside index;
// of parts with equal indexes the one met last stays.
std::vector<IndexedPart> bySideIndex(const std::vector<PartInfo>& parts, int32_t dir,
                                     int16_t unit) {
    const bool supply = dir == PROJ_AIRSIDE_SUP;
    const char* what = supply ? "GetSupExhParts(), SupIndex" : "GetSupExhParts(), ExhIndex";
    std::vector<IndexedPart> found;
    for (const PartInfo& part : parts) {
        if (!part.airside) continue;
        const PROJ_AIRSIDE& a = *part.airside;
        if ((supply ? a.supUnit : a.exhUnit) != unit) continue;
        const int index = supply ? a.supIndex : a.exhIndex;
        if (index < 0 || index >= kAirsideIndexes) {
            VK_WARN(0, kPartListSource, "PProj: Wrong airside index. %s : index = %i", what, index);
            continue;
        }
        found.push_back({index, part.handle});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const IndexedPart& a, const IndexedPart& b) { return a.index < b.index; });
    std::vector<IndexedPart> unique;
    for (size_t i = 0; i < found.size(); ++i) {
        if (i + 1 < found.size() && found[i + 1].index == found[i].index) {
            VK_WARN(0, kPartListSource,
                    "PProj: Repeated airside index. There are two parts with equal airside "
                    "indexes for the same unit. %s : index = %i",
                    what, found[i].index);
            continue;
        }
        unique.push_back(found[i]);
    }
    return unique;
}

// The supply or exhaust list of `unit` on `page`; 0 or a code.
int sideParts(int hPrj, int32_t dir, int16_t unit, int page, const char* function,
              std::vector<IndexedPart>& result) {
    Pvector<int, 32> unused;
    std::vector<PartInfo> parts;
    int rc = 0;
    if (startList(hPrj, &unused, page, function, parts, rc)) result = bySideIndex(parts, dir, unit);
    return rc;
}

int sideList(int hPrj, int32_t dir, int16_t unit, Pvector<int, 32>* list, int page,
             const char* function) {
    std::vector<PartInfo> parts;
    int rc = 0;
    if (!startList(hPrj, list, page, function, parts, rc)) return rc;
    for (const IndexedPart& part : bySideIndex(parts, dir, unit))
        list->append(part.handle);
    return list->count();
}

int sideCount(int hPrj, int32_t dir, int16_t unit, int page, const char* function) {
    std::vector<IndexedPart> parts;
    const int rc = sideParts(hPrj, dir, unit, page, function, parts);
    return rc < 0 ? rc : static_cast<int>(parts.size());
}

int ithSidePart(int hPrj, int32_t dir, int16_t unit, int16_t index, int page) {
    std::vector<IndexedPart> parts;
    if (sideParts(hPrj, dir, unit, page, "Proj_IthPartS", parts) < 0) return 0;
    const auto found =
        std::lower_bound(parts.begin(), parts.end(), int(index),
                         [](const IndexedPart& part, int wanted) { return part.index < wanted; });
    return found != parts.end() && found->index == index ? found->handle : 0;
}

// A 16-bit search key, read into a zeroed 32-bit value.
std::optional<int32_t> searchKey(const PProj& project, int32_t hPart, int attribute) {
    uint16_t key = 0;
    int16_t count = 0;
    qbfindatt(project.memoryDb, nullptr, &hPart, attribute, &count, &key, sizeof key);
    return count >= 1 ? std::optional<int32_t>(key) : std::nullopt;
}

// The position of the first part from `start` whose keys match, or -1;
// the part goes to `found`.
int findByKeys(int hPrj, int key1, int key2, int32_t dir, int16_t unit, int start, bool anyKey1,
               const char* function, int32_t& found) {
    const PProj* project = ProjectGetClass(hPrj, function, kPartListSource);
    if (!project) return -1;
    std::vector<int32_t> candidates;
    if (dir == PROJ_AIRSIDE_SUP || dir == PROJ_AIRSIDE_EXH) {
        std::vector<IndexedPart> parts;
        if (sideParts(hPrj, dir, unit, -1, function, parts) < 0) return -1;
        for (const IndexedPart& part : parts)
            candidates.push_back(part.handle);
    } else {
        std::vector<PartInfo> parts;
        int page = -1;
        if (resolvePage(*project, page, function, kPartListSource) < 0 ||
            readPage(*project, page, function, parts) < 0)
            return -1;
        for (const PartInfo& part : parts)
            candidates.push_back(part.handle);
        start = 0;
    }
    if (start < 0) return -1;
    for (size_t i = static_cast<size_t>(start); i < candidates.size(); ++i) {
        if (!anyKey1 && searchKey(*project, candidates[i], PROJ_ATT_KEY1) != key1) continue;
        if (key2 != 0 && searchKey(*project, candidates[i], PROJ_ATT_KEY2) != key2) continue;
        found = candidates[i];
        return static_cast<int>(i);
    }
    return -1;
}

// The page's handles of parts owned by `owner`, or for `allLevels` every
// part below it, depth first and each once.
std::vector<int32_t> accessoriesOf(const std::vector<PartInfo>& parts, int32_t owner,
                                   bool allLevels) {
    std::vector<int32_t> result;
    if (!allLevels) {
        for (const PartInfo& part : parts)
            if (part.owner > 0 && part.owner == owner) result.push_back(part.handle);
        return result;
    }
    std::unordered_map<int32_t, std::vector<int32_t>> children;
    for (const PartInfo& part : parts)
        if (part.owner > 0) children[part.owner].push_back(part.handle);
    // An explicit stack instead of recursion: long chains cannot overflow.
    std::unordered_set<int32_t> visited{owner};
    std::vector<int32_t> pending;
    const auto pushChildren = [&](int32_t part) {
        const auto found = children.find(part);
        if (found != children.end())
            pending.insert(pending.end(), found->second.rbegin(), found->second.rend());
    };
    pushChildren(owner);
    while (!pending.empty()) {
        const int32_t part = pending.back();
        pending.pop_back();
        if (!visited.insert(part).second) continue;
        result.push_back(part);
        pushChildren(part);
    }
    return result;
}

// Removes the attribute that held accessories while they were collected
// from the page record and every record of its page.
int ReleaseAccessories_Attribute(const PProj& project, int32_t page) {
    const QBHANDLE db = project.memoryDb;
    if (!recordExists(db, "PPG", page))
        return partNotFound(kPartListSource, "ReleaseAccessories_Attribute()", page);
    qbdeleteatt(db, "PPG", &page, PROJ_ATT_ACCESSORIES);
    return walkPage(project, page, "ReleaseAccessories_Attribute", kPartListSource,
                    [db](QBREC record, int32_t id, bool) {
                        if (firstElement<int32_t>(db, record, PROJ_ATT_ACCESSORIES))
                            qbdeleteatt(db, nullptr, &id, PROJ_ATT_ACCESSORIES);
                    });
}

int GetSupExhCases(int hPrj, int supUnit, int exhUnit, Pvector<int, 32>* list, bool withFree,
                   int page, const char* function) {
    std::vector<PartInfo> parts;
    int rc = 0;
    if (!startList(hPrj, list, page, function, parts, rc)) return rc;
    std::unordered_set<int32_t> listed;
    const auto add = [&](int32_t handle) {
        if (listed.insert(handle).second) list->append(handle);
    };
    for (const PartInfo& part : parts) {
        const PROJ_AIRSIDE a = part.airside.value_or(PROJ_AIRSIDE{});
        const bool matches = supUnit < 0 || exhUnit < 0 || (supUnit > 0 && supUnit == a.supUnit) ||
                             (exhUnit >= 1 && exhUnit == a.exhUnit);
        if (!matches) continue;
        if (part.caseHandle)
            add(*part.caseHandle);
        else if (withFree && part.airside)
            add(part.handle);
    }
    return list->count();
}

// A half of the airside block as one 32-bit value: unit low, index high.
bool hasSide(int16_t unit, int16_t index) {
    const auto half =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(unit)) |
                             static_cast<uint32_t>(static_cast<uint16_t>(index)) << 16);
    return half > 0;
}

PARTLISTASI sortEntry(const PartInfo& part) {
    const PROJ_AIRSIDE a = part.airside.value_or(PROJ_AIRSIDE{});
    const bool supply = hasSide(a.supUnit, a.supIndex);
    const bool exhaust = hasSide(a.exhUnit, a.exhIndex);
    const int32_t dir = supply ? (exhaust ? PROJ_AIRSIDE_SUPEXH : PROJ_AIRSIDE_SUP)
                               : (exhaust ? PROJ_AIRSIDE_EXH : PROJ_AIRSIDE_NONE);
    return {part.handle, a.supUnit, a.supIndex, a.exhUnit, a.exhIndex, dir};
}

// Supply parts (also with an exhaust side) by supply unit and index, then
// exhaust parts by exhaust unit and index, then parts without airside by handle.
bool airsideOrder(const PARTLISTASI& a, const PARTLISTASI& b) {
    const auto rank = [](const PARTLISTASI& e) {
        return e.dir == PROJ_AIRSIDE_NONE ? 2 : e.dir == PROJ_AIRSIDE_EXH ? 1 : 0;
    };
    const auto key = [&](const PARTLISTASI& e) {
        switch (rank(e)) {
        case 0:
            return std::tuple(0, int(e.supUnit), int(e.supIndex));
        case 1:
            return std::tuple(1, int(e.exhUnit), int(e.exhIndex));
        default:
            return std::tuple(2, int(e.hPart), 0);
        }
    };
    return key(a) < key(b);
}

} // namespace

int Proj_GetParts(int hPrj, Pvector<int, 32>* list, int hPage) {
    std::vector<PartInfo> parts;
    int rc = 0;
    if (!startList(hPrj, list, hPage, "Proj_GetParts", parts, rc)) return rc;
    for (const PartInfo& part : parts)
        list->append(part.handle);
    return list->count();
}

int Proj_GetPartsInt(int hPrj, int* parts, int capacity, int hPage) {
    Pvector<int, 32> list;
    const int count = Proj_GetParts(hPrj, &list, hPage);
    if (count < 0) return count;
    if (!parts || count > capacity) return 0;
    for (int i = 0; i < count; ++i)
        parts[i] = list[i];
    return count;
}

int Proj_NPart(int hPrj, int hPage) {
    Pvector<int, 32> list;
    return Proj_GetParts(hPrj, &list, hPage);
}

int Proj_GetSupParts(int hPrj, int16_t unit, Pvector<int, 32>* list, int hPage) {
    return sideList(hPrj, PROJ_AIRSIDE_SUP, unit, list, hPage, "Proj_GetSupParts");
}

int Proj_GetExhParts(int hPrj, int16_t unit, Pvector<int, 32>* list, int hPage) {
    return sideList(hPrj, PROJ_AIRSIDE_EXH, unit, list, hPage, "Proj_GetExhParts");
}

int Proj_NPartSup(int hPrj, int16_t unit, int hPage) {
    return sideCount(hPrj, PROJ_AIRSIDE_SUP, unit, hPage, "Proj_NPartSup");
}

int Proj_NPartExh(int hPrj, int16_t unit, int hPage) {
    return sideCount(hPrj, PROJ_AIRSIDE_EXH, unit, hPage, "Proj_NPartExh");
}

int Proj_IthSupPart(int hPrj, int16_t unit, int16_t index, int hPage) {
    return ithSidePart(hPrj, PROJ_AIRSIDE_SUP, unit, index, hPage);
}

int Proj_IthExhPart(int hPrj, int16_t unit, int16_t index, int hPage) {
    return ithSidePart(hPrj, PROJ_AIRSIDE_EXH, unit, index, hPage);
}

int Proj_FindPart(int hPrj, int key1, int key2, int32_t dir, int16_t unit, int start) {
    int32_t found = 0;
    findByKeys(hPrj, key1, key2, dir, unit, start, false, "Proj_FindPart", found);
    return found;
}

int Proj_FindPartIndex(int hPrj, int key1, int key2, int32_t dir, int16_t unit, int start) {
    if (dir != PROJ_AIRSIDE_SUP && dir != PROJ_AIRSIDE_EXH) return -1;
    int32_t found = 0;
    return findByKeys(hPrj, key1, key2, dir, unit, start, key1 == 0, "Proj_FindPartIndex", found);
}

int Proj_GetAccessories(int hPrj, int hPart, Pvector<int, 32>* list, bool allLevels) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_GetAccessories", kPartListSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (!list) return nullList(kPartListSource, "Proj_GetAccessories()");
    list->clear();
    if (hPart == -1) hPart = project->currentPage;
    if (hPart < 0) return noCurrentPage(kPartListSource, "Proj_GetAccessories()");
    const int32_t page = pageOf(hPart);
    if (const int rc = ReleaseAccessories_Attribute(*project, page); rc != 0) return rc;
    std::vector<PartInfo> parts;
    readPage(*project, page, "Proj_GetAccessories", parts);
    return fill(list, accessoriesOf(parts, hPart, allLevels));
}

int Proj_GetSupCases(int hPrj, int16_t unit, Pvector<int, 32>* list, bool withFree, int hPage) {
    return GetSupExhCases(hPrj, unit, 0, list, withFree, hPage, "GetSupExhCases");
}

int Proj_GetExhCases(int hPrj, int16_t unit, Pvector<int, 32>* list, bool withFree, int hPage) {
    return GetSupExhCases(hPrj, 0, unit, list, withFree, hPage, "GetSupExhCases");
}

int Proj_GetCases(int hPrj, Pvector<int, 32>* list, bool withFree, int hPage) {
    return GetSupExhCases(hPrj, -1, -1, list, withFree, hPage, "GetSupExhCases");
}

int Proj_GetPartsInsideCase(int hPrj, int hCase, Pvector<int, 32>* list, int32_t /*dir*/) {
    std::vector<PartInfo> parts;
    int page = pageOf(hCase);
    int rc = 0;
    if (!startList(hPrj, list, page, "Proj_GetPartsInsideCase", parts, rc)) return rc;
    std::vector<PARTLISTASI> entries;
    for (const PartInfo& part : parts)
        if (part.caseHandle == hCase) entries.push_back(sortEntry(part));
    std::stable_sort(entries.begin(), entries.end(), airsideOrder);
    for (const PARTLISTASI& entry : entries)
        list->append(entry.hPart);
    return list->count();
}
