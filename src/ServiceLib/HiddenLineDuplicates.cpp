// Faces and edges that a scene holds more than once (the same polygon or
// line given by several nodes) kept once: a copy hides nothing the first
// does not, and an edge painted twice is painted once.
#include "ServiceLib/HiddenLineScene.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace velkora::hidden {
namespace {

// Points compared by the bits of their coordinates: a total order even for
// numbers that are not finite (0 and -0 differ, which only costs a missed
// duplicate).
std::tuple<uint64_t, uint64_t, uint64_t> ordered(const Vec3& v) {
    return {std::bit_cast<uint64_t>(v.x), std::bit_cast<uint64_t>(v.y),
            std::bit_cast<uint64_t>(v.z)};
}

// Hashes the bits of values: unsigned arithmetic, which wraps instead of
// overflowing. The high half of each product is folded into the low one:
// coordinates with few bits (a grid of whole numbers) would otherwise give
// many faces and edges the same hash.
struct Hasher {
    uint64_t h = 0;
    void add(uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15u;
        h ^= h >> 32;
    }
    void add(double v) { add(std::bit_cast<uint64_t>(v)); }
    void add(const Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

// A face as the set of its corners (a convex polygon is the same polygon
// whichever corner it starts at), with what else decides how it hides.
struct FaceKey {
    std::vector<Vec3> corners; // sorted
    Vec3 normal;
    bool solid = false;

    FaceKey(const Scene& scene, const SceneFace& f)
        : corners(scene.cornersOf(f).begin(), scene.cornersOf(f).end()), normal(f.normal),
          solid(f.solid) {
        std::sort(corners.begin(), corners.end(),
                  [](const Vec3& a, const Vec3& b) { return ordered(a) < ordered(b); });
    }
    bool operator==(const FaceKey& o) const {
        return solid == o.solid && ordered(normal) == ordered(o.normal) &&
               std::equal(corners.begin(), corners.end(), o.corners.begin(), o.corners.end(),
                          [](const Vec3& a, const Vec3& b) { return ordered(a) == ordered(b); });
    }
    // The same for equal keys without sorting the corners: the corners'
    // own hashes are added, in whatever order they come.
    static size_t hashOf(const Scene& scene, const SceneFace& f) {
        uint64_t corners = 0;
        for (const Vec3& c : scene.cornersOf(f)) {
            Hasher h;
            h.add(c);
            corners += h.h;
        }
        Hasher h;
        h.add(corners);
        h.add(f.normal);
        h.add(static_cast<uint64_t>(f.solid));
        return static_cast<size_t>(h.h);
    }
};

// An edge by its two ends in either order, its pen, line type and whether
// it lies behind its solid.
struct EdgeKey {
    Vec3 a, b;
    int16_t pen = 0;
    int16_t linetype = 0;
    bool hidden = false;

    explicit EdgeKey(const SceneEdge& e)
        : a(e.a), b(e.b), pen(e.pen), linetype(e.linetype), hidden(e.hidden) {
        if (ordered(b) < ordered(a)) std::swap(a, b);
    }
    bool operator==(const EdgeKey& o) const {
        return ordered(a) == ordered(o.a) && ordered(b) == ordered(o.b) && pen == o.pen &&
               linetype == o.linetype && hidden == o.hidden;
    }
    static size_t hashOf(const SceneEdge& e) {
        const EdgeKey k(e);
        Hasher h;
        h.add(k.a);
        h.add(k.b);
        h.add(static_cast<uint64_t>(static_cast<uint16_t>(k.pen)) << 17 |
              static_cast<uint64_t>(static_cast<uint16_t>(k.linetype)) << 1 |
              static_cast<uint64_t>(k.hidden));
        return static_cast<size_t>(h.h);
    }
};

// The table slot of a hash among `size` (a power of two): every bit of the
// hash stirred into the low ones, which the products of Hasher leave alike
// for coordinates with few bits.
size_t slotOf(size_t hash, size_t size) {
    uint64_t h = hash;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    return static_cast<size_t>(h) & (size - 1);
}

// Keeps the first of the items with equal keys, in order: hashOf(item) is
// the hash of an item's key, same(a, b) compares two items' keys. The items
// kept are filed by the hash of their key in an open-addressed table; an
// item is compared only with those kept of the same hash (as far as the
// table's 32 bits of it tell). True when some were dropped.
template <class Item, class Hash, class Same>
bool keepFirsts(std::vector<Item>& items, Hash hashOf, Same same) {
    struct Slot {
        uint32_t hash = 0;
        uint32_t place = 0; // of the item kept, plus one; 0 for a free slot
    };
    size_t size = 2;
    while (size < items.size() + items.size() / 2) // at most two thirds full
        size *= 2;
    std::vector<Slot> kept(size);
    std::vector<bool> dropped(items.size(), false);
    // The slots of the items next in turn are fetched ahead: the table is
    // far larger than the caches, and its slots are met at random.
    constexpr size_t kAhead = 16;
    size_t ahead[kAhead];
    const auto fetch = [&](size_t i) {
        ahead[i % kAhead] = hashOf(items[i]);
        __builtin_prefetch(&kept[slotOf(ahead[i % kAhead], size)]);
    };
    for (size_t i = 0; i < std::min(kAhead, items.size()); ++i)
        fetch(i);
    for (size_t i = 0; i < items.size(); ++i) {
        const size_t hash = ahead[i % kAhead];
        if (i + kAhead < items.size()) fetch(i + kAhead);
        const auto high = static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32);
        size_t slot = slotOf(hash, size);
        for (; kept[slot].place != 0; slot = (slot + 1) & (size - 1))
            if (kept[slot].hash == high && same(items[kept[slot].place - 1], items[i])) {
                dropped[i] = true;
                break;
            }
        if (!dropped[i]) kept[slot] = {high, static_cast<uint32_t>(i + 1)};
    }
    size_t place = 0;
    return std::erase_if(items, [&](const Item&) { return dropped[place++]; }) > 0;
}

} // namespace

void dropDuplicates(Scene& scene) {
    const bool facesDropped = keepFirsts(
        scene.faces, [&](const SceneFace& f) { return FaceKey::hashOf(scene, f); },
        [&](const SceneFace& a, const SceneFace& b) {
            return FaceKey(scene, a) == FaceKey(scene, b);
        });
    const bool edgesDropped =
        keepFirsts(scene.edges, EdgeKey::hashOf,
                   [](const SceneEdge& a, const SceneEdge& b) { return EdgeKey(a) == EdgeKey(b); });
    // The room of what was dropped is given back before hiding, which keeps
    // the scene while the picture grows. Room never written to takes no
    // memory, and a copy of the whole scene to give it back would.
    if (facesDropped) {
        scene.faces.shrink_to_fit();
        scene.corners.shrink_to_fit();
    }
    if (edgesDropped) scene.edges.shrink_to_fit();
}

} // namespace velkora::hidden
