#include "duoPlotOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

double distance(duoPlotPoint a, duoPlotPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

void dropShort(std::vector<duoPlotLine>& lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const duoPlotLine& line) { return line.size() < 2; }),
                lines.end());
}

bool isClosed(const duoPlotLine& line) {
    return line.size() >= 4 && line.front().x == line.back().x && line.front().y == line.back().y;
}

// Cells of a square grid, keyed by their column and row.
struct CellKey {
    static uint64_t of(long long column, long long row) {
        return (uint64_t(column) << 32) ^ (uint64_t(row) & 0xffffffffu);
    }
};

} // namespace

duoPlotPenFigures duoPlotMeasure(const std::vector<duoPlotLine>& lines) {
    duoPlotPenFigures f;
    duoPlotPoint at{0, 0};
    for (const duoPlotLine& line : lines) {
        if (line.size() < 2)
            continue;
        f.upAfterMm += distance(at, line.front());
        for (size_t i = 1; i < line.size(); ++i)
            f.downMm += distance(line[i - 1], line[i]);
        f.segments += long(line.size()) - 1;
        ++f.lifts;
        at = line.back();
    }
    f.upBeforeMm = f.upAfterMm;
    return f;
}

void duoPlotDedupe(std::vector<duoPlotLine>& lines, double toleranceMm) {
    const double tolerance = std::max(toleranceMm, 1e-6);
    // Segments along one line fall in one bucket: by their direction
    // (angleStep radians wide) and their distance from the origin across it
    // (tolerance wide). The segments are sorted by bucket once, so each one
    // finds the earlier segments of its bucket, and of the neighbour bucket
    // across it that it lies nearer, without a table per bucket. Two
    // segments within the tolerance whose directions fall either side of a
    // bucket's edge are both kept.
    const double angleStep = tolerance / 10;
    struct Segment {
        long long angle, offset;
        uint32_t line, index; // the segment from lines[line][index]
        double offsetShare;   // where across its bucket, -0.5 to 0.5
    };
    std::vector<Segment> segments;
    size_t total = 0;
    for (const duoPlotLine& line : lines)
        total += line.size() > 1 ? line.size() - 1 : 0;
    segments.reserve(total);
    for (size_t l = 0; l < lines.size(); ++l) {
        const duoPlotLine& line = lines[l];
        for (size_t k = 1; k < line.size(); ++k) {
            const duoPlotPoint a = line[k - 1], b = line[k];
            const double length = distance(a, b);
            if (!(length > 0))
                continue;
            // The same segment either way round makes the same key.
            const bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
            const duoPlotPoint p = swap ? b : a, q = swap ? a : b;
            const double angle = std::atan2(q.y - p.y, q.x - p.x) / angleStep;
            const double offset = ((q.x - p.x) * p.y - (q.y - p.y) * p.x) / length / tolerance;
            const long long ka = std::llround(angle), ko = std::llround(offset);
            segments.push_back({ka, ko, uint32_t(l), uint32_t(k - 1), offset - double(ko)});
        }
    }
    std::vector<uint32_t> byBucket(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
        byBucket[i] = uint32_t(i);
    // Within a bucket in drawing order.
    std::sort(byBucket.begin(), byBucket.end(), [&](uint32_t i, uint32_t j) {
        const Segment &a = segments[i], &b = segments[j];
        if (a.angle != b.angle)
            return a.angle < b.angle;
        if (a.offset != b.offset)
            return a.offset < b.offset;
        return i < j;
    });
    // Where each segment is in that order, and where its bucket's run
    // starts and ends there.
    const size_t count = segments.size();
    std::vector<uint32_t> rank(count), runStart(count), runEnd(count);
    auto sameBucket = [&](size_t p, size_t q) {
        const Segment &a = segments[byBucket[p]], &b = segments[byBucket[q]];
        return a.angle == b.angle && a.offset == b.offset;
    };
    for (size_t p = 0; p < count; ++p) {
        rank[byBucket[p]] = uint32_t(p);
        runStart[p] = p > 0 && sameBucket(p, p - 1) ? runStart[p - 1] : uint32_t(p);
    }
    for (size_t p = count; p-- > 0;)
        runEnd[p] = p + 1 < count && sameBucket(p, p + 1) ? runEnd[p + 1] : uint32_t(p + 1);
    // Each segment's kept parts, as parameters along it; most keep [0, 1].
    // A segment looks at this many of the parts kept in each of its two
    // buckets, the latest first, which bounds the work on long runs of
    // repeats.
    constexpr long partsChecked = 256;
    // Only the segments something covers have parts listed, in order.
    std::vector<std::pair<uint32_t, std::vector<std::pair<double, double>>>> keptParts;
    // Where in keptParts a segment's parts are, or none: it keeps all.
    constexpr uint32_t keepsAll = UINT32_MAX;
    std::vector<uint32_t> listed(count, keepsAll);
    const std::vector<std::pair<double, double>> whole = {{0, 1}};
    std::vector<std::pair<double, double>> covered;
    for (size_t i = 0; i < count; ++i) {
        const Segment& seg = segments[i];
        const duoPlotPoint a = lines[seg.line][seg.index], b = lines[seg.line][seg.index + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        covered.clear();
        // Its own bucket and the neighbour across it that it lies nearer:
        // runs next to each other in the order.
        const size_t at = rank[i];
        size_t runs[2][2] = {{runStart[at], runEnd[at]}, {0, 0}};
        const long long neighbour = seg.offset + (seg.offsetShare < 0 ? -1 : 1);
        const size_t next = seg.offsetShare < 0 ? size_t(runStart[at]) - 1 : runEnd[at];
        if (next < count && segments[byBucket[next]].angle == seg.angle &&
            segments[byBucket[next]].offset == neighbour) {
            runs[1][0] = runStart[next];
            runs[1][1] = runEnd[next];
        }
        for (auto& run : runs) {
            auto first = byBucket.begin() + long(run[0]), last = byBucket.begin() + long(run[1]);
            // The earlier segments of the bucket: those before i.
            auto it = std::lower_bound(first, last, uint32_t(i));
            for (long partsLeft = partsChecked; it != first && partsLeft > 0;) {
                --it;
                // What an earlier segment still draws covers; what it gave up
                // does not, or a fan of lines each within the tolerance of the
                // last would keep only its first.
                const Segment& other = segments[*it];
                const duoPlotPoint c = lines[other.line][other.index];
                const duoPlotPoint d = lines[other.line][other.index + 1];
                const std::vector<std::pair<double, double>>& parts =
                    listed[*it] == keepsAll ? whole : keptParts[listed[*it]].second;
                partsLeft -= long(parts.size());
                for (auto [p0, p1] : parts) {
                    if (p0 > 1)
                        break;
                    const duoPlotPoint c0{c.x + (d.x - c.x) * p0, c.y + (d.y - c.y) * p0};
                    const duoPlotPoint c1{c.x + (d.x - c.x) * p1, c.y + (d.y - c.y) * p1};
                    double t0 = ((c0.x - a.x) * dx + (c0.y - a.y) * dy) / length2;
                    double t1 = ((c1.x - a.x) * dx + (c1.y - a.y) * dy) / length2;
                    if (t0 > t1)
                        std::swap(t0, t1);
                    // Of that, the part of a-b within the tolerance of c-d's
                    // line: the bucket holds segments a little apart in
                    // direction, which part further along a long segment.
                    const double ex = d.x - c.x, ey = d.y - c.y, otherLength = std::hypot(ex, ey);
                    const double s0 = (ex * (a.y - c.y) - ey * (a.x - c.x)) / otherLength;
                    const double s1 = (ex * (b.y - c.y) - ey * (b.x - c.x)) / otherLength;
                    if (s1 != s0) {
                        double u0 = (-tolerance - s0) / (s1 - s0),
                               u1 = (tolerance - s0) / (s1 - s0);
                        if (u0 > u1)
                            std::swap(u0, u1);
                        t0 = std::max(t0, u0);
                        t1 = std::min(t1, u1);
                    } else if (std::abs(s0) > tolerance)
                        continue;
                    if (t1 > 0 && t0 < 1 && t0 < t1)
                        covered.push_back({std::max(t0, 0.0), std::min(t1, 1.0)});
                }
            }
        }
        // An overlap shorter than the tolerance (a touch, a rounding) is none.
        const double length = std::sqrt(length2);
        covered.erase(std::remove_if(covered.begin(), covered.end(),
                                     [&](const std::pair<double, double>& part) {
                                         return (part.second - part.first) * length < tolerance;
                                     }),
                      covered.end());
        if (covered.empty())
            continue;
        std::sort(covered.begin(), covered.end());
        listed[i] = uint32_t(keptParts.size());
        keptParts.push_back({uint32_t(i), {}});
        std::vector<std::pair<double, double>>& kept = keptParts.back().second;
        double from = 0;
        for (auto [t0, t1] : covered) {
            if (t0 > from)
                kept.push_back({from, t0});
            from = std::max(from, t1);
        }
        if (from < 1)
            kept.push_back({from, 1});
        // Slivers shorter than the tolerance are covered within it.
        kept.erase(std::remove_if(kept.begin(), kept.end(),
                                  [&](const std::pair<double, double>& part) {
                                      return (part.second - part.first) * length < tolerance;
                                  }),
                   kept.end());
        if (kept.empty())
            kept.push_back({2, 2}); // none kept
    }
    // The lines again from the parts kept, split where a part is missing.
    std::vector<duoPlotLine> out;
    size_t i = 0, listedAt = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const duoPlotLine& line = lines[l];
        duoPlotLine current;
        auto flush = [&] {
            if (current.size() >= 2)
                out.push_back(std::move(current));
            current.clear();
        };
        for (size_t k = 1; k < line.size(); ++k) {
            const duoPlotPoint a = line[k - 1], b = line[k];
            if (i >= segments.size() || segments[i].line != l || segments[i].index != k - 1)
                continue; // of no length
            static const std::vector<std::pair<double, double>> whole;
            const bool listed = listedAt < keptParts.size() && keptParts[listedAt].first == i;
            const std::vector<std::pair<double, double>>& kept =
                listed ? keptParts[listedAt++].second : whole;
            ++i;
            if (kept.empty()) {
                if (current.empty())
                    current.push_back(a);
                current.push_back(b);
                continue;
            }
            if (kept[0].first > 1) {
                flush();
                continue;
            }
            for (auto [t0, t1] : kept) {
                if (t0 > 0 || current.empty()) {
                    flush();
                    current.push_back({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0});
                }
                current.push_back(
                    t1 < 1 ? duoPlotPoint{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1} : b);
                if (t1 < 1)
                    flush();
            }
            if (kept.back().second < 1)
                flush();
        }
        flush();
    }
    lines = std::move(out);
}

namespace {

// The ends of lines, found by position: a grid of cells side wide.
class EndGrid {
  public:
    EndGrid(double side) : side(side) {}
    void add(duoPlotPoint p, long id) { cells[key(p.x, p.y)].push_back(id); }
    // The ids in p's cell and the eight round it, at most limit of them (a
    // crowd of ends at one place would make every search cost the crowd).
    template <typename Visit> void near(duoPlotPoint p, size_t limit, Visit visit) const {
        const long long c = cell(p.x), r = cell(p.y);
        size_t visited = 0;
        for (long long dr = -1; dr <= 1; ++dr)
            for (long long dc = -1; dc <= 1; ++dc) {
                auto found = cells.find(CellKey::of(c + dc, r + dr));
                if (found == cells.end())
                    continue;
                for (long id : found->second) {
                    if (visited++ == limit)
                        return;
                    visit(id);
                }
            }
    }

  private:
    double side;
    std::unordered_map<uint64_t, std::vector<long>> cells;
    long long cell(double v) const { return (long long)std::floor(v / side); }
    uint64_t key(double x, double y) const { return CellKey::of(cell(x), cell(y)); }
};

} // namespace

namespace {

// The ends of the lines not yet taken, in a grid about as fine as there are
// ends, made again coarser as they are taken so a search never crosses many
// empty cells for long.
class FreeEnds {
  public:
    explicit FreeEnds(const std::vector<duoPlotLine>& lines)
        : lines(lines), taken(lines.size(), 0), where(lines.size()) {
        left = lines.size();
        alive.resize(lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            alive[i] = where[i] = i;
        build();
    }

    // The free end nearest p, within reach: its line and whether it is the
    // line's back.
    bool nearest(duoPlotPoint p, size_t& line, bool& back, double reach = INFINITY) {
        if (left == 0)
            return false;
        if (left * 4 < built && built > 64)
            build();
        const long c = std::clamp(long(std::floor((p.x - x0) / side)), 0L, columns - 1);
        const long r = std::clamp(long(std::floor((p.y - y0) / side)), 0L, rows - 1);
        long best = -1;
        double bestDistance = INFINITY;
        // Past this ring every cell has been seen.
        const long rings = std::max(std::max(c, columns - 1 - c), std::max(r, rows - 1 - r));
        // A search that has looked at more cells than there are free lines
        // looks at the lines instead: never worse than looking at them all.
        size_t looked = 0;
        const size_t worthLooking = 2 * left + 64;
        for (long ring = 0; ring <= rings; ++ring) {
            // Every cell of this ring is at least (ring - 1) cells away.
            const double nearestInRing = (double(ring) - 1) * side;
            if ((best >= 0 && bestDistance <= nearestInRing) || nearestInRing > reach)
                break;
            if (looked > worthLooking) {
                best = -1;
                bestDistance = INFINITY;
                for (size_t i = 0; i < left; ++i)
                    for (long id : {long(2 * alive[i]), long(2 * alive[i] + 1)}) {
                        const double d = distance(p, end(id));
                        if (d < bestDistance || (d == bestDistance && id < best)) {
                            best = id;
                            bestDistance = d;
                        }
                    }
                break;
            }
            for (long rr = std::max(r - ring, 0L); rr <= std::min(r + ring, rows - 1); ++rr) {
                const bool edgeRow = rr == r - ring || rr == r + ring;
                if (edgeRow) {
                    for (long cc = std::max(c - ring, 0L); cc <= std::min(c + ring, columns - 1);
                         ++cc, ++looked)
                        visit(cells[size_t(rr * columns + cc)], p, best, bestDistance);
                } else {
                    for (long cc : {c - ring, c + ring})
                        if (cc >= 0 && cc < columns) {
                            visit(cells[size_t(rr * columns + cc)], p, best, bestDistance);
                            ++looked;
                        }
                }
            }
        }
        if (best < 0 || bestDistance > reach)
            return false;
        line = size_t(best / 2);
        back = best % 2;
        return true;
    }

    void take(size_t line) {
        taken[line] = 1;
        // Out of the free lines, the last one put in its place.
        const size_t at = where[line], last = alive[left - 1];
        alive[at] = last;
        where[last] = at;
        --left;
    }

  private:
    const std::vector<duoPlotLine>& lines;
    std::vector<char> taken;
    // The free lines, the first left of alive, and where each is in it.
    std::vector<size_t> alive, where;
    size_t left = 0, built = 0;
    double x0 = 0, y0 = 0, side = 1;
    long columns = 1, rows = 1;
    std::vector<std::vector<long>> cells;

    duoPlotPoint end(long id) const {
        const duoPlotLine& line = lines[size_t(id / 2)];
        return id % 2 ? line.back() : line.front();
    }

    void visit(std::vector<long>& cell, duoPlotPoint p, long& best, double& bestDistance) {
        size_t kept = 0, i = 0;
        for (; i < cell.size(); ++i) {
            const long id = cell[i];
            if (taken[size_t(id / 2)])
                continue;
            cell[kept++] = id;
            const double d = distance(p, end(id));
            if (d < bestDistance || (d == bestDistance && id < best)) {
                best = id;
                bestDistance = d;
                // Nothing is nearer, and a cell keeps its ends in the order
                // of their ids: a crowd of ends at p costs one look.
                if (d == 0) {
                    ++i;
                    break;
                }
            }
        }
        for (; i < cell.size(); ++i)
            cell[kept++] = cell[i];
        cell.resize(kept);
    }

    void build() {
        built = left;
        double x1 = -INFINITY, y1 = -INFINITY;
        x0 = y0 = INFINITY;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (taken[i])
                continue;
            for (duoPlotPoint p : {lines[i].front(), lines[i].back()}) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        }
        const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
        // About two ends a cell.
        side = std::max(std::sqrt(w * h / double(std::max<size_t>(left, 1))), 1e-6);
        columns = std::clamp(long(w / side) + 1, 1L, 4096L);
        rows = std::clamp(long(h / side) + 1, 1L, 4096L);
        side = std::max(w / double(columns), h / double(rows)) * (1 + 1e-9);
        cells.assign(size_t(columns * rows), {});
        for (size_t i = 0; i < lines.size(); ++i) {
            if (taken[i])
                continue;
            for (int e = 0; e < 2; ++e) {
                const duoPlotPoint p = e ? lines[i].back() : lines[i].front();
                const long c = std::clamp(long(std::floor((p.x - x0) / side)), 0L, columns - 1);
                const long r = std::clamp(long(std::floor((p.y - y0) / side)), 0L, rows - 1);
                cells[size_t(r * columns + c)].push_back(long(2 * i + e));
            }
        }
    }
};

// A closed line started at its point nearest p.
void startNearest(duoPlotLine& line, duoPlotPoint p) {
    size_t best = 0;
    double bestDistance = INFINITY;
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const double d = distance(p, line[k]);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    if (best == 0)
        return;
    duoPlotLine turned(line.begin() + long(best), line.end() - 1);
    turned.insert(turned.end(), line.begin(), line.begin() + long(best) + 1);
    line = std::move(turned);
}

} // namespace

void duoPlotMerge(std::vector<duoPlotLine>& lines, double toleranceMm) {
    dropShort(lines);
    const size_t n = lines.size();
    if (n == 0)
        return;
    const double tolerance = std::max(toleranceMm, 0.0);
    // Closed lines are joined to nothing: taken from the start.
    FreeEnds ends(lines);
    std::vector<char> used(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (isClosed(lines[i])) {
            ends.take(i);
            used[i] = 1;
        }
    std::vector<duoPlotLine> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (used[i] == 2)
            continue;
        if (used[i] == 1) {
            // Closed, as it is.
            out.push_back(std::move(lines[i]));
            continue;
        }
        used[i] = 2;
        ends.take(i);
        duoPlotLine chain = std::move(lines[i]);
        // Grown at its back, then turned round and grown at the other end.
        for (int side = 0; side < 2 && !isClosed(chain); ++side) {
            size_t j;
            bool back;
            while (!isClosed(chain) && ends.nearest(chain.back(), j, back, tolerance)) {
                ends.take(j);
                used[j] = 2;
                duoPlotLine& other = lines[j];
                if (back)
                    std::reverse(other.begin(), other.end());
                const duoPlotPoint at = chain.back();
                const bool same = other.front().x == at.x && other.front().y == at.y;
                chain.insert(chain.end(), other.begin() + (same ? 1 : 0), other.end());
                other = {};
            }
            if (!isClosed(chain))
                std::reverse(chain.begin(), chain.end());
        }
        out.push_back(std::move(chain));
    }
    lines = std::move(out);
}

void duoPlotSimplify(std::vector<duoPlotLine>& lines, double toleranceMm) {
    dropShort(lines);
    std::vector<char> keep;
    std::vector<std::pair<size_t, size_t>> stack;
    for (duoPlotLine& line : lines) {
        const size_t n = line.size();
        if (n <= 2)
            continue;
        keep.assign(n, 0);
        keep[0] = keep[n - 1] = 1;
        stack.clear();
        // In pieces of a bounded number of points, their ends kept: a zigzag
        // whose every point strays costs Douglas-Peucker the square of its
        // length.
        constexpr size_t piece = 1000;
        for (size_t first = 0; first + 1 < n; first += piece) {
            const size_t last = std::min(first + piece, n - 1);
            keep[last] = 1;
            stack.push_back({first, last});
        }
        while (!stack.empty()) {
            const auto [first, last] = stack.back();
            stack.pop_back();
            const duoPlotPoint a = line[first], b = line[last];
            const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
            double worst = -1;
            size_t at = first;
            for (size_t k = first + 1; k < last; ++k) {
                const duoPlotPoint p = line[k];
                double d;
                if (length2 == 0)
                    d = distance(a, p);
                else {
                    const double t =
                        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
                    d = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
                }
                if (d > worst) {
                    worst = d;
                    at = k;
                }
            }
            if (worst > toleranceMm) {
                keep[at] = 1;
                stack.push_back({first, at});
                stack.push_back({at, last});
            }
        }
        size_t kept = 0;
        for (size_t k = 0; k < n; ++k)
            if (keep[k])
                line[kept++] = line[k];
        line.resize(kept);
    }
}

void duoPlotSortGreedy(std::vector<duoPlotLine>& lines) {
    dropShort(lines);
    if (lines.empty())
        return;
    FreeEnds ends(lines);
    std::vector<duoPlotLine> out;
    out.reserve(lines.size());
    duoPlotPoint at{0, 0};
    size_t line;
    bool back;
    while (ends.nearest(at, line, back)) {
        ends.take(line);
        duoPlotLine taken = std::move(lines[line]);
        if (isClosed(taken))
            startNearest(taken, at);
        else if (back)
            std::reverse(taken.begin(), taken.end());
        at = taken.back();
        out.push_back(std::move(taken));
    }
    lines = std::move(out);
}

void duoPlotImproveOrder(std::vector<duoPlotLine>& lines, long workPerLine) {
    dropShort(lines);
    const long n = long(lines.size());
    if (n < 3)
        return;
    // The order as positions of lines, each line forwards or turned round;
    // the lines themselves are turned once, at the end.
    std::vector<long> order(static_cast<size_t>(n)), position(static_cast<size_t>(n));
    std::vector<char> turned(static_cast<size_t>(n), 0);
    for (long i = 0; i < n; ++i)
        order[size_t(i)] = position[size_t(i)] = i;
    auto startOf = [&](long i) {
        const long line = order[size_t(i)];
        return turned[size_t(line)] ? lines[size_t(line)].back() : lines[size_t(line)].front();
    };
    auto endOf = [&](long i) -> duoPlotPoint {
        if (i < 0)
            return {0, 0};
        const long line = order[size_t(i)];
        return turned[size_t(line)] ? lines[size_t(line)].front() : lines[size_t(line)].back();
    };

    // Each end's nearest ends of other lines, found once through a grid.
    constexpr int neighbours = 8;
    std::vector<long> near(size_t(2 * n) * neighbours, -1);
    {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const duoPlotLine& line : lines)
            for (duoPlotPoint p : {line.front(), line.back()}) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
        const double side = std::max(
            std::sqrt(std::max(x1 - x0, 1e-9) * std::max(y1 - y0, 1e-9) / double(n)), 1e-6);
        EndGrid grid(side);
        auto point = [&](long id) {
            const duoPlotLine& line = lines[size_t(id / 2)];
            return id % 2 ? line.back() : line.front();
        };
        for (long id = 0; id < 2 * n; ++id)
            grid.add(point(id), id);
        std::vector<std::pair<double, long>> found;
        for (long id = 0; id < 2 * n; ++id) {
            const duoPlotPoint p = point(id);
            found.clear();
            grid.near(p, 64, [&](long other) {
                if (other / 2 != id / 2)
                    found.push_back({distance(p, point(other)), other});
            });
            const size_t k = std::min<size_t>(neighbours, found.size());
            std::partial_sort(found.begin(), found.begin() + long(k), found.end());
            for (size_t j = 0; j < k; ++j)
                near[size_t(id) * neighbours + j] = found[j].second;
        }
    }

    long work = 0;
    const long budget = workPerLine * n;
    // The change in travel from reversing positions lo..hi, each line there
    // turned round.
    auto gain = [&](long lo, long hi) {
        const duoPlotPoint before = endOf(lo - 1);
        double change = distance(before, endOf(hi)) - distance(before, startOf(lo));
        if (hi + 1 < n)
            change += distance(startOf(lo), startOf(hi + 1)) - distance(endOf(hi), startOf(hi + 1));
        return change;
    };
    auto reverse = [&](long lo, long hi) {
        work += hi - lo + 1;
        for (long a = lo, b = hi; a <= b; ++a, --b) {
            std::swap(order[size_t(a)], order[size_t(b)]);
            turned[size_t(order[size_t(a)])] ^= 1;
            if (a != b)
                turned[size_t(order[size_t(b)])] ^= 1;
            position[size_t(order[size_t(a)])] = a;
            position[size_t(order[size_t(b)])] = b;
        }
    };
    // Runs longer than this are not reversed: the gain of a single move
    // seldom pays for touching so much of the order.
    const long longest = 1000;
    auto tryReverse = [&](long lo, long hi) {
        ++work;
        if (lo < 0 || hi >= n || lo > hi || hi - lo >= longest)
            return false;
        if (gain(lo, hi) < -1e-9) {
            reverse(lo, hi);
            return true;
        }
        return false;
    };
    // Whether an end id is, as the lines now lie, the start of its line.
    auto isStart = [&](long id) { return bool(id % 2) == bool(turned[size_t(id / 2)]); };
    auto endId = [&](long i, bool start) {
        const long line = order[size_t(i)];
        return 2 * line + ((start != bool(turned[size_t(line)])) ? 0 : 1);
    };

    // Moves the run of k lines from i to between j and j + 1 (j outside
    // i - 1 .. i + k - 1), either way round, when that shortens the travel:
    // or-opt, made of reversals.
    auto tryMove = [&](long i, long k, long j) {
        ++work;
        const long last = i + k - 1;
        if (last >= n || (j >= i - 1 && j <= last) || j < -1 || j >= n ||
            std::max(std::abs(j - i), std::abs(j - last)) >= longest)
            return false;
        const duoPlotPoint s = startOf(i), e = endOf(last), before = endOf(i - 1);
        double removed = distance(before, s), added = 0;
        if (last + 1 < n) {
            removed += distance(e, startOf(last + 1));
            added += distance(before, startOf(last + 1));
        }
        const duoPlotPoint at = endOf(j);
        const bool atEnd = j + 1 >= n;
        const duoPlotPoint after = atEnd ? duoPlotPoint{0, 0} : startOf(j + 1);
        if (!atEnd)
            removed += distance(at, after);
        const double forwards = distance(at, s) + (atEnd ? 0 : distance(e, after));
        const double backwards = distance(at, e) + (atEnd ? 0 : distance(s, after));
        const bool turn = backwards < forwards;
        if (added + std::min(forwards, backwards) - removed >= -1e-9)
            return false;
        if (j > last) {
            reverse(i, j);
            reverse(i, j - k);
            // The run is at j - k + 1 .. j, turned round.
            if (!turn)
                reverse(j - k + 1, j);
        } else {
            reverse(j + 1, last);
            reverse(j + 1 + k, last);
            if (!turn)
                reverse(j + 1, j + k);
        }
        return true;
    };

    bool improved = true;
    while (improved && work < budget) {
        improved = false;
        for (long i = 0; i < n && work < budget; ++i) {
            improved |= tryReverse(i, i);
            // Joins the pen's place before i to an end near it.
            if (i > 0) {
                const long from = endId(i - 1, false);
                for (int k = 0; k < neighbours; ++k) {
                    const long q = near[size_t(from) * neighbours + size_t(k)];
                    if (q < 0)
                        break;
                    const long j = position[size_t(q / 2)];
                    if (isStart(q))
                        continue;
                    if (j > i)
                        improved |= tryReverse(i, j);
                    else if (j < i - 1)
                        improved |= tryReverse(j + 1, i - 1);
                }
            }
            // Joins the start of i to a start near it.
            const long to = endId(i, true);
            for (int k = 0; k < neighbours; ++k) {
                const long q = near[size_t(to) * neighbours + size_t(k)];
                if (q < 0)
                    break;
                const long j = position[size_t(q / 2)];
                if (!isStart(q))
                    continue;
                if (j > i)
                    improved |= tryReverse(i, j - 1);
                else if (j < i)
                    improved |= tryReverse(j, i - 1);
            }
            // The run of one to three lines from i moved next to a line one
            // of its ends is near.
            for (long k = 1; k <= 3 && i + k <= n; ++k)
                for (bool start : {true, false}) {
                    const long from = endId(start ? i : i + k - 1, start);
                    const long line = order[size_t(i)];
                    for (int m = 0; m < neighbours && work < budget; ++m) {
                        const long q = near[size_t(from) * neighbours + size_t(m)];
                        if (q < 0)
                            break;
                        const long j = position[size_t(q / 2)];
                        if (tryMove(i, k, isStart(q) ? j - 1 : j)) {
                            improved = true;
                            break;
                        }
                    }
                    if (order[size_t(i)] != line)
                        break;
                }
        }
    }
    std::vector<duoPlotLine> out;
    out.reserve(size_t(n));
    for (long i = 0; i < n; ++i) {
        duoPlotLine& line = lines[size_t(order[size_t(i)])];
        if (turned[size_t(order[size_t(i)])])
            std::reverse(line.begin(), line.end());
        out.push_back(std::move(line));
    }
    lines = std::move(out);
}
