// glWindowPos2d is GL 1.4, which GL/gl.h declares only on request; first,
// before any header brings GL/gl.h in without it.
#define GL_GLEXT_PROTOTYPES

#include "direct.h"

#include "kitGeometry.h"
#include "kitStroke.h"
#include "measure.h"
#include "ofConstants.h"
#include "ofGraphics.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>

#ifndef TWO_PI
#define TWO_PI 6.28318530717958647693
#endif

namespace direct {

namespace {

// Seventy-two points put the vertices of a circle 5 degrees apart, and this count sizes both the
// unit ring and the scratch array that circles are scaled into.
const int segments = 72;

// A circle of radius 1 about the origin, worked out once at program start so that drawing a circle
// costs a multiply and an add per coordinate and no trigonometry. Point 18 of the 72, for example,
// is at a quarter turn, about (0, 1). The last point stops one step short of the first, since the
// loop or fan that uses the ring closes it.
struct Ring {
    float xy[2 * segments];
    Ring() {
        for (int i = 0; i < segments; ++i) {
            const double angle = TWO_PI * i / segments;
            xy[2 * i] = float(std::cos(angle));
            xy[2 * i + 1] = float(std::sin(angle));
        }
    }
};
const Ring unit;

// Scratch for one scaled circle, shared by circle() and drawScreenWide(). It can be overwritten as
// soon as draw() returns, because glDrawArrays has read client memory by then.
float points[2 * segments];

// Hands GL a client-side array of packed x, y pairs, with count in vertices and not floats. It
// does not enable GL_VERTEX_ARRAY itself, so that client state has to be on already.
void draw(GLenum mode, const float* xy, int count) {
    glVertexPointer(2, GL_FLOAT, 0, xy);
    glDrawArrays(mode, 0, count);
}

// GLU tessellation into one triangle array.
std::vector<GLdouble> tessIn;
std::vector<float> triangles;
const size_t combineCapacity = 1 << 16;
// Sized in full up front and never grown, because GLU keeps the pointers onCombine gives it until
// the polygon ends and a reallocation would leave them dangling.
std::vector<GLdouble> combined(3 * combineCapacity);
size_t combinedUsed = 0;
GLUtesselator* tess = nullptr;

// GLU hands back the pointer given as vertex data, either into tessIn or into combined. Both hold
// three doubles a vertex, so one cast serves for the two, and z is dropped.
void GLAPIENTRY onVertex(void* data) {
    const GLdouble* p = static_cast<const GLdouble*>(data);
    triangles.push_back(float(p[0]));
    triangles.push_back(float(p[1]));
}

// Called where contour edges cross or points coincide and GLU needs a vertex that was not in the
// input. Only the position matters here, so the neighbouring vertices and their weights are
// ignored.
void GLAPIENTRY onCombine(GLdouble coords[3], void**, GLfloat*, void** out) {
    GLdouble* p = &combined[3 * (combinedUsed++ % combineCapacity)];
    p[0] = coords[0], p[1] = coords[1], p[2] = 0.0;
    *out = p;
}

// Empty, but it has to be registered: with an edge flag callback GLU emits separate triangles
// only, no fans or strips, and onVertex can then append vertices without knowing the primitive.
void GLAPIENTRY onEdgeFlag(GLboolean) {}

// Tessellates one closed contour and draws it as a single triangle array. The tessellator is made
// on the first call and kept, so later calls pay only for their own vertices.
void fillPolygon(const float* xy, int count) {
    if (!tess) {
        tess = gluNewTess();
        gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(onVertex));
        gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(onCombine));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
        // Under the odd rule a region the outline goes round twice stays empty, and one it goes
        // round once or three times is filled.
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        // Giving the normal spares GLU from working out a plane for points that all lie at z = 0.
        gluTessNormal(tess, 0.0, 0.0, 1.0);
    }
    // Resized before any address is taken: gluTessVertex is given pointers into this array, and
    // they must stay valid until gluTessEndPolygon.
    tessIn.resize(3 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        tessIn[3 * i] = xy[2 * i];
        tessIn[3 * i + 1] = xy[2 * i + 1];
        tessIn[3 * i + 2] = 0.0;
    }
    triangles.clear();
    combinedUsed = 0;
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    for (int i = 0; i < count; ++i)
        gluTessVertex(tess, &tessIn[3 * i], &tessIn[3 * i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    // Six floats make a triangle of three vertices, so the division rounds down to whole
    // triangles: 18 floats give 9 vertices.
    draw(GL_TRIANGLES, triangles.data(), int(triangles.size() / 6 * 3));
}

kit::Stroker stroker;
float curveXy[2 * (kit::maxCurveSteps + 1)];

// Whether each outline is drawn under a stencil value of its own, and the
// last value given: a translucent stroke blended once, as a plain GL
// program keeps its triangles from blending twice.
bool strokesOnce = false;
int stencilValue = 0;

// Turns an outline into triangles with the kit's stroker and draws them. With strokesOnce set,
// each stroke gets a new stencil value and passes only where the stencil differs from it; the
// REPLACE set in drawScreenWide() then writes the value, so a pixel covered by two triangles of
// one stroke is blended once, while a later stroke still blends over it.
void stroke(const float* xy, int count, bool closed, float width) {
    stroker.stroke(xy, count, closed, width);
    if (strokesOnce) {
        // The values run from 1 to 255, as an 8-bit stencil can hold, and 0 is left to mean
        // untouched. The 256th stroke clears the buffer and starts again at 1, or it would meet
        // the marks of earlier strokes.
        if (++stencilValue > 255) {
            glClear(GL_STENCIL_BUFFER_BIT);
            stencilValue = 1;
        }
        glStencilFunc(GL_NOTEQUAL, stencilValue, ~0u);
    }
    draw(GL_TRIANGLES, stroker.triangles.data(), int(stroker.triangles.size() / 2));
}

// A curve of some number of steps has one more point than steps. Filling closes it with the chord
// between its ends, while the line strip leaves it open.
void curvePoints(const float* xy, int steps, bool fill) {
    if (fill)
        fillPolygon(xy, steps + 1);
    else
        draw(GL_LINE_STRIP, xy, steps + 1);
}

} // namespace

void setColor(int r, int g, int b, int a) {
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// The fan starts from a point on the rim, with no centre vertex, which works because a circle is
// convex; the same 72 points then serve for the outline too.
void circle(float x, float y, float radius, bool fill) {
    for (int i = 0; i < 2 * segments; i += 2) {
        points[i] = x + radius * unit.xy[i];
        points[i + 1] = y + radius * unit.xy[i + 1];
    }
    draw(fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, points, segments);
}

void rect(float x, float y, float w, float h, bool fill) {
    const float xy[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    draw(fill ? GL_TRIANGLE_FAN : GL_LINE_LOOP, xy, 4);
}

void line(float x1, float y1, float x2, float y2) {
    const float xy[4] = {x1, y1, x2, y2};
    draw(GL_LINES, xy, 2);
}

void triangle(const float* v, bool fill) {
    draw(fill ? GL_TRIANGLES : GL_LINE_LOOP, v, 3);
}

void curve(const float* v, bool fill) {
    const int steps = kit::catmullRomSteps(v);
    kit::catmullRomPoints(v, steps, 0, curveXy);
    curvePoints(curveXy, steps, fill);
}

void bezier(const float* v, bool fill) {
    const int steps = kit::bezierSteps(v);
    kit::bezierPoints(v, steps, 0, curveXy);
    curvePoints(curveXy, steps, fill);
}

void polygon(const float* xy, int count, bool fill, bool close) {
    if (fill)
        fillPolygon(xy, count);
    else
        draw(close ? GL_LINE_LOOP : GL_LINE_STRIP, xy, count);
}

// Flattens a run of Catmull-Rom segments, one for each window of four consecutive points, into a
// single polyline in out. Fewer than four points make no segment and leave out empty.
void curveRun(const float* xy, int count, std::vector<float>& out) {
    out.clear();
    if (count < 4)
        return;
    // One starting point plus the steps of each segment: two segments of 10 and 12 steps need 23
    // points. Both loops must get the same step counts, or the writes would not fit the size set
    // here.
    size_t points = 1;
    for (int i = 0; i + 3 < count; ++i)
        points += size_t(kit::catmullRomSteps(xy + 2 * i));
    out.resize(2 * points);
    float* at = out.data();
    for (int i = 0; i + 3 < count; ++i) {
        // Segments after the first skip their point 0, which is the end of the segment before. In
        // the example above the first writes 11 points and the second 12.
        const int steps = kit::catmullRomSteps(xy + 2 * i), first = i == 0 ? 0 : 1;
        kit::catmullRomPoints(xy + 2 * i, steps, first, at);
        at += 2 * (steps + 1 - first);
    }
}

// glWindowPos takes window coordinates with y upwards, past the matrices, so y is flipped against
// the window height. It also latches the current colour for the bitmaps, so setColor() must come
// first. Each glutBitmapCharacter moves the raster position on to the next glyph.
void text(const std::string& s, float x, float y) {
    glWindowPos2d(x, benchHeight - y);
    for (unsigned char c : s)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
}

// Draws the items in order, since blending makes the order show. Text and the two shape kinds fall
// to the default and draw nothing.
void drawScreen(const std::vector<Item>& items) {
    for (const Item& item : items) {
        setColor(item.r, item.g, item.b, item.a);
        const float* v = item.v;
        switch (item.kind) {
        case Kind::Rect:
            rect(v[0], v[1], v[2], v[3], item.fill);
            break;
        case Kind::Circle:
            circle(v[0], v[1], v[2], item.fill);
            break;
        case Kind::Line:
            line(v[0], v[1], v[2], v[3]);
            break;
        case Kind::Triangle:
            triangle(v, item.fill);
            break;
        case Kind::Curve:
            curve(v, item.fill);
            break;
        case Kind::Bezier:
            bezier(v, item.fill);
            break;
        default:
            break;
        }
    }
}

// Strokes the outline of each item whatever its fill flag says, and skips text and shapes. With
// once set it also owns the stencil test for the call: it clears the buffer and the counter
// together, and puts the test, operation and function back to GL's defaults afterwards.
void drawScreenWide(const std::vector<Item>& items, float width, bool once) {
    strokesOnce = once;
    if (once) {
        glClear(GL_STENCIL_BUFFER_BIT);
        stencilValue = 0;
        glEnable(GL_STENCIL_TEST);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    for (const Item& item : items) {
        setColor(item.r, item.g, item.b, item.a);
        const float* v = item.v;
        switch (item.kind) {
        case Kind::Rect: {
            const float xy[8] = {v[0],        v[1],        v[0] + v[2], v[1],
                                 v[0] + v[2], v[1] + v[3], v[0],        v[1] + v[3]};
            stroke(xy, 4, true, width);
            break;
        }
        case Kind::Circle:
            for (int i = 0; i < 2 * segments; i += 2) {
                points[i] = v[0] + v[2] * unit.xy[i];
                points[i + 1] = v[1] + v[2] * unit.xy[i + 1];
            }
            stroke(points, segments, true, width);
            break;
        case Kind::Line:
            stroke(v, 2, false, width);
            break;
        case Kind::Triangle:
            stroke(v, 3, true, width);
            break;
        case Kind::Curve: {
            const int steps = kit::catmullRomSteps(v);
            kit::catmullRomPoints(v, steps, 0, curveXy);
            stroke(curveXy, steps + 1, false, width);
            break;
        }
        case Kind::Bezier: {
            const int steps = kit::bezierSteps(v);
            kit::bezierPoints(v, steps, 0, curveXy);
            stroke(curveXy, steps + 1, false, width);
            break;
        }
        default:
            break;
        }
    }
    if (once) {
        glDisable(GL_STENCIL_TEST);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_ALWAYS, 0, ~0u);
    }
}

// Source-over blending, as cairo composites by default, and the same 0.5 line width that Page
// gives its context.
void blendAsRecording(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glLineWidth(0.5f);
    } else {
        glDisable(GL_BLEND);
    }
}

Page::Page(const std::string& path, int w, int h)
    : Page(cairo_pdf_surface_create(path.c_str(), w, h)) {}

// Takes over the caller's reference to the surface. The background is painted before anything
// else, and the font face is chosen once, so drawMixed() only has to set a size.
Page::Page(cairo_surface_t* made) : surface(made), cr(cairo_create(made)) {
    cairo_set_line_width(cr, 0.5);
    const float* bg = ofBgColorPtr();
    cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

Page::~Page() {
    // Finishing writes out the rest of the document while the context is still there. The context
    // and this object each hold a reference to the surface, and both are then dropped.
    cairo_surface_finish(surface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// A page after cairo_show_page starts blank, so the background is painted again. The save and
// restore keep the caller's source colour from being replaced by it.
void nextPage(cairo_t* cr) {
    cairo_show_page(cr);
    cairo_save(cr);
    const float* bg = ofBgColorPtr();
    cairo_set_source_rgb(cr, bg[0], bg[1], bg[2]);
    cairo_paint(cr);
    cairo_restore(cr);
}

StreamFile::StreamFile(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}

StreamFile::~StreamFile() {
    if (file != nullptr)
        std::fclose(file);
}

// The write callback cairo streams the document through, with the StreamFile as closure. A file
// that failed to open or a short write is reported as an error, which cairo keeps as the surface's
// status.
cairo_status_t StreamFile::write(void* closure, const unsigned char* data, unsigned int length) {
    std::FILE* file = static_cast<StreamFile*>(closure)->file;
    if (file == nullptr || std::fwrite(data, 1, length, file) != length)
        return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

namespace {

// The surface keeps the address of file, not a copy, so file must stay in place until the surface
// is finished.
cairo_surface_t* svgSurface(StreamFile& file, int w, int h) {
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(StreamFile::write, &file, w, h);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_USER);
    return surface;
}

} // namespace

// The file has to be constructed before the page and outlive it, because finishing the surface
// still writes through the file. The members' declaration order decides that, not the order of
// this list.
SvgPage::SvgPage(const std::string& path, int w, int h)
    : file(path), page(svgSurface(file, w, h)) {}

// Both calls also clear the current path, so the next item starts with an empty one.
void finishFill(cairo_t* cr, bool fill) {
    if (fill)
        cairo_fill(cr);
    else
        cairo_stroke(cr);
}

// Draws each item through cairo and, when screen is true, through GL as well, in the same order.
// With screen false no GL call is made, so it can run for a page alone.
void drawMixed(cairo_t* cr, const std::vector<Item>& items, bool screen) {
    static std::vector<float> run;
    // One sixth turns a Catmull-Rom segment into a Bezier: each control point lies a sixth of the
    // way along the chord between its end point's neighbours. For x values 0, 6, 12, 18 the curve
    // runs from 6 to 12 with controls at 6 + 12/6 = 8 and 12 - 12/6 = 10.
    const float k = 0.16666667f;
    for (const Item& item : items) {
        if (screen)
            setColor(item.r, item.g, item.b, item.a);
        cairo_set_source_rgba(cr, item.r / 255.0, item.g / 255.0, item.b / 255.0, item.a / 255.0);
        const bool fill = item.fill;
        const float* v = item.v;
        switch (item.kind) {
        case Kind::Rect:
            if (screen)
                rect(v[0], v[1], v[2], v[3], fill);
            cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
            finishFill(cr, fill);
            break;
        case Kind::Circle:
            if (screen)
                circle(v[0], v[1], v[2], true);
            // Without a new sub-path cairo_arc would draw a line from any current point to the
            // start of the arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, v[0], v[1], v[2], 0, TWO_PI);
            finishFill(cr, fill);
            break;
        case Kind::Line:
            if (screen)
                line(v[0], v[1], v[2], v[3]);
            cairo_move_to(cr, v[0], v[1]);
            cairo_line_to(cr, v[2], v[3]);
            cairo_stroke(cr);
            break;
        case Kind::Triangle:
            if (screen)
                triangle(v, fill);
            cairo_move_to(cr, v[0], v[1]);
            cairo_line_to(cr, v[2], v[3]);
            cairo_line_to(cr, v[4], v[5]);
            finishFill(cr, fill);
            break;
        case Kind::Curve:
            if (screen)
                curve(v, fill);
            cairo_move_to(cr, v[2], v[3]);
            cairo_curve_to(cr, v[2] + (v[4] - v[0]) * k, v[3] + (v[5] - v[1]) * k,
                           v[4] + (v[2] - v[6]) * k, v[5] + (v[3] - v[7]) * k, v[4], v[5]);
            finishFill(cr, fill);
            break;
        case Kind::Bezier:
            if (screen)
                bezier(v, fill);
            cairo_move_to(cr, v[0], v[1]);
            cairo_curve_to(cr, v[2], v[3], v[4], v[5], v[6], v[7]);
            finishFill(cr, fill);
            break;
        case Kind::Text:
            cairo_translate(cr, v[0], v[1]);
            cairo_set_font_size(cr, v[2]);
            cairo_text_path(cr, frameTexts[item.text].c_str());
            // Painted under the transform the text was placed from, as the
            // canvas does: a stroke then needs no pen mapped through the
            // translation, and an SVG gets page coordinates, not a
            // transform per text.
            cairo_identity_matrix(cr);
            // Cairo stored the outline in device space when the path was made, so resetting the
            // matrix does not move it. The reset also keeps the translations of successive texts
            // from adding up, and drops any transform the caller had set.
            finishFill(cr, fill);
            if (screen)
                text(frameTexts[item.text], v[0], v[1]);
            break;
        case Kind::Shape:
            if (screen)
                polygon(v, shapeVertices, fill, true);
            cairo_new_path(cr);
            cairo_move_to(cr, v[0], v[1]);
            for (int i = 1; i < shapeVertices; ++i)
                cairo_line_to(cr, v[2 * i], v[2 * i + 1]);
            cairo_close_path(cr);
            finishFill(cr, fill);
            break;
        case Kind::CurveShape:
            if (screen) {
                // The static buffer keeps its capacity from one item to the next, so repeated runs
                // seldom allocate.
                curveRun(v, curveShapeVertices, run);
                polygon(run.data(), int(run.size() / 2), fill, false);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, v[2], v[3]);
            // The curve passes from the second point to the last but one; the outer two only shape
            // its ends. With 6 points, i goes from 1 to 3 and gives three segments, each reading
            // the four points from p on.
            for (int i = 1; i + 2 < curveShapeVertices; ++i) {
                const float* p = v + 2 * (i - 1);
                cairo_curve_to(cr, p[2] + (p[4] - p[0]) * k, p[3] + (p[5] - p[1]) * k,
                               p[4] + (p[2] - p[6]) * k, p[5] + (p[3] - p[7]) * k, p[4], p[5]);
            }
            finishFill(cr, fill);
            break;
        }
    }
}

} // namespace direct
