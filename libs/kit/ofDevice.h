#pragma once

#include <cstddef>
#include <string>

/// Devices: where the kit's drawing goes. Every drawing call of the kit
/// (ofRect, ofCircle, ofEndShape, ofDrawBitmapString, ofClear ...) is
/// handed, in the order the calls come, to the window's own GL device and
/// to each device attached with ofAttachDevice, with the kit's style and
/// transform as they are when the call is made. A device that writes a
/// file (the canvas addon's duoRecorder) attaches itself for as long as it
/// records; the kit knows nothing of what a device does with the calls.
///
/// Coordinates are the drawing's own; the modelview m (16 floats, column by
/// column, as GL holds it) takes them to window pixels, origin top-left, y
/// down, as the kit's screen setup projects them. Only its plane part is
/// used: x' = m[0] x + m[4] y + m[12], y' = m[1] x + m[5] y + m[13]. Raw GL
/// that bypasses the kit (its own projection, glBegin ...) reaches the
/// window only. With no screen (ofSetupHeadless, or no setup at all) the
/// calls reach the attached devices alone, and the kit keeps the modelview
/// and its stack itself, the window being the projection all the same.

/// The style a call is drawn with. Colour components are 0-1.
struct ofDeviceStyle {
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool bFill = true;
    /// In drawing units, scaled by the transform. The window draws a width
    /// of at most one device pixel as a one-pixel GL line, and a wider one
    /// as cairo strokes it, with the caps, joins and dashes below.
    float lineWidth = 1.0f;
    /// Off, a translucent colour replaces what is under it (the window
    /// shows it opaque); on, it is blended over it (source over).
    bool bBlending = false;
    /// Segments of the kit's circles and ellipses, 3 ... 1024; the default
    /// (ofDefaultCircleResolution) stands for the round shape itself.
    int circleResolution = 72;

    // ---- pens, for a plotter ----
    /// The plotter pen a call is drawn with, as ofSetPen chose it (1 ...
    /// ofMaxPen); 0: the pen of the call's colour.
    int pen = 0;

    /// Stroke styles, with cairo's meaning: lineCap an OF_LINE_CAP_*,
    /// lineJoin an OF_LINE_JOIN_*; a join is mitred while 1 / sin(theta / 2)
    /// (theta the angle between the segments) is at most miterLimit, else
    /// bevelled. dash: dashCount lengths (on, off, on ...) in drawing
    /// units, started dashOffset into the pattern and continued along the
    /// whole outline through its corners; null (and 0) for a solid line.
    /// The kit hands only patterns cairo takes: no length negative or not
    /// a number, not all zero, a limit of at least 1.
    int lineCap = 0;  // OF_LINE_CAP_BUTT
    int lineJoin = 0; // OF_LINE_JOIN_MITER
    float miterLimit = 10;
    const float* dash = nullptr;
    int dashCount = 0;
    float dashOffset = 0;
};

const int ofDefaultCircleResolution = 72;

/// The kit's 8 x 13 bitmap font as the window draws it: one cell of
/// cellWidth x cellHeight coverage bytes (0 or 255, rows from the top) for
/// each of the 256 byte values, cell c starting at cells + c * cellWidth *
/// cellHeight. cells is null where there is no GL context to read the font
/// from (no screen): the glyphs still come, with their bytes and places,
/// and cellWidth and cellHeight still give the cells' size; a device with
/// no such font of its own leaves them out.
struct ofBitmapFont {
    const unsigned char* cells = nullptr;
    int cellWidth = 0;
    int cellHeight = 0;
};

/// One glyph of a bitmap string: its byte, and the top-left corner of its
/// cell in window pixels (whole pixels, y down). Bitmap text is placed in
/// the window, upright and unscaled; only its start is transformed. The
/// glyph's own point, the left end of its baseline, is (x + 4, y + 16):
/// where the window drew it, at whole pixels. A newline starts a line 13
/// pixels lower and is no glyph.
struct ofBitmapGlyph {
    unsigned char c;
    int x, y;
};

// -- images --------------------------------------------------------------

/// What a device needs of an image (ofImage::getDeviceImage). pixels: RGBA,
/// 8 bits a component, straight (not premultiplied) alpha, rows from the
/// top, width * 4 bytes a row. encoded and encodedSize: the bytes of the
/// file the image was loaded from while the pixels are exactly that file's,
/// untouched (null, 0 once they are changed or when they came from
/// elsewhere), and mimeType their kind, "image/jpeg" or "image/png" (null
/// with them). id is unique in the process for these pixels and changes
/// whenever they do, so a device may keep one copy of each image however
/// often it is drawn. smooth: scaled linearly, or nearest (pixel art).
/// cmyk: the source was a CMYK JPEG, converted to RGB on loading, so its
/// own bytes hold other colours than the pixels.
struct ofDeviceImage {
    const unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    const unsigned char* encoded = nullptr;
    size_t encodedSize = 0;
    const char* mimeType = nullptr;
    unsigned long long id = 0;
    bool smooth = true;
    bool cmyk = false;
};

/// A drawing device. Every call carries the style and modelview it is
/// drawn with; nothing is left for the device to track.
class ofBaseDevice {
  public:
    virtual ~ofBaseDevice() = default;

    /// Centred on (cx, cy) with radii rx and ry (their magnitudes count),
    /// filled or outlined as s.bFill says; a circle when rx == ry. Drawn
    /// in the window as a polygon of s.circleResolution sides.
    virtual void ellipse(const ofDeviceStyle& s, const float* m, float cx, float cy, float rx,
                         float ry) = 0;
    /// A rectangle from the corner (x, y), w wide and h tall (either may be
    /// negative): the rectangle mode is already applied.
    virtual void rect(const ofDeviceStyle& s, const float* m, float x, float y, float w,
                      float h) = 0;
    /// Always a stroke, whatever s.bFill.
    virtual void line(const ofDeviceStyle& s, const float* m, float x1, float y1, float x2,
                      float y2) = 0;
    /// xy: three points; outlined along its three edges.
    virtual void triangle(const ofDeviceStyle& s, const float* m, const float* xy) = 0;
    /// xy: four points. bezier: the cubic from the first to the last;
    /// curve: the Catmull-Rom segment from the second to the third. Filled,
    /// each closes along its chord (non-zero rule); outlined, it is open.
    virtual void bezier(const ofDeviceStyle& s, const float* m, const float* xy) = 0;
    virtual void curve(const ofDeviceStyle& s, const float* m, const float* xy) = 0;
    /// A shape of contours, already flattened to points: contour i holds
    /// the points from ends[i - 1] (0 for the first) up to ends[i], and
    /// closed[i] says whether its outline joins its last point to its
    /// first. Filled, all contours together by the non-zero rule (a fill
    /// closes every contour); outlined, each of two or more points.
    virtual void shape(const ofDeviceStyle& s, const float* m, const float* xy, const int* ends,
                       const bool* closed, int contours) = 0;
    /// Bitmap text in s.color: each glyph's set cells, in window pixels.
    virtual void bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                            const ofBitmapFont& font) = 0;
    /// ofClear: the whole frame drawn so far becomes rgba (0-1).
    virtual void clear(const float* rgba) = 0;
    /// A new frame of the loop starts, before the app's draw; cleared: the
    /// window was cleared to background (0-1), as it is while the
    /// background is auto.
    virtual void frameStarted(const float* background, bool cleared) = 0;

    // ---- clipping ----
    // The clip every later call is drawn inside, until it changes: each
    // clip intersects the one before, in window pixels, as placed by the
    // modelview current when it is made. A new frame starts unclipped.
    // By default each does nothing (ofDevice.cpp), so a device that does
    // not clip need not know of them.

    /// The rectangle from the corner (x, y), w wide and h tall, under m.
    virtual void clipRect(const float* m, float x, float y, float w, float h);
    /// The shape and primitive calls up to endClip make the clip instead of
    /// being drawn: together their filled area (each by the non-zero rule,
    /// outlines and all, a line adding none), or with invert everything
    /// but that area. They never nest: the kit ends one before another.
    virtual void beginClip(bool invert);
    virtual void endClip();
    /// No clip from here on, and none brought back by the pops of the
    /// pushes made before it.
    virtual void noClip();
    /// At ofPushMatrix and ofPopMatrix: popClip brings back the clip the
    /// matching pushClip saw; one with no push left changes nothing.
    virtual void pushClip();
    virtual void popClip();
    // ---- pens, for a plotter, and the frame's end ----
    /// ofSetPen: pen number (1 ... ofMaxPen) is called name and draws
    /// widthMm wide on the paper; the calls after it carry its number in
    /// ofDeviceStyle::pen. Both are checked before any device hears of them.
    virtual void definePen(int number, const char* name, float widthMm) {
        (void)number;
        (void)name;
        (void)widthMm;
    }
    /// The app's draw() of a frame has returned and the kit's drawing of it
    /// has reached GL; the window shows it next. Raw GL drawn here reaches
    /// the window alone (a plot's preview draws over the frame here).
    virtual void frameEnded() {}
    // -- images ----------------------------------------------------------
    /// The source rectangle (sx, sy, sw, sh), in the image's pixels from
    /// its top-left, of img drawn into the rectangle (x, y, w, h) under m,
    /// each pixel tinted by s.color (multiplied, alpha too), blended over
    /// what is under it when s.bBlending, else replacing it. w, h, sw and
    /// sh are finite and non-zero, and the source lies within the image
    /// (to a float's rounding).
    virtual void image(const ofDeviceStyle& s, const float* m, const ofDeviceImage& img, float x,
                       float y, float w, float h, float sx, float sy, float sw, float sh);
};

/// Hands the kit's drawing to device as well, from the next call on, until
/// ofDetachDevice; attaching one already attached changes nothing. A device
/// attached is told at once of every pen ofSetPen has named (definePen).
/// The device is not owned, and must be detached before it is destroyed.
void ofAttachDevice(ofBaseDevice* device);
void ofDetachDevice(ofBaseDevice* device);
