// Framebuffers and glWindowPos are past GL 1.1, which GL/gl.h declares only
// on request; first, before any header brings GL/gl.h in without it.
#define GL_GLEXT_PROTOTYPES

#include "batched.h"

#include "direct.h"
#include "kitGeometry.h"
#include "measure.h"
#include "ofConstants.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>

#ifndef TWO_PI
#define TWO_PI 6.28318530717958647693
#endif

namespace batched {

namespace {

// The run's primitive. Mode::none stands for an empty run, so flush() returns at once on it, and
// add() can call flush() on a mode change without a special case for the first vertex of a frame.
enum class Mode { none, triangles, lines, glyphs };

// The pending run. Each vertex takes two floats in xy and four bytes in rgba, and a glyph vertex
// two floats in st as well; the arrays must stay in step, since one glDrawArrays walks them by a
// common index. setColor() changes colour, add() appends, flush() draws and empties. Clearing a
// vector keeps its capacity, so after a few large frames the arrays seldom need to grow.
struct Run {
    Mode mode = Mode::none;
    std::vector<float> xy, st;
    std::vector<std::uint8_t> rgba;
    std::uint8_t colour[4] = {255, 255, 255, 255};
    Run() {
        xy.reserve(1 << 18);
        st.reserve(1 << 17);
        rgba.reserve(1 << 18);
    }
};
Run run;

// The atlas: every glyph GLUT draws, each in a cell with its raster point
// at (originX, originY), as alpha.
const int cellWidth = 16, cellHeight = 24, columns = 16, rows = 16;
// Distance from a cell's lower left corner to its glyph's raster point, leaving room for pixels
// left of it and below the baseline. makeAtlas() and text() must use the same values or the text
// shifts.
const int originX = 4, originY = 8;
const int atlasWidth = cellWidth * columns, atlasHeight = cellHeight * rows;
GLuint atlas = 0;
float advance[256];

// Draws the glyphs with GLUT into an offscreen texture, reads them back and uploads their coverage
// as the alpha texture text() samples. Needs a current GL context. The attribute push and pop give
// the caller back its viewport, clear colour, enables and current colour.
void makeAtlas() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLuint target = 0, framebuffer = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlasWidth, atlasHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glViewport(0, 0, atlasWidth, atlasHeight);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The raster colour is taken from the current colour when glWindowPos2i runs, so white has to
    // be set before the loop.
    glColor4f(1, 1, 1, 1);
    for (int c = 0; c < 256; ++c) {
        // Character 65 goes to column 1, row 4: its cell starts at (16, 96) and its raster point
        // is (20, 104).
        glWindowPos2i((c % columns) * cellWidth + originX, (c / columns) * cellHeight + originY);
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
        advance[c] = float(glutBitmapWidth(GLUT_BITMAP_8_BY_13, c));
    }
    std::vector<unsigned char> rgba(size_t(atlasWidth) * atlasHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, atlasWidth, atlasHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The framebuffer binding is not part of the attribute stack, so glPopAttrib() would not bring
    // the window's back.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    std::vector<unsigned char> alpha(size_t(atlasWidth) * atlasHeight);
    // Glyphs are white on cleared black, so the red byte alone tells whether a pixel is covered.
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = rgba[4 * i] ? 255 : 0;
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlasWidth, atlasHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, alpha.data());
    // The default minifying filter wants mipmaps, and without them the texture would be incomplete
    // and not sampled. Nearest also keeps glyph pixels sharp when texels and pixels line up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPopAttrib();
}

// Room for count more vertices of mode, drawing the run first when it is
// of another primitive; returns where their positions go.
float* add(Mode mode, size_t count) {
    if (run.mode != mode)
        flush();
    run.mode = mode;
    // The new vertices' colours are filled in here, so callers write positions alone. The returned
    // pointer holds only until the next add(), which may move the array or, through flush(), empty
    // it.
    const size_t at = run.xy.size();
    run.xy.resize(at + 2 * count);
    const size_t c = run.rgba.size();
    run.rgba.resize(c + 4 * count);
    for (size_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
            run.rgba[c + 4 * i + k] = run.colour[k];
    return &run.xy[at];
}

GLUtesselator* tess = nullptr;
std::vector<GLdouble> tessIn;
std::vector<float> tessOut;
// Room for the vertices GLU asks for where edges cross. It is not resized, because GLU keeps the
// pointers handed out until the polygon ends.
std::vector<GLdouble> combined(3 * 4096);
size_t combinedUsed = 0;

void GLAPIENTRY onVertex(void* data) {
    const GLdouble* p = static_cast<const GLdouble*>(data);
    tessOut.push_back(float(p[0]));
    tessOut.push_back(float(p[1]));
}

void GLAPIENTRY onCombine(GLdouble coords[3], void**, GLfloat*, void** out) {
    GLdouble* p = &combined[3 * (combinedUsed++ % 4096)];
    p[0] = coords[0], p[1] = coords[1], p[2] = 0.0;
    *out = p;
}

// Does nothing, but must be registered: with an edge flag callback set, GLU emits separate
// triangles and no fans or strips, so onVertex() can collect vertices without knowing a primitive
// type.
void GLAPIENTRY onEdgeFlag(GLboolean) {}

// Turns one way throughout and goes round once.
bool convex(const float* xy, int n) {
    // Turning one way is not enough, since a five-pointed star does so while going round twice.
    // Going round once changes the sign of dx at most twice, and of dy likewise; a star with a
    // level edge changes dx four times and is refused.
    int turn = 0, xFlips = 0, yFlips = 0, lastDx = 0, lastDy = 0;
    for (int k = 0; k <= n + 1; ++k) {
        const int i = k % n, j = (k + 1) % n, h = (k + n - 1) % n;
        const float dx = xy[2 * j] - xy[2 * i], dy = xy[2 * j + 1] - xy[2 * i + 1];
        const float px = xy[2 * i] - xy[2 * h], py = xy[2 * i + 1] - xy[2 * h + 1];
        const float cross = px * dy - py * dx;
        // A zero cross product, from a straight corner or a repeated point, has no direction and
        // is passed over.
        const int s = (cross > 0) - (cross < 0);
        if (s != 0) {
            if (turn != 0 && s != turn)
                return false;
            turn = s;
        }
        if (k < n) {
            const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
            xFlips += sx != 0 && lastDx != 0 && sx != lastDx;
            yFlips += sy != 0 && lastDy != 0 && sy != lastDy;
            // Level and upright edges keep the last real direction, so a square's dx of +, 0, -, 0
            // counts as one change.
            lastDx = sx ? sx : lastDx;
            lastDy = sy ? sy : lastDy;
        }
    }
    return xFlips <= 2 && yFlips <= 2;
}

} // namespace

// The arrays are read from client memory during glDrawArrays, so they are cleared after it.
// GL_VERTEX_ARRAY is not enabled here and must already be on.
void flush() {
    if (run.mode == Mode::none)
        return;
    const GLsizei count = GLsizei(run.xy.size() / 2);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, run.rgba.data());
    glVertexPointer(2, GL_FLOAT, 0, run.xy.data());
    if (run.mode == Mode::glyphs) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, atlas);
        // An alpha texture under GL_MODULATE leaves the vertex colour as it is and multiplies its
        // alpha, so one atlas serves text of each colour.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_ALPHA_TEST);
        // Drops the empty texels of a cell, which would otherwise paint a solid box when blending
        // is off.
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, run.st.data());
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
    } else {
        glDrawArrays(run.mode == Mode::lines ? GL_LINES : GL_TRIANGLES, 0, count);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    run.mode = Mode::none;
    run.xy.clear();
    run.rgba.clear();
    run.st.clear();
}

// Applies to vertices added afterwards and does not end the run. Values are cut to a byte, so 256
// becomes 0.
void setColor(int r, int g, int b, int a) {
    run.colour[0] = std::uint8_t(r), run.colour[1] = std::uint8_t(g);
    run.colour[2] = std::uint8_t(b), run.colour[3] = std::uint8_t(a);
}

void fan(const float* xy, int count) {
    if (count < 3)
        return;
    // Four corners give two triangles, 0 1 2 and 0 2 3, hence six vertices.
    float* out = add(Mode::triangles, 3 * size_t(count - 2));
    for (int i = 1; i + 1 < count; ++i, out += 6) {
        out[0] = xy[0], out[1] = xy[1];
        out[2] = xy[2 * i], out[3] = xy[2 * i + 1];
        out[4] = xy[2 * i + 2], out[5] = xy[2 * i + 3];
    }
}

void triangles(const float* xy, int count) {
    // Drops an incomplete last triangle, 7 vertices becoming 6; a partial one would shift the
    // grouping of whatever joins the run next.
    count = count / 3 * 3;
    if (count > 0)
        std::copy(xy, xy + 2 * count, add(Mode::triangles, size_t(count)));
}

void lines(const float* xy, int count) {
    count &= ~1;
    if (count > 0)
        std::copy(xy, xy + 2 * count, add(Mode::lines, size_t(count)));
}

void lineStrip(const float* xy, int count) {
    if (count < 2)
        return;
    float* out = add(Mode::lines, 2 * size_t(count - 1));
    for (int i = 0; i + 1 < count; ++i, out += 4)
        out[0] = xy[2 * i], out[1] = xy[2 * i + 1], out[2] = xy[2 * i + 2], out[3] = xy[2 * i + 3];
}

void lineLoop(const float* xy, int count) {
    lineStrip(xy, count);
    // With two points the closing line would retrace the first, and a translucent colour would
    // show it twice as strong.
    if (count > 2) {
        float* out = add(Mode::lines, 2);
        out[0] = xy[2 * count - 2], out[1] = xy[2 * count - 1], out[2] = xy[0], out[3] = xy[1];
    }
}

void fillPolygon(const float* xy, int count) {
    if (count < 3)
        return;
    if (convex(xy, count))
        return fan(xy, count);
    if (!tess) {
        tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(onVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(onCombine));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    // Sized before the loop that hands out pointers, because GLU keeps them until
    // gluTessEndPolygon() and a later resize could move the array.
    tessIn.resize(3 * size_t(count));
    for (int i = 0; i < count; ++i)
        tessIn[3 * i] = xy[2 * i], tessIn[3 * i + 1] = xy[2 * i + 1], tessIn[3 * i + 2] = 0.0;
    tessOut.clear();
    combinedUsed = 0;
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    for (int i = 0; i < count; ++i)
        gluTessVertex(tess, &tessIn[3 * i], &tessIn[3 * i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    triangles(tessOut.data(), int(tessOut.size() / 2));
}

void text(const std::string& s, float x, float y) {
    if (!atlas) {
        flush();
        makeAtlas();
    }
    // Each glyph's cell in the kit's y-down pixels, its raster point at
    // (x, y): the atlas's rows run upwards, so the cell's foot is t0.
    float px = x - originX;
    const float bottom = y + originY, top = bottom - cellHeight;
    // Taken as unsigned so that bytes above 127 index the upper half of the atlas and of advance,
    // not negative places.
    for (unsigned char c : s) {
        const float s0 = float((c % columns) * cellWidth) / atlasWidth;
        const float t0 = float((c / columns) * cellHeight) / atlasHeight;
        const float s1 = s0 + float(cellWidth) / atlasWidth,
                    t1 = t0 + float(cellHeight) / atlasHeight;
        float* p = add(Mode::glyphs, 6);
        const float x1 = px + cellWidth;
        // For text at (100, 50) the quad spans x 96 to 112 and y 34 to 58, which puts the raster
        // point on (100, 50).
        const float quad[12] = {px, bottom, x1, bottom, x1, top, px, bottom, x1, top, px, top};
        std::copy(quad, quad + 12, p);
        // add() extends positions and colours but not st, so the six texture pairs are appended
        // here, in the quad's vertex order.
        run.st.insert(run.st.end(), {s0, t0, s1, t0, s1, t1, s0, t0, s1, t1, s0, t1});
        // Steps by the glyph's advance and not the cell width, so neighbouring quads may overlap;
        // the alpha test keeps their empty parts from showing.
        px += advance[c];
    }
}

namespace {

const int circleSegments = 72;
struct Ring {
    float xy[2 * circleSegments];
    Ring() {
        for (int i = 0; i < circleSegments; ++i) {
            const double angle = TWO_PI * i / circleSegments;
            xy[2 * i] = float(std::cos(angle));
            xy[2 * i + 1] = float(std::sin(angle));
        }
    }
};
const Ring unit;
// Scratch shared by circles and curves: kit::maxCurveSteps must be at least 71 for a circle's 72
// points to fit, and no curve may take more steps than it.
float points[2 * (kit::maxCurveSteps + 1)];

void curvePoints(int steps, bool fill) {
    if (fill)
        fillPolygon(points, steps + 1);
    else
        lineStrip(points, steps + 1);
}

} // namespace

// Works through the items in order, as blending requires, turning each into triangles, line pairs
// or glyph quads. The closing flush() draws the last run, which no change of primitive would end.
void drawMixed(const std::vector<Item>& items) {
    static std::vector<float> curveRun;
    for (const Item& item : items) {
        setColor(item.r, item.g, item.b, item.a);
        const float* v = item.v;
        const bool fill = item.fill;
        switch (item.kind) {
        case Kind::Rect: {
            const float xy[8] = {v[0],        v[1],        v[0] + v[2], v[1],
                                 v[0] + v[2], v[1] + v[3], v[0],        v[1] + v[3]};
            fill ? fan(xy, 4) : lineLoop(xy, 4);
            break;
        }
        case Kind::Circle:
            for (int i = 0; i < 2 * circleSegments; i += 2) {
                points[i] = v[0] + v[2] * unit.xy[i];
                points[i + 1] = v[1] + v[2] * unit.xy[i + 1];
            }
            fill ? fan(points, circleSegments) : lineLoop(points, circleSegments);
            break;
        case Kind::Line:
            lines(v, 2);
            break;
        case Kind::Triangle:
            fill ? triangles(v, 3) : lineLoop(v, 3);
            break;
        case Kind::Curve: {
            const int steps = kit::catmullRomSteps(v);
            kit::catmullRomPoints(v, steps, 0, points);
            curvePoints(steps, fill);
            break;
        }
        case Kind::Bezier: {
            const int steps = kit::bezierSteps(v);
            kit::bezierPoints(v, steps, 0, points);
            curvePoints(steps, fill);
            break;
        }
        case Kind::Text:
            text(frameTexts[item.text], v[0], v[1]);
            break;
        case Kind::Shape:
            fill ? fillPolygon(v, shapeVertices) : lineLoop(v, shapeVertices);
            break;
        case Kind::CurveShape:
            // The vector is static, so its storage is reused from one curve shape to the next.
            direct::curveRun(v, curveShapeVertices, curveRun);
            fill ? fillPolygon(curveRun.data(), int(curveRun.size() / 2))
                 : lineStrip(curveRun.data(), int(curveRun.size() / 2));
            break;
        }
    }
    flush();
}

} // namespace batched
