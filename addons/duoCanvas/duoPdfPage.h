#pragma once

#include "duoFormat.h"
#include "duoPdfFile.h"

#include <cairo.h>

#include <string>
#include <vector>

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
    // draws on. Open groups are painted onto the page they were opened on.
    void newPage(const std::string& path, const float* rgb);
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
    // Back to the page's own transform.
    void resetTransform();
    void setTypeFace(const std::string& typeFace);

    void pushGroup();
    void popGroup();

    // ---- drawing; fill chooses between filling and stroking ----

    void text(const std::string& text, float x, float y, float size, bool fill);
    void rect(float x, float y, float w, float h);
    // pageWidth and pageHeight: the page an arc too large for cairo is cut
    // to.
    void circle(float x, float y, float radius, float pageWidth, float pageHeight, bool fill);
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
    void popOpenGroups();

    cairo_surface_t* surface;
    cairo_t* cr;
    duoFormat kind;
    duoPdfFile file;
    int openGroups;
    int refusedGroups; // pushes past the nesting limit not yet popped
    std::vector<double*> curvePts;
};
