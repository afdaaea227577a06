// Canvases recording with drawing disabled on threads of their own while
// the main thread draws with the kit. Built with ThreadSanitizer, which
// reports any access the threads share without order.

#include "duoCanvas.h"
#include "glScreen.h"
#include "ofMain.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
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

} // namespace
