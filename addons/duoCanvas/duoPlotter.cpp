#include "duoPlotter.h"

#include "duoPlotGeometry.h"
#include "duoPlotOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

using ClipperLib::cInt;
using ClipperLib::IntPoint;

namespace {

struct Pen {
    std::string name;
    double widthMm = 0.3;
    float rgba[4] = {0, 0, 0, 1};
};

// One drawing call as the pen sees it: a region to outline and hatch (a fill
// or a wide stroke), lines drawn as they are (a thin stroke, single-stroke
// text), and what it hides of the calls before it, each already cut to the
// clip and the paper.
struct Item {
    int pen;
    duoPlotPaths region;
    duoPlotPaths open;
    duoPlotPaths cover;
};

// What the calls drawn later hide, kept per tile of the paper so each call is
// cut only by the cover near it, and a tile wholly covered costs nothing.
class Cover {
  public:
    Cover(double widthMm, double heightMm) {
        // The grid is set off the round millimetres, so that lines drawn
        // along a round coordinate (hatches, rectangles) seldom run along a
        // tile's edge.
        const double side = std::max(std::max(widthMm, heightMm) / 24, 1.0);
        const double offset = 0.0123457;
        columns = int(std::ceil((widthMm + 2 * offset) / side));
        rows = int(std::ceil((heightMm + 2 * offset) / side));
        origin = {-offset, -offset};
        tileMm = side;
        tiles.resize(size_t(columns) * size_t(rows));
    }

    // The parts of the lines no cover hides.
    duoPlotPaths visible(const duoPlotPaths& lines) const {
        if (lines.empty() || !any)
            return lines;
        Range range;
        if (!span(duoPlotBounds(lines), range) || !anyCovered(range))
            return lines;
        std::vector<duoPlotLine> mm;
        mm.reserve(lines.size());
        for (const duoPlotPath& path : lines)
            mm.push_back(toMm(path));
        duoPlotPaths out;
        visibleIn(mm, range, out);
        return out;
    }

    void add(const duoPlotPaths& region) {
        if (region.empty())
            return;
        Range range;
        if (!span(duoPlotBounds(region), range))
            return;
        any = true;
        std::vector<duoPlotLine> mm;
        mm.reserve(region.size());
        for (const duoPlotPath& path : region)
            mm.push_back(toMm(path));
        addIn(mm, range);
    }

  private:
    struct Tile {
        duoPlotPaths covered;
        bool full = false;
    };
    int columns, rows;
    duoPlotPoint origin;
    double tileMm;
    std::vector<Tile> tiles;
    bool any = false;

    const Tile& tile(int c, int r) const { return tiles[size_t(r) * size_t(columns) + size_t(c)]; }
    Tile& tile(int c, int r) { return tiles[size_t(r) * size_t(columns) + size_t(c)]; }
    struct Range {
        int c0, r0, c1, r1;
    };

    bool span(const duoPlotBox& b, Range& range) const {
        if (b.x0 > b.x1)
            return false;
        range.c0 = std::clamp(int(std::floor((b.x0 - origin.x) / tileMm)), 0, columns - 1);
        range.c1 = std::clamp(int(std::floor((b.x1 - origin.x) / tileMm)), 0, columns - 1);
        range.r0 = std::clamp(int(std::floor((b.y0 - origin.y) / tileMm)), 0, rows - 1);
        range.r1 = std::clamp(int(std::floor((b.y1 - origin.y) / tileMm)), 0, rows - 1);
        return true;
    }
    duoPlotBox box(const Range& r) const {
        return {origin.x + r.c0 * tileMm, origin.y + r.r0 * tileMm, origin.x + (r.c1 + 1) * tileMm,
                origin.y + (r.r1 + 1) * tileMm};
    }
    bool anyCovered(const Range& range) const {
        for (int r = range.r0; r <= range.r1; ++r)
            for (int c = range.c0; c <= range.c1; ++c)
                if (tile(c, r).full || !tile(c, r).covered.empty())
                    return true;
        return false;
    }
    bool allFull(const Range& range) const {
        for (int r = range.r0; r <= range.r1; ++r)
            for (int c = range.c0; c <= range.c1; ++c)
                if (!tile(c, r).full)
                    return false;
        return true;
    }
    // The range halved across its longer side.
    static void halve(const Range& range, Range& first, Range& second) {
        first = second = range;
        if (range.c1 - range.c0 >= range.r1 - range.r0) {
            first.c1 = (range.c0 + range.c1) / 2;
            second.c0 = first.c1 + 1;
        } else {
            first.r1 = (range.r0 + range.r1) / 2;
            second.r0 = first.r1 + 1;
        }
    }
    static duoPlotLine toMm(const duoPlotPath& path) {
        duoPlotLine line;
        line.reserve(path.size());
        for (IntPoint p : path)
            line.push_back(duoPlotToMm(p));
        return line;
    }
    static duoPlotPaths toPaths(const std::vector<duoPlotLine>& lines) {
        duoPlotPaths out;
        for (const duoPlotLine& line : lines) {
            duoPlotPath path = duoPlotToPath(line);
            if (path.size() >= 2)
                out.push_back(std::move(path));
        }
        return out;
    }

    // The lines are split between halves of the range until each part
    // lies in one tile, so every point is cut a few times (the logarithm of
    // the tiles), not once for each tile the lines' box spans.
    void visibleIn(const std::vector<duoPlotLine>& lines, const Range& range,
                   duoPlotPaths& out) const {
        if (lines.empty() || allFull(range))
            return;
        if (!anyCovered(range)) {
            const duoPlotPaths paths = toPaths(lines);
            out.insert(out.end(), paths.begin(), paths.end());
            return;
        }
        if (range.c0 == range.c1 && range.r0 == range.r1) {
            const duoPlotPaths pieces = duoPlotCutOpen(
                toPaths(lines), tile(range.c0, range.r0).covered, ClipperLib::ctDifference);
            out.insert(out.end(), pieces.begin(), pieces.end());
            return;
        }
        Range halves[2];
        halve(range, halves[0], halves[1]);
        for (const Range& half : halves) {
            const duoPlotBox b = box(half);
            std::vector<duoPlotLine> inside;
            for (const duoPlotLine& line : lines)
                for (duoPlotLine& piece : duoPlotCutLine(line, b))
                    inside.push_back(std::move(piece));
            visibleIn(inside, half, out);
        }
    }

    // The region's contours split the same way (each cut keeps the
    // non-zero fill inside its box), joined to each tile's cover.
    void addIn(const std::vector<duoPlotLine>& contours, const Range& range) {
        if (contours.empty() || allFull(range))
            return;
        if (range.c0 == range.c1 && range.r0 == range.r1) {
            Tile& t = tile(range.c0, range.r0);
            const duoPlotPaths rectangle = duoPlotRectangle(box(range));
            duoPlotPaths both = t.covered;
            const duoPlotPaths region = toPaths(contours);
            both.insert(both.end(), region.begin(), region.end());
            t.covered = duoPlotRegion(both, &rectangle, ClipperLib::ctIntersection);
            double area = 0;
            for (const duoPlotPath& path : t.covered)
                area += ClipperLib::Area(path);
            if (area >= ClipperLib::Area(rectangle[0]) * (1 - 1e-9)) {
                t.full = true;
                t.covered.clear();
            }
            return;
        }
        Range halves[2];
        halve(range, halves[0], halves[1]);
        for (const Range& half : halves) {
            const duoPlotBox b = box(half);
            std::vector<duoPlotLine> inside;
            for (const duoPlotLine& contour : contours) {
                duoPlotLine cut = duoPlotCutContour(contour, b);
                if (cut.size() >= 3)
                    inside.push_back(std::move(cut));
            }
            addIn(inside, half);
        }
    }
};

// The contours of a region as lines the pen draws round, each closed.
void appendOutlines(const duoPlotPaths& region, duoPlotPaths& out) {
    for (const duoPlotPath& path : region) {
        if (path.size() < 2)
            continue;
        out.push_back(path);
        out.back().push_back(path.front());
    }
}

bool inside(const duoPlotLine& line, const duoPlotBox& box) {
    for (duoPlotPoint p : line)
        if (!(p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1))
            return false;
    return true;
}

// What the pen draws of a stroke no wider than it: the line, closed when
// asked. A stroke of one point with round or square caps shows a dot in the
// window as cairo draws it, which the pen makes by touching down: a line
// dotMm long across the point.
duoPlotLine penLine(const duoPlotLine& line, bool closed, int cap, double dotMm) {
    duoPlotLine drawn = line;
    if (drawn.empty() || !duoPlotFinite(drawn))
        return drawn;
    if (closed && drawn.size() >= 2)
        drawn.push_back(drawn.front());
    const duoPlotPoint p = drawn.front();
    const bool dot = std::all_of(drawn.begin(), drawn.end(), [p](duoPlotPoint q) {
        return std::abs(q.x - p.x) < 0.5 / duoPlotUnitsPerMm &&
               std::abs(q.y - p.y) < 0.5 / duoPlotUnitsPerMm;
    });
    if (dot && cap != 0)
        drawn = {{p.x - dotMm / 2, p.y}, {p.x + dotMm / 2, p.y}};
    return drawn;
}

duoPlotLine toLine(const duoPlotPath& path) {
    duoPlotLine line;
    line.reserve(path.size());
    for (IntPoint p : path)
        line.push_back(duoPlotToMm(p));
    return line;
}

} // namespace

struct duoPlotter::State {
    duoPlot options;
    duoPlotBox paper;
    std::map<int, Pen> pens;
    std::vector<Item> items;
    std::shared_ptr<const duoPlotPaths> clip;
    bool bClipInvert = false;
    // Where the clip can let anything through: only there does drawing
    // past the paper's edge reach the paper's edge.
    duoPlotBox clipBounds{0, 0, 0, 0};
    bool bCut = false;

    State(const duoPlot& o, double w, double h) : options(o), paper{0, 0, w, h} {}

    Pen& pen(int number) { return pens[number]; }

    void noteOffPaper(const duoPlotLine& line, double grow) {
        if (bCut)
            return;
        const duoPlotBox inside{paper.x0 + grow, paper.y0 + grow, paper.x1 - grow, paper.y1 - grow};
        const bool clipped = clip && !bClipInvert;
        const auto hidden = [&](duoPlotPoint p) {
            return clipped && !(p.x >= clipBounds.x0 - grow && p.x <= clipBounds.x1 + grow &&
                                p.y >= clipBounds.y0 - grow && p.y <= clipBounds.y1 + grow);
        };
        for (duoPlotPoint p : line)
            if (std::isfinite(p.x) && std::isfinite(p.y) &&
                !(p.x >= inside.x0 && p.x <= inside.x1 && p.y >= inside.y0 && p.y <= inside.y1) &&
                !hidden(p)) {
                bCut = true;
                return;
            }
    }

    // The region (normalised: outer contours positive) cut to the clip.
    duoPlotPaths clipRegion(const duoPlotPaths& region) const {
        if (!clip)
            return duoPlotRegion(region, nullptr, ClipperLib::ctUnion);
        return duoPlotRegion(region, clip.get(),
                             bClipInvert ? ClipperLib::ctDifference : ClipperLib::ctIntersection);
    }

    duoPlotPaths clipOpen(const duoPlotPaths& lines) const {
        if (!clip || lines.empty())
            return lines;
        return duoPlotCutOpen(lines, *clip,
                              bClipInvert ? ClipperLib::ctDifference : ClipperLib::ctIntersection);
    }

    // The line's finite pieces on the paper.
    duoPlotPaths openOnPaper(const duoPlotLine& line) {
        noteOffPaper(line, 0);
        duoPlotPaths out;
        for (const duoPlotLine& piece : duoPlotCutLine(line, paper)) {
            duoPlotPath path = duoPlotToPath(piece);
            if (path.size() >= 2)
                out.push_back(std::move(path));
        }
        return out;
    }

    void push(Item&& item) {
        if (item.pen == duoPlotPaperPen) {
            item.region.clear();
            item.open.clear();
        }
        if (item.region.empty() && item.open.empty() && item.cover.empty())
            return;
        items.push_back(std::move(item));
    }
};

duoPlotter::duoPlotter(const duoPlot& options, double paperWidthMm, double paperHeightMm)
    : state(new State(options, paperWidthMm, paperHeightMm)) {}

duoPlotter::~duoPlotter() = default;

void duoPlotter::definePen(int pen, const std::string& name, double widthMm, const float* rgba) {
    Pen& kept = state->pen(pen);
    kept.name = name;
    if (std::isfinite(widthMm) && widthMm > 0)
        kept.widthMm = widthMm;
    if (rgba)
        for (int i = 0; i < 4; ++i)
            kept.rgba[i] = rgba[i];
}

void duoPlotter::fill(int pen, const std::vector<duoPlotLine>& contours, bool opaque) {
    state->pen(pen);
    duoPlotPaths region;
    for (const duoPlotLine& contour : contours) {
        // A contour with a point missing is not the shape asked for.
        if (!duoPlotFinite(contour))
            return;
        state->noteOffPaper(contour, 0);
        duoPlotPath path = duoPlotToPath(duoPlotCutContour(contour, state->paper));
        if (path.size() >= 3)
            region.push_back(std::move(path));
    }
    if (region.empty())
        return;
    Item item{pen, state->clipRegion(region), {}, {}};
    if (opaque)
        item.cover = item.region;
    state->push(std::move(item));
}

void duoPlotter::stroke(int pen, const duoPlotLine& line, bool closed, double widthMm, int cap,
                        int join, double miterLimit, bool opaque) {
    const Pen& kept = state->pen(pen);
    if (!(std::isfinite(widthMm) && widthMm >= 0))
        return;
    const bool wide = widthMm > kept.widthMm;
    const double dotMm = std::max(state->options.tolerance(), 10 / duoPlotUnitsPerMm);
    if (!wide && !opaque) {
        // The pen's own line, hiding nothing.
        const duoPlotLine drawn = penLine(line, closed, cap, dotMm);
        state->push(Item{pen, {}, state->clipOpen(state->openOnPaper(drawn)), {}});
        return;
    }
    // The outline is made from the line cut to the paper grown by what a cap
    // or mitre can reach, so no coordinate is past Clipper's range and the
    // outline on the paper is the whole stroke's.
    // A stroke wider than the paper's diagonal twice over covers all of it
    // where it passes, and one that wide stays in Clipper's range; a mitre
    // past 100 times the half width is cut there, so its spike does too.
    const double diagonal = std::hypot(state->paper.x1, state->paper.y1);
    const double half = std::min(widthMm / 2, 2 * diagonal + 1);
    miterLimit = std::isfinite(miterLimit) ? std::clamp(miterLimit, 1.0, 100.0) : 10.0;
    const double reach = half * std::max(miterLimit, 2.0) + 1.0;
    const duoPlotBox grown{state->paper.x0 - reach, state->paper.y0 - reach,
                           state->paper.x1 + reach, state->paper.y1 + reach};
    state->noteOffPaper(line, half);
    const duoPlotBox shrunk{state->paper.x0 + reach, state->paper.y0 + reach,
                            state->paper.x1 - reach, state->paper.y1 - reach};
    const bool wasClosed = closed;
    std::vector<duoPlotLine> pieces;
    if (closed && duoPlotFinite(line) && inside(line, grown))
        pieces.push_back(line);
    else {
        duoPlotLine drawn = line;
        if (closed && drawn.size() >= 2 && duoPlotFinite(drawn))
            drawn.push_back(drawn.front());
        pieces = duoPlotCutLine(drawn, grown);
        closed = false;
    }
    const double arcTolerance = state->options.tolerance() * duoPlotUnitsPerMm;
    const duoPlotPaths paper = duoPlotRectangle(state->paper);
    duoPlotPaths outline;
    for (const duoPlotLine& piece : pieces) {
        const duoPlotPaths o =
            duoPlotStrokeOutline(duoPlotToPath(piece), closed, half * duoPlotUnitsPerMm, cap, join,
                                 miterLimit, std::max(arcTolerance, 1.0));
        outline.insert(outline.end(), o.begin(), o.end());
    }
    // One piece's outline is already one union, Clipper's: on the paper and
    // with no clip, it is the region as it stands, which spares a crowd of
    // strokes two passes of Clipper each.
    const bool asItStands = pieces.size() == 1 && !state->clip && inside(line, shrunk);
    if (!asItStands)
        outline = duoPlotRegion(outline, &paper, ClipperLib::ctIntersection);
    const auto region = [&] { return asItStands ? outline : state->clipRegion(outline); };
    Item item{pen, {}, {}, {}};
    if (wide)
        item.region = region();
    else {
        const duoPlotLine drawn = penLine(line, wasClosed, cap, dotMm);
        item.open = state->clipOpen(state->openOnPaper(drawn));
    }
    if (opaque)
        item.cover = wide ? item.region : region();
    state->push(std::move(item));
}

void duoPlotter::lines(int pen, const std::vector<duoPlotLine>& lines) {
    state->pen(pen);
    duoPlotPaths open;
    for (const duoPlotLine& line : lines) {
        const duoPlotPaths pieces = state->openOnPaper(line);
        open.insert(open.end(), pieces.begin(), pieces.end());
    }
    state->push(Item{pen, {}, state->clipOpen(open), {}});
}

void duoPlotter::setClip(const std::vector<duoPlotLine>* region, bool invert) {
    state->bClipInvert = invert;
    if (!region) {
        state->clip.reset();
        return;
    }
    // The clip is cut to the paper grown a little, so it can be taken from
    // what lies past the paper's edge too.
    const duoPlotBox grown{state->paper.x0 - 1, state->paper.y0 - 1, state->paper.x1 + 1,
                           state->paper.y1 + 1};
    duoPlotPaths paths;
    for (const duoPlotLine& contour : *region) {
        if (!duoPlotFinite(contour))
            continue;
        duoPlotPath path = duoPlotToPath(duoPlotCutContour(contour, grown));
        if (path.size() >= 3)
            paths.push_back(std::move(path));
    }
    state->clip =
        std::make_shared<const duoPlotPaths>(duoPlotRegion(paths, nullptr, ClipperLib::ctUnion));
    duoPlotBox bounds{grown.x1, grown.y1, grown.x0, grown.y0};
    for (const duoPlotLine& contour : *region)
        for (duoPlotPoint p : contour)
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                bounds.x0 = std::min(bounds.x0, p.x);
                bounds.y0 = std::min(bounds.y0, p.y);
                bounds.x1 = std::max(bounds.x1, p.x);
                bounds.y1 = std::max(bounds.y1, p.y);
            }
    // A clip reaching the paper's edge lets drawing run into that edge.
    const double inf = std::numeric_limits<double>::infinity(), edge = 0.01;
    if (bounds.x0 <= state->paper.x0 + edge)
        bounds.x0 = -inf;
    if (bounds.y0 <= state->paper.y0 + edge)
        bounds.y0 = -inf;
    if (bounds.x1 >= state->paper.x1 - edge)
        bounds.x1 = inf;
    if (bounds.y1 >= state->paper.y1 - edge)
        bounds.y1 = inf;
    state->clipBounds = bounds;
}

bool duoPlotter::cutToPaper() const {
    return state->bCut;
}

std::vector<duoPlotPenLines> duoPlotter::finish(duoPlotFigures& figures) {
    const duoPlot& options = state->options;
    figures = duoPlotFigures{};
    // Each call's lines, last call first, each cut by the cover of all the
    // calls after it; then back in drawing order.
    std::vector<std::vector<duoPlotLine>> drawn(state->items.size());
    Cover cover(state->paper.x1, state->paper.y1);
    for (size_t i = state->items.size(); i-- > 0;) {
        Item& item = state->items[i];
        const Pen& pen = state->pens[item.pen];
        duoPlotPaths ink;
        appendOutlines(item.region, ink);
        if (options.hatch() && !item.region.empty()) {
            const double spacing =
                std::max(options.hatchSpacing() > 0 ? options.hatchSpacing() : pen.widthMm,
                         duoPlot::finestHatchSpacing) *
                duoPlotUnitsPerMm;
            const duoPlotPaths hatch = duoPlotHatch(item.region, spacing, options.hatchAngle());
            ink.insert(ink.end(), hatch.begin(), hatch.end());
            if (options.crosshatchFor(item.pen)) {
                const duoPlotPaths cross =
                    duoPlotHatch(item.region, spacing, options.hatchAngle() + 90);
                ink.insert(ink.end(), cross.begin(), cross.end());
            }
        }
        ink.insert(ink.end(), item.open.begin(), item.open.end());
        if (options.hiddenLines()) {
            ink = cover.visible(ink);
            cover.add(item.cover);
        }
        for (const duoPlotPath& path : ink)
            if (path.size() >= 2)
                drawn[i].push_back(toLine(path));
        item.region.clear();
        item.open.clear();
        item.cover.clear();
    }
    std::map<int, std::vector<duoPlotLine>> byPen;
    for (size_t i = 0; i < drawn.size(); ++i) {
        std::vector<duoPlotLine>& lines = byPen[state->items[i].pen];
        for (duoPlotLine& line : drawn[i])
            lines.push_back(std::move(line));
        drawn[i] = {};
    }
    state->items.clear();

    std::vector<duoPlotPenLines> out;
    for (auto& [number, lines] : byPen) {
        if (lines.empty())
            continue;
        const double before = duoPlotMeasure(lines).upAfterMm;
        if (options.dedupe())
            // Lines a quarter of the pen's width apart are still two lines
            // of ink (hatch rows among them), whatever the tolerance.
            duoPlotDedupe(lines, std::min(std::max(options.simplifyTolerance(), 1e-4),
                                          state->pens[number].widthMm / 4));
        if (options.merge())
            duoPlotMerge(lines, options.mergeTolerance());
        if (options.simplify())
            duoPlotSimplify(lines, options.simplifyTolerance());
        if (options.sort()) {
            // Nearest-end-first can lose to an order the sketch drew well
            // already (hills drawn left to right, each from where the last
            // ended): the pen keeps whichever of the two travels less.
            std::vector<duoPlotLine> drawingOrder = lines;
            const double drawingUp = duoPlotMeasure(drawingOrder).upAfterMm;
            duoPlotSortGreedy(lines);
            if (options.twoOpt())
                duoPlotImproveOrder(lines);
            if (drawingUp < duoPlotMeasure(lines).upAfterMm)
                lines = std::move(drawingOrder);
        }
        if (lines.empty())
            continue;
        // What was cut to the paper may have moved past its edge by a
        // rounding in the steps since (outlines' unions, merging, dots):
        // the pen must not reach the plotter's frame, by a micron either.
        const duoPlotBox& paper = state->paper;
        for (duoPlotLine& line : lines)
            for (duoPlotPoint& p : line) {
                p.x = std::clamp(p.x, paper.x0, paper.x1);
                p.y = std::clamp(p.y, paper.y0, paper.y1);
            }
        duoPlotPenFigures f = duoPlotMeasure(lines);
        f.pen = number;
        f.upBeforeMm = before;
        const Pen& pen = state->pens[number];
        duoPlotPenLines penLines{number, pen.widthMm, {}, pen.name, std::move(lines)};
        for (int i = 0; i < 4; ++i)
            penLines.rgba[i] = pen.rgba[i];
        figures.pens.push_back(f);
        figures.total.downMm += f.downMm;
        figures.total.upBeforeMm += f.upBeforeMm;
        figures.total.upAfterMm += f.upAfterMm;
        figures.total.lifts += f.lifts;
        figures.total.segments += f.segments;
        out.push_back(std::move(penLines));
    }
    return out;
}
