#pragma once

#include "duoFormat.h"
#include "duoPdfFile.h"

#include <cairo.h>

#include <string>
#include <vector>

// A colour on the 0-255 scale, as the canvas and the kit hold colours.
struct duoRgba {
    int r, g, b, a;
};

// The PDF side of a duoCanvas recording, whatever format the document is
// (PDF by default; SVG, PostScript, EPS or PNG by the file name): the cairo
// context and surface, the file they write to, the open groups and the
// collected curve points. Every
// value cairo cannot take is kept out here, in one place: cairo puts its
// context in an error state on a non-finite transform, an ill-formed UTF-8
// string or a font too large to scale, and that silently drops the rest of
// the recording; other values spoil the page or never finish. The canvas
// calls it only while a recording is open.
class duoPdfPage {
  public:
    duoPdfPage();
    ~duoPdfPage();

    duoPdfPage(const duoPdfPage&) = delete;
    duoPdfPage& operator=(const duoPdfPage&) = delete;

    // ---- the document ----

    // A new document of w x h points (pixels for PNG) writing to path, of
    // the format its name asks for; the handles of the last one must have
    // been released.
    void open(const std::string& path, int w, int h);
    duoFormat format() const { return kind; }
    void paintBackground(const float* rgb);
    // Ends the page and starts the next, painted with rgb, in a format that
    // holds pages; in one that does not, says so on standard error and
    // draws on. Open groups are painted onto the page they were opened on;
    // true when there were any (the source is then the last of them).
    bool newPage(const std::string& path, const float* rgb);
    // Finishes the document and puts the file in place. On any failure the
    // previous file is kept and one line on standard error names the file
    // and says why.
    bool complete(const std::string& path);
    // Lets go of cairo's context and surface (of a completed document).
    void release();
    void flush();
    // The context of the current or last document, or null.
    cairo_t* context() const { return cr; }

    // ---- state ----

    void setLineWidth(float lineWidth);
    void setColor(int r, int g, int b, int a);
    void translate(float x, float y);
    void rotate(float degrees);
    // False, and the transform unchanged, for a scale cairo could not
    // invert the transform after.
    bool scale(float sx, float sy);
    void pushTransform();
    // The transform of the matching push; past the pushes of this document,
    // the page's own.
    void popTransform();
    void setTypeFace(const std::string& typeFace);

    void pushGroup();
    // True when a group was painted; the transform, line width and font are
    // then those before the pop, and the source is the group.
    bool popGroup();

    // ---- drawing; fill chooses between filling and stroking ----

    void text(const std::string& text, float x, float y, float size, bool fill);
    void rect(float x, float y, float w, float h, bool fill);
    // pageWidth and pageHeight: the page an arc too large for cairo is cut
    // to. An outline, when given, strokes the same circle again in its
    // colour, the source staying as it was.
    void circle(float x, float y, float radius, float pageWidth, float pageHeight, bool fill,
                const duoRgba* outline);
    void arc(double x, double y, double radius, double angle1, double angle2, float pageWidth,
             float pageHeight, bool fill);
    void line(float x1, float y1, float x2, float y2);
    void bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                bool fill);
    void curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
               bool fill);
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool fill);

    // ---- shapes ----

    void beginShape();
    // The first vertex of a shape moves, the others draw a line.
    void vertex(float x, float y, bool first);
    // Nothing right after beginShape: a Bezier needs a point to start from.
    void bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3, bool first);
    void addCurvePoint(float x, float y);
    void clearCurvePoints();
    // curves: the collected curve points become the shape's path.
    void endShape(bool curves, bool close, bool fill);

  private:
    void finish(bool fill);
    bool popOpenGroups();
    // A primitive inside an open shape is drawn alone, as on screen: the
    // shape's path is set aside for it and taken up again after.
    cairo_path_t* setShapeAside();
    void takeUpShape(cairo_path_t* shape);

    cairo_surface_t* surface;
    cairo_t* cr;
    duoFormat kind;
    duoPdfFile file;
    int openGroups;
    int refusedGroups; // pushes past the nesting limit not yet popped
    std::vector<double*> curvePts;
    // Between beginShape and endShape.
    bool shapeOpen;
    std::vector<cairo_matrix_t> savedTransforms;
};
