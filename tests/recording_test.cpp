// The recording lifecycle and the style setters, checked on the written PDF
// and on the real GL state and pixels.

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "pdfContent.h"
#include "pdfRender.h"
#include "recordingFixture.h"
#include "scratch.h"
#include "readDocument.h"
#include "soundDocument.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Compared with the whole of what was captured on standard output, so a missing line, a second one
// or stray text fails the test. Where two saves are expected, the line is joined to itself.
const char savedLine[] = "PDF Saved...\n";

// cairo writes colour operands to six decimals.
void expectRgb(const std::vector<double>& rg, double r, double g, double b) {
    // Guards the indexing below. A fatal failure in a helper returns from the helper only, so the
    // calling test carries on after it.
    ASSERT_EQ(rg.size(), 3u);
    EXPECT_NEAR(rg[0], r, 1e-6);
    EXPECT_NEAR(rg[1], g, 1e-6);
    EXPECT_NEAR(rg[2], b, 1e-6);
}

// A component on the PDF's 0-1 scale. The page keeps six decimals, so the
// tolerance of expectRgb holds whatever precision the canvas divides in.
double unit(int component) {
    // For example, unit(51) is 0.2 and unit(90), the background grey, is about 0.352941.
    return component / 255.0;
}

// Counts newlines, so text after the last newline is not counted as a line.
size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// GL writes four floats for the current colour, in the order red, green, blue, alpha, so the
// vector must have its four elements before the call.
std::vector<float> glColour() {
    std::vector<float> c(4);
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

// Adds a listing of the scratch tree to the fixture. Tests compare the whole set, so a leftover
// temporary or a file written to the wrong folder shows up as well as a missing one.
class Recording : public RecordingTest {
  protected:
    // Every regular file below the scratch root, relative to it.
    std::set<std::string> files() const {
        namespace fs = std::filesystem;
        // Names are kept relative to the scratch root, so an expectation such as "data/type.pdf"
        // holds wherever that root lies.
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(scratch.path()))
            if (entry.is_regular_file())
                found.insert(fs::relative(entry.path(), scratch.path()).string());
        return found;
    }
};

TEST_F(Recording, CanvasNeverBegunDrawsOnlyOnScreen) {
    // The canvas lives inside the captured function, so anything its destructor printed would be
    // caught too.
    const Captured said = capture([] {
        duoCanvas canvas;
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 40, 40);
        canvas.drawString("HI", 60, 60, 20);
        canvas.clear();
        canvas.setTypeFace("Arial");
    });
    EXPECT_EQ(said.out, "");
    EXPECT_EQ(said.err, "");
    EXPECT_TRUE(files().empty());
    const Image frame = captureFrame();
    // The mask drops the top byte and leaves red, green and blue. The point (30, 30) lies inside
    // the rect, which covers 10 to 50 each way, and it is still red after clear(), so clear() does
    // not wipe the screen.
    EXPECT_EQ(frame.at(30, 30) & 0xffffff, 0xff0000u);
}

TEST_F(Recording, SavedFileGetsTheModeOfAnyNewFile) {
    // 0666 less the umask, as fopen would give; the umask itself is left
    // alone, other threads may be creating files meanwhile.
    for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        // umask() can only be read by setting it, and it returns the mask that was in force. The
        // old one is kept here so that it can be put back.
        const mode_t before = umask(mask);
        // The file of the pass before is removed, so that each pass looks at the mode of a newly
        // created file and not at one carried over from an existing file.
        std::remove(dataFile("type.pdf").c_str());
        duoCanvas canvas;
        canvas.begin("type.pdf", 100, 100, 0);
        EXPECT_EQ(endRecording(canvas).out, savedLine);
        // Does two jobs: it puts the old mask back and, since the call returns the mask it
        // replaces, shows that saving left the mask alone. It stands before the fatal check below,
        // so a failed stat() cannot leave the test's mask in force.
        EXPECT_EQ(umask(before), mask);
        struct stat st;
        ASSERT_EQ(stat(dataFile("type.pdf").c_str(), &st), 0);
        // Mask 022 gives 0644, 077 gives 0600 and 002 gives 0664. The & 0777 drops the file type
        // bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

TEST_F(Recording, EndLeavesOneCompletePageBeforeSayingSo) {
    duoCanvas canvas;
    canvas.begin("type.pdf", 1024, 768, 0);
    duoSaveResult saved;
    const Captured said = capture([&] { saved = canvas.end(); });
    EXPECT_EQ(said.out, savedLine);
    EXPECT_EQ(said.err, "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(saved.path, "../../../data/type.pdf") << "as the data folder resolved it";
    EXPECT_EQ(saved.reason, "");

    // Read while the canvas still lives: complete without waiting for it.
    const PdfDocument doc = readPdf(dataFile("type.pdf"));
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_DOUBLE_EQ(doc.pageWidth, 1024);
    EXPECT_DOUBLE_EQ(doc.pageHeight, 768);
    EXPECT_EQ(files(), std::set<std::string>{"data/type.pdf"}) << "no temporary left behind";

    // Nothing drawn: the page is the background all over.
    const Image page = onlyPage(readDocument(dataFile("type.pdf"), duoFormat::pdf));
    ASSERT_EQ(page.width, 1024);
    ASSERT_EQ(page.height, 768);
    // Differing pixels are counted and checked once, since an expectation for each of the 1024 x
    // 768 pixels would bury the output in failures. The background is 0x5a, or 90, in each
    // component.
    size_t other = 0;
    for (uint32_t p : page.pixels)
        other += (p & 0xffffff) != 0x5a5a5au;
    EXPECT_EQ(other, 0u);

    // clear() after end() has a finished document to flush: nothing changes.
    const std::string bytes = readFile(dataFile("type.pdf"));
    const Captured cleared = capture([&] { canvas.clear(); });
    EXPECT_EQ(cleared.out + cleared.err, "");
    EXPECT_EQ(readFile(dataFile("type.pdf")), bytes);
}

TEST_F(Recording, ResolvedNamesAreUsedUnchanged) {
    // The first three names already lead somewhere by themselves and get no folder put before
    // them: "C:x.pdf" lands in the working directory under just that name. The last is a plain
    // relative name and goes below the data folder.
    const struct {
        std::string name;
        std::string path; // where it must land
    } cases[] = {
        {scratch / "abs.pdf", scratch / "abs.pdf"},
        {"C:x.pdf", work + "/C:x.pdf"},
        {"../../../data/x.pdf", scratch / "data/x.pdf"},
        {"sub/type.pdf", scratch / "data/sub/type.pdf"},
    };
    // The folder has to exist before the save, as a save into a missing folder fails.
    makeDirs(scratch / "data/sub");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            duoCanvas canvas;
            canvas.begin(c.name, 200, 100, 0);
            const Captured said = endRecording(canvas);
            EXPECT_EQ(said.out, savedLine) << said.err;
        }
        const PdfDocument doc = readPdf(c.path);
        EXPECT_TRUE(doc.ok) << doc.error;
        EXPECT_DOUBLE_EQ(doc.pageWidth, 200);
        EXPECT_DOUBLE_EQ(doc.pageHeight, 100);
        // Holds in every pass only because the file is removed at the end of each one.
        EXPECT_EQ(files().size(), 1u) << "written once, nowhere else";
        std::remove(c.path.c_str());
    }
}

TEST_F(Recording, TheScreensColourIsTheSourceColourUntilSetColor) {
    {
        duoCanvas canvas;
        // Set on the kit, before begin: what the screen draws with.
        ofSetColor(0, 51, 255);
        canvas.begin("type.pdf", 1024, 768, 0);
        canvas.rect(10, 20, 100, 50);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(200, 20, 100, 50);
        endRecording(canvas);
    }
    const std::vector<Painted> painted = paintedPaths(readPdf(dataFile("type.pdf")));
    // In drawing order: the background, the rect in the kit's colour, and the rect drawn after
    // setColor(). Boxes are given as corners, so the rect at (10, 20) of size 100 by 50 becomes
    // 10, 20, 110, 70.
    ASSERT_EQ(painted.size(), 3u);
    // The page is painted over in full first.
    expectBox(bounds(painted[0].points()), {0, 0, 1024, 768});
    const double grey = unit(90);
    expectRgb(painted[0].fill, grey, grey, grey);
    expectBox(bounds(painted[1].points()), {10, 20, 110, 70});
    expectRgb(painted[1].fill, 0, unit(51), 1);
    expectRgb(painted[2].fill, 1, 0, 0);
}

TEST_F(Recording, OutputFormatChangesNothing) {
    // Draws the same content each time, with a fill, a stroke and text, so that the name and the
    // format number are all that differ between the two files.
    auto record = [](const std::string& name, int format) {
        duoCanvas canvas;
        canvas.begin(name, 300, 200, format);
        canvas.setColor(0x3366cc);
        canvas.rect(10, 10, 50, 30);
        canvas.line(0, 0, 100, 80);
        canvas.drawString("Hi", 20, 150, 40);
        endRecording(canvas);
    };
    record("zero.pdf", 0);
    record("five.pdf", 5);
    const PdfDocument zero = readPdf(dataFile("zero.pdf"));
    const PdfDocument five = readPdf(dataFile("five.pdf"));
    ASSERT_TRUE(zero.ok && five.ok);
    // Two documents with hardly anything in them would also compare equal, so the comparison below
    // counts only once there is real content.
    EXPECT_GT(zero.pathOps().size(), 10u);
    EXPECT_TRUE(sameOps(zero, five, Words::compared));
    EXPECT_EQ(zero.pageWidth, five.pageWidth);
}

TEST_F(Recording, ColourSettersAgreeOnBothOutputs) {
    // Each hex value stands beside the parts it must split into: 0x00ff80 is red 0x00, green 0xff
    // and blue 0x80, so 0, 255 and 128.
    const struct {
        int hex;
        int r, g, b;
    } cases[] = {
        {0x00ff80, 0, 255, 128},
        {0x123456, 0x12, 0x34, 0x56},
        {0x7fabcdef, 0xab, 0xcd, 0xef}, // bits above 23 play no part
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        std::vector<float> byHex, byParts;
        {
            duoCanvas canvas;
            canvas.begin("hex.pdf", 100, 100, 0);
            canvas.setColor(c.hex);
            // Read straight after the setter, before anything is drawn, so that it shows the
            // setter's own effect.
            byHex = glColour();
            canvas.rect(0, 0, 10, 10);
            endRecording(canvas);
        }
        {
            duoCanvas canvas;
            canvas.begin("parts.pdf", 100, 100, 0);
            canvas.setColor(c.r, c.g, c.b, 255);
            byParts = glColour();
            canvas.rect(0, 0, 10, 10);
            endRecording(canvas);
        }
        EXPECT_EQ(byHex, byParts);
        EXPECT_FLOAT_EQ(byHex[0], c.r / 255.0f);
        EXPECT_FLOAT_EQ(byHex[1], c.g / 255.0f);
        EXPECT_FLOAT_EQ(byHex[2], c.b / 255.0f);
        // A hex colour carries no alpha and comes out opaque. For 0x7fabcdef this also shows that
        // the top byte is not taken for one.
        EXPECT_FLOAT_EQ(byHex[3], 1.0f);
        const std::vector<Painted> hex = paintedPaths(readPdf(dataFile("hex.pdf")));
        const std::vector<Painted> parts = paintedPaths(readPdf(dataFile("parts.pdf")));
        ASSERT_EQ(hex.size(), 2u);
        ASSERT_EQ(parts.size(), 2u);
        expectRgb(hex[1].fill, unit(c.r), unit(c.g), unit(c.b));
        // Compared exactly, without the tolerance used above: both setters must lead to the very
        // same operands in the file.
        EXPECT_EQ(hex[1].fill, parts[1].fill);
    }

    // ofColor components are truncated, not rounded.
    {
        duoCanvas canvas;
        canvas.begin("ofcolor.pdf", 100, 100, 0);
        // The fractions are chosen to tell truncating from rounding: 12.9 must become 12, where
        // rounding would give 13. Alpha is treated the same way, 128.9 becoming 128.
        ofColor colour(12.9f, 100.9f, 200.9f, 128.9f);
        canvas.setColor(colour);
        const std::vector<float> gl = glColour();
        EXPECT_FLOAT_EQ(gl[0], 12 / 255.0f);
        EXPECT_FLOAT_EQ(gl[1], 100 / 255.0f);
        EXPECT_FLOAT_EQ(gl[2], 200 / 255.0f);
        EXPECT_FLOAT_EQ(gl[3], 128 / 255.0f);
        canvas.rect(0, 0, 10, 10);
        endRecording(canvas);
    }
    const std::vector<Painted> painted = paintedPaths(readPdf(dataFile("ofcolor.pdf")));
    ASSERT_EQ(painted.size(), 2u);
    // Truncated red is 12 / 255, about 0.047059, while a rounded 13 would be about 0.050980, far
    // outside the tolerance.
    expectRgb(painted[1].fill, unit(12), unit(100), unit(200));
}

// A colour can be handed over as a temporary or a const object; each way
// sets the same colour on both outputs as a named one does.
TEST_F(Recording, ColourSettersTakeTemporariesAndConstColours) {
    const ofColor constant(12.9f, 100.9f, 200.9f, 255);
    // Part of this check is made by the compiler: a setColor() taking a non-const reference would
    // accept neither the temporary nor the const object, and the test would not build. The second
    // entry captures the constant by reference, which is fine as both live to the end of the test.
    const std::vector<std::pair<const char*, std::function<void(duoCanvas&)>>> ways = {
        {"temporary", [](duoCanvas& c) { c.setColor(ofColor(12.9f, 100.9f, 200.9f, 255)); }},
        {"const", [&](duoCanvas& c) { c.setColor(constant); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const std::string name = std::string(way.first) + ".pdf";
        {
            duoCanvas canvas;
            canvas.begin(name, 100, 100, 0);
            way.second(canvas);
            const std::vector<float> gl = glColour();
            EXPECT_FLOAT_EQ(gl[0], 12 / 255.0f);
            EXPECT_FLOAT_EQ(gl[1], 100 / 255.0f);
            EXPECT_FLOAT_EQ(gl[2], 200 / 255.0f);
            canvas.rect(0, 0, 10, 10);
            endRecording(canvas);
        }
        const std::vector<Painted> painted = paintedPaths(readPdf(dataFile(name)));
        ASSERT_EQ(painted.size(), 2u);
        expectRgb(painted[1].fill, unit(12), unit(100), unit(200));
    }

    // The outline colour, as a temporary, is what a circle's outline gets;
    // noStroke() takes the outline away again, as noStoke() does. Neither
    // leaves the kit's colour or fill mode changed.
    duoCanvas canvas;
    canvas.setStrokeColor(ofColor(255, 0, 0));
    canvas.setColor(0, 0, 255, 255);
    canvas.setLineWidth(3);
    beginFrame();
    canvas.circle(50, 50, 20);
    // With radius 20 and width 3 the outline reaches from about 28.5 to 71.5 each way, inside the
    // area searched. It covers roughly 2 x 3.14 x 20 x 3, or 377 pixels, so a floor of 100 leaves
    // room for edge pixels that are not counted as red.
    EXPECT_GT(countPixels(captureFrame(), 25, 25, 76, 76, redColour), 100);
    // The outline was drawn in red, yet the current colour is the blue of setColor() again.
    // Without that, whatever the app drew next would come out in the outline's colour.
    EXPECT_EQ(glColour(), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_TRUE(ofGetFill());
    canvas.noStroke();
    // A new frame is needed, or the red of the first circle would be counted again.
    beginFrame();
    canvas.circle(50, 50, 20);
    EXPECT_EQ(countPixels(captureFrame(), 0, 0, 100, 100, redColour), 0);
    EXPECT_EQ(glColour(), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_TRUE(ofGetFill());
    // The width is GL state and would outlast this canvas, so it is put back to 1, GL's initial
    // value.
    canvas.setLineWidth(1);
}

TEST_F(Recording, StrokeColourChangesNeitherOutput) {
    // Records two rects, one after setStrokeColor() and one after noStoke(), so that both calls
    // have a shape following them that they could wrongly affect. A rect gets no outline, whatever
    // the stroke colour.
    auto record = [](const std::string& name, bool withStrokeColour) {
        duoCanvas canvas;
        canvas.begin(name, 100, 100, 0);
        canvas.setColor(0, 0, 255, 255);
        const std::vector<float> before = glColour();
        if (withStrokeColour)
            canvas.setStrokeColor(255, 0, 0, 255);
        EXPECT_EQ(glColour(), before);
        canvas.rect(10, 10, 20, 20);
        if (withStrokeColour)
            canvas.noStoke();
        canvas.rect(40, 40, 20, 20);
        endRecording(canvas);
    };
    record("plain.pdf", false);
    record("stroke.pdf", true);
    const PdfDocument plain = readPdf(dataFile("plain.pdf"));
    ASSERT_TRUE(plain.ok);
    // The plain recording never touches the stroke, so equal operations mean that the stroke calls
    // left no trace in the file.
    EXPECT_TRUE(sameOps(readPdf(dataFile("stroke.pdf")), plain, Words::compared));
}

TEST_F(Recording, AlphaBlendsOnBothOutputs) {
    {
        duoCanvas canvas;
        canvas.begin("type.pdf", 320, 240, 0);
        canvas.setColor(255, 0, 0, 128);
        canvas.rect(100, 100, 50, 50);
        endRecording(canvas);
    }
    // Half-transparent red over the grey background.
    const double a = 128 / 255.0;
    // Source-over blending worked out by hand: a is about 0.502, so red is 128 + 44.8, or about
    // 172.8, and green and blue are about 44.8. The tolerance of 2 below allows for rounding in
    // the two renderers.
    const double r = 255 * a + 90 * (1 - a), gb = 90 * (1 - a);
    const Image page = onlyPage(readDocument(dataFile("type.pdf"), duoFormat::pdf));
    const Image frame = captureFrame();
    ASSERT_FALSE(page.empty());
    for (const Image* image : {&page, &frame}) {
        SCOPED_TRACE(image == &page ? "pdf" : "screen");
        // The centre of the rect, which spans 100 to 150, well away from edges that antialiasing
        // could soften.
        const uint32_t p = image->at(125, 125);
        EXPECT_NEAR(red(p), r, 2);
        EXPECT_NEAR(green(p), gb, 2);
        EXPECT_NEAR(blue(p), gb, 2);
    }
}

TEST_F(Recording, LineWidthSetWhileIdleReachesTheNextRecording) {
    duoCanvas canvas;
    // No recording is open yet. The width must reach GL at once and also be kept by the canvas,
    // since the document that begin() opens later has to start with it.
    canvas.setLineWidth(3.5f);
    float width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 3.5f);
    EXPECT_TRUE(files().empty());

    canvas.begin("type.pdf", 200, 200, 0);
    canvas.line(0, 0, 50, 50);
    canvas.setLineWidth(1.25f);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 1.25f);
    canvas.line(0, 50, 50, 0);
    endRecording(canvas);

    const std::vector<Painted> painted = paintedPaths(readPdf(dataFile("type.pdf")));
    ASSERT_EQ(painted.size(), 3u);
    // "S" is the PDF operator that strokes a path. Index 0 is the background, so the two lines are
    // at 1 and 2.
    EXPECT_EQ(painted[1].paint, "S");
    // 3.5 and 1.25 are exact in binary and short in decimal, so they survive the way through float
    // and the text of the page and can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(painted[1].lineWidth, 3.5);
    EXPECT_DOUBLE_EQ(painted[2].lineWidth, 1.25);
}

TEST_F(Recording, FillModeSetWithDrawingDisabledReachesTheKitAtEnableDraw) {
    duoCanvas canvas;
    // Starts from a known mode, because the first check is that the kit still fills after noFill()
    // on a canvas with drawing disabled. The second half goes the other way, from not filling to
    // filling.
    ofFill();
    canvas.disableDraw();
    canvas.noFill();
    EXPECT_TRUE(ofGetFill());
    canvas.enableDraw();
    EXPECT_FALSE(ofGetFill());
    canvas.disableDraw();
    canvas.fill();
    EXPECT_FALSE(ofGetFill());
    canvas.enableDraw();
    EXPECT_TRUE(ofGetFill());
}

// With drawing disabled the kit's blending is left as the app has it.
TEST_F(Recording, BeginBlendsWhenDrawingAndEndGivesBackTheAppsBlending) {
    for (bool appBlends : {false, true}) {
        for (bool draw : {true, false}) {
            SCOPED_TRACE(std::string(draw ? "drawing" : "drawing disabled") +
                         (appBlends ? ", app blending" : ", app not blending"));
            // The app's own choice has to be in force before begin(), which is where the canvas
            // takes note of it.
            appBlends ? ofEnableAlphaBlending() : ofDisableAlphaBlending();
            duoCanvas canvas;
            if (!draw)
                canvas.disableDraw();
            canvas.begin("type.pdf", 100, 100, 0);
            // A second begin keeps what the app had before the first.
            canvas.begin("type.pdf", 100, 100, 0);
            // The one combination that leaves blending off is drawing disabled in an app that does
            // not blend. GL's state and the kit's own record of it are both checked, as the kit
            // would act on a stale record later.
            EXPECT_EQ(glIsEnabled(GL_BLEND), draw || appBlends);
            EXPECT_EQ(ofGetStyle().bBlending, draw || appBlends);
            if (draw) {
                GLint src = 0, dst = 0;
                glGetIntegerv(GL_BLEND_SRC_RGB, &src);
                glGetIntegerv(GL_BLEND_DST_RGB, &dst);
                EXPECT_EQ(src, GL_SRC_ALPHA);
                EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
            }
            endRecording(canvas);
            // This is where the second begin() matters. With drawing on and an app that does not
            // blend, noting the state again while the first recording had blending switched on
            // would bring it back on here instead of off.
            EXPECT_EQ(glIsEnabled(GL_BLEND), appBlends);
            EXPECT_EQ(ofGetStyle().bBlending, appBlends);
        }
    }
    // The last pass ends with the app's blending on, so it is switched off for whatever runs next.
    ofDisableAlphaBlending();
}

TEST_F(Recording, DestroyingWhileRecordingSavesTheFileAndSaysSo) {
    // There is no end() here: the canvas goes out of scope inside the captured function, so its
    // destructor does the saving and its message is captured with the rest.
    const Captured said = capture([] {
        duoCanvas canvas;
        canvas.begin("type.pdf", 400, 300, 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 20, 30, 40);
    });
    EXPECT_EQ(said.out, savedLine);
    EXPECT_EQ(said.err, "");
    const PdfDocument doc = readPdf(dataFile("type.pdf"));
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    const std::vector<Painted> painted = paintedPaths(doc);
    ASSERT_EQ(painted.size(), 2u);
    expectBox(bounds(painted[1].points()), {10, 20, 40, 60});
    expectRgb(painted[1].fill, 1, 0, 0);
}

// ---- failures and misuse ----

TEST_F(Recording, FailedSaveIsReportedAndTheScreenCarriesOn) {
    ScratchDir bare;
    // This layout has no data folder until makeDirs() adds one further down, so the first save has
    // nowhere to go.
    WorkingDir in(dataLayout(bare.path(), false));
    duoCanvas canvas;
    const Captured said = capture([&] {
        canvas.begin("type.pdf", 320, 240, 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 50, 50);
        canvas.end();
    });
    EXPECT_EQ(said.out, "");
    ASSERT_EQ(lineCount(said.err), 1u) << said.err;
    const std::string name = "../../../data/type.pdf";
    const size_t at = said.err.find(name);
    ASSERT_NE(at, std::string::npos) << said.err;
    // Something beyond the name: the reason.
    std::string rest = said.err;
    rest.erase(at, name.size());
    EXPECT_NE(rest.find_first_not_of(" :\n"), std::string::npos) << said.err;
    // Drawing reached the screen although the same recording could not be saved.
    EXPECT_EQ(captureFrame().at(30, 30) & 0xffffff, 0xff0000u);

    // The failure does not stick to the canvas.
    makeDirs(bare / "data");
    // The same canvas and the same name as before, with only the folder added, so a success here
    // shows that no error state was carried over.
    canvas.begin("type.pdf", 320, 240, 0);
    EXPECT_EQ(endRecording(canvas).out, savedLine);
    EXPECT_TRUE(readPdf(bare / "data/type.pdf").ok);
}

// A name is printed on one line whatever it holds: a newline in it once
// made the report of a failed save three lines, the middle one "PDF
// Saved...", and an escape sequence reached the terminal. A NUL ends the
// name for the system, so the file written was not the one named.
TEST_F(Recording, NamesArePrintedOnOneLineWithControlsEscaped) {
    // The length is needed because building from the literal alone would stop at the NUL. It is 8
    // for "type.pdf", 1 for the NUL and 4 for ".svg".
    const std::string nul("type.pdf\0.svg", 13);
    // Newline, tab and carriage return get their short escapes, other control bytes and the byte
    // 0xff are shown in hex, and a backslash is doubled so that one in a name cannot pass for an
    // escape. Printable characters such as "[31m" stay as they are. The first three names contain
    // a slash after a folder that does not exist, which is what makes their saves fail.
    const struct {
        std::string name;
        std::string said; // the whole of standard error
    } cases[] = {
        {"no\nPDF Saved...\nsuch/type.pdf",
         "duoCanvas: could not save ../../../data/no\\nPDF Saved...\\nsuch/type.pdf: No such "
         "file or directory\n"},
        {"\x1b]0;title\x07\x1b[31mred/type.svg",
         "duoCanvas: could not save ../../../data/\\x1b]0;title\\x07\\x1b[31mred/type.svg: No "
         "such file or directory\n"},
        {"tab\tcr\r\xc2\x9b\xff\\/type.ps",
         "duoCanvas: could not save ../../../data/tab\\tcr\\r\\xc2\\x9b\\xff\\\\/type.ps: No "
         "such file or directory\n"},
        {nul, "duoCanvas: could not record type.pdf\\x00.svg: a file name cannot hold NUL\n"},
    };
    for (const auto& c : cases) {
        duoCanvas canvas;
        // The whole recording is captured together because the reports come from different calls:
        // a missing folder is reported when the recording ends, a NUL already by begin(). The
        // end() after a refused begin() prints nothing, so each case has a single line.
        const Captured said = capture([&] {
            canvas.begin(c.name, 320, 240, 0);
            canvas.rect(10, 10, 50, 50);
            canvas.end();
        });
        EXPECT_EQ(said.out, "") << said.err;
        EXPECT_EQ(said.err, c.said);
        EXPECT_TRUE(files().empty()) << said.err;
    }
}

TEST_F(Recording, FailedRecordingKeepsThePreviousFile) {
    duoCanvas canvas;
    canvas.begin("type.pdf", 320, 240, 0);
    endRecording(canvas);
    const std::string previous = readFile(dataFile("type.pdf"));
    ASSERT_TRUE(readPdf(dataFile("type.pdf")).ok);

    duoSaveResult failed;
    // Set to the opposite of what is expected, so the check below passes only if end() really
    // hands back a failed result.
    failed.bSaved = true;
    const Captured said = capture([&] {
        canvas.begin("type.pdf", 320, 240, 0);
        canvas.rect(10, 10, 50, 50);
        // cairo cannot build a font matrix from this and fails the context.
        canvas.drawString("x", 0, 0, NAN);
        failed = canvas.end();
    });
    EXPECT_EQ(said.out, "");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.path, "../../../data/type.pdf");
    ASSERT_FALSE(failed.reason.empty());
    // Built from the returned reason, so the printed report and the result given to the caller
    // must agree word for word.
    EXPECT_EQ(said.err,
              "duoCanvas: could not save ../../../data/type.pdf: " + failed.reason + "\n");
    EXPECT_EQ(readFile(dataFile("type.pdf")), previous);
    EXPECT_EQ(files(), std::set<std::string>{"data/type.pdf"}) << "no temporary left behind";
}

TEST_F(Recording, EndWithoutRecordingDoesNothing) {
    // Before any recording and after one was ended: false, saying why, and
    // nothing printed.
    const auto endIdle = [](duoCanvas& canvas) {
        duoSaveResult idle;
        const Captured said = capture([&] { idle = canvas.end(); });
        EXPECT_EQ(said.out + said.err, "");
        EXPECT_FALSE(idle);
        EXPECT_EQ(idle.path, "");
        EXPECT_FALSE(idle.reason.empty());
    };
    duoCanvas canvas;
    endIdle(canvas);
    EXPECT_TRUE(files().empty());

    canvas.begin("type.pdf", 100, 100, 0);
    EXPECT_EQ(endRecording(canvas).out, savedLine);
    const std::string bytes = readFile(dataFile("type.pdf"));
    endIdle(canvas);
    EXPECT_EQ(readFile(dataFile("type.pdf")), bytes);
}

TEST_F(Recording, IsRecordingFromABeginThatOpenedToItsEnd) {
    duoCanvas canvas;
    EXPECT_FALSE(canvas.isRecording());
    // The state is checked inside the captured function, between the calls, while the messages of
    // the whole sequence are added up after it.
    const Captured said = capture([&] {
        canvas.begin("type.pdf", 100, 100, 0);
        EXPECT_TRUE(canvas.isRecording());
        canvas.end();
        EXPECT_FALSE(canvas.isRecording());

        // Refused begins open nothing.
        canvas.begin("type.pdf", 0, 100, 0);
        EXPECT_FALSE(canvas.isRecording());
        canvas.begin("", 100, 100, 0);
        EXPECT_FALSE(canvas.isRecording());

        // An empty name leaves an open recording as it was; a name holding
        // NUL ends it first, and opens nothing.
        canvas.begin("type.pdf", 100, 100, 0);
        canvas.begin("", 100, 100, 0);
        EXPECT_TRUE(canvas.isRecording());
        // Six characters: "x", the NUL and ".pdf". The length keeps the literal from being cut off
        // at the NUL.
        canvas.begin(std::string("x\0.pdf", 6), 100, 100, 0);
        EXPECT_FALSE(canvas.isRecording());

        // A folder that is not there fails the save, not the begin.
        canvas.begin("missing/type.pdf", 100, 100, 0);
        EXPECT_TRUE(canvas.isRecording());
        EXPECT_FALSE(canvas.end());
        EXPECT_FALSE(canvas.isRecording());
    });
    // One line for the recording ended by end() and one for the recording that the name holding
    // NUL brought to its end.
    EXPECT_EQ(said.out, std::string(savedLine) + savedLine);
    // The five are the zero width, the empty name while idle, the empty name while recording, the
    // name holding NUL, and the save into the missing folder.
    EXPECT_EQ(lineCount(said.err), 5u) << said.err;
}

// The recording a second begin ends says how it ended, in its format's
// words, as end() would.
TEST_F(Recording, BeginWhileRecordingEndsTheFirstWithItsLine) {
    for (const duoFormat format : allFormats) {
        // The extension alone selects the format here: begin() is given the number 0 each time,
        // and the file is then checked against the format of the loop.
        const std::string first = std::string("first.") + extensionOf(format);
        SCOPED_TRACE(first);
        duoCanvas canvas;
        const Captured said = capture([&] {
            canvas.begin(first, 120, 90, 0);
            canvas.rect(10, 10, 20, 20);
            canvas.begin("second.pdf", 100, 100, 0);
        });
        EXPECT_EQ(said.out, std::string(duoFormatName(format)) + " Saved...\n");
        EXPECT_EQ(said.err, "");
        // An empty string means that no fault was found in a document of that format and size.
        EXPECT_EQ(documentFault(dataFile(first), {format, 120, 90}), "");
        EXPECT_TRUE(canvas.isRecording());
        EXPECT_EQ(endRecording(canvas).out, savedLine);
    }

    // The same with a first recording that cannot be saved: its failure is reported in place of
    // the saved line, and the second recording must open all the same.
    duoCanvas canvas;
    const Captured said = capture([&] {
        canvas.begin("missing/first.svg", 120, 90, 0);
        canvas.begin("second.pdf", 100, 100, 0);
    });
    EXPECT_EQ(said.out, "");
    EXPECT_EQ(said.err, "duoCanvas: could not save ../../../data/missing/first.svg: No such "
                        "file or directory\n");
    EXPECT_TRUE(canvas.isRecording());
    EXPECT_EQ(endRecording(canvas).out, savedLine);
}

TEST_F(Recording, SecondBeginCompletesTheFirstDocument) {
    {
        duoCanvas canvas;
        canvas.begin("first.pdf", 200, 200, 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 20, 20);
        // Just the second begin() is captured, so the line can only be about the first file.
        EXPECT_EQ(capture([&] { canvas.begin("second.pdf", 300, 300, 0); }).out, savedLine);
        canvas.setColor(0, 0, 255, 255);
        canvas.rect(50, 50, 20, 20);
        // The first file is whole before the second is ended.
        const PdfDocument first = readPdf(dataFile("first.pdf"));
        ASSERT_TRUE(first.ok) << first.error;
        EXPECT_TRUE(first.passesCheck);
        const std::vector<Painted> painted = paintedPaths(first);
        // The background and the red rect. The blue one was drawn after the second begin() and
        // must not turn up in this file.
        ASSERT_EQ(painted.size(), 2u);
        expectBox(bounds(painted[1].points()), {10, 10, 30, 30});
        expectRgb(painted[1].fill, 1, 0, 0);
        EXPECT_EQ(endRecording(canvas).out, savedLine);
    }
    const PdfDocument second = readPdf(dataFile("second.pdf"));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_TRUE(second.passesCheck);
    EXPECT_DOUBLE_EQ(second.pageWidth, 300);
    const std::vector<Painted> painted = paintedPaths(second);
    // The second document starts afresh with a background of its own and holds nothing of the
    // first.
    ASSERT_EQ(painted.size(), 2u);
    const double grey = unit(90);
    expectRgb(painted[0].fill, grey, grey, grey);
    expectBox(bounds(painted[1].points()), {50, 50, 70, 70});
    expectRgb(painted[1].fill, 0, 0, 1);
    EXPECT_EQ(files(), (std::set<std::string>{"data/first.pdf", "data/second.pdf"}));
}

TEST_F(Recording, EmptyNameOpensNoRecording) {
    duoCanvas canvas;
    const Captured opened = capture([&] {
        canvas.begin("", 100, 100, 0);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 50, 50);
    });
    // Captured apart from the begin(), to show that the empty name is reported once, when it is
    // refused, and that the later end() stays silent.
    const Captured ended = endRecording(canvas);
    EXPECT_EQ(opened.out, "");
    EXPECT_EQ(lineCount(opened.err), 1u) << opened.err;
    EXPECT_EQ(ended.out + ended.err, "");
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(captureFrame().at(30, 30) & 0xffffff, 0xff0000u);
}

TEST_F(Recording, IllFormedTextKeepsTheRestOfTheRecording) {
    // Four ways of breaking UTF-8: a byte that never occurs in it, a three-byte sequence cut
    // short, an overlong form of "/", and an encoded surrogate. The first literal is split in two
    // because a B straight after \xFF would be read as part of the hex escape.
    const char* const cases[] = {
        "A\xFF"
        "B",
        "A\xE2\x82",
        "\xC0\xAF",
        "\xED\xA0\x80",
    };
    for (const char* text : cases) {
        // PrintToString escapes the bytes that are not printable, so the trace stays readable when
        // a case fails.
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        duoCanvas canvas;
        canvas.begin("type.pdf", 300, 200, 0);
        // The face the project installs: the default one is whatever the
        // machine's fonts make it, and some (URW's, which Ghostscript
        // brings) draw nothing for a character they lack.
        canvas.setTypeFace("Liberation Sans");
        canvas.drawString(text, 10, 50, 30);
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(100, 100, 20, 20);
        EXPECT_EQ(endRecording(canvas).out, savedLine);
        const std::vector<Painted> painted = paintedPaths(readPdf(dataFile("type.pdf")));
        // The background, the text and the rect. The rect comes last on purpose: an error that the
        // text left in the cairo context would cost everything drawn after it.
        ASSERT_EQ(painted.size(), 3u);
        EXPECT_FALSE(painted[1].points().empty()) << "the replacement glyphs";
        expectBox(bounds(painted[2].points()), {100, 100, 120, 120});
        expectRgb(painted[2].fill, 1, 0, 0);
    }
}

TEST_F(Recording, NonFiniteTransformLeavesThePdfTransform) {
    const struct {
        const char* name;
        std::function<void(duoCanvas&)> call;
    } cases[] = {
        {"translate(NaN, 0)", [](duoCanvas& c) { c.translate(NAN, 0); }},
        {"translate(inf, 1)", [](duoCanvas& c) { c.translate(INFINITY, 1); }},
        {"translate(0, -inf)", [](duoCanvas& c) { c.translate(0, -INFINITY); }},
        {"rotate(NaN)", [](duoCanvas& c) { c.rotate(NAN); }},
        {"rotate(inf)", [](duoCanvas& c) { c.rotate(INFINITY); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        duoCanvas canvas;
        canvas.begin("type.pdf", 300, 200, 0);
        // A good translation goes before the bad call, so the test tells a call that is ignored
        // from one that resets the transform. The rect at (10, 10) of size 40 must land at 30, 40,
        // 70, 80, which is the shift by (20, 30) and nothing else.
        canvas.translate(20, 30);
        c.call(canvas);
        canvas.rect(10, 10, 40, 40);
        EXPECT_EQ(endRecording(canvas).out, savedLine);
        const std::vector<Painted> painted = paintedPaths(readPdf(dataFile("type.pdf")));
        ASSERT_EQ(painted.size(), 2u);
        expectBox(bounds(painted[1].points()), {30, 40, 70, 80});
    }
    beginFrame();
}

// Values cairo would write into the page in a form readers reject, or that
// would hang or fail cairo, leave the page readable and the rest intact.
TEST_F(Recording, ExtremeValuesKeepThePageReadable) {
    const struct {
        const char* name;
        std::function<void(duoCanvas&)> call;
    } cases[] = {
        {"setLineWidth(NaN)", [](duoCanvas& c) { c.setLineWidth(NAN); }},
        {"setLineWidth(inf)", [](duoCanvas& c) { c.setLineWidth(INFINITY); }},
        {"setLineWidth(3e20)", [](duoCanvas& c) { c.setLineWidth(3e20f); }},
        {"arc radius inf", [](duoCanvas& c) { c.arc(50, 50, INFINITY, 0, 1); }},
        {"arc angle NaN", [](duoCanvas& c) { c.arc(50, 50, 10, NAN, 1); }},
        {"arc angle inf", [](duoCanvas& c) { c.arc(50, 50, 10, 0, INFINITY); }},
        {"drawString size 1e6", [](duoCanvas& c) { c.drawString("A", 10, 10, 1e6f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame();
        duoCanvas canvas;
        canvas.begin("type.pdf", 300, 200, 0);
        // A valid width is set before the case runs, so that a refused width has something to
        // leave in place. The line drawn afterwards must still be 3 wide.
        canvas.setLineWidth(3);
        c.call(canvas);
        canvas.line(20, 30, 120, 130);
        EXPECT_EQ(endRecording(canvas).out, savedLine);
        const PdfDocument doc = readPdf(dataFile("type.pdf"));
        ASSERT_TRUE(doc.ok) << doc.error;
        EXPECT_TRUE(doc.passesCheck);
        const std::vector<Painted> painted = paintedPaths(doc);
        // At least two, not exactly two: some cases may paint a path of their own between the
        // background and the line. The line is drawn last, so it is taken from the back.
        ASSERT_GE(painted.size(), 2u);
        const Painted& line = painted.back();
        EXPECT_EQ(line.paint, "S");
        // Shows that NaN, infinity and 3e20 did not replace the width, and that the arc and text
        // cases did not disturb it.
        EXPECT_DOUBLE_EQ(line.lineWidth, 3);
        expectBox(bounds(line.points()), {20, 30, 120, 130});
    }
    beginFrame();
}

} // namespace
