/*
 * Draws a few shapes and a string on a canvas that records them to a plotter SVG, and expects the
 * save to succeed. It also prints the plot's figures and saves the window as an image.
 */
#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "readDocument.h"
#include "recordingFixture.h"

#include <gtest/gtest.h>

namespace {
class Plot : public RecordingTest {};

TEST_F(Plot, Smoke) {
    beginFrame();
    duoCanvas canvas;
    // The page takes the window's size in points, so one pixel is one point.
    canvas.begin("smoke.svg", duoPage::points(screenWidth(), screenHeight()).plotter());
    canvas.setColor(255, 0, 0);
    canvas.rect(20, 20, 200, 120);
    canvas.setColor(0, 0, 255);
    canvas.circle(180, 120, 60);
    canvas.noFill();
    canvas.setLineWidth(1);
    canvas.setColor(0, 160, 0);
    canvas.line(10, 200, 300, 10);
    canvas.fill();
    canvas.setColor(0, 0, 0);
    canvas.drawString("Plot", 40, 230, 40);
    const duoSaveResult r = canvas.end();
    EXPECT_TRUE(r) << r.reason;
    std::printf("%s", duoPlotFiguresText(r).c_str());
    captureFrame().save(dataFile("window.png"));
    std::system(("cp " + dataFile("smoke.svg") + " /tmp/smoke.svg; cp " + dataFile("window.png") + " /tmp/window.png").c_str());
}
}
