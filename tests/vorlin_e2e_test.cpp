// The built program under a virtual display, driven by real key presses.

#include "pdfContent.h"
#include "process.h"
#include "scratch.h"
#include "xdotool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const char savedLine[] = "PDF Saved...";

class Vorlin : public ::testing::Test {
  protected:
    void SetUp() override {
        workDir = dataLayout(scratch.path());
        pdfPath = scratch / "data/type.pdf";
        // Once the window is mapped the loop runs; keys sent from then on
        // wait in the queue until it takes them.
        window = startWithWindow(app, {VORLIN_PATH}, workDir);
        ASSERT_FALSE(window.empty()) << "no window appeared: " << app.err();
        xdotool("windowfocus --sync " + window);
        xdotool("mousemove --window " + window + " 100 100");
    }

    void press(const std::string& key) { xdotool("key --window " + window + " " + key); }

    // The largest y of the path points painted by `paint`, the fill that
    // follows `previous`.
    static double lowestPoint(const PdfDocument& doc, const PdfOp* previous, const PdfOp* paint) {
        double maxY = -1e9;
        bool inside = false;
        for (const PdfOp& op : doc.ops) {
            if (&op == paint)
                break;
            if (&op == previous)
                inside = true;
            if (inside && (op.name == "m" || op.name == "l" || op.name == "c"))
                for (size_t i = 0; 2 * i + 1 < op.numbers.size(); ++i)
                    maxY = std::max(maxY, doc.pagePoint(op, i).y);
        }
        return maxY;
    }

    ScratchDir scratch;
    std::string workDir, pdfPath, window;
    ChildProcess app;
};

TEST_F(Vorlin, SpaceWritesOnePageAndEscapeEndsWithStatusZero) {
    EXPECT_EQ(xdotool("getwindowname " + window).out, "vorlin");
    EXPECT_FALSE(fileExists(pdfPath)) << "no file before any space press";

    press("space");
    ASSERT_TRUE(app.waitForLines(savedLine, 1, hangCeilingMs)) << app.out() << app.err();
    // Complete the moment the line is printed, not only at exit.
    PdfDocument doc = readPdf(pdfPath);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_TRUE(doc.passesCheck);
    EXPECT_EQ(doc.pageCount, 1);
    EXPECT_DOUBLE_EQ(doc.pageWidth, 1024);
    EXPECT_DOUBLE_EQ(doc.pageHeight, 768);

    // Background, then the filled text, then the outlined text at 0.5.
    ASSERT_GE(doc.find("f").size(), 2u);
    ASSERT_EQ(doc.find("S").size(), 1u);
    bool halfPointLine = false;
    for (const PdfOp* w : doc.find("w"))
        halfPointLine = halfPointLine || (w->numbers.size() == 1 && w->numbers[0] == 0.5);
    EXPECT_TRUE(halfPointLine);

    // A second press replaces the file, here one spoiled on purpose.
    ASSERT_TRUE(writeFile(pdfPath, "not a pdf"));
    press("space");
    ASSERT_TRUE(app.waitForLines(savedLine, 2, hangCeilingMs)) << app.out();
    EXPECT_TRUE(readPdf(pdfPath).ok);

    press("a");
    press("Left");
    press("Escape");
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0) << app.err();
    // Keys other than space wrote nothing more.
    EXPECT_EQ(app.out(), std::string(savedLine) + "\n" + savedLine + "\n");
}

TEST_F(Vorlin, SeveralPressesBeforeAFrameGiveOnePdf) {
    xdotool("key --window " + window + " --delay 0 space space space");
    ASSERT_TRUE(app.waitForLines(savedLine, 1, hangCeilingMs));
    // Escape comes after the three spaces in the window's queue, so every
    // recording they asked for is done or abandoned before the exit.
    press("Escape");
    ASSERT_EQ(app.waitForExit(hangCeilingMs), 0);
    // The presses may straddle a frame; never more recordings than presses,
    // and every one complete.
    const std::string out = app.out();
    const size_t saves = std::count(out.begin(), out.end(), '\n');
    EXPECT_GE(saves, 1u);
    EXPECT_LE(saves, 3u);
    EXPECT_TRUE(readPdf(pdfPath).ok);
}

TEST_F(Vorlin, PageFollowsAResizedWindow) {
    // The resize reaches the program's queue before the key does, so the
    // frame the key records already has the new size.
    xdotool("windowsize --sync " + window + " 1024 767");
    press("space");
    ASSERT_TRUE(app.waitForLines(savedLine, 1, hangCeilingMs)) << app.err();
    PdfDocument doc = readPdf(pdfPath);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_DOUBLE_EQ(doc.pageWidth, 1024);
    EXPECT_DOUBLE_EQ(doc.pageHeight, 767);

    // The first string's glyphs rest on y = 767 / 2 = 383: "HELLO WORLD"
    // has no descenders, so its lowest points lie on the baseline, give or
    // take the round letters' overshoot.
    const std::vector<const PdfOp*> fills = doc.find("f");
    ASSERT_GE(fills.size(), 2u);
    const double baseline = lowestPoint(doc, fills[0], fills[1]);
    EXPECT_NEAR(baseline, 383, 3.0);
    EXPECT_GT(baseline, 383 - 0.5);

    press("Escape");
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0);
}

TEST(VorlinWithoutDataFolder, SaysNoPdfWasWrittenAndKeepsRunning) {
    ScratchDir scratch;
    const std::string workDir = dataLayout(scratch.path(), false);
    ChildProcess app;
    const std::string window = startWithWindow(app, {VORLIN_PATH}, workDir);
    ASSERT_FALSE(window.empty()) << app.err();
    xdotool("windowfocus --sync " + window);
    xdotool("key --window " + window + " space");
    const std::string said = app.waitForLineStarting("duoCanvas: could not save", hangCeilingMs,
                                                     ChildProcess::Stream::Err);
    EXPECT_NE(said.find("type.pdf"), std::string::npos) << app.err();
    // The program draws on after the failure: it is still there to take a
    // key and end as asked.
    EXPECT_EQ(app.waitForExit(0), -1) << "still running";
    xdotool("key --window " + window + " Escape");
    EXPECT_EQ(app.waitForExit(hangCeilingMs), 0);
    EXPECT_EQ(app.out().find(savedLine), std::string::npos);
}

} // namespace
