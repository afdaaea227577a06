// Recording with no window, no X server and no GL: run with no display
// named, so any reach for a window or the GL would fail or, under
// memcheck, read what GL never wrote.

#include "canvasChecks.h"
#include "documentReaders.h"
#include "duoCanvas.h"
#include "ofMain.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const int pageWidth = 240;
const int pageHeight = 160;
// The kit's background until the app sets another.
const Rgb kitBackground{200, 200, 200};
const Rgb darkColour{20, 20, 20};

bool multiPage(duoFormat format) {
    return format == duoFormat::pdf || format == duoFormat::ps;
}

// Every call the canvas has, on a page whose known parts a test can find:
// a red block at (10, 10)-(50, 40), dark text in the strip from x = 60 to
// 200 and y = 8 to 44, everything else below y = 60.
void drawEveryCall(duoCanvas& canvas, duoFormat format) {
    canvas.fill();
    canvas.setColor(255, 0, 0, 255);
    canvas.rect(10, 10, 40, 30);

    canvas.setTypeFace("DejaVu Sans");
    canvas.setColor(darkColour.r, darkColour.g, darkColour.b, 255);
    canvas.setScreenText(duoScreenText::outlines);
    canvas.drawString("Hg", 60, 40, 36);
    canvas.setScreenText(duoScreenText::bitmap);
    canvas.setTextMode(duoTextMode::text);
    canvas.drawString("Hg", 120, 40, 36);
    canvas.setTextMode(duoTextMode::outlines);

    canvas.pushMatrix();
    canvas.translate(0, 60);
    canvas.setColor(0x2040a0);
    canvas.setColor(ofColor(40, 160, 40));
    ofColor lvalue(200, 100, 0, 200);
    canvas.setColor(lvalue);
    canvas.setLineWidth(3);
    canvas.setStrokeColor(ofColor(0, 0, 255));
    canvas.setStrokeColor(lvalue);
    canvas.setStrokeColor(0, 0, 0, 255);
    canvas.circle(20, 20, 12);
    canvas.noStroke();
    canvas.noStoke();
    canvas.noFill();
    canvas.circle(50, 20, 12);
    canvas.arc(80, 20, 12, 0, 270);
    canvas.fill();
    canvas.arc(110, 20, 12, 45, 315);
    canvas.line(130, 5, 150, 35);
    canvas.bezier(150, 5, 160, 40, 170, 0, 180, 35);
    canvas.curve(170, 0, 180, 5, 200, 35, 210, 40);
    canvas.triangle(200, 5, 230, 5, 215, 35);
    canvas.popMatrix();

    canvas.pushClippingGroup();
    canvas.pushMatrix();
    canvas.translate(20, 120);
    canvas.rotate(15);
    canvas.scale(1.5f, 0.75f);
    canvas.beginShape();
    canvas.vertex(0, 0);
    canvas.vertex(30, 0);
    canvas.bezierVertex(40, 10, 40, 20, 30, 30);
    canvas.vertex(0, 30);
    canvas.endShape(true);
    canvas.beginShape();
    for (float x : {50.0f, 60.0f, 80.0f, 90.0f, 110.0f})
        canvas.curveVertex(x, x / 5);
    canvas.endShape(false);
    canvas.popMatrix();
    canvas.popClippingGroup();

    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.rect(200, 130, 20, 20);
    ofSetRectMode(OF_RECTMODE_CORNER);
    canvas.clear();
    EXPECT_NE(canvas.getCairoPtr(), nullptr);

    if (multiPage(format)) {
        canvas.newPage();
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 40, 30);
        canvas.newPage(duoPage::points(pageWidth, pageHeight));
        canvas.rect(10, 10, 40, 30);
    }
}

class Headless : public ::testing::TestWithParam<duoFormat> {
  protected:
    ScratchDir scratch;
};

TEST_P(Headless, EveryCallRecordsAFileItsReaderReads) {
    ASSERT_EQ(std::getenv("DISPLAY") == nullptr ? "" : std::getenv("DISPLAY"), std::string());
    ASSERT_FALSE(ofHasScreen());
    const duoFormat format = GetParam();
    const std::string path = scratch / (std::string("every.") + extensionOf(format));

    duoCanvas canvas;
    canvas.begin(path, pageWidth, pageHeight, 0);
    drawEveryCall(canvas, format);
    const Captured printed = endRecording(canvas);
    EXPECT_EQ(printed.err, "");
    EXPECT_NE(printed.out.find("Saved..."), std::string::npos) << printed.out;

    ExpectedDocument expected;
    expected.format = format;
    expected.width = pageWidth;
    expected.height = pageHeight;
    expected.pages = multiPage(format) ? 3 : 1;
    EXPECT_EQ(readerFault(path, expected), "");

    std::string fault;
    const Image page = renderDocument(path, format, 0, &fault);
    ASSERT_FALSE(page.empty()) << fault;
    page.save(scratch / "render.png");
    EXPECT_PIXEL(page, 30, 25, redColour);
    EXPECT_PIXEL(page, 5, 5, kitBackground);
    // Both strings: the outlines and the text in the font.
    EXPECT_GT(countPixels(page, 60, 8, 120, 44, darkColour), 60);
    EXPECT_GT(countPixels(page, 120, 8, 200, 44, darkColour), 60);
    // The shapes in their own colours, none left out.
    EXPECT_GT(page.width, 0);
    const PixelBox lower = litBox(
        Image{page.width, page.height - 60,
              std::vector<uint32_t>(page.pixels.begin() + 60 * page.width, page.pixels.end())},
        0xc8c8c8);
    EXPECT_LE(lower.left, 15);
    EXPECT_GE(lower.right, 225);

    if (multiPage(format)) {
        for (int next : {1, 2}) {
            const Image more = renderDocument(path, format, next, &fault);
            ASSERT_FALSE(more.empty()) << fault;
            EXPECT_PIXEL(more, 30, 25, redColour);
            EXPECT_PIXEL(more, 100, 100, kitBackground);
        }
    }
}

TEST_P(Headless, TheDataPathResolvesTheNameAsWithAWindow) {
    const duoFormat format = GetParam();
    const std::string saved = ofGetDataPathRoot();
    ofSetDataPathRoot(scratch.path() + "/");
    duoCanvas canvas;
    const std::string name = std::string("named.") + extensionOf(format);
    canvas.begin(name, pageWidth, pageHeight, 0);
    canvas.rect(0, 0, 10, 10);
    endRecording(canvas);
    ofSetDataPathRoot(saved);
    EXPECT_TRUE(fileExists(scratch / name));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Headless, ::testing::ValuesIn(allFormats),
                         [](const ::testing::TestParamInfo<duoFormat>& info) {
                             return std::string(extensionOf(info.param));
                         });

// Tells on standard error which of its parts ran, and records in draw().
class OnceApp : public ofBaseApp {
  public:
    explicit OnceApp(std::string path_) : path(std::move(path_)) {}
    ~OnceApp() override { std::fputs("destroyed\n", stderr); }
    void setup() override {
        std::fprintf(stderr, "setup %dx%d screen %d\n", ofGetWidth(), ofGetHeight(), ofHasScreen());
    }
    void update() override { std::fputs("update\n", stderr); }
    void draw() override {
        std::fputs("draw\n", stderr);
        canvas.begin(path, ofGetWidth(), ofGetHeight(), 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.drawString("once", 10, 30, 20);
        canvas.end();
    }
    void exit() override { std::fputs("exit\n", stderr); }

  private:
    std::string path;
    duoCanvas canvas;
};

TEST(HeadlessApp, RunsOnceAtTheSetSizeAndEndsAsEscapeDoes) {
    ScratchDir scratch;
    const std::string path = scratch / "once.pdf";
    EXPECT_EXIT(
        {
            ofSetupHeadless(300, 200);
            ofRunApp(new OnceApp(path));
        },
        testing::ExitedWithCode(0), "^setup 300x200 screen 0\nupdate\ndraw\nexit\ndestroyed\n$");
    ExpectedDocument expected;
    expected.width = 300;
    expected.height = 200;
    EXPECT_EQ(readerFault(path, expected), "");
}

} // namespace
