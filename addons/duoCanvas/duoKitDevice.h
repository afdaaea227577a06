#pragma once

#include "duoArc.h"
#include "ofDevice.h"

#include <cairo.h>

#include <string>
#include <vector>

class duoRecording;

// The kit's drawing as a file holds it: every call the kit hands its
// devices, drawn into a duoRecording's cairo context under the page's
// placement times the call's modelview, as the window shows it. The
// recording is the device's alone while it is attached: each call sets the
// matrix, source and line width it needs, so nothing carries over between
// calls but the page. Every value cairo cannot take is kept out here, by
// duoRecording's own guards (duoArc.h): a call under a modelview that is not
// finite draws nothing, a path past cairo's range is cut to the page, a
// stroke too wide for the page is drawn as wide as covers it.
class duoKitDevice : public ofBaseDevice {
  public:
    explicit duoKitDevice(duoRecording& recording);
    ~duoKitDevice() override;

    duoKitDevice(const duoKitDevice&) = delete;
    duoKitDevice& operator=(const duoKitDevice&) = delete;

    // A document was opened on the recording, writing to path (for the
    // messages of the pages it starts). pagePerFrame: each frame the kit
    // starts after one has been drawn on this page goes on a page of its
    // own; otherwise a frame the window clears clears the page.
    void startDocument(const std::string& path, bool pagePerFrame);
    // The recording started a page of its own accord (newPage): the next
    // frame may draw on it.
    void pageStarted();

    void ellipse(const ofDeviceStyle& s, const float* m, float cx, float cy, float rx,
                 float ry) override;
    void rect(const ofDeviceStyle& s, const float* m, float x, float y, float w, float h) override;
    void line(const ofDeviceStyle& s, const float* m, float x1, float y1, float x2,
              float y2) override;
    void triangle(const ofDeviceStyle& s, const float* m, const float* xy) override;
    void bezier(const ofDeviceStyle& s, const float* m, const float* xy) override;
    void curve(const ofDeviceStyle& s, const float* m, const float* xy) override;
    void shape(const ofDeviceStyle& s, const float* m, const float* xy, const int* ends,
               const bool* closed, int contours) override;
    void bitmapText(const ofDeviceStyle& s, const ofBitmapGlyph* glyphs, int count,
                    const ofBitmapFont& font) override;
    void image(const ofDeviceStyle& s, const float* m, const ofDeviceImage& img, float x, float y,
               float w, float h, float sx, float sy, float sw, float sh) override;
    void clear(const float* rgba) override;
    void frameStarted(const float* background, bool cleared) override;
    // In a plot, the pen's name and width from now on.
    void definePen(int number, const char* name, float widthMm) override;

    // Clipping, by the recording's clips: the calls between beginClip and
    // endClip are collected as its shapes, filled whatever their style.
    void clipRect(const float* m, float x, float y, float w, float h) override;
    void beginClip(bool invert) override;
    void endClip() override;
    void noClip() override;
    void pushClip() override;
    void popClip() override;

  private:
    // Whether a call with this style fills: a clip's shapes always do.
    bool fills(const ofDeviceStyle& s) const;
    // What a stroke is drawn with: the pen's matrix (no translation) and
    // width under it, and how far in the surface's units the stroke reaches
    // from its path, for the cut of paths past cairo's range.
    struct Pen {
        cairo_matrix_t matrix;
        double width;
        double reach;
        // Pen units per drawing unit, which dash lengths are given in.
        double dashScale;
    };

    // Readies the context for one call drawn with m, filled or not: false,
    // and nothing to draw, when no document is open or the call cannot show
    // (a modelview that is not finite, a pen the surface cannot take).
    // The context then has an empty path and the identity matrix.
    bool startCall(const ofDeviceStyle& s, const float* m, bool fill);
    // One call of a single path: under the recording's lock, started,
    // built by build through moveTo and its kin, added and painted.
    template <class Build>
    void drawPath(const ofDeviceStyle& s, const float* m, bool fill, Build build);
    // An empty path, under the identity, for the call's next path.
    void startPath(bool fill);
    // The call's path, built since startCall, filled or stroked in s.
    void paint(const ofDeviceStyle& s, bool fill);
    void setSource(const ofDeviceStyle& s);
    void setStrokeStyle(const ofDeviceStyle& s);
    bool penOf(const ofDeviceStyle& s, const float* m);

    // The call's path, its points taken through toDevice into the
    // surface's units, then added to the context whole or, past cairo's
    // range, cut to the page.
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void curveTo(float x1, float y1, float x2, float y2, float x3, float y3);
    void closePath();
    void addPath(bool fill);
    // The window's own polygon of an ellipse at the style's resolution.
    void addPolygon(float cx, float cy, float rx, float ry, int segments);
    // The true ellipse, or false when the transform is too stretched for
    // cairo to draw arcs under it.
    bool addTrueEllipse(float cx, float cy, float rx, float ry, bool fill);

    duoRecording& recording;
    cairo_t* cr;
    std::string path;
    bool bPagePerFrame;
    // Whether a frame has been, or is being, drawn on the page.
    bool bPageInUse;

    // The call being drawn.
    cairo_matrix_t toDevice;
    Pen pen;
    enum Op { moveOp, lineOp, curveOp, closeOp };
    std::vector<Op> ops;
    std::vector<double> points;
    duoDevicePath checked;
    // The window's unit circle at the resolution last drawn.
    std::vector<float> unitCircle;
    int unitCircleResolution;
};
