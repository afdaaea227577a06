#pragma once

#include "duoAtomicFile.h"
#include "duoClipArea.h"
#include "duoFormat.h"
#include "duoImage.h"
#include "duoImageSurfaces.h"
#include "duoPage.h"
#include "duoRgba.h"
#include "duoSaveResult.h"

#include <cairo.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class duoDevicePath;
class duoPlotCapture;
struct duoPlotPenLines;
struct duoPlotFigures;

// A duoCanvas recording, in the format its file name asks for (duoFormat):
// the cairo context and surface, the file they write to, the open groups
// and the collected curve points. Every value cairo cannot take is kept
// out here, in one place: cairo puts its
// context in an error state on a non-finite transform, an ill-formed UTF-8
// string or a font too large to scale, and that silently drops the rest of
// the recording; other values spoil the page or never finish. The canvas
// calls it only while a recording is open. Each call holds the recording's
// lock, which is what lets the exit-time save finish a document another
// thread is drawing into.
class duoRecording {
  public:
    duoRecording();
    ~duoRecording();

    duoRecording(const duoRecording&) = delete;
    duoRecording& operator=(const duoRecording&) = delete;

    // ---- the document ----

    // A new document on page writing to path, of the format its name asks
    // for; the handles of the last one must have been released. Returns
    // why the page cannot be recorded in that format ("" when it can), and
    // then nothing is opened and nothing is written.
    std::string open(const std::string& path, const duoPage& page);
    duoFormat format() const { return kind; }
    // What the file is called in messages: its format's name ("PDF"), or
    // a plot's.
    const char* formatName() const;
    // The page in the surface's own units: points, or pixels for PNG.
    double deviceWidth() const { return deviceW; }
    double deviceHeight() const { return deviceH; }
    // The page's placement of the drawing (its fit and a raster's
    // resolution): drawing units to the surface's.
    const cairo_matrix_t& placement() const { return pageTransform; }
    // rgba 0-1: opaque, or left transparent where the format holds alpha
    // (PNG) and rgba[3] is 0.
    void paintBackground(const float* rgba);
    // Ends the page and starts the next, painted with rgba, in a format that
    // holds pages; in one that does not, says so on standard error and
    // draws on. Open groups are painted onto the page they were opened on;
    // true when there were any (the source is then the last of them).
    // The next page is of size next, with its fit, when one is given and
    // the format takes pages of their own size; one that cannot be recorded
    // is refused on a line of standard error and the page keeps its size.
    bool newPage(const std::string& path, const float* rgba, const duoPage* next = nullptr);
    // Finishes the document and puts the file in place. On any failure the
    // previous file is kept and one line on standard error names the file
    // and says why, which the result holds as its reason.
    duoSaveResult complete(const std::string& path);
    // complete, then the format's "PDF Saved..." line (its name in
    // duoFormats) on standard output once the file is in place.
    duoSaveResult save(const std::string& path);
    // Between an open that succeeded and the document's completion.
    bool isOpen() const { return isRecording.load(std::memory_order_acquire); }
    // Lets go of cairo's context and surface (of a completed document).
    void release();
    void flush();
    // The context of the current or last document, or null. Whoever draws
    // into it directly holds lock() meanwhile.
    cairo_t* context() const { return cr; }
    std::unique_lock<std::recursive_mutex> lock() const {
        return std::unique_lock<std::recursive_mutex>(inUse);
    }

    // ---- a plotter page's plot ----

    // A plot of page (a plotter page) kept in memory, for the window's
    // preview: no file, nothing saved at exit; takePlotFrame gives what
    // was drawn since the last and starts the next afresh.
    std::string openPreview(const duoPage& page);
    std::vector<duoPlotPenLines> takePlotFrame(duoSaveResult& figures);
    // Whether the document is a plot: every fill and stroke then goes to
    // its plotter, and nothing is painted.
    bool plots() const { return plot != nullptr; }
    // Pens, checked by the caller (kit::penRefusal): number's name and
    // width; the pen what follows is drawn with (0: by its colour). Nothing
    // outside a plot.
    void definePen(int number, const std::string& name, double widthMm);
    void selectPen(int number);
    // Says once a document that its plot leaves out what (an image, a
    // blend mode); nothing outside a plot.
    void refuseInPlot(const std::string& what);
    // The current path filled or stroked with the context's state, as
    // every call of the recording's own does: painted, or in a plot taken
    // by its plotter. For those who draw into context() directly.
    void paintPath(bool fill);

    // ---- state ----

    void setLineWidth(float lineWidth);
    // Stroke styles in the kit's values (OF_LINE_CAP_*: butt 0, round 1,
    // square 2; OF_LINE_JOIN_*: mitre 0, round 1, bevel 2), the mitre limit
    // and a dash pattern in user units (count 0: solid). A value cairo
    // cannot take (kitMath.h's rules) is refused with one line and false,
    // the file keeping the last good one: cairo's context would otherwise
    // fall into an error state and lose the recording.
    bool setLineCap(int cap);
    bool setLineJoin(int join);
    bool setMiterLimit(float limit);
    bool setLineDash(const float* pattern, int count, float offset);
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

    // asText: filled text is shown as text in the file (cairo embeds the
    // glyphs it uses as a font); stroked text, and all text otherwise, is
    // the glyphs' outlines.
    void text(const std::string& text, float x, float y, float size, bool fill, bool asText);
    void rect(float x, float y, float w, float h, bool fill);
    // pageWidth and pageHeight: the page an arc too large for cairo is cut
    // to. An outline, when given, strokes the same circle again in its
    // colour, the source staying as it was.
    void circle(float x, float y, float radius, float pageWidth, float pageHeight, bool fill,
                const duoRgba* outline);
    // Centred on (x, y), w wide and h tall, by the same rules as circle.
    void ellipse(float x, float y, float w, float h, float pageWidth, float pageHeight, bool fill,
                 const duoRgba* outline);
    void arc(double x, double y, double radius, double angle1, double angle2, float pageWidth,
             float pageHeight, bool fill);
    void line(float x1, float y1, float x2, float y2);
    void bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                bool fill);
    void curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
               bool fill);
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool fill);
    // The source rectangle (sx, sy, sw, sh, in the image's pixels) of img
    // drawn into the rectangle (x, y, w, h) under the transform, as the
    // window draws it with tint: never resampled, each image held once in
    // the document however often it is drawn. A call with a value that is
    // not finite, a size of zero, an empty source or a placement past
    // cairo's reach draws nothing.
    void image(const duoImage& img, const duoImageTint& tint, float x, float y, float w, float h,
               float sx, float sy, float sw, float sh);

    // ---- shapes ----

    // One path for every mix of vertex kinds, the window's (docs/API.md,
    // duoCanvas::beginShape): the shape's first point moves and every later
    // one draws on from the last; a Bezier vertex with no point before it
    // moves to its end; a run of curve vertices becomes joined Beziers from
    // its second point to its last but one, drawn on from the last point
    // with a line to that second point, when the next vertex of another
    // kind or endShape ends the run.
    void beginShape();
    void vertex(float x, float y);
    void bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3);
    void addCurvePoint(float x, float y);
    void endShape(bool close, bool fill);
    // Ends the contour (closed when close, the curve run first) and the
    // next point moves: a subpath of its own, filled with the others by
    // the non-zero rule.
    void nextContour(bool close);

    // ---- clipping (duoRecordingClip.cpp) ----
    // Each clip intersects the one before, in the surface's units as the
    // transform current then places it, with cairo's clip; none is left
    // after newPage. What cairo cannot take (a rectangle not finite) is
    // refused in silence: the caller says so.

    // The rectangle under the transform.
    void clipRect(float x, float y, float w, float h);
    // The polygon of count points xy in the surface's units (convex: a
    // rectangle under any transform).
    void clipPolygon(const duoClipPoint* xy, int count);
    // The paths the drawing calls make from here to endClip become the
    // clip, each as filled by the non-zero rule (a stroke's path as its
    // fill's), instead of being drawn; invert: everything but them.
    // beginClip while one is open, and endClip with none, are ignored.
    void beginClip(bool invert);
    void endClip();
    bool collectingClip() const { return bCollectingClip; }
    // The context's path, in the surface's units whatever the matrix, into
    // the open clip, then emptied: for a device drawing into the context
    // itself (duoKitDevice).
    void collectClipShape();
    // No clip, and none brought back by popClip for the pushes before.
    void noClip();
    void pushClip();
    // The clip of the matching push; with none left, unchanged.
    void popClip();
    // The clip as polygons in the surface's units (duoClipArea.h), for an
    // output that must apply it to its geometry itself: false, and nothing
    // set, when nothing is clipped.
    bool clipRegion(duoClipPolygons& region);

  private:
    // One clip: a path in the surface's units and the rule it is filled by.
    struct ClipStep {
        std::shared_ptr<cairo_path_t> path;
        cairo_fill_rule_t rule;
    };
    // The step intersected with cairo's clip, the context's matrix, rule and
    // path (an open shape's) left as they were.
    void applyClip(const ClipStep& step);
    // cairo's clip made again from the steps.
    void reapplyClip();
    // The context's path under the identity, emptied.
    std::shared_ptr<cairo_path_t> takeDevicePath(bool flat);
    void endClipChange();

    // A document still open when the process exits is saved, and says so,
    // as end() would, once the thread drawing into it is between calls; one
    // whose call does not end within a bound (a thread stopped in one) is
    // said to be lost, the old file kept. One open at quick_exit, which runs no cleanup, is said to
    // be lost. abort() runs nothing: its documents are lost in silence, the old file kept
    // (duoAtomicFile).
    static void saveOpenDocumentsAtExit();
    static void sayOpenDocumentsLostAtQuickExit();
    void startRecording(const std::string& path);
    // The backend's surface for page, placed, and its plot's capture if
    // it has one.
    void startSurface(const duoPage& page);
    void stopRecording();
    // Asks the backend whether the page may go to the surface; once one
    // may not, the document is lost and each page is emptied before it goes.
    void checkPageCanBeShown();

    void finish(bool fill);
    // Text holding newlines or tabs, run by run (duoTextRuns), through use:
    // cairo_show_text or cairo_text_path.
    void textRuns(const std::string& text, void (*use)(cairo_t*, const char*));
    // Whether the user-space box may reach the page under m.
    bool boxMayShow(const cairo_matrix_t& m, double x0, double y0, double x1, double y1) const;
    bool popOpenGroups();
    // A primitive inside an open shape is drawn alone, as on screen: the
    // shape's path is set aside for it and taken up again after.
    cairo_path_t* setShapeAside();
    // The path of one primitive, emptied.
    duoDevicePath& startPath();
    void takeUpShape(cairo_path_t* shape);
    void clearCurvePoints();
    // The collected curve points into the path, and the run ended.
    void endCurveRun();
    // The shape's next point: a move for its first, a line after.
    void shapePoint(double x, double y);

    // The page's size and placement checked for the format, or why not.
    std::string placementOf(const duoPage& page, cairo_matrix_t& placement, double& w,
                            double& h) const;

    cairo_surface_t* surface;
    cairo_t* cr;
    // The drawing's coordinates to the surface's: the fit and a raster's
    // resolution, under everything drawn; the identity on a page of points.
    cairo_matrix_t pageTransform;
    double deviceW, deviceH;
    duoFormat kind;
    // Where the formats differ: kind's, from duoFormats.
    const duoBackend* backend;
    duoAtomicFile file;
    int openGroups;
    int refusedGroups; // pushes past the nesting limit not yet popped
    std::vector<double*> curvePts;
    // The transform the curve points are in: the one at the run's first,
    // which a point given under another is brought into.
    cairo_matrix_t curveFrame;
    // Between beginShape and endShape.
    bool shapeOpen;
    // Whether the open shape has a point yet, which the next one draws on
    // from.
    bool shapeHasPoint;
    std::vector<cairo_matrix_t> savedTransforms;
    // A primitive's path and the open shape's, in device units.
    std::unique_ptr<duoDevicePath> onePath;
    std::unique_ptr<duoDevicePath> shapePath;
    // The document's images.
    duoImageSurfaces images;
    // Read by the canvas's thread while the exit-time save may write it.
    std::atomic<bool> isRecording;
    std::string recordingPath;
    // Held by every call into cr and by the exit-time save; recursive, as
    // calls make others (newPage pops groups).
    mutable std::recursive_mutex inUse;
    // What quick_exit says of this document, made while it can be.
    std::string lostLine;
    // Why a page could not be handed to the surface, once one could not.
    std::string pageLost;

    // The clips in force, in order; the count of them at each pushClip not
    // yet popped, and at each group's push; the shapes of the clip being
    // made.
    std::vector<ClipStep> clipSteps;
    std::vector<size_t> savedClips;
    std::vector<unsigned long> groupClipChanges;
    std::vector<std::shared_ptr<cairo_path_t>> clipShapes;
    bool bCollectingClip = false;
    bool bInvertClip = false;
    // Counts changes of the clip, so a group's pop knows whether cairo's
    // restore took one away.
    unsigned long clipChanges = 0;
    // On a plotter page: what the surface's capture takes instead of
    // painting (owned by the surface); null otherwise.
    duoPlotCapture* plot;
};
