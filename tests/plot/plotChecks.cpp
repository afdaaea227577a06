/*
 * Measures sets of polylines for the plot tests: how much is drawn, how far the pen moves between
 * lines, how near a point is to the drawing, and what share of one drawing lies along another. The
 * last two rest on the same distance from a point to a segment. Lines are taken as open, from
 * their first point to their last, and nothing is kept between calls.
 */
#include "plotChecks.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

double distance(duoPlotPoint a, duoPlotPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The point is projected onto the segment and t held to its ends. From (0, 0) to (10, 0), the
// point (13, 4) gives t = 1.3, held to 1, and a distance of 5. A segment of no length gives the
// distance to a.
double toSegment(duoPlotPoint p, duoPlotPoint a, duoPlotPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

} // namespace

double plotLength(const std::vector<duoPlotLine>& lines) {
    double length = 0;
    for (const duoPlotLine& line : lines)
        for (size_t i = 1; i < line.size(); ++i)
            length += distance(line[i - 1], line[i]);
    return length;
}

double plotTravel(const std::vector<duoPlotLine>& lines) {
    double travel = 0;
    duoPlotPoint at{0, 0};
    for (const duoPlotLine& line : lines) {
        // The pen starts at the origin and does not return there after the last line. Each line
        // must hold at least one point for front and back to be valid.
        travel += distance(at, line.front());
        at = line.back();
    }
    return travel;
}

long plotSegments(const std::vector<duoPlotLine>& lines) {
    long n = 0;
    for (const duoPlotLine& line : lines)
        n += long(line.size()) - 1;
    return n;
}

double plotDistance(duoPlotPoint p, const std::vector<duoPlotLine>& lines) {
    // Stays infinite when there are no lines, so such a drawing is near nothing.
    double best = INFINITY;
    for (const duoPlotLine& line : lines) {
        // A single point has no segment for the loop below, so it is measured as a dot.
        if (line.size() == 1)
            best = std::min(best, distance(p, line[0]));
        for (size_t i = 1; i < line.size(); ++i)
            best = std::min(best, toSegment(p, line[i - 1], line[i]));
    }
    return best;
}

double plotCoveredShare(const std::vector<duoPlotLine>& segments,
                        const std::vector<duoPlotLine>& lines, double tolerance, double step) {
    // The lines' segments by the cells of a grid they come within tolerance
    // of, so each sample looks at its own cell alone.
    const double cell = std::max(4 * tolerance, 1.0);
    std::map<std::pair<long, long>, std::vector<std::pair<duoPlotPoint, duoPlotPoint>>> grid;
    for (const duoPlotLine& line : lines)
        for (size_t i = 0; i < line.size(); ++i) {
            // The first point is paired with itself, which puts lines of a single point in the
            // grid too.
            const duoPlotPoint a = line[i], b = line[i ? i - 1 : i];
            // The segment's box is widened by tolerance, so a sample's own cell lists every
            // segment that could cover it; the exact distance is tested later.
            const long c0 = long(std::floor((std::min(a.x, b.x) - tolerance) / cell));
            const long c1 = long(std::floor((std::max(a.x, b.x) + tolerance) / cell));
            const long r0 = long(std::floor((std::min(a.y, b.y) - tolerance) / cell));
            const long r1 = long(std::floor((std::max(a.y, b.y) + tolerance) / cell));
            for (long r = r0; r <= r1; ++r)
                for (long c = c0; c <= c1; ++c)
                    grid[{c, r}].push_back({a, b});
        }
    long samples = 0, covered = 0;
    for (const duoPlotLine& line : segments)
        for (size_t i = 1; i < line.size(); ++i) {
            const duoPlotPoint a = line[i - 1], b = line[i];
            const int n = std::max(1, int(std::ceil(distance(a, b) / step)));
            // Both ends are sampled: a length of 2.5 at a step of 1 gives n = 3 and four samples.
            for (int k = 0; k <= n; ++k) {
                const double t = double(k) / n;
                const duoPlotPoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                ++samples;
                auto found =
                    grid.find({long(std::floor(p.x / cell)), long(std::floor(p.y / cell))});
                if (found == grid.end())
                    continue;
                for (const auto& [s0, s1] : found->second)
                    if (toSegment(p, s0, s1) <= tolerance) {
                        ++covered;
                        break;
                    }
            }
        }
    // With nothing to cover, the share is 1.
    return samples ? double(covered) / double(samples) : 1;
}

std::vector<duoPlotPoint> plotPoints(const std::vector<duoPlotLine>& lines) {
    std::vector<duoPlotPoint> points;
    for (const duoPlotLine& line : lines)
        points.insert(points.end(), line.begin(), line.end());
    return points;
}

const std::vector<duoPlotLine>& plotPen(const std::vector<duoPlotPenLines>& pens, int pen) {
    // Static, so that the reference returned for a pen not found stays valid.
    static const std::vector<duoPlotLine> none;
    for (const duoPlotPenLines& p : pens)
        if (p.pen == pen)
            return p.lines;
    return none;
}

// The first point is not repeated at the end, so as an open line the ring lacks its last side.
duoPlotLine plotCircle(double x, double y, double r, int n) {
    duoPlotLine circle;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        circle.push_back({x + r * std::cos(a), y + r * std::sin(a)});
    }
    return circle;
}
