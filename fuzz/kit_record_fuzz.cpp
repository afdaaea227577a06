// Turns arbitrary bytes into a sketch in the kit's own calls, made with no
// screen (no ofSetupOpenGL: the kit makes no GL call and keeps its own
// matrix), recorded by two duoRecorders that may be open at once, into real
// files of every format: pages of the window's size, of any size in points,
// fitted with a margin, on paper, in millimetres or inches, at a raster's
// resolution; one page or a page per frame; newPage with and without a
// page; frames started as the loop starts them. After every recording
// completes (by end, by a second begin or by the recorder's destructor)
// the outcome must be one of two: a new file sound in its format
// (soundDocument.h) that its reader takes (readDocument.h) with the pages
// made, "PDF Saved..." (or the format's own) printed and end() saying so;
// or one line on standard error naming the file, with the earlier file
// left as it was. A refused begin, newPage or page says so on one line. No
// call may take a second of the drawing thread's time, whatever its
// arguments. Anything else aborts.

#include "duoFormat.h"
#include "duoRecorder.h"
#include "duoUtf8.h"
#include "fuzzSupport.h"
#include "kitDevices.h"
#include "kitMath.h"
#include "ofMain.h"
#include "readDocument.h"
#include "threadTime.h"

#include <dirent.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using fuzz::FileState;
using fuzz::Input;
using fuzz::Said;
using fuzz::stateOf;

// Straight to the descriptor: stderr may be the captured stream.
[[noreturn]] void fault(const std::string& what) {
    dprintf(2, "kit_record_fuzz: %s\n", what.c_str());
    std::abort();
}

Said said;
std::string scratchDir, dataDir, workDir;
const bool trace = std::getenv("KIT_RECORD_FUZZ_TRACE") != nullptr;

// ---- what the recorders print ----

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

bool startsWith(const std::string& s, const std::string& start) {
    return s.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What the program wrote to standard error, less the kit's one warning of
// styles pushed past its stack and its lines on clip calls that make no
// sense, which are about the sketch, not the files.
std::string reportedErr() {
    const char* const sketchNotices[] = {
        "ofPushStyle: more than ", "ofClipRect: ",
        "ofBeginClip: ",           "ofEndClip: ",
        "ofPopMatrix: the clip",   "duoCanvas: beginClip() was never ended"};
    std::string kept;
    for (const std::string& line : linesOf(said.newErr())) {
        bool notice = false;
        for (const char* n : sketchNotices)
            notice = notice || startsWith(line, n);
        if (!notice)
            kept += line;
    }
    return kept;
}

// Takes the last line of err off and returns it ("" when there is none).
std::string takeLastLine(std::string& err) {
    std::vector<std::string> lines = linesOf(err);
    if (lines.empty())
        return "";
    const std::string last = lines.back();
    err.erase(err.size() - last.size());
    return last;
}

// ---- the recordings being followed ----

// Each recorder has names of its own, so that two recordings open at once
// never write the same file; the folder named is missing.
const char* const baseNames[2][2] = {{"f", "missing/f"}, {"g", "missing/g"}};

// Whether anything was drawn on the page a recording is on: the next frame
// of a page per frame starts a page when it was; "maybe" after calls that
// may show nothing (NaN everywhere, a pen cairo cannot take).
enum class Use { no, maybe, yes };

struct Recorded {
    bool active = false;
    std::string name, path; // as begin was given it, and as it is written
    duoFormat format = duoFormat::pdf;
    int w = 0, h = 0;  // as the format's check reads it; 0: not a whole number
    int pages = 1;     // pages surely made
    int uncertain = 0; // frames that made a page if a "maybe" showed
    bool pagePerFrame = false;
    Use use = Use::no;
    FileState before;
};

std::array<Recorded, 2> recs;
unsigned long long recordings = 0, saved = 0;
// Time spent checking recordings, which is not the calls'.
double checkingSeconds = 0;

std::string dataFile(const std::string& path) {
    // Recordings are named "../../../data/<name>" from the working folder.
    return dataDir + "/" + path.substr(std::string("../../../data/").size());
}

bool anyActive() {
    return recs[0].active || recs[1].active;
}

// Whatever is in the data folder but the recordings' own names; the
// temporary file of a recording still open where the file system has no
// unnamed files.
std::vector<std::string> leftovers() {
    std::vector<std::string> found;
    if (DIR* d = opendir(dataDir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n == "." || n == ".." || (anyActive() && startsWith(n, ".duoCanvas-")))
                continue;
            bool ours = false;
            for (const auto& names : baseNames)
                for (const duoFormatFacts& row : duoFormats) {
                    const std::string stem = std::string(names[0]) + ".";
                    ours = ours || (startsWith(n, stem) &&
                                    strcasecmp(n.c_str() + stem.size(), row.extension) == 0);
                }
            if (!ours)
                found.push_back(n);
        }
        closedir(d);
    }
    return found;
}

// The file's check and its reader's, for each page count the frames may
// have made: "" as soon as one holds, else what each said.
std::string readerVerdict(const Recorded& rec) {
    std::string faults;
    for (int pages = rec.pages; pages <= rec.pages + rec.uncertain; ++pages) {
        const std::string fault = readerFault(rec.path, {rec.format, rec.w, rec.h, pages});
        if (fault.empty())
            return fault;
        faults += (faults.empty() ? "" : "; ") + fault;
    }
    return faults;
}

// The recording just completed, with what was printed meanwhile; result:
// end()'s, when it was end.
void checkCompleted(Recorded& rec, const std::string& out, const std::string& err,
                    const duoSaveResult* result = nullptr) {
    const double started = threadSeconds();
    const FileState now = stateOf(dataFile(rec.path));
    ++recordings;
    rec.active = false;
    const bool replaced = now.exists && (!rec.before.exists || now.inode != rec.before.inode);
    if (result && (result->bSaved != replaced || result->path != rec.path ||
                   result->reason.empty() == !replaced))
        fault("end() of " + rec.path + " said " + (result->bSaved ? "saved" : "not saved") +
              " at " + result->path + " (\"" + result->reason + "\"), the file was " +
              (replaced ? "replaced" : "not replaced"));
    if (replaced) {
        ++saved;
        const std::string line = std::string(duoFormatName(rec.format)) + " Saved...\n";
        if (out != line)
            fault("saved " + rec.path + " but printed \"" + out + "\"");
        if (!err.empty())
            fault("saved " + rec.path + " but reported \"" + err + "\"");
        said.pause();
        const std::string unsound = readerVerdict(rec);
        if (!unsound.empty())
            fault(unsound + " (" + std::to_string(rec.pages) + " pages, " +
                  std::to_string(rec.uncertain) + " more maybe)");
        said.resume();
    } else {
        if (now.exists != rec.before.exists || now.bytes != rec.before.bytes)
            fault(rec.path + " changed without being replaced whole");
        if (!out.empty())
            fault("nothing saved to " + rec.path + " but printed \"" + out + "\"");
        const std::string expected = "duoCanvas: could not save " + rec.path + ": ";
        if (!startsWith(err, expected) || linesOf(err).size() != 1 ||
            err.size() <= expected.size() + 1)
            fault("nothing saved to " + rec.path + "; the report was \"" + err + "\"");
    }
    const std::vector<std::string> left = leftovers();
    if (!left.empty())
        fault("left behind in the data folder: " + left.front());
    checkingSeconds += threadSeconds() - started;
}

// A recording that may have completed: checked if it had begun, else
// nothing may have been printed.
void completedOrSilent(Recorded& rec, const std::string& out, const std::string& err,
                       const char* after) {
    if (rec.active)
        checkCompleted(rec, out, err);
    else if (!out.empty() || !err.empty())
        fault(std::string(after) + " with nothing recorded printed \"" + out + err + "\"");
}

void expectSilence(const char* after) {
    const std::string out = said.newOut();
    const std::string err = reportedErr();
    if (!out.empty() || !err.empty())
        fault(std::string(after) + " printed \"" + out + err + "\"");
}

// ---- pages ----

// A page's side as the format's check reads it: whole points, a PNG's
// pixels at its resolution; 0 where it is no whole number, which only the
// PDF and PostScript checks can leave alone (SVG pages are given in whole
// points).
int checkedSide(double points, const duoPage& page, duoFormat format) {
    double side = points;
    if (format == duoFormat::png)
        side = std::round(points * page.pixelsPerInch() / kit::pointsPerInch);
    return side >= 1 && side <= INT_MAX && side == std::floor(side) ? int(side) : 0;
}

int sideOf(Input& in) {
    return in.byte() % 4 == 0 ? in.integer() : 1 + in.byte();
}

const char* const papers[] = {"A4", "a0", "A6", "B5", "Letter", "legal", "TABLOID", "A7", ""};

// A page of every kind begin and newPage take, hostile values among them.
duoPage pageOf(Input& in, duoFormat format) {
    const uint8_t kind = in.byte();
    switch (kind % 6) {
    case 0:
        return duoPage::points(sideOf(in), sideOf(in));
    case 1: {
        const int w = sideOf(in), h = sideOf(in);
        const double fw = in.number(), fh = in.number();
        return duoPage::points(w, h).fit(fw, fh);
    }
    case 2: {
        const int w = sideOf(in), h = sideOf(in);
        const double margin = in.number(), fw = in.number(), fh = in.number();
        return duoPage::points(w, h).margin(margin).fit(fw, fh);
    }
    case 3: {
        const int w = sideOf(in), h = sideOf(in);
        return duoPage::points(w, h).dpi(in.number());
    }
    default:
        break;
    }
    // SVG's check reads whole points alone: its pages in other units are
    // the readers' tests' (tests/formats).
    if (format == duoFormat::svg)
        return duoPage::points(sideOf(in), sideOf(in));
    duoPage page;
    if (kind % 6 == 4) {
        page = duoPage::paper(papers[in.byte() % (sizeof papers / sizeof *papers)]);
    } else {
        const double w = in.number(), h = in.number();
        page = kind & 8 ? duoPage::millimetres(w, h) : duoPage::inches(w, h);
    }
    if (kind & 16)
        page = page.landscape();
    if (kind & 32) {
        const double margin = in.number(), fw = in.number(), fh = in.number();
        page = page.margin(margin).fit(fw, fh);
    }
    if (kind & 64)
        page = page.dpi(in.number());
    return page;
}

// ---- the calls ----

// Pushes the sketch left unpopped, popped before the next input.
int matrixDepth = 0, styleDepth = 0;

// A call that reaches the recordings' devices: their pages may show it.
void drawn() {
    for (Recorded& rec : recs)
        if (rec.active && rec.use == Use::no)
            rec.use = Use::maybe;
}

// The loop's start of a frame, as the headless run makes it: the window's
// transform set up, then the devices told, the frame cleared or not.
void startFrame(bool cleared) {
    ofSetupScreen();
    kit::frameStarted(ofBgColorPtr(), cleared);
    for (Recorded& rec : recs) {
        if (!rec.active)
            continue;
        if (rec.pagePerFrame && rec.use == Use::yes)
            ++rec.pages;
        else if (rec.pagePerFrame && rec.use == Use::maybe)
            ++rec.uncertain;
        rec.use = Use::yes;
    }
}

void begin(duoRecorder& recorder, Recorded& rec, Input& in, int which) {
    const uint8_t pick = in.byte(), how = in.byte();
    const duoFormatFacts& row = duoFormats[(pick >> 3) % duoFormats.size()];
    std::string extension = row.extension;
    if (how & 64)
        for (char& c : extension)
            c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string name;
    switch (pick >> 1 & 3) {
    case 0:
    case 1:
        name = std::string(baseNames[which][pick >> 1 & 1]) + "." + extension;
        break;
    case 2:
        break;
    default:
        name = std::string("f\0.", 3) + extension;
        break;
    }
    const duoFrames frames = how & 128 ? duoFrames::pagePerFrame : duoFrames::onePage;
    const bool windowPage = how % 2 == 0;
    const duoPage page =
        windowPage ? duoPage::points(ofGetWidth(), ofGetHeight()) : pageOf(in, row.format);
    const std::string path = "../../../data/" + name;
    const bool named = !name.empty() && name.find('\0') == std::string::npos;
    const FileState target = named ? stateOf(dataFile(path)) : FileState{};
    if (trace)
        dprintf(2, "kit_record_fuzz: recorder %d begin \"%s\" %s, %g x %g pt\n", which,
                duoPrintableName(name).c_str(), windowPage ? "the window" : "a page",
                page.widthInPoints(), page.heightInPoints());
    if (windowPage)
        recorder.begin(name, frames);
    else
        recorder.begin(name, page, frames);

    const std::string out = said.newOut();
    std::string err = reportedErr();
    // begin's own line, after whatever the recording it ended said.
    const bool started = recorder.isRecording();
    const bool oneFrame = frames == duoFrames::pagePerFrame && !duoFormatHasPages(row.format);
    if (!started || oneFrame) {
        const std::string line = takeLastLine(err);
        bool fits;
        if (name.empty())
            fits = line == "duoRecorder: begin() was given no file name; nothing is recorded\n";
        else if (!named)
            fits = startsWith(line, "duoRecorder: could not record ") &&
                   endsWith(line, ": a file name cannot hold NUL\n");
        else if (!started)
            fits = startsWith(line, "duoRecorder: could not record " + path + ": ") &&
                   line.size() > ("duoRecorder: could not record " + path + ": \n").size();
        else
            fits = line == std::string("duoRecorder: the ") + duoFormatName(row.format) + " file " +
                               path +
                               " holds one page, not one a frame; the frames are recorded on "
                               "one page\n";
        if (!fits)
            fault("begin of \"" + duoPrintableName(name) + "\" said \"" + line + "\" after \"" +
                  err + "\"");
    }
    if (started && !named)
        fault("begin of \"" + duoPrintableName(name) + "\" started a recording");
    const bool samePath = rec.active && rec.path == path;
    completedOrSilent(rec, out, err, "begin");
    if (!started) {
        const FileState now = named ? stateOf(dataFile(path)) : FileState{};
        if (named && !samePath && (now.exists != target.exists || now.bytes != target.bytes))
            fault(path + " changed by a refused begin");
        return;
    }
    rec.active = true;
    rec.name = name;
    rec.path = path;
    rec.format = row.format;
    rec.w = checkedSide(page.widthInPoints(), page, row.format);
    rec.h = checkedSide(page.heightInPoints(), page, row.format);
    rec.pages = 1;
    rec.uncertain = 0;
    rec.pagePerFrame = frames == duoFrames::pagePerFrame && !oneFrame;
    rec.use = Use::no;
    rec.before = stateOf(dataFile(path));
}

void newPage(duoRecorder& recorder, Recorded& rec, Input& in) {
    const bool withPage = in.byte() % 2;
    const duoPage page = withPage ? pageOf(in, rec.format) : duoPage();
    if (withPage)
        recorder.newPage(page);
    else
        recorder.newPage();
    const std::string out = said.newOut();
    const std::string err = reportedErr();
    if (!out.empty())
        fault("newPage printed \"" + out + "\"");
    if (!rec.active) {
        if (!err.empty())
            fault("newPage with nothing recorded said \"" + err + "\"");
        return;
    }
    rec.use = Use::no;
    if (!duoFormatHasPages(rec.format)) {
        const std::string expected = "duoCanvas: newPage(): the " +
                                     std::string(duoFormatName(rec.format)) + " file " + rec.path +
                                     " holds one page; drawing goes on on the same page\n";
        if (err != expected)
            fault("newPage in a one-page format said \"" + err + "\"");
        return;
    }
    ++rec.pages;
    if (!withPage) {
        if (!err.empty())
            fault("newPage said \"" + err + "\"");
        return;
    }
    if (!err.empty()) {
        if (!startsWith(err, "duoCanvas: newPage(): ") || linesOf(err).size() != 1 ||
            !endsWith(err, "; the page keeps the size of the last\n"))
            fault("newPage with a page said \"" + err + "\"");
        return;
    }
    // PostScript's bounding box holds every page.
    const int w = checkedSide(page.widthInPoints(), page, rec.format);
    const int h = checkedSide(page.heightInPoints(), page, rec.format);
    rec.w = rec.w == 0 || w == 0 ? 0 : std::max(rec.w, w);
    rec.h = rec.h == 0 || h == 0 ? 0 : std::max(rec.h, h);
}

void end(duoRecorder& recorder, Recorded& rec) {
    const duoSaveResult result = recorder.end();
    const std::string out = said.newOut();
    const std::string err = reportedErr();
    if (rec.active) {
        checkCompleted(rec, out, err, &result);
        return;
    }
    if (result.bSaved || result.reason.empty() || !out.empty() || !err.empty())
        fault("end() with nothing recorded said \"" + out + err + "\", reason \"" + result.reason +
              "\"");
}

void run(Input& in) {
    std::array<std::unique_ptr<duoRecorder>, 2> recorders = {std::make_unique<duoRecorder>(),
                                                             std::make_unique<duoRecorder>()};
    for (int step = 0; step < 256 && !in.empty(); ++step) {
        const uint8_t op = in.byte() % 48;
        if (trace)
            dprintf(2, "kit_record_fuzz: step %d op %d\n", step, op);
        const double stepStarted = threadSeconds(), checkedBefore = checkingSeconds;
        bool silent = true;
        switch (op) {
        case 0:
        case 1: {
            const int which = in.byte() % 2;
            begin(*recorders[which], recs[which], in, which);
            silent = false;
            break;
        }
        case 2: {
            const int which = in.byte() % 2;
            end(*recorders[which], recs[which]);
            silent = false;
            break;
        }
        case 3: {
            const int which = in.byte() % 2;
            newPage(*recorders[which], recs[which], in);
            silent = false;
            break;
        }
        case 4:
            startFrame(in.byte() % 2);
            break;
        case 5: {
            const int w = in.integer(), h = in.integer();
            ofSetupHeadless(w, h);
            break;
        }
        case 6: {
            const int r = in.integer(), g = in.integer(), b = in.integer(), a = in.integer();
            ofSetColor(r, g, b, a);
            break;
        }
        case 7:
            ofSetColor(in.integer());
            break;
        case 8: {
            const float r = in.f(), g = in.f(), b = in.f(), a = in.f();
            ofSetColor(ofColor(r, g, b, a));
            break;
        }
        case 9:
            ofFill();
            break;
        case 10:
            ofNoFill();
            break;
        case 11:
            ofSetLineWidth(in.f());
            break;
        case 12:
            if (in.byte() % 2)
                ofEnableAlphaBlending();
            else
                ofDisableAlphaBlending();
            break;
        case 13:
            ofSetCircleResolution(in.byte() % 2 ? in.integer() : in.byte());
            break;
        case 14: {
            const float x = in.f(), y = in.f(), z = in.f();
            ofTranslate(x, y, z);
            break;
        }
        case 15: {
            const float degrees = in.f();
            if (in.byte() % 2) {
                ofRotate(degrees);
            } else {
                const float x = in.f(), y = in.f(), z = in.f();
                ofRotate(degrees, x, y, z);
            }
            break;
        }
        case 16: {
            const float x = in.f(), y = in.f(), z = in.f();
            ofScale(x, y, z);
            break;
        }
        case 17: {
            // Runs of pushes, past the stack's depth.
            const int count = 1 + in.byte() % 64;
            for (int i = 0; i < count; ++i)
                ofPushMatrix();
            matrixDepth += count;
            break;
        }
        case 18:
            ofPopMatrix();
            matrixDepth = std::max(0, matrixDepth - 1);
            break;
        case 19: {
            float m[16];
            for (float& v : m)
                v = in.f();
            ofLoadMatrix(m);
            break;
        }
        case 20: {
            const int count = 1 + in.byte() % 64;
            for (int i = 0; i < count; ++i)
                ofPushStyle();
            styleDepth += count;
            break;
        }
        case 21:
            ofPopStyle();
            styleDepth = std::max(0, styleDepth - 1);
            break;
        case 22:
            ofSetRectMode(in.byte() % 2 ? OF_RECTMODE_CENTER : OF_RECTMODE_CORNER);
            break;
        case 23: {
            const float x = in.f(), y = in.f(), r = in.f();
            ofDrawCircle(x, y, r);
            drawn();
            break;
        }
        case 24: {
            const float x = in.f(), y = in.f(), w = in.f(), h = in.f();
            ofDrawEllipse(x, y, w, h);
            drawn();
            break;
        }
        case 25: {
            const float x = in.f(), y = in.f(), w = in.f(), h = in.f();
            ofDrawRectangle(x, y, w, h);
            drawn();
            break;
        }
        case 26: {
            const float x1 = in.f(), y1 = in.f(), x2 = in.f(), y2 = in.f();
            ofDrawLine(x1, y1, x2, y2);
            drawn();
            break;
        }
        case 27: {
            float p[6];
            for (float& v : p)
                v = in.f();
            ofDrawTriangle(p[0], p[1], p[2], p[3], p[4], p[5]);
            drawn();
            break;
        }
        case 28:
        case 29: {
            float p[8];
            for (float& v : p)
                v = in.f();
            if (op == 28)
                ofDrawBezier(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            else
                ofDrawCurve(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            drawn();
            break;
        }
        case 30:
            ofBeginShape();
            break;
        case 31:
        case 32: {
            // Runs of vertices, so shapes have something to fill.
            const int count = 1 + in.byte() % 8;
            for (int i = 0; i < count; ++i) {
                const float x = in.f(), y = in.f();
                if (op == 31)
                    ofVertex(x, y);
                else
                    ofCurveVertex(x, y);
            }
            break;
        }
        case 33: {
            float p[6];
            for (float& v : p)
                v = in.f();
            ofBezierVertex(p[0], p[1], p[2], p[3], p[4], p[5]);
            break;
        }
        case 34:
            ofNextContour(in.byte() % 2);
            break;
        case 35:
            ofEndShape(in.byte() % 2);
            drawn();
            break;
        case 36: {
            // No screen, no font's pixels: the glyphs reach the devices
            // placed, and the files leave them out.
            const std::string text = in.text();
            const float x = in.f(), y = in.f();
            ofDrawBitmapString(text, x, y);
            break;
        }
        case 37: {
            const float r = in.f(), g = in.f(), b = in.f(), a = in.f();
            ofClear(r, g, b, a);
            for (Recorded& rec : recs)
                if (rec.active)
                    rec.use = Use::yes;
            break;
        }
        case 38: {
            const int r = in.integer(), g = in.integer(), b = in.integer();
            ofBackground(r, g, b);
            break;
        }
        case 39: {
            const float r = in.f(), g = in.f(), b = in.f(), a = in.f();
            ofBackground(ofColor(r, g, b, a));
            break;
        }
        case 40:
            ofSetBackgroundAuto(in.byte() % 2);
            break;
        case 41:
            ofSetupScreen();
            break;
        case 42: {
            ofStyle style;
            const float r = in.f(), g = in.f(), b = in.f(), a = in.f();
            style.color = ofColor(r, g, b, a);
            style.bFill = in.byte() % 2;
            style.lineWidth = in.f();
            style.rectMode = in.integer();
            style.bBlending = in.byte() % 2;
            style.circleResolution = in.integer();
            ofSetStyle(style);
            break;
        }
        case 43: {
            // Clips of any numbers, shapes between beginClip and endClip
            // (the calls that come until endClip), nested and popped.
            const uint8_t pick = in.byte() % 6;
            if (pick == 0) {
                const float x = in.f(), y = in.f(), w = in.f(), h = in.f();
                ofClipRect(x, y, w, h);
            } else if (pick == 1) {
                ofBeginClip(in.byte() % 2);
            } else if (pick == 2) {
                ofEndClip();
            } else if (pick == 3) {
                ofNoClip();
            } else if (pick == 4) {
                ofPushMatrix();
            } else {
                ofPopMatrix();
            }
            break;
        }
        // Fills by the other winding rules go through Clipper, numbers of
        // every kind with them; a mode past the last is taken as even-odd.
        case 44:
            ofSetPolyMode(ofPolyWindingMode(in.byte() % 6));
            break;
        case 45: {
            ofPath path;
            const int points = in.byte() % 12;
            for (int i = 0; i < points; ++i) {
                const float x = in.f(), y = in.f();
                if (in.byte() % 4 == 0)
                    path.close();
                path.lineTo(x, y);
            }
            path.setPolyWindingMode(ofPolyWindingMode(in.byte() % 6));
            path.setStrokeWidth(in.f());
            path.draw();
            drawn();
            break;
        }
        default:
            // Plain drawing is the common case in a real frame.
            ofDrawRectangle(in.byte(), in.byte(), in.byte() % 64, in.byte() % 64);
            drawn();
            break;
        }
        if (silent)
            expectSilence("a kit call");
        const double took = threadSeconds() - stepStarted - (checkingSeconds - checkedBefore);
        if (took > fuzz::maxCallSeconds)
            fault("step " + std::to_string(step) + " (op " + std::to_string(op) + ") took " +
                  std::to_string(took) + " s");
    }
    // A recording never ended is saved by its recorder's destructor.
    for (int which = 0; which < 2; ++which) {
        recorders[which].reset();
        const std::string out = said.newOut();
        const std::string err = reportedErr();
        completedOrSilent(recs[which], out, err, "the destructor");
    }
}

// The kit as a sketch starts it: the window's size and transform, the
// default style and background, no pushes left, no shape begun.
void resetKit() {
    for (; matrixDepth > 0; --matrixDepth)
        ofPopMatrix();
    for (; styleDepth > 0; --styleDepth)
        ofPopStyle();
    ofSetupHeadless(320, 240);
    ofSetupScreen();
    ofSetStyle(ofStyle());
    ofBackground(80, 80, 80);
    ofSetBackgroundAuto(true);
    ofBeginShape();
}

void report() {
    fuzz::reportAtExit("kit_record_fuzz", scratchDir, recordings, saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fuzz::ScratchFolders folders = fuzz::makeScratchFolders("kit-record-fuzz");
    if (folders.scratch.empty())
        fault("cannot make a scratch folder");
    scratchDir = folders.scratch;
    workDir = folders.work;
    dataDir = folders.data;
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
    resetKit();
    said.start();
    run(in);
    said.stop();
    if (anyActive())
        fault("a recording still open after its recorder went");
    // Files from this input must not shape the next one.
    std::vector<std::string> files;
    if (DIR* d = opendir(dataDir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_type == DT_REG)
                files.push_back(dataDir + "/" + e->d_name);
        closedir(d);
    }
    for (const std::string& file : files)
        unlink(file.c_str());
    if (chdir(started) != 0)
        fault("cannot return to " + std::string(started));
    return 0;
}
