#pragma once

#include "duoCanvasDevice.h"
#include "duoPage.h"
#include "duoRecording.h"
#include "duoSaveResult.h"

#include <string>

class duoScreenDevice;

// The canvas's file: its recording (duoRecording), with the steps the
// canvas's calls need on the way there. cairo has no rectangle modes, so
// the kit's centre mode becomes a corner; the recording starts, and goes on
// after a new page or a group, in the colour the screen draws with; a
// shape's first vertex moves. What it takes from the kit comes through the
// screen device, which knows whether the kit may be read.
class duoFileDevice : public duoCanvasDevice {
  public:
    explicit duoFileDevice(const duoScreenDevice& screen);

    // A recording of page into fileName, resolved against the data folder.
    // False, with one line on standard error saying why, when the name or
    // the page cannot be recorded; nothing is opened then.
    bool open(const std::string& fileName, const duoPage& page);
    // The first page painted with the kit's background, then the screen's
    // colour and, when one was chosen, the face.
    void start(const std::string& typeFace);
    bool isOpen() const { return recording.isOpen(); }
    // Completes the document, with its "PDF Saved..." line or the line
    // saying why not.
    duoSaveResult save();
    // Lets go of the last document's context and surface.
    void release() { recording.release(); }
    // The next page: page, when given, in the formats that take one.
    void newPage(const duoPage* page);
    void flush() { recording.flush(); }
    cairo_t* context() const { return recording.context(); }

    // ---- duoCanvasDevice ----

    void setColor(const duoRgba& c) override;
    void setFill(bool) override {}
    void setLineWidth(float lineWidth) override;
    void setStrokeStyle(const duoStrokeStyle& style) override;
    void setTypeFace(const std::string& family) override;
    void definePen(int number, const std::string& name, float widthMm) override {
        recording.definePen(number, name, widthMm);
    }
    void selectPen(int number) override { recording.selectPen(number); }

    void pushGroup() override;
    void popGroup() override;

    void translate(float x, float y) override;
    void rotate(float degrees) override;
    // The recording checks, and refuses, in scale itself.
    bool admitsScale(float, float) const override { return true; }
    bool scale(float sx, float sy) override;
    void pushMatrix() override;
    void popMatrix() override;

    // The recording's clips, saved with its transform.
    void clipRect(float x, float y, float w, float h) override;
    void beginClip(bool invert) override;
    void endClip() override;
    void noClip() override;

    void text(const std::string& text, float x, float y, float size, bool fill,
              duoScreenText screenText, duoTextMode textMode) override;
    void rect(float x, float y, float w, float h, bool fill) override;
    void circle(float x, float y, float radius, bool fill, const duoRgba* outline) override;
    void ellipse(float x, float y, float w, float h, bool fill, const duoRgba* outline) override;
    void arc(double x, double y, double radius, double angle1, double angle2, bool fill) override;
    void line(float x1, float y1, float x2, float y2) override;
    void bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                bool fill) override;
    void curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
               bool fill) override;
    void triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool fill) override;
    void image(const ofImage& img, float x, float y, float w, float h, float sx, float sy, float sw,
               float sh) override;

    void beginShape() override;
    void vertex(float x, float y) override;
    void curveVertex(float x, float y) override;
    void bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) override;
    void endShape(bool close, bool fill) override;
    void nextContour(bool close) override;

  private:
    // The recording's source colour becomes the one the screen draws with.
    void colourAsScreen();
    void takePageSize();

    const duoScreenDevice& screen;
    duoRecording recording;
    // The file as the data folder resolved its name.
    std::string path;
    // The page in the surface's units, the box arcs too large for cairo
    // are cut to.
    float width, height;
};
