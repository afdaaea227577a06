// The drawing calls sketches written as today make, in the kit's window and
// in a kit recording: each name of today draws the very pixels of the
// kit's own call it stands for, the rounded rectangle and the highlighted
// text have the shape they say, smoothing reaches the hairlines, and what
// the window shows a duoRecorder's files hold.

#include "agreement.h"
#include "canvasChecks.h"
#include "duoRecorder.h"
#include "glScreen.h"
#include "readDocument.h"
#include "recordingFixture.h"

#include "ofMain.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Adds nothing to RecordingTest but a suite name; the frame helpers, the scratch files and the
// grey background the checks count against are used as they come.
class TodayDrawing : public RecordingTest {};

// RecordingTest's background.
const uint32_t greyRgb = 0x5a5a5a;
// The same grey with its top byte full, for inkOn in the recording test. The checks here that use
// the bare greyRgb work on the low 24 bits or go through litBox.
const uint32_t greyBackground = 0xff000000 | greyRgb;
const Rgb grey{90, 90, 90};

// Gives the picture draw makes from a fixed style, so that two pictures differ only by what draw
// does. Whatever draw sets stays set after the return: the next call resets the style listed here,
// and a check may read it meanwhile. Smoothing is not among it, so a test that turns that on has
// to turn it off.
Image drawnBy(const std::function<void()>& draw) {
    ofBackground(90, 90, 90);
    ofSetColor(250, 150, 40);
    ofFill();
    ofSetLineWidth(1);
    ofSetRectMode(OF_RECTMODE_CORNER);
    // Off by default, so a case about alpha must turn blending on inside its own draw.
    ofDisableAlphaBlending();
    ofSetCircleResolution(ofDefaultCircleResolution);
    beginFrame();
    // Keeps a draw's translate, rotate or scale from moving the next picture; the pop needs draw
    // to leave its own pushes balanced.
    ofPushMatrix();
    draw();
    ofPopMatrix();
    return captureFrame();
}

// A shape that shows a transform: a rectangle off the origin and a line.
void mark() {
    // Uneven sides and a place off the origin make a wrong angle, a swapped axis or a missing
    // scale move pixels, which a centred square could hide.
    ofDrawRectangle(10, 5, 60, 30);
    ofDrawLine(0, 0, 80, 50);
}

// Each case is drawn twice from the same style, once through the kit's own call and once through
// today's name, and compared pixel for pixel with no tolerance. A new case needs a pair that
// should rasterise identically, and it must draw something both filled and outlined.
TEST_F(TodayDrawing, EachNameOfTodayDrawsThePixelsOfTheKitsOwnCall) {
    struct Case {
        const char* what;
        // Plain function pointers do, since the lambdas below capture nothing.
        void (*own)();
        void (*today)();
    };
    const Case cases[] = {
        {"ofRotateDeg",
         [] {
             ofTranslate(160, 120);
             ofRotate(30);
             mark();
         },
         [] {
             ofTranslate(160, 120);
             ofRotateDeg(30);
             mark();
         }},
        {"ofRotateDeg about an axis",
         [] {
             ofTranslate(160, 120);
             // An axis in the window's plane tilts the mark out of it, so this also shows that the
             // axis arguments reach the call in order.
             ofRotate(50, 1, 1, 0);
             mark();
         },
         [] {
             ofTranslate(160, 120);
             ofRotateDeg(50, 1, 1, 0);
             mark();
         }},
        {"ofRotateZDeg",
         [] {
             ofTranslate(160, 120);
             ofRotate(-70, 0, 0, 1);
             mark();
         },
         [] {
             ofTranslate(160, 120);
             ofRotateZDeg(-70);
             mark();
         }},
        {"ofRotateXDeg",
         [] {
             ofTranslate(160, 120);
             ofRotate(60, 1, 0, 0);
             mark();
         },
         [] {
             ofTranslate(160, 120);
             ofRotateXDeg(60);
             mark();
         }},
        {"ofRotateRad",
         [] {
             ofTranslate(160, 120);
             ofRotate(90);
             mark();
         },
         [] {
             ofTranslate(160, 120);
             // A quarter turn in radians has to land on the same pixels as 90 degrees: the
             // rounding of the float must not push an edge over a pixel centre.
             ofRotateRad(float(HALF_PI));
             mark();
         }},
        {"ofRotateZRad",
         [] {
             ofTranslate(160, 120);
             ofRotate(180);
             mark();
         },
         [] {
             ofTranslate(160, 120);
             ofRotateZRad(float(PI));
             mark();
         }},
        {"ofScale(s)",
         [] {
             ofScale(2.5f, 2.5f, 2.5f);
             mark();
         },
         [] {
             ofScale(2.5f);
             mark();
         }},
        {"ofScale(glm::vec3)",
         [] {
             ofScale(2, 3, 1);
             mark();
         },
         [] {
             ofScale(glm::vec3(2, 3, 1));
             mark();
         }},
        {"ofTranslate(glm::vec2)",
         [] {
             ofTranslate(100, 70);
             mark();
         },
         [] {
             ofTranslate(glm::vec2(100, 70));
             mark();
         }},
        {"ofSetColor(gray, alpha)",
         [] {
             // Without blending the alpha would leave the colour as it is, and a lost alpha would
             // go unnoticed. With it, 200 at alpha 100 over the grey 90 comes to about 200 *
             // 100/255 + 90 * 155/255 = 133.
             ofEnableAlphaBlending();
             ofSetColor(200, 200, 200, 100);
             mark();
         },
         [] {
             ofEnableAlphaBlending();
             ofSetColor(200, 100);
             mark();
         }},
        {"ofClear(gray)", [] { ofClear(30, 30, 30, 0); }, [] { ofClear(30); }},
        {"ofClear(gray, alpha)", [] { ofClear(30, 30, 30, 255); }, [] { ofClear(30, 255); }},
        {"ofClear(ofColor)", [] { ofClear(10, 20, 30, 255); },
         [] { ofClear(ofColor(10, 20, 30)); }},
        {"ofClear(named colour)", [] { ofClear(255, 99, 71, 255); },
         [] { ofClear(ofColor::tomato); }},
        {"ofSetColor(named colour)",
         [] {
             ofSetColor(0x6495ed);
             mark();
         },
         [] {
             ofSetColor(ofColor::cornflowerBlue);
             mark();
         }},
        {"ofSetColor(ofColor::fromHsb)",
         [] {
             ofSetColor(0, 255, 0);
             mark();
         },
         [] {
             // Hue runs over 0 ... 255 here, not degrees: 85 is a third of the way round, 120
             // degrees, which at full saturation and brightness is pure green.
             ofSetColor(ofColor::fromHsb(85, 255, 255));
             mark();
         }},
        {"ofVertex of points, ofEndShape()",
         [] {
             ofBeginShape();
             ofVertex(20, 20);
             ofVertex(200, 40);
             ofCurveVertex(220, 100);
             ofCurveVertex(180, 160);
             ofCurveVertex(100, 200);
             ofCurveVertex(40, 150);
             ofBezierVertex(30, 120, 60, 80, 20, 60);
             ofEndShape(false);
         },
         [] {
             // The point types are mixed on purpose, so that vec2, vec3, ofPoint, ofVec2f and
             // ofVec3f each go through an overload while the numbers stay those of the kit's
             // calls.
             ofBeginShape();
             ofVertex(glm::vec2(20, 20));
             ofVertex(ofPoint(200, 40));
             ofCurveVertex(glm::vec2(220, 100));
             ofCurveVertex(ofVec2f(180, 160));
             ofCurveVertex(glm::vec3(100, 200, 0));
             ofCurveVertex(ofVec3f(40, 150));
             ofBezierVertex(glm::vec2(30, 120), glm::vec2(60, 80), glm::vec2(20, 60));
             // With no argument the shape stays open, as with false; the outlined pass would show
             // a closing line if it did not.
             ofEndShape();
         }},
        {"ofDrawCircle of glm::vec2", [] { ofDrawCircle(120, 90, 40); },
         [] { ofDrawCircle(glm::vec2(120, 90), 40); }},
        {"ofDrawCircle with z", [] { ofDrawCircle(120, 90, 40); },
         [] { ofDrawCircle(120, 90, 0, 40); }},
        {"ofDrawLine of glm::vec2", [] { ofDrawLine(10, 20, 300, 200); },
         [] { ofDrawLine(glm::vec2(10, 20), glm::vec2(300, 200)); }},
        {"ofDrawRectangle of ofVec2f", [] { ofDrawRectangle(10, 20, 100, 50); },
         [] { ofDrawRectangle(ofVec2f(10, 20), 100, 50); }},
        {"ofDrawRectRounded, radius 0", [] { ofDrawRectangle(30, 40, 120, 70); },
         [] { ofDrawRectRounded(30, 40, 120, 70, 0); }},
        {"ofDrawBitmapString of a point", [] { ofDrawBitmapString("today", 40, 60); },
         [] { ofDrawBitmapString("today", glm::vec2(40, 60)); }},
        {"ofDrawBitmapString of a number", [] { ofDrawBitmapString("42.5", 40, 60); },
         [] { ofDrawBitmapString(42.5, 40, 60); }},
    };
    for (const Case& c : cases) {
        for (bool fill : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.what << (fill ? ", filled" : ", outlined"));
            // Wraps a case's call in the fill mode. The mode has to be set inside the draw,
            // because drawnBy calls ofFill before it runs it.
            const auto styled = [fill](void (*call)()) {
                return [fill, call] {
                    if (!fill)
                        ofNoFill();
                    call();
                };
            };
            const Image own = drawnBy(styled(c.own));
            const Image today = drawnBy(styled(c.today));
            int drawn = 0, differ = 0;
            for (size_t i = 0; i < own.pixels.size(); ++i) {
                // The top byte is masked off here, as greyRgb has none, while the comparison
                // between the two pictures takes the whole pixel.
                drawn += (own.pixels[i] & 0xffffff) != greyRgb;
                differ += own.pixels[i] != today.pixels[i];
            }
            // Two blank pictures would agree as well, so the kit's call must first have changed
            // some pixel.
            ASSERT_GT(drawn, 0) << "the kit's own call draws";
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST_F(TodayDrawing, RoundedRectangleHasQuarterCircleCornersOfTheCircleResolution) {
    const Rgb orange{250, 150, 40};
    // A 100 x 60 rectangle at (40, 30), corners of radius 20: the corner's
    // own pixel is outside the arc, (46, 36) inside it (19.8 from the
    // arc's centre) but outside the chamfer one segment a corner makes.
    const float radius = 20;
    Image round = drawnBy([&] { ofDrawRectRounded(40, 30, 100, 60, radius); });
    EXPECT_PIXEL(round, 40, 30, grey);
    EXPECT_PIXEL(round, 41, 31, grey);
    EXPECT_PIXEL(round, 46, 36, orange);
    EXPECT_PIXEL(round, 90, 31, orange) << "the edges are straight between the corners";
    EXPECT_PIXEL(round, 40, 60, orange);
    EXPECT_PIXEL(round, 139, 89, grey);
    EXPECT_PIXEL(round, 133, 83, orange);
    // The box's right and bottom are the last lit pixels: 40 + 100 - 1 = 139 and 30 + 60 - 1 = 89.
    // The cut corners do not shrink it, since the straight edges still reach each side.
    EXPECT_EQ(litBox(round, greyRgb), (PixelBox{40, 30, 139, 89}));

    const Image chamfered = drawnBy([&] {
        // Four segments a circle are one a corner: the top left is cut along the line from (40,
        // 50) to (60, 30), where x + y = 90. Pixel (46, 36) lies before it and turns grey; (52,
        // 42) lies past it and stays orange.
        ofSetCircleResolution(4);
        ofDrawRectRounded(40, 30, 100, 60, radius);
    });
    EXPECT_PIXEL(chamfered, 46, 36, grey);
    EXPECT_PIXEL(chamfered, 52, 42, orange);

    // Negative sizes and the centre mode place it as ofDrawRectangle would.
    const Image backwards = drawnBy([&] { ofDrawRectRounded(140, 90, -100, -60, radius); });
    // Centred on (90, 60), 100 x 60 starts at (90 - 50, 60 - 30) = (40, 30), the first shape's
    // place; (140, 90) less the whole size starts there too.
    const Image centred = drawnBy([&] {
        ofSetRectMode(OF_RECTMODE_CENTER);
        ofDrawRectRounded(glm::vec2(90, 60), 100, 60, radius);
    });
    EXPECT_EQ(backwards.pixels, round.pixels);
    EXPECT_EQ(centred.pixels, round.pixels);

    // Radii past half the shorter side are kept to it: the ends are
    // half circles; each corner has its own.
    const Image pill = drawnBy([] { ofDrawRectRounded(40, 30, 100, 60, 1000); });
    // The radius of 1000 becomes 60 / 2 = 30, so the left end is a half circle about (70, 60). Its
    // top is at x = 70, while (45, 35) is about 35 from the centre and so outside.
    EXPECT_PIXEL(pill, 70, 30, orange);
    EXPECT_PIXEL(pill, 45, 35, grey);
    EXPECT_PIXEL(pill, 41, 60, orange);
    // The four radii go clockwise from the top left, so the third, 30, rounds the bottom right
    // alone and the other three corners keep their very last pixel.
    const Image oneCorner = drawnBy([] { ofDrawRectRounded(40, 30, 100, 60, 0, 0, 30, 0); });
    EXPECT_PIXEL(oneCorner, 40, 30, orange);
    EXPECT_PIXEL(oneCorner, 139, 30, orange);
    EXPECT_PIXEL(oneCorner, 40, 89, orange);
    EXPECT_PIXEL(oneCorner, 138, 88, grey);

    // Outlined: the ring of the filled shape's edge, not its inside.
    const Image outlined = drawnBy([&] {
        ofNoFill();
        ofDrawRectRounded(40, 30, 100, 60, radius);
    });
    const Image rectangle = drawnBy([] {
        ofNoFill();
        ofDrawRectangle(40, 30, 100, 60);
    });
    EXPECT_PIXEL(outlined, 90, 60, grey);
    EXPECT_EQ(litBox(outlined, greyRgb), litBox(rectangle, greyRgb));
    EXPECT_PIXEL(outlined, 41, 31, grey);
    // Any difference will do here: the plain rectangle's outline passes through this pixel and the
    // rounded one's does not.
    EXPECT_NE(rectangle.at(40, 30), outlined.at(40, 30)) << "the corner is cut";
}

TEST_F(TodayDrawing, HighlightedTextSitsOnAnUprightBoxAndPutsTheColourBack) {
    const Image plain = drawnBy([] { ofDrawBitmapStringHighlight("today", 50, 60); });
    // Five glyphs of 8 pixels, 4 pixels round them; 11 above the baseline
    // and 2 below it, 4 pixels more each way.
    EXPECT_EQ(litBox(plain, greyRgb), (PixelBox{46, 45, 93, 65}));
    EXPECT_PIXEL(plain, 47, 46, (Rgb{0, 0, 0}));
    EXPECT_GT(countPixels(plain, 50, 45, 90, 66, Rgb{255, 255, 255}), 30) << "white glyphs";
    // drawnBy sets the colour only before it draws, so what is read here is what the highlight
    // left behind.
    EXPECT_EQ(ofGetStyle().color.r, 250.0f) << "the colour is put back";
    EXPECT_EQ(ofGetStyle().color.b, 40.0f);

    const Image lines = drawnBy([] {
        ofDrawBitmapStringHighlight("ab\nlonger", glm::vec2(50, 60), ofColor::navy,
                                    ofColor::yellow);
    });
    // The wider line sets the width: six glyphs give 50 + 48 + 4 - 1 = 101. The second line adds
    // 13 pixels below, from 65 to 78.
    EXPECT_EQ(litBox(lines, greyRgb), (PixelBox{46, 45, 101, 78}));
    EXPECT_PIXEL(lines, 47, 46, (Rgb{0, 0, 128}));
    EXPECT_GT(countPixels(lines, 50, 45, 100, 78, Rgb{255, 255, 0}), 30);

    // Its start is transformed, the box is not turned or scaled.
    const Image turned = drawnBy([] {
        ofTranslate(100, 100);
        ofRotateDeg(30);
        ofScale(2);
        ofDrawBitmapStringHighlight("today", 0, 0);
    });
    const PixelBox box = litBox(turned, greyRgb);
    // The text's origin lands on (100, 100), and the box is the same 48 x 21 as the plain one's:
    // from 100 - 4 to 100 + 40 + 3 across, and from 100 - 15 to 100 + 5 down.
    EXPECT_EQ(box, (PixelBox{96, 85, 143, 105}));
}

// How many levels of grey a hairline's pixels take.
int greyLevels(const Image& image) {
    // One channel is enough, because the line test draws white on black and red, green and blue
    // move together.
    std::set<int> levels;
    for (uint32_t p : image.pixels)
        levels.insert(green(p));
    return int(levels.size());
}

TEST_F(TodayDrawing, SmoothingSmoothsHairlinesUnderBlendingAntialiasingHasNoSamplesHere) {
    const auto line = [] {
        ofBackground(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofSetLineWidth(1);
        // GL's line smoothing puts a pixel's coverage into its alpha, so without blending the
        // edges would not fade into the background.
        ofEnableAlphaBlending();
        beginFrame();
        ofDrawLine(10, 10, 300, 97);
        return captureFrame();
    };
    EXPECT_FALSE(ofGetSmoothing());
    const Image sharp = line();
    EXPECT_EQ(greyLevels(sharp), 2) << "black and white alone";
    ofEnableSmoothing();
    EXPECT_TRUE(ofGetSmoothing());
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    const Image smooth = line();
    EXPECT_GT(greyLevels(smooth), 8) << "edges in between";
    ofDisableSmoothing();
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    // The very pixels of the first picture again, which shows that switching smoothing off leaves
    // nothing behind for later tests.
    EXPECT_EQ(line().pixels, sharp.pixels);

    // The window has one sample a pixel, so multisampling changes nothing.
    GLint sampleBuffers = -1;
    // Starts at -1 so that a query that fails cannot pass for a window without sample buffers.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    EXPECT_EQ(sampleBuffers, 0);
    ofEnableAntiAliasing();
    EXPECT_TRUE(ofGetAntiAliasing());
    EXPECT_TRUE(glIsEnabled(GL_MULTISAMPLE));
    EXPECT_EQ(line().pixels, sharp.pixels);
    ofDisableAntiAliasing();
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    ofDisableAlphaBlending();
}

TEST_F(TodayDrawing, BackgroundColourUnderItsNameOfToday) {
    ofSetBackgroundColor(10, 20, 30);
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(10, 20, 30));
    ofSetBackgroundColor(ofColor::teal);
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(0, 128, 128));
    ofSetBackgroundColorHex(0x102030);
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(16, 32, 48));
    // A hex value is always red, green, blue: 0x30 alone is blue 48, whereas the single number 77
    // below is a grey.
    ofBackgroundHex(0x30);
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(0, 0, 48));
    ofSetBackgroundColor(77);
    EXPECT_EQ(ofGetBackgroundColor(), ofColor(77));
    const float* bg = ofBgColorPtr();
    // The pointer gives the colour as fractions of 255, about 0.302 for 77.
    EXPECT_FLOAT_EQ(bg[0], 77 / 255.0f);
    EXPECT_TRUE(ofGetBackgroundAuto());
    ofSetBackgroundAuto(false);
    EXPECT_FALSE(ofGetBackgroundAuto());
    // The setting outlives this test, so it goes back to the value found at the start.
    ofSetBackgroundAuto(true);
}

// A frame in today's spellings alone.
void drawToday() {
    // Leaves the matrix, fill mode, line width and blending as plain drawing expects them, so it
    // can run once per format; only the colour changes for good.
    ofSetColor(ofColor::fromHsb(20, 200, 250));
    ofDrawRectRounded(20, 20, 120, 70, 18);
    ofPushMatrix();
    ofTranslate(glm::vec2(230, 70));
    ofRotateDeg(25);
    ofScale(1.5f);
    ofSetColor(ofColor::steelBlue);
    // Lies evenly about the origin, so the turn and the scale keep its centre at (230, 70); at 1.5
    // it shows as 90 x 60 with corners of 12.
    ofDrawRectRounded(-30, -20, 60, 40, 8);
    ofPopMatrix();
    ofNoFill();
    ofSetLineWidth(3);
    ofSetColor(ofColor::gold);
    ofDrawRectRounded(30, 120, 130, 80, 25, 0, 25, 0);
    ofFill();
    ofSetLineWidth(1);
    ofEnableAlphaBlending();
    // Grey and alpha, not two colour channels: white at 160 over the grey 90 shows as about 194,
    // which the file must match as a blend.
    ofSetColor(255, 160);
    ofDrawCircle(glm::vec2(240, 170), 35);
    ofDisableAlphaBlending();
    ofDrawBitmapStringHighlight("today", 200, 225, ofColor::darkRed, ofColor::white);
}

TEST_F(TodayDrawing, AKitRecordingHoldsWhatTheWindowShows) {
    for (const duoFormat format : allFormats) {
        SCOPED_TRACE(duoFormatName(format));
        const std::string name = std::string("today.") + extensionOf(format);
        beginFrame();
        duoRecorder recorder;
        recorder.begin(name);
        // Drawn once, between begin and end, so window and file come from the same calls and
        // cannot differ by a second drawing.
        drawToday();
        duoSaveResult result;
        // The recording is ended before its file is read back, and the capture round the call
        // shows that it ended without a word on the error stream.
        const Captured said = capture([&] { result = recorder.end(); });
        ASSERT_TRUE(result) << result.reason;
        EXPECT_EQ(said.err, "");
        const Image window = captureFrame();
        const Image file = onlyPage(readDocument(dataFile(name), format));
        // The sizes come first, because the comparison takes the window's width and height for
        // both images.
        ASSERT_EQ(file.width, screenWidth());
        ASSERT_EQ(file.height, screenHeight());
        const Agreement a =
            compareRegion(window, file, inkOn(greyBackground), 0, 0, screenWidth(), screenHeight());
        // Shares rather than equal pixels: the file is rasterised apart from the window, so edges
        // may fall a little differently.
        EXPECT_GE(a.withinPixel(), 0.97) << a;
        EXPECT_GE(a.colourAgreement(), 0.95) << a;
    }
}

} // namespace
