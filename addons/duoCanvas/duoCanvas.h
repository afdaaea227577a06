#pragma once

#include "ofMain.h"

#include "duoPage.h"
#include "duoRecorder.h"
#include "duoRgba.h"
#include "duoSaveResult.h"
#include "duoVersion.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/// How drawString's text is held in the file: as the glyphs' outlines (a
/// drawing, the same in every reader), or as text in the font, embedded as
/// the subset the file uses, which readers can search, select and copy.
/// Text drawn with noFill is outlines either way: its stroke is a drawing.
enum class duoTextMode { outlines, text };

/// How drawString draws on screen: the kit's 8 x 13 bitmap font (upright,
/// size and face ignored), or the outlines of the chosen family at the size
/// asked for, turned and scaled with the transform, as the file has them.
enum class duoScreenText { bitmap, outlines };

// cairo's own declaration of its context, for getCairoPtr: an app that
// uses the context includes <cairo.h> itself.
typedef struct _cairo cairo_t;

/// The stroke style of both outputs: cap and join as the kit's constants,
/// the mitre limit, and the dash pattern (empty: solid) with its offset.
struct duoStrokeStyle {
    int cap = OF_LINE_CAP_BUTT;
    int join = OF_LINE_JOIN_MITER;
    float miterLimit = 10.0f;
    std::vector<float> dash;
    float dashOffset = 0.0f;
};

class duoCanvasDevice;
class duoFileDevice;
class duoScreenDevice;
class duoPlotPreview;

/// A 2D drawing context with two outputs: every call draws on screen at
/// once through the kit and, between begin() and end(), is mirrored into a
/// vector PDF made with cairo (or an SVG, PostScript, EPS or PNG file, by
/// the name's extension). Window pixels and PDF points are the same
/// numbers: origin top-left, y down. Outside a recording only the screen
/// sees a call; state calls are kept for the next recording.
class duoCanvas {
  public:
    /// Idle, drawing enabled, filling, bitmap screen text, outline file
    /// text. The destructor completes a recording still open, with its
    /// line, and releases cairo.
    duoCanvas();
    ~duoCanvas();

    /// A canvas owns its recording, so it is not copied.
    duoCanvas(const duoCanvas&) = delete;
    duoCanvas& operator=(const duoCanvas&) = delete;

    /// Opens a recording of a w x h point page (pixels for a PNG) into
    /// fileName, resolved against the data folder. The name's extension, in
    /// any case, picks the document: .svg, .ps, .eps or .png; any other name
    /// records a PDF. outputFormat is kept but chooses nothing. The page is
    /// painted with the kit's background colour, then takes the screen's
    /// colour and the canvas's font and line width. A recording still open
    /// is ended first as end() ends it, with its own line ("PDF Saved..." or
    /// the line saying why it failed). Screen: alpha blending on until end.
    /// Errors, each on one line of standard error with nothing recorded: an
    /// empty name, a name holding NUL, a page of no area or past a format's
    /// limit. Messages print names with control characters escaped.
    void begin(std::string fileName, int w, int h, int outputFormat);
    /// The same on page: a paper or a size in points, millimetres or inches,
    /// the drawing fitted to it or not, and a raster's resolution. A page no
    /// format can hold, or this one cannot (a PNG past its pixel limit), is
    /// refused on one line of standard error, and nothing is recorded.
    void begin(std::string fileName, const duoPage& page);
    /// Completes the document; prints "PDF Saved..." (or "SVG Saved...",
    /// "PS Saved...", "EPS Saved...", "PNG Saved...") once the file is whole
    /// and has taken its name. On any failure one line on standard error
    /// names the file and the reason, and the old file stays as it was.
    /// A recording never ended is completed the same way, with its line, by
    /// the destructor or at exit(); at quick_exit() one line says it was
    /// left unsaved; abort() loses it in silence. Screen: blending back as
    /// the app had it before begin.
    /// The result is true once the file is saved, and holds the path it
    /// was saved to; on failure it is false and its reason is the one the
    /// line on standard error gives. With no recording open end() prints
    /// nothing and returns false, the reason saying so.
    duoSaveResult end();
    /// Between a begin that opened its file and the end (or the next
    /// begin) that completes it.
    bool isRecording() const;
    /// In a PDF or PostScript recording, ends the page and starts the next,
    /// of the same size, painted with the kit's background colour; colour,
    /// line width, font and transform carry over, and open groups are
    /// painted onto the page they belong to first. Does nothing while idle,
    /// and in a one-page format (SVG, EPS, PNG) says so on standard error
    /// and draws on on the same page.
    void newPage();
    /// The same, the next page being page (its size and fit) in PDF and
    /// PostScript; in a one-page format the page is not changed.
    void newPage(const duoPage& page);

    /// With drawing disabled the canvas records only: it makes no GL call
    /// and reads or writes nothing of the kit's state. What the file takes
    /// from the kit (the background new pages are painted with, the
    /// rectangle mode, the data path, the colour a recording starts in) is
    /// taken once, by disableDraw, and kept until drawing is enabled again;
    /// so call it on the thread that runs the kit, and the canvas can then
    /// record on another. The colour, fill, line width and transform set
    /// while disabled are the canvas's own, and enableDraw hands them to the
    /// kit, so the screen goes on as the file does. With no screen at all
    /// (ofHasScreen() false) the canvas likewise only records, whatever
    /// enableDraw says, and takes what the file needs from the kit as it
    /// goes.
    void enableDraw();
    void disableDraw();

    /// The width of strokes on both outputs, scaled with the transform.
    /// Screen: wider than a device pixel, drawn as triangles with the
    /// file's geometry (its caps, joins and dashes); otherwise a GL line.
    void setLineWidth(float lineWidth);

    /// Stroke styles on both outputs, with cairo's meaning (the kit's
    /// ofSetLineCap ... ofNoLineDash): the caps of open outlines and of
    /// dashes, the joins, the mitre limit (at least 1; 10 by default), and
    /// a dash pattern in drawing units (on, off ...) started offset into
    /// it, continuing along each outline through its corners; a zero
    /// length with round caps is a dot. A value no output could take (a
    /// limit below 1 or not a number; a pattern with a negative or
    /// non-number length, all zeros, or longer than 64) is refused with
    /// one line on standard error, both outputs keeping the last good one.
    /// Saved by pushStyle, and handed to each recording begin starts.
    void setLineCap(ofLineCap cap);
    void setLineJoin(ofLineJoin join);
    void setMiterLimit(float limit);
    void setLineDash(const std::vector<float>& pattern, float offset = 0);
    void noLineDash();
    const duoStrokeStyle& getStrokeStyle() const { return strokeStyle; }

    /// Circles get an outline in this colour on both outputs (components
    /// 0-255); noStroke (or its old spelling noStoke) takes it away.
    void setStrokeColor(float r, float g, float b, float a);
    void setStrokeColor(ofColor& c);
    /// For temporaries: setStrokeColor(ofColor(255, 0, 0)).
    void setStrokeColor(const ofColor& c);
    /// No outline on the circles that follow.
    void noStoke();
    /// The same as noStoke(), under the spelling users look for.
    void noStroke();

    /// Whether the shapes that follow are filled or outlined, on both
    /// outputs alike; line is always a stroke.
    void noFill();
    void fill();

    /// The colour of what follows, on both outputs: 0xRRGGBB (opaque), an
    /// ofColor, or components 0-255 (limited to that range).
    void setColor(int hexColor);
    void setColor(ofColor& c);
    /// For temporaries: setColor(ofColor(255, 0, 0)).
    void setColor(const ofColor& c);
    /// Red, green, blue and alpha, 0-255.
    void setColor(int r, int g, int b, int a);
    /// Opaque: setColor(r, g, b, 255).
    void setColor(int r, int g, int b);

    /// Groups, not clips: despite the name, nothing drawn between the two is
    /// clipped, on either output (to clip, use clipRect or beginClip and
    /// endClip below). Drawing between the two is composed apart in the
    /// file, then painted whole, which shows as the screen's drawing as it
    /// comes. A pop leaves
    /// the file's colour, transform, line width and font as the canvas has
    /// them; a pop without a push is ignored, and groups open at end are
    /// painted, innermost first. Groups nest 64 deep (2 in PostScript and
    /// EPS): a push past that is refused on one line of standard error, its
    /// drawing goes into the group around it and its pop is ignored.
    void pushClippingGroup();
    void popClippingGroup();

    /// Move, turn (degrees, clockwise on screen) and scale the transform of
    /// both outputs, in the same order; line widths scale with it. A
    /// non-finite value, or a scale by zero, is ignored on both. So is a
    /// scale after which the transform (the page's fit and resolution
    /// included, in the file) would stretch a length more than 65,536
    /// times or shrink an area below 2^-32 of itself, where an arc could
    /// no longer be drawn to a tenth of a pixel, or squeeze one direction
    /// more than 2^32 times against another, where a stroke takes cairo
    /// seconds: the first such scale of a
    /// recording (or, with none, of the canvas) says so in one line on
    /// standard error, the later ones are ignored in silence.
    void translate(float x, float y);
    void rotate(float angle);
    void scale(float sx, float sy);
    /// Saves the transform of both outputs; popMatrix restores the one the
    /// matching push saved, and a pop without one changes nothing.
    void pushMatrix();
    void popMatrix();

    /// Writes out what the file has pending; clears nothing on screen.
    void clear();

    /// The family is kept for the screen whenever it is set; the file takes
    /// it only while recording. A name that is not UTF-8 is repaired as
    /// text is.
    void setTypeFace(std::string typeFace);
    /// How drawString draws on screen; bitmap unless set.
    void setScreenText(duoScreenText mode);
    /// Kept across recordings; outlines unless set.
    void setTextMode(duoTextMode mode);
    /// Text with the left end of its baseline at (x, y), size points high in
    /// the file; taken as UTF-8, ill-formed bytes becoming U+FFFD. A newline
    /// starts a line at the font's height below the last (the bitmap's 13
    /// pixels on a bitmap screen), and a tab goes on to the next multiple of
    /// eight spaces' advance (eight cells on a bitmap screen).
    void drawString(std::string text, float x, float y, float size);

    /// Shapes on both outputs, filled or outlined by fill() and noFill().
    /// rect follows the kit's rectangle mode (corner or centre).
    void rect(float x, float y, float w, float h);
    /// With a stroke colour set, also its outline (unfilled: that outline
    /// alone). A negative radius draws the circle of its size. Circles and
    /// ellipses are drawn in the window within a tenth of a device pixel of
    /// the file's, whatever the radius and transform (not at the kit's
    /// circle resolution), and their outlines are closed all round.
    void circle(float x, float y, float radius);
    /// Centred on (x, y), w wide and h tall; filled and outlined as circle is.
    void ellipse(float x, float y, float w, float h);
    /// From angle1 to angle2 in radians, clockwise on the page; filled
    /// across the chord. Any finite angles finish (more than two turns are
    /// drawn as one or two); non-finite values draw nothing.
    void arc(double x, double y, double radius, double angle1, double angle2);
    /// Always a stroke.
    void line(float x1, float y1, float x2, float y2);
    /// A cubic Bezier from the first point to the last.
    void bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    /// The Catmull-Rom segment from the second point to the third.
    void curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    /// An outline has three edges.
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3);

    /// An image on both outputs, under the transform, its pixels multiplied
    /// by the colour (white leaves them as they are) and blended by its
    /// alpha and theirs: at (x, y) at its own size, w x h, or only the part
    /// sw x sh from (sx, sy) of its pixels into w x h (negative w or h
    /// mirror it), by the kit's rectangle mode (corner or centre) as rect. The window draws it with
    /// the image's own smoothing (nearest or linear), and the file holds its pixels as they are,
    /// never resampled, once per document however often it is drawn: a
    /// JPEG drawn in white is its own bytes in PDF, PostScript and SVG, a
    /// PNG's own bytes are the SVG's, and the smoothing is the PDF's
    /// /Interpolate and the SVG's image-rendering. Tinted, the tinted
    /// pixels go in instead (docs/FORMATS.md). An empty image, a size that
    /// is zero or not finite, or an empty source rectangle draws nothing.
    void image(const ofImage& img, float x, float y);
    void image(const ofImage& img, float x, float y, float w, float h);
    void image(const ofImage& img, float x, float y, float w, float h, float sx, float sy, float sw,
               float sh);

    /// A shape of many vertices, filled by the non-zero rule or outlined
    /// (closed when bClose), one path on both outputs for any mix of
    /// vertex kinds, the kit's: the first point moves and each later one
    /// draws on from the last. Each vertex is placed by the transform
    /// current when it is given (a vertex, rotate(60), a vertex, ... makes
    /// a turtle's polygon); the outline's width follows the transform at
    /// endShape. A run of curve vertices becomes joined Beziers from its
    /// second point to its last but one: after other vertices a line joins
    /// their last point to the run's second, and a vertex or Bezier vertex
    /// after the run draws on from its last but one. A Bezier vertex with
    /// no point before it moves to its end point (x3, y3). beginShape
    /// starts afresh, as endShape leaves nothing behind, curve vertices of
    /// an unended shape included. A primitive drawn before endShape is
    /// drawn alone and the shape goes on.
    void beginShape();
    /// Left open unless bClose.
    void endShape(bool bClose = false);
    void vertex(float x, float y);
    void curveVertex(float x, float y);
    void bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3);

    /// Ends the shape's contour (closed when bClose) and starts another of
    /// the same shape: filled, all its contours together by the non-zero
    /// rule, so one wound against the one round it is a hole, on both
    /// outputs; outlined, each on its own. A run of curve vertices ends
    /// with its contour. Outside a shape it does nothing.
    void nextContour(bool bClose = false);

    /// The same scale along x and y.
    void scale(float s);

    /// Saves the canvas's style (colour, fill, line width, the circles'
    /// stroke colour or none, type face, screen text and file text modes,
    /// circle resolution); popStyle puts back the one the matching push
    /// saved, on both outputs, and a pop without one changes nothing. The
    /// transform is not part of it (pushMatrix).
    void pushStyle();
    void popStyle();

    /// Sides of the circles and ellipses the screen draws (3 ... 1024, as
    /// the kit keeps them). The default, ofDefaultCircleResolution, draws
    /// the round shape itself, within a tenth of a device pixel of the
    /// file's; any other draws the polygon, as the kit's circles are. The
    /// file's circles, ellipses and arcs are always the round shapes
    /// themselves, so with a resolution of a few sides the screen shows a
    /// polygon the file does not. Arcs stay round on both.
    void setCircleResolution(int resolution);
    /// Clipping on both outputs: what follows shows only inside the clip.
    /// Each clip intersects the one before it and is placed by the
    /// transform current when it is made; pushMatrix saves the clip and
    /// popMatrix brings back the one its push saw, so a clip made inside a
    /// push ends with it. newPage and a new recording start unclipped, and
    /// newPage ends the screen's clip too (and the file's in a one-page
    /// format, which draws on), so both go on alike. The screen
    /// clips in the kit's stencil buffer (ofClipRect, ofBeginClip), the
    /// file with cairo's clip, in every format. pushClippingGroup does not
    /// clip: these do.
    /// clipRect: the rectangle from the corner (x, y), w wide and h tall,
    /// whatever the rectangle mode. One not finite is refused on one line
    /// of standard error, the clip as it was.
    void clipRect(float x, float y, float w, float h);
    /// The shapes and primitives drawn up to endClip are not drawn but make
    /// the clip: their filled area together, each shape by the non-zero
    /// rule, filled or not (a line adds nothing); with invert, everything
    /// but that area. beginClip while one is begun, and endClip with none,
    /// are refused on one line of standard error; one still begun at end()
    /// or newPage is ended there, end() saying so.
    void beginClip(bool invert = false);
    void endClip();
    /// No clip from here on, on both outputs; the clips the pushes before it
    /// saved are ended too, so their pops bring none back.
    void noClip();
    /// Plotter pens: what follows is drawn with pen number (1 ... 1000),
    /// called name and widthMm wide on the paper, whatever its colour, in a
    /// recording on a plotter page (duoPage::plotter) and, through the
    /// kit's ofSetPen while drawing on screen, in the kit's recorders and
    /// the window's preview.
    /// Until then, and after setPenByColor, each colour is a pen of its
    /// own, numbered in the order the colours are first drawn with. A
    /// number out of range or a width not above 0 is refused with one line
    /// on standard error, and the pen stays as it was. Kept across
    /// recordings, as the colour is.
    void setPen(int number, const std::string& name, float widthMm);
    void setPenByColor();

    /// The window shows the plot of what the kit draws (the canvas's
    /// drawing among it) instead of the drawing: at each frame's end the
    /// window is drawn again with the lines the pens would draw on page, a
    /// plotter page (its paper, fit, pens and duoPlot options; the
    /// window's size in points when it is not fitted), each pen's lines in
    /// its colour at its width, the pen's moves in the air dotted over
    /// them. Each frame is plotted on its own. Recordings, the kit's and
    /// the canvas's, hold the drawing, never the preview. A page no plot can
    /// be made on is refused with one line on standard error, and the
    /// window shows the drawing.
    void setScreenPreview(const duoPage& page);
    /// On: the window's size in points, plotted with the default options;
    /// off: the window shows the drawing again.
    void setScreenPreview(bool on);
    bool isScreenPreview() const;
    /// The figures of the last frame the preview showed (bPlotted false
    /// while there is none).
    duoSaveResult screenPreviewFigures() const;

    /// The cairo context of the current or last recording, or null.
    cairo_t* getCairoPtr();

  private:
    // The user's style, once: each device is handed what a call needs of
    // it. output is the format begin was given, read by nothing else.
    int output;
    bool bOutput;
    duoRgba colour;
    bool bFill;
    float strokeSize;
    ofColor strokeColor;
    bool bStroke;
    std::string typeFace;
    duoScreenText screenText;
    duoTextMode textMode;
    duoStrokeStyle strokeStyle;
    void sendStrokeStyle();
    // pushMatrix calls not yet popped: a pop past them changes nothing on
    // either output.
    size_t pushedMatrices;
    // Whether a scale past what arcs can be drawn under was refused, and
    // said, since the last begin.
    bool bScaleRefusalSaid;
    // The pens named so far, and the one drawn with (0: by colour), for
    // each recording from its begin.
    struct NamedPen {
        std::string name;
        float widthMm;
    };
    std::map<int, NamedPen> pens;
    int pen = 0;
    // The window's preview of the plot, attached to the kit while on.
    std::unique_ptr<duoPlotPreview> preview;

    // The style as pushStyle saved it, innermost last, and the circle
    // resolution the screen is given.
    struct Style {
        duoRgba colour;
        bool bFill;
        float strokeSize;
        ofColor strokeColor;
        bool bStroke;
        std::string typeFace;
        duoScreenText screenText;
        duoTextMode textMode;
        int circleResolution;
        duoStrokeStyle strokeStyle;
    };
    std::vector<Style> savedStyles;
    int circleResolution = ofDefaultCircleResolution;

    // The screen, drawn through the kit, and the file, while recording;
    // each keeps its own transform and state.
    std::unique_ptr<duoScreenDevice> screen;
    std::unique_ptr<duoFileDevice> file;
    // The devices each call goes to, in order: the file (while bOutput),
    // then the screen.
    std::vector<duoCanvasDevice*> devices;

    // Between beginClip and endClip, and the pushes not yet popped at
    // beginClip: a pop past them ends the clip.
    bool bClipOpen = false;
    bool bClipInvert = false;
    size_t clipPushes = 0;
    // The begun clip ended on every device, before end or newPage.
    void endOpenClip();
};
