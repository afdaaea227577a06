#include "kitBatch.h"
#include "kitDraw.h"
#include "kitMath.h"
#include "kitState.h"
#include "ofGraphics.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// Filling by the non-zero winding rule. GLU's sweep handles any outline but
// costs far more than linear time on large ones (a million vertices took
// over a minute) and on ones crossing themselves often (each crossing
// costs it a step per vertex: a star of 2,048 points, each edge crossing
// nearly all the others, took half a minute and a gigabyte), so it gets
// the small outlines that are not convex and cross themselves little; a
// convex one is a fan, and any other is filled row by row on the device's
// own pixels. That costs a sort of its edges and a step for
// each pixel row an edge crosses; where so many edges cross so many rows
// (a star of a million points) that sorting each row's crossings would
// cost more than a pass over the rows' pixels, the crossings are counted
// into pixel columns instead.

namespace {

// The fill's working buffers, used within one fillPolygon call and read by
// no later one, so they are not part of the kit's state. Each is cleared
// rather than freed, so once a sketch has filled its largest shape the
// drawing path stops allocating. Being made before main, they outlive the
// exit handler that deletes the app, whose exit() may still fill a shape.
template <typename T> std::vector<T> reserved(size_t size) {
    std::vector<T> buffer;
    buffer.reserve(size);
    return buffer;
}

// Made on the first fill and kept for the next ones.
GLUtesselator* tess = nullptr;
// x, y, z of the finite input vertices; filled completely before the
// tessellator sees any of it, so the addresses handed to GLU hold.
std::vector<GLdouble> tessInput = reserved<GLdouble>(3 * 1024);
std::vector<float> triangles = reserved<float>(6 * 1024);
// The vertex GLU named for each corner of triangles: a point of tessInput
// or one made where edges cross.
std::vector<const GLdouble*> corners = reserved<const GLdouble*>(3 * 1024);
// Where each contour's vertices end in tessInput.
std::vector<size_t> tessContourEnds = reserved<size_t>(16);

// Vertices made where edges cross. GLU keeps pointers to them until the
// polygon ends, so they live in fixed chunks that never move; the chunks
// are kept and reused by later polygons.
const size_t combineChunkSize = 256;
std::vector<std::unique_ptr<GLdouble[]>> combineChunks;
size_t combineUsed = 0;

void GLAPIENTRY tessVertex(void* data) {
    const GLdouble* p = static_cast<const GLdouble*>(data);
    triangles.push_back(float(p[0]));
    triangles.push_back(float(p[1]));
    corners.push_back(p);
}

void GLAPIENTRY tessCombine(GLdouble coords[3], void* vertexData[4], GLfloat weight[4],
                            void** outData) {
    (void)vertexData;
    (void)weight;
    size_t chunk = combineUsed / combineChunkSize;
    if (chunk == combineChunks.size())
        combineChunks.push_back(std::make_unique<GLdouble[]>(3 * combineChunkSize));
    GLdouble* p = &combineChunks[chunk][3 * (combineUsed % combineChunkSize)];
    ++combineUsed;
    p[0] = coords[0];
    p[1] = coords[1];
    p[2] = 0.0;
    *outData = p;
}

// Having an edge flag callback at all is what keeps GLU from emitting fans
// and strips: it then sends independent triangles only, which one
// glDrawArrays can draw.
void GLAPIENTRY tessEdgeFlag(GLboolean flag) {
    (void)flag;
}

GLUtesselator* tesselator() {
    if (!tess) {
        tess = gluNewTess();
        if (!tess)
            return nullptr;
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(tessVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(tessCombine));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        // Everything lies in z = 0; naming the normal spares GLU from
        // guessing it, which fails on degenerate outlines.
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    return tess;
}

} // namespace

namespace kit {

void fillPolygon(const float* xy, int count) {
    fillContours(xy, &count, 1);
}

} // namespace kit

namespace {

// Past this many vertices an outline that is not convex is filled by rows.
const size_t maxTessellatedVertices = 2048;
// GLU's work grows with the vertices times the crossings; past this much
// (some 30 ms of it) the outline is filled by rows. Every outline up to
// 256 vertices stays under it, however it crosses.
const size_t maxTessellationWork = maxTessellatedVertices * maxTessellatedVertices;

bool isConvex(const std::vector<GLdouble>& p, size_t n);
bool crossesMoreThan(const std::vector<GLdouble>& p, const std::vector<size_t>& ends, size_t limit);
void fillByRows(const std::vector<GLdouble>& p, const std::vector<size_t>& ends);
size_t takeFiniteInput(const float* xy, const int* ends, int contours);
// GLU's triangles for tessInput, whole ones only, in triangles.
void tessellateInput(GLUtesselator* t);

// The finite points as floats again, for the fan.
std::vector<float> fanPoints = reserved<float>(2 * 1024);

} // namespace

namespace kit {

void fillContours(const float* xy, const int* ends, int contours) {
    const size_t inputCount = takeFiniteInput(xy, ends, contours);
    if (inputCount < 3)
        return;
    size_t nonEmpty = 0;
    for (size_t c = 0, start = 0; c < tessContourEnds.size(); start = tessContourEnds[c++])
        nonEmpty += tessContourEnds[c] > start;
    if (nonEmpty == 1 && isConvex(tessInput, inputCount)) {
        fanPoints.clear();
        for (size_t i = 0; i < inputCount; ++i)
            fanPoints.insert(fanPoints.end(),
                             {float(tessInput[3 * i]), float(tessInput[3 * i + 1])});
        addFan(fanPoints.data(), int(inputCount));
        return;
    }
    if (inputCount > maxTessellatedVertices ||
        crossesMoreThan(tessInput, tessContourEnds, maxTessellationWork / inputCount)) {
        fillByRows(tessInput, tessContourEnds);
        return;
    }
    if (GLUtesselator* t = tesselator()) {
        tessellateInput(t);
        if (!triangles.empty())
            kit::addTriangles(triangles.data(), int(triangles.size() / 2));
    }
}

} // namespace kit

void ofTessellateContours(const float* xy, const int* ends, int contours,
                          std::vector<float>& points, std::vector<unsigned>& indices) {
    const size_t inputCount = takeFiniteInput(xy, ends, contours);
    if (inputCount < 3)
        return;
    GLUtesselator* t = tesselator();
    if (!t)
        return;
    tessellateInput(t);
    // Each vertex once, the input's first, in their order, then those made
    // where edges cross, as the corners first name them.
    const unsigned first = unsigned(points.size() / 2);
    for (size_t i = 0; i < inputCount; ++i)
        points.insert(points.end(), {float(tessInput[3 * i]), float(tessInput[3 * i + 1])});
    std::vector<unsigned> madeIndex(combineUsed, ~0u);
    for (const GLdouble* p : corners) {
        const GLdouble* base = tessInput.data();
        if (p >= base && p < base + 3 * inputCount) {
            indices.push_back(first + unsigned((p - base) / 3));
            continue;
        }
        size_t made = 0;
        for (size_t c = 0; c < combineChunks.size(); ++c) {
            const GLdouble* chunk = combineChunks[c].get();
            if (p >= chunk && p < chunk + 3 * combineChunkSize) {
                made = c * combineChunkSize + size_t(p - chunk) / 3;
                break;
            }
        }
        if (madeIndex[made] == ~0u) {
            madeIndex[made] = unsigned(points.size() / 2);
            points.insert(points.end(), {float(p[0]), float(p[1])});
        }
        indices.push_back(madeIndex[made]);
    }
}

namespace {

size_t takeFiniteInput(const float* xy, const int* ends, int contours) {
    // GLU's sweep can loop or crash on NaN, and clamps infinities with an
    // error, so such vertices are left out of the fill.
    tessInput.clear();
    tessContourEnds.clear();
    int from = 0;
    for (int c = 0; c < contours; ++c) {
        for (int i = from; i < ends[c]; ++i) {
            float x = xy[2 * i], y = xy[2 * i + 1];
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            tessInput.push_back(x);
            tessInput.push_back(y);
            tessInput.push_back(0.0);
        }
        from = ends[c];
        tessContourEnds.push_back(tessInput.size() / 3);
    }
    return tessInput.size() / 3;
}

void tessellateInput(GLUtesselator* t) {
    triangles.clear();
    corners.clear();
    combineUsed = 0;
    gluTessBeginPolygon(t, nullptr);
    size_t start = 0;
    for (size_t end : tessContourEnds) {
        if (end - start >= 2) {
            gluTessBeginContour(t);
            for (size_t i = start; i < end; ++i)
                gluTessVertex(t, &tessInput[3 * i], &tessInput[3 * i]);
            gluTessEndContour(t);
        }
        start = end;
    }
    gluTessEndPolygon(t);

    // Whole triangles only, in case GLU gave up part way.
    triangles.resize(triangles.size() / 6 * 6);
    corners.resize(triangles.size() / 2);
}

int sign(double v) {
    return (v > 0) - (v < 0);
}

// One contour of n points (x, y, z triples) turning one way throughout and
// once round: its direction's x and y each change sign at most twice.
bool isConvex(const std::vector<GLdouble>& p, size_t n) {
    int turn = 0, xFlips = 0, yFlips = 0, lastDx = 0, lastDy = 0, firstDx = 0, firstDy = 0;
    double px = 0, py = 0;
    bool havePrevious = false;
    for (size_t k = 0; k <= n; ++k) {
        const size_t i = k % n, j = (k + 1) % n;
        const double dx = p[3 * j] - p[3 * i], dy = p[3 * j + 1] - p[3 * i + 1];
        if (dx == 0 && dy == 0)
            continue;
        if (havePrevious) {
            const double cross = px * dy - py * dx;
            if (cross == 0 && px * dx + py * dy < 0)
                return false;
            const int s = sign(cross);
            if (s != 0) {
                if (turn != 0 && s != turn)
                    return false;
                turn = s;
            }
        }
        if (k < n) {
            const int sx = sign(dx), sy = sign(dy);
            if (sx != 0) {
                xFlips += lastDx != 0 && sx != lastDx;
                lastDx = sx;
                firstDx = firstDx ? firstDx : sx;
            }
            if (sy != 0) {
                yFlips += lastDy != 0 && sy != lastDy;
                lastDy = sy;
                firstDy = firstDy ? firstDy : sy;
            }
        }
        px = dx, py = dy;
        havePrevious = true;
    }
    xFlips += lastDx != 0 && firstDx != lastDx;
    yFlips += lastDy != 0 && firstDy != lastDy;
    return xFlips <= 2 && yFlips <= 2;
}

// An edge of the outline as given, with its extent across y.
struct SweepEdge {
    double ax, ay, bx, by, top, bottom;
};

std::vector<SweepEdge> sweepEdges = reserved<SweepEdge>(1024);
std::vector<const SweepEdge*> sweepActive = reserved<const SweepEdge*>(1024);

double orientation(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Each edge's ends strictly on either side of the other: a crossing GLU
// must make a vertex for. Edges meeting at a shared end do not count.
bool cross(const SweepEdge& e, const SweepEdge& f) {
    const double d1 = orientation(e.ax, e.ay, e.bx, e.by, f.ax, f.ay);
    const double d2 = orientation(e.ax, e.ay, e.bx, e.by, f.bx, f.by);
    const double d3 = orientation(f.ax, f.ay, f.bx, f.by, e.ax, e.ay);
    const double d4 = orientation(f.ax, f.ay, f.bx, f.by, e.bx, e.by);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Whether the contours' edges cross one another more than limit times.
// Edges are swept down y so that only those overlapping in y are paired,
// which leaves glyphs and other simple outlines close to linear; the count
// stops at the limit, so an outline crossing everywhere is given up early.
bool crossesMoreThan(const std::vector<GLdouble>& p, const std::vector<size_t>& ends,
                     size_t limit) {
    sweepEdges.clear();
    for (size_t c = 0, start = 0; c < ends.size(); start = ends[c++])
        for (size_t i = start; i < ends[c]; ++i) {
            const size_t j = i + 1 < ends[c] ? i + 1 : start;
            const double ax = p[3 * i], ay = p[3 * i + 1], bx = p[3 * j], by = p[3 * j + 1];
            sweepEdges.push_back({ax, ay, bx, by, std::min(ay, by), std::max(ay, by)});
        }
    std::sort(sweepEdges.begin(), sweepEdges.end(),
              [](const SweepEdge& a, const SweepEdge& b) { return a.top < b.top; });
    sweepActive.clear();
    size_t crossings = 0;
    for (const SweepEdge& e : sweepEdges) {
        const double left = std::min(e.ax, e.bx), right = std::max(e.ax, e.bx);
        for (size_t k = 0; k < sweepActive.size();) {
            const SweepEdge& f = *sweepActive[k];
            if (f.bottom < e.top) {
                sweepActive[k] = sweepActive.back();
                sweepActive.pop_back();
                continue;
            }
            ++k;
            if (std::max(f.ax, f.bx) < left || std::min(f.ax, f.bx) > right)
                continue;
            if (cross(e, f) && ++crossings > limit)
                return true;
        }
        sweepActive.push_back(&e);
    }
    return false;
}

// An edge in window pixels over the pixel rows whose centres it crosses.
struct RowEdge {
    double x0, y0, slope;
    int first, last, dir;
};

std::vector<RowEdge> edges = reserved<RowEdge>(1024);
std::vector<RowEdge> active = reserved<RowEdge>(1024);
std::vector<std::pair<double, int>> crossings = reserved<std::pair<double, int>>(1024);
std::vector<float> spans = reserved<float>(12 * 1024);
std::vector<double> windowPoints = reserved<double>(2 * 1024);

void fillBySortedCrossings(const GLint* vp);
void fillByColumnCounts(const GLint* vp);

// Draws the spans gathered so far once there are many, so they take
// bounded memory however large the window.
void drawSpans(bool all) {
    const size_t chunk = 12 * 8192;
    if (spans.empty() || (!all && spans.size() < chunk))
        return;
    kit::drawInWindow(GL_TRIANGLES, spans.data(), int(spans.size() / 2));
    spans.clear();
}

// The picture is the set of pixels whose centres the non-zero rule puts
// inside the outline under the current transform, which is what GL covers
// for a tessellated fill too; only a centre lying exactly on an edge may
// fall the other way. Each row's covered runs become one rectangle.
void fillByRows(const std::vector<GLdouble>& p, const std::vector<size_t>& ends) {
    const float* mv = kit::currentModelview();
    const float* pr = kit::currentProjection();
    const GLint* vp = kit::currentViewport();
    const size_t n = p.size() / 3;
    windowPoints.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        double clip[4];
        kit::clipOf(mv, pr, p[3 * i], p[3 * i + 1], clip);
        kit::windowOfClip(vp, clip, windowPoints[2 * i], windowPoints[2 * i + 1]);
    }
    const int top = vp[1] + vp[3] - 1;
    edges.clear();
    for (size_t c = 0, start = 0; c < ends.size(); start = ends[c++]) {
        for (size_t i = start; i < ends[c]; ++i) {
            const size_t j = i + 1 < ends[c] ? i + 1 : start;
            const double xa = windowPoints[2 * i], ya = windowPoints[2 * i + 1];
            const double xb = windowPoints[2 * j], yb = windowPoints[2 * j + 1];
            if (!(ya != yb) || !std::isfinite(xa + ya + xb + yb))
                continue;
            const double lo = std::min(ya, yb), hi = std::max(ya, yb);
            // Rows whose centres r + 0.5 satisfy lo <= centre < hi.
            const double first = std::max(std::ceil(lo - 0.5), double(vp[1]));
            const double last = std::min(std::ceil(hi - 0.5) - 1.0, double(top));
            if (first > last)
                continue;
            edges.push_back(
                {xa, ya, (xb - xa) / (yb - ya), int(first), int(last), ya < yb ? 1 : -1});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const RowEdge& a, const RowEdge& b) { return a.first < b.first; });
    if (edges.empty())
        return;
    // Every edge is met once per row it crosses either way; sorting each
    // row's crossings costs a log more per crossing. Once the crossings
    // outnumber the rows' pixels, counting them into their pixel columns
    // is the cheaper of the two, and bounded by the pixels where sorting
    // is not.
    double crossed = 0, lastRow = edges[0].last;
    for (const RowEdge& e : edges) {
        crossed += e.last - e.first + 1;
        lastRow = std::max(lastRow, double(e.last));
    }
    if (crossed > (lastRow - edges[0].first + 1) * (vp[2] + 2.0))
        fillByColumnCounts(vp);
    else
        fillBySortedCrossings(vp);
    drawSpans(true);
}

void addSpan(float x0, float x1, int row) {
    const float y0 = float(row), y1 = float(row + 1);
    spans.insert(spans.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
}

// The first pixel column whose centre lies at or right of x, within the
// viewport's columns and the one past them.
double columnAtOrRightOf(double x, const GLint* vp) {
    return std::clamp(std::ceil(x - 0.5), double(vp[0]), double(vp[0]) + vp[2]);
}

// Edges' crossings of each row sorted along it; each run where the winding
// is not zero becomes one rectangle over the pixels whose centres it
// covers. Its ends are whole pixels: GL would snap a crossing's own x to
// its subpixel grid, which moves it past a centre lying that close.
void fillBySortedCrossings(const GLint* vp) {
    const int top = vp[1] + vp[3] - 1;
    active.clear();
    spans.clear();
    size_t next = 0;
    for (int row = edges[0].first; row <= top; ++row) {
        if (active.empty() && next < edges.size())
            row = std::max(row, edges[next].first);
        while (next < edges.size() && edges[next].first <= row)
            active.push_back(edges[next++]);
        if (active.empty())
            break;
        const double centre = row + 0.5;
        crossings.clear();
        for (size_t k = 0; k < active.size();) {
            if (active[k].last < row) {
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            const RowEdge& e = active[k++];
            crossings.emplace_back(e.x0 + (centre - e.y0) * e.slope, e.dir);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        double from = 0;
        for (const auto& [x, dir] : crossings) {
            const int before = winding;
            winding += dir;
            if (before == 0 && winding != 0)
                from = x;
            else if (before != 0 && winding == 0) {
                const double first = columnAtOrRightOf(from, vp), past = columnAtOrRightOf(x, vp);
                if (first < past)
                    addSpan(float(first), float(past), row);
            }
        }
        drawSpans(false);
    }
}

// Rows taken a band at a time, so the counts stay in cache and each edge
// is visited once a band rather than once a row.
const int bandRows = 32;
std::vector<int> columnCounts = reserved<int>(0);

// Each crossing adds its direction to the first pixel column whose centre
// lies at or right of it, which is where the sorted rows' rectangles start
// and stop covering centres; a running sum along the row is then the
// winding at every pixel centre. The spans run between whole pixels.
void fillByColumnCounts(const GLint* vp) {
    const int width = vp[2], top = vp[1] + vp[3] - 1;
    const double firstColumn = vp[0], pastColumns = double(vp[0]) + width;
    columnCounts.assign(size_t(bandRows) * size_t(width), 0);
    active.clear();
    spans.clear();
    size_t next = 0;
    for (int band = edges[0].first; band <= top; band += bandRows) {
        if (active.empty() && next < edges.size())
            band = std::max(band, edges[next].first);
        const int bandLast = std::min(band + bandRows - 1, top);
        while (next < edges.size() && edges[next].first <= bandLast)
            active.push_back(edges[next++]);
        if (active.empty())
            break;
        for (size_t k = 0; k < active.size();) {
            const RowEdge& e = active[k];
            const int from = std::max(e.first, band), to = std::min(e.last, bandLast);
            int* counts = &columnCounts[size_t(from - band) * size_t(width)];
            for (int row = from; row <= to; ++row, counts += width) {
                // The column is ceil(x - 0.5), worked out once x is known
                // to be in range.
                const double t = e.x0 + (row + 0.5 - e.y0) * e.slope - 0.5;
                if (!(t <= pastColumns - 1.0))
                    continue;
                int column = 0;
                if (t > firstColumn) {
                    const long whole = long(t);
                    column = int(whole + (double(whole) < t)) - vp[0];
                }
                counts[column] += e.dir;
            }
            if (e.last <= bandLast) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
        for (int row = band; row <= bandLast; ++row) {
            int* counts = &columnCounts[size_t(row - band) * size_t(width)];
            int winding = 0, from = 0;
            for (int c = 0; c < width; ++c) {
                const int before = winding;
                winding += counts[c];
                counts[c] = 0;
                if (before == 0 && winding != 0)
                    from = c;
                else if (before != 0 && winding == 0)
                    addSpan(float(vp[0] + from), float(vp[0] + c), row);
            }
            if (winding != 0)
                addSpan(float(vp[0] + from), float(vp[0] + width), row);
            drawSpans(false);
        }
    }
}

} // namespace