// Canvases recording with drawing disabled on threads of their own while
// the main thread draws with the kit. Built with ThreadSanitizer, which
// reports any access the threads share without order.

#include "duoCanvas.h"
#include "glScreen.h"
#include "ofMain.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

const int recordings = 20;

void record(duoCanvas* canvas, std::string base, const char* extension) {
    for (int i = 0; i < recordings; ++i) {
        canvas->begin(base + std::to_string(i) + extension, 200, 200, 0);
        canvas->setColor(255, 0, 0, 255);
        canvas->pushMatrix();
        canvas->translate(20, 20);
        canvas->rotate(float(i));
        canvas->rect(0, 0, 50, 50);
        canvas->circle(100, 100, 30);
        canvas->arc(100, 100, 40, 0, 180);
        canvas->setTypeFace("Liberation Sans");
        canvas->drawString("thread", 10, 180, 20);
        canvas->popMatrix();
        canvas->end();
    }
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(Threads, DisabledCanvasesRecordBesideTheKitsDrawing) {
    char dir[] = "/tmp/vorlin-threads-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Made and disabled on the kit's thread, which is where disableDraw
    // takes what the file needs from the kit.
    duoCanvas first, second;
    first.disableDraw();
    second.disableDraw();
    std::atomic<int> running{2};
    std::thread a([&] {
        record(&first, std::string(dir) + "/a", ".pdf");
        --running;
    });
    std::thread b([&] {
        record(&second, std::string(dir) + "/b", ".svg");
        --running;
    });
    // The kit's own drawing meanwhile: every state a canvas could read.
    int frames = 0;
    while (running > 0 || frames < 3) {
        ofBackground(frames % 255, 0, 0);
        beginFrame();
        ofSetColor(0, 255, 0);
        ofSetRectMode(frames % 2 ? OF_RECTMODE_CENTER : OF_RECTMODE_CORNER);
        ofSetDataPathRoot(frames % 2 ? "a/" : "b/");
        ofFill();
        ofSetLineWidth(float(1 + frames % 3));
        ofPushMatrix();
        ofTranslate(10, 10, 0);
        ofRect(0, 0, 30, 30);
        ofPopMatrix();
        ofDrawBitmapString("main", 50, 50);
        glFinish();
        ++frames;
    }
    a.join();
    b.join();
    ofSetRectMode(OF_RECTMODE_CORNER);
    for (int i = 0; i < recordings; ++i) {
        const std::string pdf = contents(std::string(dir) + "/a" + std::to_string(i) + ".pdf");
        EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0) << i;
        EXPECT_NE(pdf.find("%%EOF", pdf.size() > 8 ? pdf.size() - 8 : 0), std::string::npos) << i;
        const std::string svg = contents(std::string(dir) + "/b" + std::to_string(i) + ".svg");
        EXPECT_NE(svg.find("</svg>"), std::string::npos) << i;
        std::remove((std::string(dir) + "/a" + std::to_string(i) + ".pdf").c_str());
        std::remove((std::string(dir) + "/b" + std::to_string(i) + ".svg").c_str());
    }
    rmdir(dir);
}

// The process exits while a thread is drawing into a recording: the
// exit-time save waits for that thread's call to end, then finishes the
// document, rather than finishing cairo's surface under it.
struct ExitCase {
    const char* name;
    const char* extension;
    // Whether exit is called by a thread of its own rather than the main
    // thread (returning from main is the same exit).
    bool fromAnotherThread;
};

void drawUntilExit(duoCanvas* canvas, const std::string& path, std::atomic<int>* calls) {
    canvas->begin(path, 400, 400, 0);
    for (int i = 0;; ++i) {
        canvas->pushClippingGroup();
        canvas->setColor(i % 255, 40, 200, 128);
        canvas->beginShape();
        for (int k = 0; k < 200; ++k)
            canvas->vertex(200 + 190 * std::cos(k * 0.7 + i), 200 + 190 * std::sin(k * 1.3));
        canvas->endShape(true);
        canvas->circle(float(i % 400), 200, 150);
        canvas->popClippingGroup();
        ++*calls;
    }
}

void exitWhileDrawing(const ExitCase& c, const std::string& path) {
    duoCanvas canvas;
    canvas.disableDraw();
    std::atomic<int> calls{0};
    std::thread drawer(drawUntilExit, &canvas, path, &calls);
    drawer.detach();
    while (calls < 20)
        std::this_thread::yield();
    if (c.fromAnotherThread) {
        std::thread exiting([] { std::exit(0); });
        exiting.join();
    }
    std::exit(0);
}

class ExitWhileDrawing : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitWhileDrawing, SavesTheDocumentBetweenTheThreadsCalls) {
    const ExitCase& c = GetParam();
    // The parent has the kit's window and its threads, which fork cannot
    // take along: each run is the test program started again, finding the
    // folder the parent made in its environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* given = std::getenv("VORLIN_EXIT_DIR");
    char made[] = "/tmp/vorlin-exit-XXXXXX";
    if (given == nullptr) {
        ASSERT_NE(mkdtemp(made), nullptr);
        setenv("VORLIN_EXIT_DIR", made, 1);
    }
    const std::string dir = given != nullptr ? given : made;
    const std::string path = dir + "/drawn" + c.extension;
    // Each run a fresh process; the crash came about one run in ten.
    for (int run = 0; run < 10; ++run) {
        EXPECT_EXIT(exitWhileDrawing(c, path), ::testing::ExitedWithCode(0), "^$") << "run " << run;
        const std::string saved = contents(path);
        if (std::string(c.extension) == ".pdf") {
            EXPECT_EQ(saved.compare(0, 5, "%PDF-"), 0) << run;
            EXPECT_NE(saved.find("%%EOF", saved.size() > 8 ? saved.size() - 8 : 0),
                      std::string::npos)
                << run;
        } else {
            EXPECT_NE(saved.find("</svg>"), std::string::npos) << run;
        }
        std::remove(path.c_str());
    }
    unsetenv("VORLIN_EXIT_DIR");
    rmdir(dir.c_str());
}

const ExitCase exitCases[] = {
    {"MainExitsPdf", ".pdf", false},
    {"ThreadExitsPdf", ".pdf", true},
    {"ThreadExitsSvg", ".svg", true},
};

INSTANTIATE_TEST_SUITE_P(Threads, ExitWhileDrawing, ::testing::ValuesIn(exitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
