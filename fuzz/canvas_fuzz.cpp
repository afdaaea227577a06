// Turns arbitrary bytes into a sequence of duoCanvas calls, drawn in a real
// GL context and recorded into real files of every format, over as many
// pages as newPage makes. After every recording completes (by end, by a
// second begin or by the destructor) the outcome must be one of two: a new
// file sound in its format (soundDocument.h: qpdf and poppler for PDF,
// libxml2 for SVG, the document structure for PostScript and EPS, libpng
// for PNG) that its reader takes (readDocument.h: rsvg-convert renders
// an SVG, Ghostscript runs a PostScript or EPS file through every page) with as many pages as were
// made, with "PDF Saved..." (or the format's own) printed by end; or one line on standard error
// naming the file, with the earlier file left exactly as it was. newPage in a one-page format says
// so on one line. No call may take a second, whatever its arguments. Anything else aborts.

#include "duoCanvas.h"
#include "duoFormat.h"
#include "ofMain.h"
#include "fuzzSupport.h"
#include "readDocument.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using fuzz::FileState;
using fuzz::Input;
using fuzz::Said;
using fuzz::stateOf;

// ---- checking what a recording left ----

// Straight to the descriptor: stderr may be the canvas's captured stream.
[[noreturn]] void fault(const std::string& what) {
    dprintf(2, "canvas_fuzz: %s\n", what.c_str());
    std::abort();
}

Said said;

// ---- the recording being followed ----

std::string scratchDir, dataDir, workDir;
// A recording's name is one of these with its format's extension, or none
// at all. The same byte picks both, the format from its upper bits, PDF
// for 0 as in the inputs made before there were other formats.
const char* const names[] = {"f", "g", "missing/f", ""};

struct Open {
    bool active = false;
    std::string name, path;
    duoFormat format = duoFormat::pdf;
    int w = 0, h = 0;
    int pages = 1;
    FileState before;
};

unsigned long long recordings = 0, saved = 0;

// Whether n is a name a recording may leave in the data folder.
bool isRecordingName(const std::string& n) {
    for (const char* base : {"f", "g"})
        for (const duoFormatFacts& row : duoFormats)
            if (n == std::string(base) + "." + row.extension)
                return true;
    return false;
}

std::vector<std::string> leftovers() {
    std::vector<std::string> found;
    if (DIR* d = opendir(dataDir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != ".." && !isRecordingName(n))
                found.push_back(n);
        }
        closedir(d);
    }
    return found;
}

// What the canvas wrote to standard error, less the lines a refused
// pushClippingGroup, a scale past the largest stretch and the clip calls
// that make no sense print, which are not about saving.
std::string reportedErr() {
    std::string err = said.newErr(), kept;
    const std::string notices[] = {"duoCanvas: pushClippingGroup() refused",
                                   "duoCanvas: scale(",
                                   "duoCanvas: clipRect(",
                                   "duoCanvas: beginClip()",
                                   "duoCanvas: endClip()",
                                   "duoCanvas: end(): beginClip()",
                                   "duoCanvas: popMatrix(): the clip",
                                   "duoCanvas: beginClip() was never ended",
                                   "ofBeginClip: "};
    size_t at = 0;
    while (at < err.size()) {
        size_t end = err.find('\n', at);
        end = end == std::string::npos ? err.size() : end + 1;
        bool notice = false;
        for (const std::string& n : notices)
            notice = notice || err.compare(at, n.size(), n) == 0;
        if (!notice)
            kept.append(err, at, end - at);
        at = end;
    }
    return kept;
}

// Time spent checking recordings, which is not the canvas's.
double checkingSeconds = 0;

// Processor time of the drawing thread: what a call costs, however busy
// the machine is with the suites that run beside the gate.
double secondsNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

// The file's check and its reader's (readDocument.h).
std::string readerVerdict(const Open& rec) {
    return readerFault(rec.path, {rec.format, rec.w, rec.h, rec.pages});
}

// The recording just completed; saysSaved: whether it was to say "PDF
// Saved..." (or "SVG Saved...", ...) once saved, as end(), the destructor
// and a second begin do. nextName: a recording begun in
// its place, whose temporary file may be there. err: what the canvas
// reported of it, when already read.
void checkCompleted(Open& rec, bool saysSaved, const std::string& nextName = "",
                    const std::string* reported = nullptr) {
    const double started = secondsNow();
    const std::string out = said.newOut();
    const std::string err = reported ? *reported : reportedErr();
    const FileState now = stateOf(rec.path);
    ++recordings;
    const bool replaced = now.exists && (!rec.before.exists || now.inode != rec.before.inode);
    if (replaced) {
        ++saved;
        const std::string savedLine = std::string(duoFormatName(rec.format)) + " Saved...\n";
        if (out != (saysSaved ? savedLine : ""))
            fault("saved " + rec.path + " but printed \"" + out + "\"");
        if (!err.empty())
            fault("saved " + rec.path + " but reported \"" + err + "\"");
        said.pause();
        const std::string unsound = readerVerdict(rec);
        if (!unsound.empty())
            fault(unsound);
        said.resume();
    } else {
        if (now.exists != rec.before.exists || now.bytes != rec.before.bytes)
            fault(rec.path + " changed without being replaced whole");
        if (!out.empty())
            fault("nothing saved to " + rec.path + " but printed \"" + out + "\"");
        const std::string expected = "duoCanvas: could not save " + rec.path + ": ";
        if (err.compare(0, expected.size(), expected) != 0 ||
            std::count(err.begin(), err.end(), '\n') != 1 || err.size() <= expected.size() + 1)
            fault("nothing saved to " + rec.path + "; the report was \"" + err + "\"");
    }
    // Where the file system has no unnamed files, the recording begun in
    // this one's place has a named one until it completes.
    std::vector<std::string> left = leftovers();
    left.erase(std::remove_if(left.begin(), left.end(),
                              [&](const std::string& n) {
                                  return !nextName.empty() && n.rfind(".duoCanvas-", 0) == 0;
                              }),
               left.end());
    if (!left.empty())
        fault("left behind in the data folder: " + left.front());
    rec.active = false;
    checkingSeconds += secondsNow() - started;
}

void expectSilence(const char* after) {
    const std::string out = said.newOut();
    const std::string err = reportedErr();
    if (!out.empty() || !err.empty())
        fault(std::string(after) + " printed \"" + out + err + "\"");
}

void resetScreen() {
    ofBackground(80, 80, 80);
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofFill();
    ofSetLineWidth(1);
    ofDisableAlphaBlending();
    glMatrixMode(GL_MODELVIEW);
    GLint depth = 1;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    for (; depth > 1; --depth)
        glPopMatrix();
    ofSetupScreen();
    // A clip an input left on, or begun, is not the next input's.
    ofNoClip();
    glClear(GL_COLOR_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
}

// CANVAS_FUZZ_TRACE=1 names each call as it is made, to find the one that
// hangs or crashes in a saved input.
const bool trace = std::getenv("CANVAS_FUZZ_TRACE") != nullptr;

void run(Input& in) {
    Open rec;
    ofColor colour;
    {
        duoCanvas canvas;
        for (int step = 0; step < 256 && !in.empty(); ++step) {
            const uint8_t op = in.byte() % 40;
            if (trace)
                dprintf(2, "canvas_fuzz: step %d op %d\n", step, op);
            const double stepStarted = secondsNow(), checkedBefore = checkingSeconds;
            switch (op) {
            case 0: {
                const uint8_t pick = in.byte();
                const duoFormatFacts& row = duoFormats[(pick >> 2) % duoFormats.size()];
                const duoFormat kind = row.format;
                std::string name = names[pick % 4];
                if (!name.empty())
                    name += std::string(".") + row.extension;
                const int w = in.byte() % 4 == 0 ? in.integer() : 1 + in.byte();
                const int h = in.byte() % 4 == 0 ? in.integer() : 1 + in.byte();
                const int format = in.integer();
                if (trace)
                    dprintf(2, "canvas_fuzz: begin \"%s\" %d x %d\n", name.c_str(), w, h);
                if (name.empty()) {
                    canvas.begin(name, w, h, format);
                    const std::string err = reportedErr();
                    if (said.newOut() != "" || std::count(err.begin(), err.end(), '\n') != 1)
                        fault("begin without a name said \"" + err + "\"");
                    break;
                }
                const std::string path = dataDir + "/" + name;
                if (!rec.active)
                    rec.before = stateOf(path);
                const FileState before = stateOf(path);
                canvas.begin(name, w, h, format);
                // A page no format holds (no area, past cairo's range or the
                // PNG limit) is refused at once, on one line after whatever
                // the recording it completed reported, and nothing starts.
                const bool refused = canvas.getCairoPtr() == nullptr;
                std::string err = reportedErr();
                if (refused) {
                    const std::string line =
                        "duoCanvas: could not record ../../../data/" + name + ": ";
                    const size_t last = err.rfind('\n', err.size() >= 2 ? err.size() - 2 : 0);
                    const size_t start = last == std::string::npos || err.size() < 2 ? 0 : last + 1;
                    if (err.compare(start, line.size(), line) != 0 ||
                        err.size() <= start + line.size() + 1)
                        fault("a refused begin said \"" + err + "\"");
                    err.erase(start);
                }
                // The recording begin completed may have replaced the file.
                const bool sameFile = rec.active && rec.name == name;
                if (rec.active)
                    checkCompleted(rec, true, name, &err);
                if (refused) {
                    const FileState now = stateOf(path);
                    if (!sameFile && (now.exists != before.exists || now.bytes != before.bytes))
                        fault(path + " changed by a refused begin");
                    break;
                }
                rec.active = true;
                rec.name = name;
                rec.path = "../../../data/" + name;
                rec.format = kind;
                rec.w = w;
                rec.h = h;
                rec.pages = 1;
                rec.before = stateOf(path);
                break;
            }
            case 1:
                canvas.end();
                if (rec.active)
                    checkCompleted(rec, true);
                else
                    expectSilence("end without a recording");
                break;
            case 2:
                canvas.enableDraw();
                break;
            case 3:
                canvas.disableDraw();
                break;
            case 4: {
                const float width = in.f();
                if (trace)
                    dprintf(2, "canvas_fuzz: setLineWidth %g\n", width);
                canvas.setLineWidth(width);
                break;
            }
            case 5: {
                const float r = in.f(), g = in.f(), b = in.f(), a = in.f();
                canvas.setStrokeColor(r, g, b, a);
                break;
            }
            case 6:
                colour = ofColor(in.f(), in.f(), in.f(), in.f());
                canvas.setStrokeColor(colour);
                break;
            case 7:
                canvas.noStoke();
                break;
            case 8:
                canvas.noFill();
                break;
            case 9:
                canvas.fill();
                break;
            case 10:
                canvas.setColor(in.integer());
                break;
            case 11:
                colour = ofColor(in.f(), in.f(), in.f(), in.f());
                canvas.setColor(colour);
                break;
            case 12: {
                const int r = in.integer(), g = in.integer(), b = in.integer(), a = in.integer();
                canvas.setColor(r, g, b, a);
                break;
            }
            case 13:
                canvas.pushClippingGroup();
                break;
            case 14:
                canvas.popClippingGroup();
                break;
            case 15: {
                const float x = in.f(), y = in.f();
                if (trace)
                    dprintf(2, "canvas_fuzz: translate %.9g %.9g\n", x, y);
                canvas.translate(x, y);
                break;
            }
            case 16: {
                const float angle = in.f();
                if (trace)
                    dprintf(2, "canvas_fuzz: rotate %.9g\n", angle);
                canvas.rotate(angle);
                break;
            }
            case 17: {
                const float x = in.f(), y = in.f();
                if (trace)
                    dprintf(2, "canvas_fuzz: scale %.9g %.9g\n", x, y);
                canvas.scale(x, y);
                break;
            }
            case 18:
                canvas.pushMatrix();
                break;
            case 19:
                canvas.popMatrix();
                break;
            case 20:
                canvas.clear();
                break;
            case 21:
                canvas.setTypeFace(in.byte() % 2 ? "Liberation Sans" : in.text());
                break;
            case 22: {
                const std::string text = in.text();
                const float x = in.f(), y = in.f(), size = in.f();
                if (trace)
                    dprintf(2, "canvas_fuzz: drawString %zu bytes at %g %g size %g\n", text.size(),
                            x, y, size);
                canvas.drawString(text, x, y, size);
                break;
            }
            case 23: {
                const float x = in.f(), y = in.f(), w = in.f(), h = in.f();
                canvas.rect(x, y, w, h);
                break;
            }
            case 24: {
                const float x = in.f(), y = in.f();
                const float r = in.f();
                if (trace)
                    dprintf(2, "canvas_fuzz: circle %g %g %g\n", x, y, r);
                canvas.circle(x, y, r);
                break;
            }
            case 25: {
                const double x = in.number(), y = in.number();
                const double r = in.number(), a1 = in.number(), a2 = in.number();
                if (trace)
                    dprintf(2, "canvas_fuzz: arc %.17g %.17g %.17g %.17g %.17g\n", x, y, r, a1, a2);
                canvas.arc(x, y, r, a1, a2);
                break;
            }
            case 26: {
                const float x1 = in.f(), y1 = in.f(), x2 = in.f(), y2 = in.f();
                canvas.line(x1, y1, x2, y2);
                break;
            }
            case 27:
            case 28: {
                float p[8];
                for (float& v : p)
                    v = in.f();
                if (op == 27)
                    canvas.bezier(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
                else
                    canvas.curve(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
                break;
            }
            case 29: {
                float p[6];
                for (float& v : p)
                    v = in.f();
                canvas.triangle(p[0], p[1], p[2], p[3], p[4], p[5]);
                break;
            }
            case 30:
                canvas.beginShape();
                break;
            case 31:
                canvas.endShape(in.byte() % 2);
                break;
            case 32:
            case 33: {
                // Runs of vertices, so shapes have something to tessellate.
                const int count = 1 + in.byte() % 8;
                for (int i = 0; i < count; ++i) {
                    const float x = in.f(), y = in.f();
                    if (op == 32)
                        canvas.vertex(x, y);
                    else
                        canvas.curveVertex(x, y);
                }
                break;
            }
            case 34: {
                float p[6];
                for (float& v : p)
                    v = in.f();
                canvas.bezierVertex(p[0], p[1], p[2], p[3], p[4], p[5]);
                break;
            }
            case 35:
                if (rec.active && canvas.getCairoPtr() == nullptr)
                    fault("no cairo context while recording");
                break;
            case 36:
                ofSetRectMode(in.byte() % 2 ? OF_RECTMODE_CENTER : OF_RECTMODE_CORNER);
                break;
            case 37: {
                // Deep nesting, past the canvas's limit on groups.
                const int count = in.byte() * 4;
                for (int i = 0; i < count; ++i)
                    canvas.pushClippingGroup();
                break;
            }
            case 38: {
                canvas.newPage();
                if (!rec.active) {
                    expectSilence("newPage without a recording");
                } else if (duoFormatHasPages(rec.format)) {
                    ++rec.pages;
                    expectSilence("newPage");
                } else {
                    const std::string err = reportedErr();
                    const std::string expected = "duoCanvas: newPage(): the " +
                                                 std::string(duoFormatName(rec.format)) + " file " +
                                                 rec.path +
                                                 " holds one page; drawing goes on on the same "
                                                 "page\n";
                    if (said.newOut() != "" || err != expected)
                        fault("newPage in a one-page format said \"" + err + "\"");
                }
                break;
            }
            case 39: {
                // Clips of any numbers, shapes between beginClip and endClip
                // (the calls that come until endClip), nested and popped.
                const uint8_t pick = in.byte() % 6;
                if (pick == 0) {
                    const float x = in.f(), y = in.f(), w = in.f(), h = in.f();
                    canvas.clipRect(x, y, w, h);
                } else if (pick == 1) {
                    canvas.beginClip(in.byte() % 2);
                } else if (pick == 2) {
                    canvas.endClip();
                } else if (pick == 3) {
                    canvas.noClip();
                } else if (pick == 4) {
                    canvas.pushMatrix();
                } else {
                    canvas.popMatrix();
                }
                break;
            }
            default:
                // Plain drawing is the common case in a real frame.
                canvas.rect(in.byte(), in.byte(), in.byte() % 64, in.byte() % 64);
                break;
            }
            // No call may take seconds, whatever its arguments.
            const double took = secondsNow() - stepStarted - (checkingSeconds - checkedBefore);
            if (took > fuzz::maxCallSeconds)
                fault("step " + std::to_string(step) + " (op " + std::to_string(op) + ") took " +
                      std::to_string(took) + " s");
        }
    }
    if (rec.active)
        checkCompleted(rec, true);
    else
        expectSilence("the destructor");
}

void report() {
    fuzz::reportAtExit("canvas_fuzz", scratchDir, recordings, saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzz::ScratchFolders folders = fuzz::makeScratchFolders("canvas-fuzz");
    if (folders.scratch.empty())
        fault("cannot make a scratch folder");
    scratchDir = folders.scratch;
    workDir = folders.work;
    dataDir = folders.data;
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOW);
    std::atexit(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    // Only while an input runs, so that libFuzzer's own paths stay relative
    // to where it was started.
    char started[4096];
    if (getcwd(started, sizeof started) == nullptr || chdir(workDir.c_str()) != 0)
        fault("cannot enter " + workDir);
    resetScreen();
    said.start();
    run(in);
    said.stop();
    // Files from this input must not shape the next one.
    for (const char* base : {"/f", "/g"})
        for (const duoFormatFacts& row : duoFormats)
            unlink((dataDir + base + "." + row.extension).c_str());
    if (chdir(started) != 0)
        fault("cannot return to " + std::string(started));
    return 0;
}
