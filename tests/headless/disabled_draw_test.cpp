// A canvas with drawing disabled, in a program with a window: it records
// every call and leaves the screen alone, GL's state, the frame and the
// kit's state all as the app had them; enableDraw hands the kit what was
// set meanwhile.

#include "canvasChecks.h"
#include "readDocument.h"
#include "duoCanvas.h"
#include "everyCall.h"
#include "glScreen.h"
#include "ofMain.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// What of GL and of the kit a canvas could reach.
struct Seen {
    std::array<float, 16> modelview, projection;
    std::array<float, 4> colour, clearColour;
    float lineWidth;
    GLboolean blend;
    GLint blendSrc, blendDst, viewport[4], modelviewDepth;
    ofStyle style;
    std::array<float, 4> background;
    std::string dataRoot;
    Image frame;
};

Seen look() {
    Seen s;
    glGetFloatv(GL_MODELVIEW_MATRIX, s.modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
    glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour.data());
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    s.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    s.style = ofGetStyle();
    const float* bg = ofBgColorPtr();
    s.background = {bg[0], bg[1], bg[2], bg[3]};
    s.dataRoot = ofGetDataPathRoot();
    s.frame = captureFrame();
    return s;
}

void expectSame(const Seen& a, const Seen& b) {
    EXPECT_EQ(a.modelview, b.modelview);
    EXPECT_EQ(a.projection, b.projection);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.clearColour, b.clearColour);
    EXPECT_EQ(a.lineWidth, b.lineWidth);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.viewport[i], b.viewport[i]);
    EXPECT_EQ(a.modelviewDepth, b.modelviewDepth);
    EXPECT_EQ(a.style.color.r, b.style.color.r);
    EXPECT_EQ(a.style.color.g, b.style.color.g);
    EXPECT_EQ(a.style.color.b, b.style.color.b);
    EXPECT_EQ(a.style.color.a, b.style.color.a);
    EXPECT_EQ(a.style.bFill, b.style.bFill);
    EXPECT_EQ(a.style.lineWidth, b.style.lineWidth);
    EXPECT_EQ(a.style.rectMode, b.style.rectMode);
    EXPECT_EQ(a.style.bBlending, b.style.bBlending);
    EXPECT_EQ(a.background, b.background);
    EXPECT_EQ(a.dataRoot, b.dataRoot);
    EXPECT_EQ(a.frame.pixels, b.frame.pixels) << "the frame changed";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A frame and a state no canvas call would leave by chance: blue, a wide
// line, no fill, no blending, a transform moved off the origin.
void appState() {
    ofBackground(10, 20, 30);
    beginFrame();
    ofDisableAlphaBlending();
    ofSetColor(0, 0, 255);
    ofSetLineWidth(5);
    ofNoFill();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofTranslate(7, 9, 0);
    ofRect(20, 20, 100, 80);
}

class DisabledDraw : public ::testing::TestWithParam<duoFormat> {
  protected:
    ScratchDir scratch;
};

TEST_P(DisabledDraw, EveryCallRecordsAndLeavesGlTheFrameAndTheKitAlone) {
    const duoFormat format = GetParam();
    const std::string path = scratch / (std::string("every.") + extensionOf(format));
    appState();
    const Seen before = look();

    duoCanvas canvas;
    canvas.disableDraw();
    canvas.begin(path, everyCallWidth, everyCallHeight, 0);
    drawEveryCall(canvas, format);
    endRecording(canvas);
    expectSame(before, look());

    // The page is the kit's background as disableDraw found it, under the
    // drawing.
    const Document document = readEveryCallDocument(path, format);
    ASSERT_TRUE(document.sound()) << document.fault;
    ASSERT_EQ(document.pages.size(), everyCallPages(format));
    const Image& page = document.pages[0];
    EXPECT_PIXEL(page, 5, 5, (Rgb{10, 20, 30}));
    EXPECT_PIXEL(page, 30, 25, redColour);
    EXPECT_GT(countPixels(page, 60, 8, 200, 44, everyCallText), 120);
    EXPECT_PIXEL(page, 202, 132, everyCallImage);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, DisabledDraw, ::testing::ValuesIn(allFormats),
                         [](const ::testing::TestParamInfo<duoFormat>& info) {
                             return std::string(extensionOf(info.param));
                         });

TEST(DisabledDrawResumed, EnableDrawHandsTheKitWhatWasSetMeanwhile) {
    ScratchDir scratch;
    const std::string path = scratch / "resumed.pdf";
    ofBackground(0, 0, 0);
    beginFrame();
    ofSetColor(0, 0, 255);
    ofSetLineWidth(1);
    ofNoFill();

    duoCanvas canvas;
    canvas.disableDraw();
    canvas.begin(path, screenWidth(), screenHeight(), 0);
    canvas.setColor(0, 255, 0, 255);
    canvas.fill();
    canvas.setLineWidth(4);
    canvas.translate(100, 50);
    canvas.pushMatrix();
    canvas.scale(3, 3);
    canvas.pushMatrix();
    canvas.translate(1000, 0);
    canvas.popMatrix();
    canvas.popMatrix();
    canvas.pushMatrix();
    // Still blue, unfilled, one pixel wide and unmoved on screen.
    EXPECT_EQ(ofGetStyle().color.g, 0.0f);
    EXPECT_FALSE(ofGetFill());
    EXPECT_EQ(ofGetStyle().lineWidth, 1.0f);

    canvas.enableDraw();
    const ofStyle style = ofGetStyle();
    EXPECT_EQ(style.color.r, 0.0f);
    EXPECT_EQ(style.color.g, 255.0f);
    EXPECT_TRUE(style.bFill);
    EXPECT_EQ(style.lineWidth, 4.0f);
    // A recording drawn on screen blends, as begin would have made it.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    canvas.rect(0, 0, 20, 20);
    // The push made while disabled restores, now on screen, what it saved.
    canvas.translate(50, 0);
    canvas.popMatrix();
    canvas.rect(30, 0, 10, 10);
    endRecording(canvas);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    const Image frame = captureFrame();
    const Image page = onlyPage(readDocument(path, duoFormat::pdf));
    ASSERT_FALSE(page.empty());
    for (const Image* image : {&frame, &page}) {
        SCOPED_TRACE(image == &frame ? "screen" : "page");
        EXPECT_PIXEL(*image, 110, 60, greenColour);
        EXPECT_PIXEL(*image, 135, 55, greenColour);
        EXPECT_EQ(countPixels(*image, 0, 0, screenWidth(), screenHeight(), greenColour),
                  20 * 20 + 10 * 10);
    }
}

} // namespace
