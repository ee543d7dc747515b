#include "velkora/PGW_Curve.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kStraight = 0.00031415926f; // turns below this count as none

struct Point {
    float x;
    float y;
};

// Direction from a to b in [0, 2π). Near-vertical (and coincident) pairs
// point straight up or down.
float direction_P1_P2(Point a, Point b) {
    const float dx = b.x - a.x;
    if (dx != 0 && std::fabs(dx) >= std::fabs(b.x / 10000)) {
        float angle = std::atan((b.y - a.y) / dx);
        if (a.x > b.x)
            angle += kPi;
        else if (angle < 0)
            angle += kTwoPi;
        return angle;
    }
    return a.y > b.y ? -kPi / 2 : kPi / 2;
}

// b - a brought into [-π, π].
float direction_diff(float a, float b) {
    float d = b - a;
    while (d > kPi)
        d -= kTwoPi;
    while (d < -kPi)
        d += kTwoPi;
    return d;
}

float normalized_direction(float a) {
    while (a < 0)
        a += kTwoPi;
    while (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// The direction at p between the directions from a to p and from p to b.
float direction_P(Point a, Point p, Point b) {
    const float d1 = direction_P1_P2(a, p);
    return normalized_direction(d1 + direction_diff(d1, direction_P1_P2(p, b)) / 2);
}

float xydistance(Point a, Point b) {
    const float squared = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    return squared > 0 ? std::sqrt(squared) : 0.0f;
}

// Where the line through p1 in direction a1 meets the line through p2 in
// direction a2; false when they are parallel.
bool suorien_leikkauspiste(Point p1, float a1, Point p2, float a2, Point& out) {
    const bool vertical1 = std::fabs(std::cos(a1)) < 1e-6f;
    const bool vertical2 = std::fabs(std::cos(a2)) < 1e-6f;
    if (vertical1 && vertical2) return false;
    if (vertical1) {
        out = {p1.x, p2.y + std::tan(a2) * (p1.x - p2.x)};
        return true;
    }
    if (vertical2) {
        out = {p2.x, p1.y + std::tan(a1) * (p2.x - p1.x)};
        return true;
    }
    const float k1 = std::tan(a1), k2 = std::tan(a2);
    if (std::fabs(k1 - k2) < 1e-6f) return false;
    const float b1 = p1.y - k1 * p1.x, b2 = p2.y - k2 * p2.x;
    const float x = (b2 - b1) / (k1 - k2);
    out = {x, k1 * x + b1};
    return true;
}

class PGW_Curve_Impl : public PGW_Curve {
public:
    PGW_Curve_Impl(int n, const gwpoint2Dtype* points, bool xLog, bool yLog, int level)
        : points_(points), n_(n), xLog_(xLog && allPositive(&gwpoint2Dtype::x)),
          yLog_(yLog && allPositive(&gwpoint2Dtype::y)) {
        const int l = std::min(level, 6);
        m_ = l <= 1 ? 3 : (1 << l) + 1;
        directions_.assign(static_cast<size_t>(n_), 0.0f);
        intervalDirections_.assign(static_cast<size_t>(m_), 0.0f);
        interval_.assign(static_cast<size_t>(m_), Point{0, 0});
        setMainDirections();
    }

    int First(float* x, float* y) override {
        segment_ = 0;
        position_ = 0;
        *x = points_[0].x;
        *y = points_[0].y;
        return 1;
    }

    int Next(float* x, float* y) override {
        if (segment_ >= n_ - 1) return 0;
        if (position_ == 0) ratkaise_pistevali(segment_);
        ++position_;
        if (position_ == m_ - 1) {
            // The interval ends on a given point: hand it out exactly.
            *x = points_[segment_ + 1].x;
            *y = points_[segment_ + 1].y;
            ++segment_;
            position_ = 0;
        } else {
            const Point p = interval_[static_cast<size_t>(position_)];
            *x = xLog_ ? std::pow(10.0f, p.x) : p.x;
            *y = yLog_ ? std::pow(10.0f, p.y) : p.y;
        }
        return 1;
    }

private:
    bool allPositive(float gwpoint2Dtype::*axis) const {
        return std::all_of(points_, points_ + n_,
                           [axis](const gwpoint2Dtype& p) { return p.*axis > 0; });
    }

    // Given point i in the smoothing space: log10 of each coordinate on a
    // logarithmic axis.
    Point gwcLg(int i) const {
        const gwpoint2Dtype& p = points_[i];
        return {xLog_ ? std::log10(p.x) : p.x, yLog_ ? std::log10(p.y) : p.y};
    }

    void setMainDirections() {
        if (n_ == 2) {
            directions_[0] = direction_P1_P2(gwcLg(0), gwcLg(1));
            directions_[1] = direction_P1_P2(gwcLg(1), gwcLg(0));
        } else if (n_ >= 3) {
            for (int i = 1; i < n_ - 1; ++i)
                directions_[static_cast<size_t>(i)] =
                    direction_P(gwcLg(i - 1), gwcLg(i), gwcLg(i + 1));
            const float first = direction_P1_P2(gwcLg(0), gwcLg(1));
            directions_[0] =
                normalized_direction(first - direction_diff(first, directions_[1]) / 2);
            const float last = direction_P1_P2(gwcLg(n_ - 2), gwcLg(n_ - 1));
            directions_.back() = normalized_direction(
                last + direction_diff(directions_[static_cast<size_t>(n_ - 2)], last) / 2);
        }
    }

    // Fills interval i between given points i and i + 1.
    void ratkaise_pistevali(int i) {
        interval_[0] = gwcLg(i);
        intervalDirections_[0] = directions_[static_cast<size_t>(i)];
        interval_.back() = gwcLg(i + 1);
        intervalDirections_.back() = directions_[static_cast<size_t>(i + 1)];
        puolita_vali(0, m_ - 1);
    }

    // Places the middle point of lo..hi, then halves both sides in turn.
    void puolita_vali(int lo, int hi) {
        const int mid = (lo + hi) / 2;
        piste_valiin(lo, hi, mid);
        if (mid - lo < 2) return;
        puolita_vali(lo, mid);
        puolita_vali(mid, hi);
    }

    // Places point mid between points lo and hi on the curve their
    // directions describe.
    void piste_valiin(int lo, int hi, int mid) {
        const Point a = interval_[static_cast<size_t>(lo)];
        const Point b = interval_[static_cast<size_t>(hi)];
        const float dA = intervalDirections_[static_cast<size_t>(lo)];
        const float dB = intervalDirections_[static_cast<size_t>(hi)];
        const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const float ds = direction_P1_P2(a, b);
        const float e1 = direction_diff(dA, ds), e2 = direction_diff(ds, dB);
        const bool turnA = std::fabs(e1) >= kStraight, turnB = std::fabs(e2) >= kStraight;
        Point& out = interval_[static_cast<size_t>(mid)];
        float& outDirection = intervalDirections_[static_cast<size_t>(mid)];
        const float l = xydistance(a, b);
        if ((!turnA && !turnB) || l <= 0) {
            // Straight, or both ends in one place: the midpoint.
            out = m;
            outDirection = ds;
            return;
        }
        if (turnA && turnB && (e1 > 0) != (e2 > 0)) {
            // An inflection: a point on the chord, nearer the sharper end.
            const float t =
                std::clamp(std::fabs(e1) / (std::fabs(e1) + std::fabs(e2)), 0.25f, 0.75f);
            out = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            outDirection =
                t > 0.5f ? normalized_direction(ds - e2 / 2) : normalized_direction(ds + e1 / 2);
            return;
        }
        float tA = dA, tB = dB;
        if (turnA && !turnB) tB = normalized_direction(ds + e1 / 2);
        if (turnB && !turnA) tA = normalized_direction(ds - e2 / 2);
        Point s;
        if (!suorien_leikkauspiste(a, tA, b, tB, s)) {
            // Parallel tangents meet nowhere: keep to the chord.
            out = m;
            outDirection = ds;
            return;
        }
        const float h = xydistance(s, m);
        const float r = h / l;
        float f = 0.5f;
        if (r >= 1)
            f = std::min((l / 2) / h, 0.3f * std::pow(r, -0.68f));
        else if (r >= 0.1f)
            f = 0.5f - (r - 0.1f) * 0.2f / 0.9f;
        out = {m.x + (s.x - m.x) * f, m.y + (s.y - m.y) * f};
        outDirection = turnA && turnB ? direction_P(a, out, b) : ds;
    }

    const gwpoint2Dtype* points_;
    int n_;
    bool xLog_;
    bool yLog_;
    int m_ = 3;
    int segment_ = 0;
    int position_ = 0;
    std::vector<float> directions_;
    std::vector<float> intervalDirections_;
    std::vector<Point> interval_;
};

} // namespace

PGW_Curve* PGW_Curve::Create(int n, const gwpoint2Dtype* points, bool x_log, bool y_log,
                             int level) {
    if (n < 1 || !points) return nullptr;
    return new PGW_Curve_Impl(n, points, x_log, y_log, level);
}
