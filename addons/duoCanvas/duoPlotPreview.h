#pragma once

#include "duoKitDevice.h"
#include "duoPage.h"
#include "duoPlotter.h"
#include "duoRecording.h"
#include "ofDevice.h"

#include <string>
#include <vector>

// The window's preview of a plot (duoCanvas::setScreenPreview): attached
// to the kit as any device is, it plots each frame's drawing on a plotter
// page kept in memory (a duoRecording drawn by a duoKitDevice, as a
// recorder's file would be), and at the frame's end draws the window again
// with the plot's lines, each pen's in its colour and width on the paper,
// and the pen's moves in the air as thin dotted lines over them. That
// drawing is raw GL after the kit's, so it reaches the window alone, never
// a recording.
class duoPlotPreview : public ofBaseDevice {
  public:
    duoPlotPreview();
    ~duoPlotPreview() override;

    duoPlotPreview(const duoPlotPreview&) = delete;
    duoPlotPreview& operator=(const duoPlotPreview&) = delete;

    // A preview of a plot on page (its fit, pens and options), or why
    // not; the window's own size in points when page is not fitted.
    std::string start(const duoPage& page);
    // The figures of the last frame shown.
    const duoSaveResult& figures() const { return lastFigures; }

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
    void clear(const float* rgba) override;
    void frameStarted(const float* background, bool cleared) override;
    void definePen(int number, const char* name, float widthMm) override;
    void frameEnded() override;

  private:
    // The lines over the window, cleared to background first.
    void draw(const std::vector<duoPlotPenLines>& pens, const float* background) const;

    duoRecording recording;
    duoKitDevice device;
    duoSaveResult lastFigures;
};
