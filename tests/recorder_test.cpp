// duoRecorder in the kit's window: a sketch's own calls recorded, the file
// rules the canvas's recordings keep, and a canvas recording beside it.
// The faults a file meets are in tests/reliability (export_faults_test),
// frames and exits in recorder_frames_test, what each kind of drawing
// looks like in tests/parity.

#include "agreement.h"
#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "process.h"
#include "pdfContent.h"
#include "readDocument.h"
#include "recordingFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// These tests record kit drawing through a duoRecorder, then read the saved file back and check
// its pixels, its page sizes or the line printed at the end. Where a test compares the file with
// the window, the same calls have drawn both, so the frame is captured before another beginFrame()
// starts. The recorder's console output is taken by wrapping begin() or end() in capture(), and
// results leave the lambda by reference. Pixel positions are worked out from the rectangles drawn,
// with the fixture's grey standing for nothing drawn.
class Recorder : public RecordingTest {};

// A little of every kind of call, through the kit alone.
void drawSketch() {
    // The matrix is popped and fill and line width are put back, so a second call in the next
    // format's turn starts from the same state. The colour is not: it stays green, so the text is
    // green too.
    ofSetColor(255, 0, 0);
    ofDrawRectangle(20, 20, 60, 40);
    ofPushMatrix();
    ofTranslate(160, 120);
    ofRotate(20);
    ofSetColor(0, 0, 255);
    ofDrawCircle(0, 0, 30);
    ofPopMatrix();
    ofNoFill();
    ofSetLineWidth(3);
    ofSetColor(0, 255, 0);
    ofDrawLine(20, 200, 300, 180);
    ofFill();
    ofSetLineWidth(1);
    ofDrawBitmapString("kit", 240, 40);
}

// RecordingTest's background.
const uint32_t greyBackground = 0xff5a5a5a;
// The same grey in the three forms the helpers take: with alpha for inkOn(), without it for
// litBox(), and as channels for EXPECT_PIXEL, 0x5a being 90.
const uint32_t greyRgb = 0x5a5a5a;
const Rgb grey{90, 90, 90};

// Only the name goes to begin(), so the extension alone chooses the format. Each format has its
// own frame and its own recorder, so nothing carries over from one file to the next.
TEST_F(Recorder, EndSavesWhatTheWindowShowsAndSaysWhere) {
    for (const duoFormat format : allFormats) {
        SCOPED_TRACE(duoFormatName(format));
        const std::string name = std::string("sketch.") + extensionOf(format);
        beginFrame();
        duoRecorder recorder;
        recorder.begin(name);
        EXPECT_TRUE(recorder.isRecording());
        drawSketch();
        duoSaveResult result;
        // Output is compared whole, so a second line or a stray warning from end() fails the test
        // as surely as a missing one.
        const Captured said = capture([&] { result = recorder.end(); });
        EXPECT_FALSE(recorder.isRecording());
        EXPECT_TRUE(result) << result.reason;
        EXPECT_EQ(result.path, "../../../data/" + name);
        EXPECT_EQ(result.reason, "");
        EXPECT_EQ(said.out, std::string(duoFormatName(format)) + " Saved...\n");
        EXPECT_EQ(said.err, "");
        // The page is the window's, painted with its background.
        const Image file = onlyPage(readDocument(dataFile(name), format));
        ASSERT_EQ(file.width, screenWidth());
        ASSERT_EQ(file.height, screenHeight());
        // The window still holds the sketch after end(), as no new frame has begun. The shares
        // leave one part in twenty for edges that the two renderers draw differently.
        const Agreement a = compareRegion(captureFrame(), file, inkOn(greyBackground), 0, 0,
                                          screenWidth(), screenHeight());
        EXPECT_GE(a.withinPixel(), 0.95) << a;
        EXPECT_GE(a.colourAgreement(), 0.95) << a;
    }
}

// An ofImage loaded from a JPEG and drawn by the kit: white, it is the
// file's own bytes, stored once for both draws; tinted, its pixels.
TEST_F(Recorder, AJpegTheKitDrawsIsItsOwnBytesInThePdf) {
    ofPixels pixels;
    pixels.allocate(96, 64, OF_IMAGE_COLOR);
    // The steps keep the gradient within a byte: red reaches 2 * 95 = 190 and green 3 * 63 = 189,
    // so no channel wraps or clips.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            pixels.setColor(x, y, ofColor(2 * x, 3 * y, 128));
    ofImage made;
    made.setFromPixels(pixels);
    // The picture goes through the disk because the byte comparison further down needs a JPEG file
    // to compare with; `made` itself was built from pixels.
    ASSERT_TRUE(made.save("photo.jpg"));
    ofImage photo;
    ASSERT_TRUE(photo.load("photo.jpg"));
    beginFrame();
    duoRecorder recorder;
    recorder.begin("photo.pdf");
    ofSetColor(255, 255, 255);
    photo.draw(10, 10);
    ofPushMatrix();
    ofTranslate(200, 40);
    ofRotate(30);
    // Twice the picture's 96 x 64 and turned, so the second draw differs from the first in its
    // placement alone and can still share the stored bytes.
    photo.draw(0, 0, 192, 128);
    ofPopMatrix();
    // This tint changes the colours, halving green and removing blue, so the JPEG's bytes can no
    // longer stand for what is drawn.
    ofSetColor(255, 128, 0);
    photo.draw(10, 200, 96, 64);
    ASSERT_TRUE(recorder.end());
    int status = -1;
    const std::vector<std::string> rows =
        linesOf(runCommand("pdfimages -list '" + dataFile("photo.pdf") + "'", &status));
    ASSERT_EQ(status, 0);
    // pdfimages prints two heading lines before its entries, so three draws make five rows and the
    // first draw is rows[2].
    ASSERT_EQ(rows.size(), 5u);
    // page num type width height color comp bpc enc interp object ...
    auto column = [](const std::string& row, int n) {
        // Columns count from 0 and are split on white space: 8 is the encoding and 10 the object
        // number. Equal object numbers mean that both draws refer to one stored image.
        std::istringstream words(row);
        std::string word;
        for (int i = 0; i <= n; ++i)
            words >> word;
        return word;
    };
    EXPECT_EQ(column(rows[2], 8), "jpeg");
    EXPECT_EQ(column(rows[3], 8), "jpeg");
    EXPECT_EQ(column(rows[2], 10), column(rows[3], 10)) << "stored once";
    EXPECT_EQ(column(rows[4], 8), "image") << "the tinted draw is pixels";
    // With -j a JPEG image is written out as it is stored, not decoded and encoded again, which is
    // what lets the next check compare bytes. Numbering starts at 000, the first white draw.
    runCommand("cd '" + dataFile("") + "' && pdfimages -j photo.pdf out", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFile(dataFile("out-000.jpg")), readFile(dataFile("photo.jpg")));
    // And the page shows what the window does.
    const Image file = onlyPage(readDocument(dataFile("photo.pdf"), duoFormat::pdf));
    const Agreement a = compareRegion(captureFrame(), file, inkOn(greyBackground), 0, 0,
                                      screenWidth(), screenHeight());
    EXPECT_GE(a.withinPixel(), 0.95) << a;
    EXPECT_GE(a.colourAgreement(), 0.95) << a;
}

// A translucent image the kit draws with blending off is opaque in the
// window, its colours as they are, and so in every file; blended, it lets
// the red under it through.
TEST_F(Recorder, ATranslucentImageBlendsInTheFileAsInTheWindow) {
    unsigned char half[8 * 8 * 4];
    // 64 pixels of four bytes, each pure blue at alpha 128. With no red of its own, any red seen
    // where the image lies comes from the rectangle beneath.
    for (int i = 0; i < 64; ++i) {
        half[i * 4 + 0] = 0;
        half[i * 4 + 1] = 0;
        half[i * 4 + 2] = 255;
        half[i * 4 + 3] = 128;
    }
    ofImage image;
    image.setFromPixels(half, 8, 8, OF_IMAGE_COLOR_ALPHA);
    for (const duoFormat format : allFormats) {
        SCOPED_TRACE(duoFormatName(format));
        const std::string name = std::string("half.") + extensionOf(format);
        beginFrame();
        duoRecorder recorder;
        recorder.begin(name);
        ofSetColor(255, 0, 0);
        ofDrawRectangle(10, 10, 200, 60);
        ofSetColor(255, 255, 255);
        // Blending is switched between the two draws while recording, so the file has to keep the
        // state of each draw and not one state for the whole page. It is off again before the next
        // format's turn.
        ofDisableAlphaBlending();
        image.draw(20, 20, 40, 40);
        ofEnableAlphaBlending();
        image.draw(120, 20, 40, 40);
        ofDisableAlphaBlending();
        ASSERT_TRUE(recorder.end());
        const Image window = captureFrame();
        const Image file = onlyPage(readDocument(dataFile(name), format));
        // The centres of the two squares, which span 20 to 60 and 120 to 160 across and 20 to 60
        // down, well away from their edges.
        for (const int x : {40, 140}) {
            SCOPED_TRACE(x);
            const uint32_t shown = window.at(x, 40), held = file.at(x, 40);
            EXPECT_LE(std::abs(red(shown) - red(held)), 4) << describe(shown) << describe(held);
            EXPECT_LE(std::abs(green(shown) - green(held)), 4);
            EXPECT_LE(std::abs(blue(shown) - blue(held)), 4);
        }
        EXPECT_EQ(red(window.at(40, 40)), 0) << "opaque with blending off";
        // The red left is 255 * (1 - 128 / 255) = 127. These two checks pin the window itself,
        // since a file and a window that were wrong alike would pass the comparison above.
        EXPECT_NEAR(red(window.at(140, 40)), 127, 3) << "blended";
    }
}

// Three squares are drawn before, during and after the recording and probed at their centres, x =
// 35, 125 and 225. The page still has the grey background, though that was painted before begin().
TEST_F(Recorder, OnlyTheCallsBetweenBeginAndEndAreRecorded) {
    beginFrame();
    duoRecorder recorder;
    ofSetColor(255, 0, 0);
    ofDrawRectangle(10, 10, 50, 50);
    recorder.begin("between.png");
    ofSetColor(0, 0, 255);
    ofDrawRectangle(100, 10, 50, 50);
    capture([&] { recorder.end(); });
    ofSetColor(0, 255, 0);
    ofDrawRectangle(200, 10, 50, 50);
    const Image file = onlyPage(readDocument(dataFile("between.png"), duoFormat::png));
    EXPECT_PIXEL(file, 35, 35, grey);
    EXPECT_PIXEL(file, 125, 35, blueColour);
    EXPECT_PIXEL(file, 225, 35, grey);
}

TEST_F(Recorder, BeginWhileRecordingEndsTheFirstWithItsLine) {
    beginFrame();
    duoRecorder recorder;
    recorder.begin("first.pdf");
    ofSetColor(255, 0, 0);
    ofDrawRectangle(10, 10, 50, 50);
    // Only begin() runs inside the capture, so the PDF line can come from nowhere else. The one
    // recorder then goes on with the second file, and each file must lack the other's square.
    const Captured second = capture([&] { recorder.begin("second.svg"); });
    EXPECT_EQ(second.out, "PDF Saved...\n");
    EXPECT_EQ(second.err, "");
    ofSetColor(0, 0, 255);
    ofDrawRectangle(100, 10, 50, 50);
    EXPECT_EQ(capture([&] { recorder.end(); }).out, "SVG Saved...\n");
    const Image first = onlyPage(readDocument(dataFile("first.pdf"), duoFormat::pdf));
    const Image then = onlyPage(readDocument(dataFile("second.svg"), duoFormat::svg));
    EXPECT_PIXEL(first, 35, 35, redColour);
    EXPECT_PIXEL(first, 125, 35, grey);
    EXPECT_PIXEL(then, 35, 35, grey);
    EXPECT_PIXEL(then, 125, 35, blueColour);
}

TEST_F(Recorder, WhatCannotBeRecordedIsSaidOnOneLineAndNothingIsRecorded) {
    struct Case {
        const char* name;
        std::string fileName;
        duoPage page;
        std::string err;
    };
    // The NUL case gives its length, 7, because a string built from the bare literal would stop
    // after the "a". In the PNG case 40000 x 10 is only 400000 pixels, within the total, so it is
    // the 32767 limit on a side that refuses it. An empty err means that only the start of the
    // message is checked.
    const Case cases[] = {
        {"no name", "", duoPage::points(320, 240),
         "duoRecorder: begin() was given no file name; nothing is recorded\n"},
        {"a NUL", std::string("a\0b.pdf", 7), duoPage::points(320, 240),
         "duoRecorder: could not record a\\x00b.pdf: a file name cannot hold NUL\n"},
        {"a page past PNG's limit", "huge.png", duoPage::points(40000, 10),
         "duoRecorder: could not record ../../../data/huge.png: a PNG of 40000 \u00d7 10 pixels "
         "is larger than the 37748736-pixel limit (or 32767 a side)\n"},
        {"an unknown paper", "paper.pdf", duoPage::paper("A11"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        duoRecorder recorder;
        const Captured said = capture([&] { recorder.begin(c.fileName, c.page); });
        EXPECT_EQ(said.out, "");
        if (c.err.empty())
            EXPECT_EQ(said.err.rfind("duoRecorder: could not record ../../../data/paper.pdf: ", 0),
                      0u)
                << said.err;
        else
            EXPECT_EQ(said.err, c.err);
        EXPECT_FALSE(recorder.isRecording());
        // Drawing after a refused begin() must do no harm, and the end() that follows reports its
        // failure in the result alone, printing nothing.
        ofDrawRectangle(10, 10, 10, 10);
        duoSaveResult result;
        const Captured ended = capture([&] { result = recorder.end(); });
        EXPECT_FALSE(result);
        EXPECT_EQ(result.reason, "no recording was open");
        EXPECT_EQ(ended.out + ended.err, "");
    }
    // A refusal must come before a file is created, so not even an empty one is left behind.
    EXPECT_FALSE(fileExists(dataFile("huge.png")));
    EXPECT_FALSE(fileExists(dataFile("paper.pdf")));
}

TEST_F(Recorder, APagePerFrameIsRefusedForAOnePageFormatWhichRecordsOnOnePage) {
    for (const duoFormat format : allFormats) {
        SCOPED_TRACE(duoFormatName(format));
        const std::string name = std::string("frames.") + extensionOf(format);
        duoRecorder recorder;
        const Captured said = capture(
            [&] { recorder.begin(name, duoPage::points(320, 240), duoFrames::pagePerFrame); });
        if (duoFormatHasPages(format))
            EXPECT_EQ(said.err, "");
        else
            EXPECT_EQ(said.err, "duoRecorder: the " + std::string(duoFormatName(format)) +
                                    " file ../../../data/" + name +
                                    " holds one page, not one a frame; the frames are recorded "
                                    "on one page\n");
        // Refusing a page a frame is a warning and not a failure: recording is open for one-page
        // formats too, and ends well even with nothing drawn.
        EXPECT_TRUE(recorder.isRecording());
        EXPECT_TRUE(capture([&] { EXPECT_TRUE(recorder.end()); }).err.empty());
    }
}

TEST_F(Recorder, APageFitsTheWindowAndNewPagesTakeTheirOwn) {
    beginFrame();
    duoRecorder recorder;
    // A4 across, the 320 x 240 window fitted inside 10 mm: scaled alike
    // both ways and centred.
    recorder.begin("fitted.pdf",
                   duoPage::paper("A4").landscape().margin(10).fit(screenWidth(), screenHeight()));
    ofSetColor(255, 0, 0);
    ofDrawRectangle(0, 0, 320, 240);
    // A size given here replaces the fitted page wholly, scale and margin included, so the square
    // drawn at 10 covers pixels 10 to 29.
    recorder.newPage(duoPage::points(100, 50));
    ofDrawRectangle(10, 10, 20, 20);
    recorder.newPage();
    EXPECT_TRUE(capture([&] { EXPECT_TRUE(recorder.end()); }).err.empty());

    const Document doc = readDocument(dataFile("fitted.pdf"), duoFormat::pdf);
    ASSERT_EQ(doc.pages.size(), 3u) << doc.fault;
    // In points, one to a pixel of the page: the margin is 28.35, leaving 538.58 of the height, so
    // the scale is 538.58 / 240 = 2.244. The window is then 718.1 wide, with 61.9 left on either
    // side. Height decides, as the width alone would allow a scale of about 2.45.
    const double margin = 10 / 25.4 * 72, roomH = 595.276 - 2 * margin;
    const double scale = roomH / 240, left = (841.89 - 320 * scale) / 2;
    const PixelBox box = litBox(doc.pages[0], greyRgb);
    EXPECT_NEAR(box.left, left, 1.0);
    // The box's right and bottom are the last lit pixels, so one is added to reach the edge.
    EXPECT_NEAR(box.right + 1, left + 320 * scale, 1.0);
    EXPECT_NEAR(box.top, margin, 1.0);
    EXPECT_NEAR(box.bottom + 1, margin + roomH, 1.0);
    EXPECT_EQ(doc.pages[1].width, 100);
    EXPECT_EQ(litBox(doc.pages[1], greyRgb), (PixelBox{10, 10, 29, 29}));
    EXPECT_EQ(doc.pages[2].width, 100) << "a page of the size of the last";
    EXPECT_TRUE(litBox(doc.pages[2], greyRgb).empty());
}

TEST_F(Recorder, APngAtADpiHoldsTheWindowInItsPixels) {
    beginFrame();
    duoRecorder recorder;
    recorder.begin("sharp.png", duoPage::points(320, 240).dpi(144));
    ofSetColor(255, 0, 0);
    ofDrawRectangle(10, 10, 20, 20);
    capture([&] { recorder.end(); });
    const Image file = onlyPage(readDocument(dataFile("sharp.png"), duoFormat::png));
    // 144 dpi is two pixels to a point, so 320 becomes 640 and the square from 10 to 30 covers
    // pixels 20 to 59, the last of which is probed below.
    ASSERT_EQ(file.width, 640);
    EXPECT_EQ(litBox(file, greyRgb).left, 20);
    EXPECT_PIXEL(file, 59, 59, redColour);
}

TEST_F(Recorder, ARecorderLeftOpenIsSavedWithItsLineWhenItGoes) {
    beginFrame();
    // The recorder lives inside the lambda, so its destructor runs before the capture ends and the
    // line it prints is caught.
    const Captured said = capture([&] {
        duoRecorder recorder;
        recorder.begin("open.eps");
        ofDrawRectangle(10, 10, 20, 20);
    });
    EXPECT_EQ(said.out, "EPS Saved...\n");
    EXPECT_EQ(readerFault(dataFile("open.eps"), {duoFormat::eps, 320, 240, 1}), "");
    // Gone from the kit with it: the kit draws on.
    ofDrawRectangle(40, 10, 20, 20);
}

TEST_F(Recorder, TheKitsFileHoldsTheWholePictureAndTheCanvassItsOwnCalls) {
    // A canvas recording and a kit recording at once: the canvas's calls
    // reach the screen through the kit, so the kit's file has them as well
    // as the kit's own; the canvas's file has the canvas's alone.
    beginFrame();
    duoCanvas canvas;
    duoRecorder recorder;
    canvas.begin("canvas.pdf", screenWidth(), screenHeight(), 0);
    recorder.begin("kit.pdf");
    canvas.setColor(255, 0, 0, 255);
    canvas.circle(60, 60, 30);
    canvas.translate(100, 0);
    canvas.rect(100, 100, 40, 40);
    // Under the canvas's translate, which is the kit's.
    ofSetColor(0, 0, 255);
    // The canvas's shift of 100 moves this to x = 120 to 180, so its centre is at (150, 180), the
    // point probed in both files.
    ofDrawRectangle(20, 160, 60, 40);
    ofDrawBitmapString("kit", 20, 230);
    // The canvas's recording ends first, while the recorder is still open, and the recorder must
    // still save afterwards.
    EXPECT_EQ(endRecording(canvas).out, "PDF Saved...\n");
    EXPECT_EQ(capture([&] { recorder.end(); }).out, "PDF Saved...\n");
    const Image screen = captureFrame();

    const Image kit = onlyPage(readDocument(dataFile("kit.pdf"), duoFormat::pdf));
    const Image own = onlyPage(readDocument(dataFile("canvas.pdf"), duoFormat::pdf));
    const Agreement whole =
        compareRegion(screen, kit, inkOn(greyBackground), 0, 0, screenWidth(), screenHeight());
    EXPECT_GE(whole.withinPixel(), 0.95) << whole;
    EXPECT_GE(whole.colourAgreement(), 0.95) << whole;
    EXPECT_PIXEL(own, 60, 60, redColour);
    EXPECT_PIXEL(own, 220, 120, redColour);
    EXPECT_PIXEL(own, 150, 180, grey);
    // The circle gives the left and top, 60 - 30 = 30. The shifted square gives the right and
    // bottom, 200 + 40 - 1 = 239 and 100 + 40 - 1 = 139. The kit's rectangle and text lie lower,
    // so either one leaking into this file would stretch the box.
    EXPECT_EQ(litBox(own, greyRgb), (PixelBox{30, 30, 239, 139}));
    EXPECT_PIXEL(kit, 150, 180, blueColour);
}

} // namespace
