// Hiding segments behind faces: every face that may cover a segment on the
// screen and lies in front of it is found through the grid and tried, until
// the segment is hidden whole.
#include "ServiceLib/HiddenLineOccluders.h"

#include <algorithm>

namespace velkora::hidden {
namespace {

// Adds [from, to] to the ordered stretches, joining those closer than gap.
void addInterval(Intervals& intervals, double from, double to, double gap) {
    auto at = std::lower_bound(intervals.begin(), intervals.end(), std::pair{from, to});
    if (at != intervals.begin() && std::prev(at)->second + gap >= from) {
        --at;
        at->second = std::max(at->second, to);
    } else {
        at = intervals.insert(at, {from, to});
    }
    auto next = std::next(at);
    while (next != intervals.end() && next->first <= at->second + gap) {
        at->second = std::max(at->second, next->second);
        next = intervals.erase(next);
    }
}

bool coversAll(const Intervals& intervals, double gap) {
    return intervals.size() == 1 && intervals[0].first <= gap && intervals[0].second >= 1 - gap;
}

} // namespace

void tidyIntervals(Intervals& intervals, double gap) {
    // Joined in place: the stretches kept so far are the first `kept`.
    size_t kept = 0;
    for (const auto& [from, to] : intervals) {
        if (kept > 0 && from - intervals[kept - 1].second < gap)
            intervals[kept - 1].second = std::max(intervals[kept - 1].second, to);
        else
            intervals[kept++] = {from, to};
    }
    intervals.resize(kept);
    std::erase_if(intervals, [gap](const auto& i) { return i.second - i.first < gap; });
    if (!intervals.empty()) {
        if (intervals.front().first < gap) intervals.front().first = 0;
        if (intervals.back().second > 1 - gap) intervals.back().second = 1;
    }
}

Occluders::Occluders(double pointTolerance, double angleTolerance, double minimumPiece)
    : pointTolerance_(pointTolerance), angleTolerance_(angleTolerance),
      minimumPiece_(minimumPiece) {}

void Occluders::reserve(size_t faces, size_t sides) {
    faces_.reserve(faces);
    screens_.reserve(faces);
    sides_.reserve(sides);
}

void Occluders::add(const SceneFace& face, std::span<const Vec3> corners) {
    if (std::fabs(face.normal.z) <= angleTolerance_) return; // seen edge-on
    if (face.solid && face.normal.z < 0) return;             // behind its own solid
    Face f;
    f.normal = face.normal;
    f.offset = face.offset;
    f.firstSide = static_cast<uint32_t>(sides_.size());
    double zMax = corners[0].z;
    Box2 box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    // Counter-clockwise on the screen: as given when the face turns its
    // normal to the viewer.
    const size_t n = corners.size();
    const bool reversed = face.normal.z < 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = corners[reversed ? n - 1 - i : i];
        const Vec3& q = corners[reversed ? (2 * n - 2 - i) % n : (i + 1) % n];
        zMax = std::max(zMax, p.z);
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x),
               std::max(box.y1, p.y)};
        const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        if (!(len > 0)) continue;
        const double nx = -dy / len, ny = dx / len;
        sides_.push_back({nx, ny, nx * p.x + ny * p.y});
    }
    f.sideCount = static_cast<uint32_t>(sides_.size()) - f.firstSide;
    if (f.sideCount < 3) {
        sides_.resize(f.firstSide);
        return;
    }
    faces_.push_back(f);
    screens_.push_back({box, zMax, face.node});
    indexed_ = false;
}

// Nearest first: the grid keeps this order in every cell.
void Occluders::index() {
    // Each face's depth beside its place, faces of one depth kept in the
    // order given.
    std::vector<std::pair<double, uint32_t>> depths(faces_.size());
    for (uint32_t i = 0; i < faces_.size(); ++i)
        depths[i] = {screens_[i].zMax, i};
    std::sort(depths.begin(), depths.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    std::vector<uint32_t> order(faces_.size());
    std::transform(depths.begin(), depths.end(), order.begin(),
                   [](const auto& d) { return d.second; });
    depths = {};
    const auto inOrder = [&order](auto& items) {
        std::remove_reference_t<decltype(items)> sorted;
        sorted.reserve(items.size());
        for (uint32_t i : order)
            sorted.push_back(items[i]);
        items.swap(sorted);
    };
    inOrder(faces_);
    inOrder(screens_);
    std::vector<Box2> boxes(screens_.size());
    std::transform(screens_.begin(), screens_.end(), boxes.begin(),
                   [](const Screen& s) { return s.box; });
    grid_.build(boxes);
    marks_.assign(faces_.size(), 0);
    mark_ = 0;
    indexed_ = true;
}

// The plane first, as it turns most faces away without their sides being
// read; each test only narrows [from, to], so their order does not matter.
bool Occluders::clip(const Face& face, const Vec3& a, const Vec3& b, double tolerance, double& from,
                     double& to) const {
    from = 0;
    to = 1;
    // In front: the way from the segment to the viewer meets the plane.
    const double sign = face.normal.z > 0 ? 1 : -1;
    const double g0 = -(dot(face.normal, a) - face.offset) * sign;
    const double g1 = -(dot(face.normal, b) - face.offset) * sign;
    const double tol = tolerance;
    if (g0 <= tol && g1 <= tol) return false;
    if (g0 <= tol || g1 <= tol) {
        const double t = (tol - g0) / (g1 - g0);
        if (g0 > tol)
            to = std::min(to, t);
        else
            from = std::max(from, t);
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (uint32_t i = face.firstSide; i < face.firstSide + face.sideCount; ++i) {
        const Side& s = sides_[i];
        const double inside = s.nx * a.x + s.ny * a.y - s.c;
        const double rate = s.nx * dx + s.ny * dy;
        if (rate == 0) {
            if (inside < 0) return false;
            continue;
        }
        const double t = -inside / rate;
        if (rate > 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from >= to) return false;
    }
    return from < to;
}

void Occluders::hide(const Vec3& a, const Vec3& b, int ownFace, Intervals& hidden,
                     const Settings* settings) const {
    hidden.clear();
    const double tolerance = settings ? settings->pointTolerance : pointTolerance_;
    const double piece = settings ? settings->minimumPiece : minimumPiece_;
    const double len = length(b - a);
    const double gap = len > 0 ? std::min(piece / len, 0.25) : 0;
    const double zLow = std::min(a.z, b.z) + tolerance;
    // The faces in front of the segment's nearest end: each cell lists its
    // faces nearest first. Faces found in several cells are looked at once;
    // the stretches they hide join alike in any order.
    candidates_.clear();
    size_t cells = 0;
    grid_.forEachCell(a.x, a.y, b.x, b.y, tolerance, [&](std::span<const uint32_t> items) {
        cells += !items.empty();
        for (uint32_t i : items) {
            if (screens_[i].zMax <= zLow) break;
            candidates_.push_back(i);
        }
    });
    if (cells > 1 && ++mark_ == 0) {
        std::fill(marks_.begin(), marks_.end(), 0);
        mark_ = 1;
    }
    // Those of other nodes whose screen box meets the segment's, their
    // planes fetched ahead while the rest are sorted out.
    const Box2 box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    size_t kept = 0;
    for (uint32_t i : candidates_) {
        if (cells > 1) {
            if (marks_[i] == mark_) continue;
            marks_[i] = mark_;
        }
        if (screens_[i].node == ownFace || !screens_[i].box.overlaps(box)) continue;
        __builtin_prefetch(&faces_[i]);
        candidates_[kept++] = i;
    }
    for (size_t k = 0; k < kept; ++k) {
        if (k + 1 < kept) __builtin_prefetch(&sides_[faces_[candidates_[k + 1]].firstSide]);
        const Face& face = faces_[candidates_[k]];
        double from = 0, to = 0;
        if (!clip(face, a, b, tolerance, from, to)) continue;
        addInterval(hidden, from, to, gap);
        if (coversAll(hidden, gap)) break;
    }
    tidyIntervals(hidden, gap);
}

} // namespace velkora::hidden
