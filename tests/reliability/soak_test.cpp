// Ten thousand recordings in one process, in each kind of document:
// memory and descriptors stay flat, every recording is saved and nothing is
// left beside the file.

#include "readDocument.h"
#include "duoCanvas.h"
#include "glScreen.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's quarantine holds freed memory on purpose, so resident
// memory shows nothing here; a shorter run still checks descriptors and
// files, and LeakSanitizer at exit checks what was allocated.
const bool sanitized = true;
const int recordings = 1000;
#else
const bool sanitized = false;
const int recordings = 10000;
#endif
const int warmUp = 50;
// Growth allowed over the whole run: allocator pages and caches settling.
// One leaked 400-byte block per recording would already exceed it.
const long rssBoundKb = 4096;

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int openDescriptors() {
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                ++count;
        closedir(d);
    }
    return count - 1; // the one opendir itself holds
}

std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.')
                found.push_back(e->d_name);
        closedir(d);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// One small frame, touching the text, shape and group paths the demo and
// sketches use.
void record(duoCanvas& canvas, const std::string& name, int i) {
    beginFrame();
    canvas.begin(name, 64, 48, 0);
    canvas.setColor(i & 0xff, 128, 255 - (i & 0xff), 255);
    canvas.fill();
    canvas.drawString("Ag", 4, 30, 20);
    canvas.pushClippingGroup();
    canvas.rect(2, 2, 10, 10);
    canvas.popClippingGroup();
    canvas.noFill();
    canvas.beginShape();
    canvas.curveVertex(0, 0);
    canvas.curveVertex(10, 40);
    canvas.curveVertex(50, 10);
    canvas.curveVertex(60, 40);
    canvas.endShape(false);
    canvas.end();
    // Frames end as the kit's buffer swaps end them: drawn. Without this
    // the GL driver queues every frame's commands, tens of MB over the run;
    // waiting for every tenth is enough to bound the queue.
    if (i % 10 == 9)
        glFinish();
}

class Soak : public testing::TestWithParam<duoFormat> {};

TEST_P(Soak, TenThousandRecordingsStayFlat) {
    const duoFormat format = GetParam();
    const std::string name = std::string("soak.") + extensionOf(format);
    ScratchDir scratch;
    WorkingDir in(dataLayout(scratch.path()));
    beginFrame();
    duoCanvas canvas;

    testing::internal::CaptureStdout();
    for (int i = 0; i < warmUp; ++i)
        record(canvas, name, i);
    const long rssStart = residentKb();
    const int fdStart = openDescriptors();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < recordings; ++i)
        record(canvas, name, i);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long rssEnd = residentKb();
    const int fdEnd = openDescriptors();
    const std::string said = testing::internal::GetCapturedStdout();

    std::printf("soak: %d %s recordings in %.1f s; resident %ld kB -> %ld kB (%+ld kB, bound "
                "%ld); open descriptors %d -> %d\n",
                recordings, duoFormatName(format), seconds, rssStart, rssEnd, rssEnd - rssStart,
                rssBoundKb, fdStart, fdEnd);
    // Every line is the format's own.
    const std::string saved = std::string(duoFormatName(format)) + " Saved...\n";
    size_t lines = 0;
    while (said.compare(lines * saved.size(), saved.size(), saved) == 0)
        ++lines;
    EXPECT_EQ(lines, static_cast<size_t>(warmUp + recordings));
    EXPECT_EQ(said.size(), lines * saved.size()) << said.substr(lines * saved.size(), 200);
    if (sanitized)
        std::printf("soak: resident memory not checked under AddressSanitizer\n");
    else
        EXPECT_LE(rssEnd - rssStart, rssBoundKb);
    EXPECT_EQ(fdEnd, fdStart);
    EXPECT_EQ(entries(scratch / "data"), std::vector<std::string>{name});
    EXPECT_EQ(documentFault(scratch / ("data/" + name), {format, 64, 48}), "");
}

// Each surface cairo has (EPS is PostScript's, with one flag set), and
// PNG's encoder.
INSTANTIATE_TEST_SUITE_P(Formats, Soak,
                         testing::Values(duoFormat::pdf, duoFormat::svg, duoFormat::ps,
                                         duoFormat::png),
                         [](const testing::TestParamInfo<duoFormat>& info) {
                             return std::string(duoFormatName(info.param));
                         });

} // namespace
