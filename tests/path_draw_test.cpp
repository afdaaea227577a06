// ofPath and ofPolyline drawn in the kit's window and recorded by a
// duoRecorder, and the canvas's shapes with holes, open ends, one-number
// scales, saved styles and circle resolutions, on screen and in its own
// file: the same pixels on both sides, each file rendered by its reader.

#include "agreement.h"
#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "readDocument.h"
#include "recordingFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// RecordingTest's background.
const uint32_t greyBackground = 0xff5a5a5a;
// 0x5a is 90, so this is greyBackground's colour in the form the probes compare with.
const Rgb grey{90, 90, 90};
const Rgb orange{255, 128, 0};
const Rgb yellow{255, 255, 0};

// Both sides of every drawing into a folder, to look at.
void keepImages(const Image& window, const Image& file, const std::string& name) {
    // Nothing is saved unless the variable names a folder. The window's image is named by the test
    // alone, so each format's pass overwrites the last one's, while the file's image carries the
    // recording's name, such as kit.pdf, and is kept for each format.
    if (const char* keep = std::getenv("PATH_DRAW_KEEP_IMAGES")) {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        window.save(std::string(keep) + "/" + test + "-window.png");
        file.save(std::string(keep) + "/" + test + "-" + name + ".png");
    }
}

// Repeats one drawing for each format, each time picturing the window and the page rendered back
// from the file recorded in that same frame, then hands both to check. Since draw runs three
// times, it must give the same picture each time and not rely on state left by the pass before.
class PathDrawing : public RecordingTest {
  protected:
    // The window and each format's file of one drawing through the kit,
    // recorded by a duoRecorder; check is handed each pair.
    void recordKit(const std::function<void()>& draw,
                   const std::function<void(const Image& window, const Image& file)>& check) {
        for (const duoFormat format : {duoFormat::pdf, duoFormat::svg, duoFormat::png}) {
            SCOPED_TRACE(duoFormatName(format));
            const std::string name = std::string("kit.") + extensionOf(format);
            beginFrame();
            duoRecorder recorder;
            recorder.begin(name);
            draw();
            // Ending the recording must give no error text. A failure here is reported but does
            // not stop the pass, so the images are still compared.
            EXPECT_EQ(capture([&] { recorder.end(); }).err, "");
            const Image window = captureFrame();
            const Image file = onlyPage(readDocument(dataFile(name), format));
            // The comparisons read both images at the same coordinates, so the widths must match
            // first. A mismatch returns from this function, skipping check and the formats still
            // to come.
            ASSERT_EQ(file.width, window.width);
            keepImages(window, file, name);
            check(window, file);
        }
    }

    // The same for the canvas's own recording.
    void recordCanvas(const std::function<void(duoCanvas&)>& draw,
                      const std::function<void(const Image& window, const Image& file)>& check) {
        for (const duoFormat format : {duoFormat::pdf, duoFormat::svg, duoFormat::png}) {
            SCOPED_TRACE(duoFormatName(format));
            const std::string name = std::string("canvas.") + extensionOf(format);
            beginFrame();
            duoCanvas canvas;
            // The page is given the screen's own size, so that a pixel of the window and a pixel
            // of the rendered page stand for the same place.
            canvas.begin(name, screenWidth(), screenHeight(), 0);
            draw(canvas);
            EXPECT_EQ(endRecording(canvas).err, "");
            const Image window = captureFrame();
            const Image file = onlyPage(readDocument(dataFile(name), format));
            ASSERT_EQ(file.width, window.width);
            keepImages(window, file, name);
            check(window, file);
        }
    }
};

void expectAgreement(const Image& window, const Image& file) {
    const Agreement a = compareRegion(window, file, inkOn(greyBackground), 0, 0, window.width,
                                      window.height, nullptr, Blends::counted);
    // Two nearly blank images would agree with each other, so the window must first show more than
    // 1000 pixels of ink for the shares below to mean something.
    EXPECT_GT(a.screenPixels, 1000);
    EXPECT_GE(a.withinPixel(), 0.98) << a;
    // Strokes' edges are blends of their colour and the background's.
    EXPECT_GE(a.blendedColour(), 0.98) << a;
}

// Probes of one drawing: where each side must show what.
struct Probe {
    // In pixels from the top left, read at the same place in the window's image and the file's.
    int x, y;
    Rgb colour;
    // Only the pointer is kept, so the text must outlive the probe; the tests pass string
    // literals.
    const char* what;
};

// Every probe is tried even after one fails, so a single run lists all the wrong places, with side
// telling which image they are in.
void expectProbes(const Image& image, const std::vector<Probe>& probes, const char* side) {
    for (const Probe& p : probes)
        EXPECT_TRUE(looksLike(image.at(p.x, p.y), p.colour))
            << side << ": " << p.what << " at (" << p.x << ", " << p.y << ") is "
            << describe(image.at(p.x, p.y));
}

// A square 20 ... 120 with a square 45 ... 95 inside it, wound against it
// or with it.
void squareWithInner(ofPath& path, bool against) {
    // The kit's rectangle runs right along the top and then down. An inner square that goes down
    // first therefore turns the other way, and the winding at (70, 70) is 1 - 1 = 0; one that goes
    // right first makes it 1 + 1 = 2. The ring is wound once in both cases.
    path.rectangle(20, 20, 100, 100);
    path.moveTo(45, 45);
    if (against) {
        path.lineTo(45, 95);
        path.lineTo(95, 95);
        path.lineTo(95, 45);
    } else {
        path.lineTo(95, 45);
        path.lineTo(95, 95);
        path.lineTo(45, 95);
    }
    path.close();
}

TEST_F(PathDrawing, APathIsFilledByItsWindingRuleThenStrokedAlikeInWindowAndFile) {
    ofPath holed, covered;
    squareWithInner(holed, true);
    holed.setFillColor(ofColor(255, 128, 0));
    holed.setStrokeColor(ofColor(255, 255, 0));
    holed.setStrokeWidth(6);
    squareWithInner(covered, false);
    covered.setColor(ofColor(0, 0, 255));
    // The inner square is wound twice here, which the odd rule would leave as a hole and non-zero
    // fills, so this probe tells the two rules apart.
    covered.setPolyWindingMode(OF_POLY_WINDING_NONZERO);
    // The second path is drawn 150 to the right, so (220, 70) is its own (70, 70) and (180, 70)
    // its (30, 70). The first one's stroke of 6 reaches 3 to each side of an edge, covering x from
    // 17 to 23 and from 42 to 48, which leaves 32 showing the fill alone.
    const std::vector<Probe> probes = {
        {32, 70, orange, "the ring"},
        {70, 70, grey, "the hole"},
        {20, 70, yellow, "the outer edge's stroke"},
        {45, 70, yellow, "the hole's edge's stroke"},
        {8, 70, grey, "outside"},
        {220, 70, blueColour, "the inner square wound the same way, filled over by non-zero"},
        {180, 70, blueColour, "its ring"},
    };
    recordKit(
        [&] {
            // Neither this colour nor this width is the paths' own, so a path drawn in the kit's
            // style would fail the probes, and one that left its own style behind would fail the
            // checks after the drawing.
            ofSetColor(10, 200, 10);
            ofSetLineWidth(1);
            holed.draw();
            covered.draw(150, 0);

            // The kit's style is as the path found it.
            const ofStyle after = ofGetStyle();
            EXPECT_EQ(after.color.r, 10);
            EXPECT_EQ(after.color.g, 200);
            EXPECT_EQ(after.lineWidth, 1);
            EXPECT_TRUE(after.bFill);
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, OtherWindingRulesFillAlikeInWindowAndFile) {
    // Wound the same way, as two circles of a ring usually are: a hole by
    // the odd rule, the path's unless told otherwise.
    ofPath oddRing, doubled;
    squareWithInner(oddRing, false);
    oddRing.setColor(ofColor(255, 128, 0));
    squareWithInner(doubled, false);
    doubled.setColor(ofColor(0, 0, 255));
    // The ring has a winding of 1 and the inner square of 2, so this rule fills exactly what the
    // odd rule leaves empty: the same outline gives the opposite picture.
    doubled.setPolyWindingMode(OF_POLY_WINDING_ABS_GEQ_TWO);
    const std::vector<Probe> probes = {
        {70, 70, grey, "the inner square wound the same way, a hole by the odd rule"},
        {32, 70, orange, "its ring"},
        {220, 70, blueColour, "the inner square, wound twice, filled by abs >= 2"},
        {180, 70, grey, "its ring, wound once"},
        {70, 180, grey, "ofBeginShape's inner square, a hole by ofSetPolyMode's odd rule"},
        {32, 180, orange, "its ring"},
    };
    recordKit(
        [&] {
            oddRing.draw();
            doubled.draw(150, 0);
            // The kit's own shapes take a rule too.
            ofSetColor(255, 128, 0);
            ofSetPolyMode(OF_POLY_WINDING_ODD);
            ofBeginShape();
            // An inset of 0 gives x from 20 to 120 and y from 130 to 230, and 25 gives 45 to 95
            // and 155 to 205. Both run the same way round, so (70, 180) is wound twice and (32,
            // 180) once.
            for (const float inset : {0.0f, 25.0f}) {
                ofVertex(20 + inset, 130 + inset);
                ofVertex(120 - inset, 130 + inset);
                ofVertex(120 - inset, 230 - inset);
                ofVertex(20 + inset, 230 - inset);
                ofNextContour(true);
            }
            ofEndShape(true);
            ofSetPolyMode(OF_POLY_WINDING_NONZERO);
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, AnUnfilledPathIsItsStrokeAloneAndOpenSubpathsStayOpen) {
    ofPath outline;
    outline.setFilled(false);
    outline.setStrokeColor(ofColor(255, 0, 0));
    outline.setStrokeWidth(6);
    // Three sides of a square, open: no stroke along the fourth.
    outline.moveTo(20, 20);
    outline.lineTo(140, 20);
    outline.lineTo(140, 140);
    outline.lineTo(20, 140);
    // A circle by its arc, in the path's resolution of 64 sides.
    outline.setCircleResolution(64);
    outline.circle(230, 80, 50);
    // (20, 80) is halfway along the line that closing would draw from (20, 140) back to (20, 20).
    // (80, 80) would be coloured if the open subpath were filled, and (280, 80) is the circle's
    // centre plus its radius, 230 + 50.
    const std::vector<Probe> probes = {
        {80, 20, redColour, "the top side"},    {20, 80, grey, "the open side"},
        {80, 80, grey, "inside, unfilled"},     {280, 80, redColour, "the circle's right"},
        {230, 80, grey, "the circle's middle"},
    };
    recordKit([&] { outline.draw(); },
              [&](const Image& window, const Image& file) {
                  expectProbes(window, probes, "window");
                  expectProbes(file, probes, "file");
                  expectAgreement(window, file);
              });
}

TEST_F(PathDrawing, APolylineIsAnOutlineWhateverTheFillMode) {
    ofPolyline star;
    // Steps of 144 degrees visit every second corner of a pentagon, so five lines cross into a
    // star after two full turns. Each line passes 70 cos 72 = 21.6 from the centre, well clear of
    // the probe in the middle, and the first corner is the top one at y = 120 - 70 = 50.
    for (int i = 0; i < 5; ++i) {
        const float a = ofDegToRad(-90.0f + 144.0f * i);
        star.addVertex(90 + 70 * std::cos(a), 120 + 70 * std::sin(a));
    }
    star.close();
    ofPolyline wave;
    // A curve point is drawn through only when it has a neighbour on each side, so the first and
    // last of these 41 points just steer the curve, which shows from x = 173.5 to 306.5.
    for (int i = 0; i <= 40; ++i)
        wave.curveTo(170.0f + 3.5f * i, 120 + 30 * std::sin(i * 0.4f));
    const std::vector<Probe> probes = {
        {90, 51, greenColour, "the star's top point"},
        {90, 122, grey, "the star's middle, left unfilled"},
        {250, 200, grey, "the turned star's middle"},
    };
    recordKit(
        [&] {
            // Filling is turned on for the polylines to ignore, and must still be on once they are
            // drawn.
            ofFill();
            ofSetColor(0, 255, 0);
            ofSetLineWidth(4);
            star.draw();
            wave.draw();
            // Under the transform, its width scaled with it, as the kit's
            // shapes are: the star again, half size, turned, at the right.
            ofPushMatrix();
            // The calls act on the points from the last to the first: the star's centre goes to
            // the origin, is halved and turned there, and then moves to (250, 200). In any other
            // order it would swing away from the probe. Its radius becomes 35 and its stroke 2
            // pixels wide.
            ofTranslate(250, 200);
            ofRotateDeg(36);
            ofScale(0.5f);
            ofTranslate(-90, -120);
            star.draw();
            ofPopMatrix();
            EXPECT_TRUE(ofGetFill());
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, CanvasContoursMakeHolesAndEndShapeLeavesTheOutlineOpen) {
    const std::vector<Probe> probes = {
        {32, 70, redColour, "the ring"},
        {70, 70, grey, "the hole"},
        {200, 20, blueColour, "the open outline's top"},
        {150, 65, grey, "the open outline's missing side"},
        {200, 175, blueColour, "the curve vertices' own contour, through its points"},
        {180, 147, grey, "no line from the lone point before it"},
    };
    recordCanvas(
        [&](duoCanvas& c) {
            c.setColor(255, 0, 0);
            c.beginShape();
            c.vertex(20, 20);
            c.vertex(120, 20);
            c.vertex(120, 120);
            c.vertex(20, 120);
            // Closes the outer square and starts a contour in the same shape. The next four
            // vertices go down first, against the outer square, so the winding inside is 1 - 1 =
            // 0; run the same way it would be 2, and the canvas would fill it over.
            c.nextContour(true);
            c.vertex(45, 45);
            c.vertex(45, 95);
            c.vertex(95, 95);
            c.vertex(95, 45);
            c.endShape(true);

            c.noFill();
            c.setLineWidth(4);
            c.setColor(0, 0, 255);
            c.beginShape();
            c.vertex(150, 20);
            c.vertex(300, 20);
            c.vertex(300, 110);
            c.vertex(150, 110);
            // Without an argument the shape is not closed, so nothing joins (150, 110) to (150,
            // 20), whose midpoint is the probe at (150, 65).
            c.endShape();
            // A second contour of curve vertices, outlined on its own.
            c.beginShape();
            // The curve starts at (260, 175). A line to it from this lone point would drop 35 over
            // 100 across, reaching y = 147 at x = 180, which is where the probe looks for grey.
            c.vertex(160, 140);
            c.nextContour();
            // The outermost curve points only steer, so 0 and 360 degrees are given twice to make
            // the curve start and end there and go the whole way round. Its point at 180 degrees
            // is the probe at (200, 175).
            for (const float a : {0.0f, 0.0f, 90.0f, 180.0f, 270.0f, 360.0f, 360.0f})
                c.curveVertex(230 + 30 * std::cos(ofDegToRad(a)),
                              175 + 30 * std::sin(ofDegToRad(a)));
            c.endShape();
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, CanvasShapesFillByNonZeroWhateverRuleTheKitsShapesWereGiven) {
    const std::vector<Probe> probes = {
        {70, 70, redColour, "the inner square wound the same way, filled over"},
        {32, 70, redColour, "the ring"},
        {200, 70, redColour, "the canvas's circle, a shape of the kit's on screen"},
    };
    recordCanvas(
        [&](duoCanvas& c) {
            // Even the rule that fills no contour wound clockwise on screen.
            ofSetPolyMode(OF_POLY_WINDING_NEGATIVE);
            c.setColor(255, 0, 0);
            c.beginShape();
            // Both squares run the same way, so (70, 70) is wound twice: non-zero fills it, where
            // the odd rule would leave a hole.
            for (const float inset : {0.0f, 25.0f}) {
                c.vertex(20 + inset, 20 + inset);
                c.vertex(120 - inset, 20 + inset);
                c.vertex(120 - inset, 120 - inset);
                c.vertex(20 + inset, 120 - inset);
                c.nextContour(true);
            }
            c.endShape(true);
            c.circle(200, 70, 30);
            // Read before the rule is changed below, so it shows that the canvas filled its shapes
            // without leaving its own rule in the kit's style.
            EXPECT_EQ(ofGetStyle().polyMode, OF_POLY_WINDING_NEGATIVE) << "the sketch's rule stays";
            // The rule belongs to the kit's style, which outlasts this drawing, so the negative
            // one must not be left for whatever is drawn next.
            ofSetPolyMode(OF_POLY_WINDING_NONZERO);
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, CanvasContourEndedOutsideAShapeIsNoneOnEitherOutput) {
    const std::vector<Probe> probes = {
        {70, 20, blueColour, "the vertices' line"},
        {160, 70, blueColour, "on from the third vertex, no contour ended there"},
        {70, 70, grey, "no closing line back to the first"},
    };
    recordCanvas(
        [&](duoCanvas& c) {
            c.noFill();
            c.setLineWidth(4);
            c.setColor(0, 0, 255);
            c.beginShape();
            c.vertex(10, 200);
            // Ends the only shape that was begun, so the vertices below arrive with none open and
            // are drawn by the last endShape.
            c.endShape();
            // No shape is open: this contour's end is no end, and the
            // vertices after it go on from the ones before it.
            c.vertex(20, 20);
            c.vertex(120, 20);
            c.vertex(120, 120);
            // If this counted, it would close the line from (120, 120) back to (20, 20), through
            // the probe at (70, 70), and the next vertex would start afresh, leaving (160, 70),
            // the midpoint of (120, 120) and (200, 20), bare.
            c.nextContour(true);
            c.vertex(200, 20);
            c.vertex(300, 120);
            c.endShape();
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, CanvasScaleOfOneNumberAndPoppedStylesReachBothOutputs) {
    const std::vector<Probe> probes = {
        {15, 15, grey, "before the scaled square"},
        {35, 35, redColour, "the square, scaled from 10 ... 30 to 20 ... 60"},
        {58, 58, redColour, "its scaled corner"},
        {65, 65, grey, "past it"},
        {150, 50, redColour, "the popped style: red and filled, not the pushed outline"},
    };
    recordCanvas(
        [&](duoCanvas& c) {
            c.setColor(255, 0, 0);
            c.pushMatrix();
            // The one number must act on both axes: left unscaled, the square would cover (15,
            // 15), and scaled across only, it would end at y = 30 and miss (35, 35).
            c.scale(2);
            c.rect(10, 10, 20, 20);
            c.popMatrix();
            c.pushStyle();
            c.setColor(0, 0, 255);
            c.noFill();
            // Had this style survived the pop, the last square would be a blue outline reaching
            // 4.5 inside its edges, and its centre at (150, 50) would be grey.
            c.setLineWidth(9);
            c.popStyle();
            c.popStyle(); // a pop too many changes nothing
            c.rect(120, 20, 60, 60);
        },
        [&](const Image& window, const Image& file) {
            expectProbes(window, probes, "window");
            expectProbes(file, probes, "file");
            expectAgreement(window, file);
        });
}

TEST_F(PathDrawing, CanvasCircleResolutionMakesTheScreensPolygonAndLeavesTheFileRound) {
    // A hexagon of radius 80 with corners at 0, 60, ... degrees: at 90
    // degrees its edge is 80 cos 30 = 69.3 from the centre, the circle's 80.
    const int cx = 100, cy = 120;
    recordCanvas(
        [&](duoCanvas& c) {
            c.setColor(255, 0, 0);
            c.pushStyle();
            c.setCircleResolution(6);
            c.circle(cx, cy, 80);
            c.popStyle();
            c.circle(cx + 160, cy, 40);
        },
        [&](const Image& window, const Image& file) {
            // The two sides differ here by design, so they are probed one by one instead of
            // compared whole: 75 lies between the hexagon's edge at 69.3 and the circle's at 80.
            EXPECT_PIXEL(window, cx, cy + 75, grey);
            EXPECT_PIXEL(file, cx, cy + 75, redColour);
            // The corner at 0 degrees reaches 80, so 78 is still inside; a hexagon turned to have
            // an edge there would stop at 69.3.
            EXPECT_PIXEL(window, cx + 78, cy, redColour);
            EXPECT_PIXEL(window, cx, cy + 65, redColour);
            // Back to the default after the pop: round on both.
            const Agreement round = compareRegion(window, file, inkOn(greyBackground), cx + 110,
                                                  cy - 50, cx + 210, cy + 50);
            EXPECT_GE(round.withinPixel(), 0.99) << round;
            EXPECT_GE(round.overlap(), 0.97) << round;
        });
}

} // namespace
