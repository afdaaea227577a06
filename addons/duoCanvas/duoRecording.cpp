#include "duoRecording.h"

#include "duoArc.h"
#include "duoBackend.h"
#include "duoCatmullRom.h"
#include "duoPlotCapture.h"
#include "duoTextRuns.h"
#include "duoUtf8.h"
#include "kitMath.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// cairo writes whole numbers as integers; PDF readers take at most 32 bits.
const float maxPdfInteger = 2147483648.0f;

using Point = duoCurvePoint;

// cairo fails the whole context on ill-formed UTF-8.
void withValidUtf8(const std::string& text, void (*use)(cairo_t*, const char*), cairo_t* cr) {
    if (duoIsValidUtf8(text))
        use(cr, text.c_str());
    else
        use(cr, duoRepairUtf8(text).c_str());
}

} // namespace

duoRecording::duoRecording()
    : surface(nullptr), cr(nullptr), deviceW(0), deviceH(0), kind(duoFormat::pdf),
      backend(&duoBackendOf(kind)), openGroups(0), refusedGroups(0), shapeOpen(false),
      shapeHasPoint(false), onePath(std::make_unique<duoDevicePath>()),
      shapePath(std::make_unique<duoDevicePath>()), isRecording(false), plot(nullptr) {
    cairo_matrix_init_identity(&pageTransform);
}

duoRecording::~duoRecording() {
    // Taken before the list, so the exit-time save has either finished
    // with this document or will not find it.
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    release();
    clearCurvePoints();
}

// ---- the document ----

std::string duoRecording::placementOf(const duoPage& page, cairo_matrix_t& placement, double& w,
                                      double& h) const {
    const std::string problem = page.problem();
    if (!problem.empty())
        return problem;
    double perPoint;
    const std::string refused = backend->sizeOnSurface(page, w, h, perPoint);
    if (!refused.empty())
        return refused;
    cairo_matrix_init_scale(&placement, perPoint, perPoint);
    if (page.fitted()) {
        const double m = page.marginInPoints();
        const double roomW = page.widthInPoints() - 2 * m, roomH = page.heightInPoints() - 2 * m;
        const double s = std::min(roomW / page.drawingWidth(), roomH / page.drawingHeight());
        cairo_matrix_translate(&placement, m + (roomW - s * page.drawingWidth()) / 2,
                               m + (roomH - s * page.drawingHeight()) / 2);
        cairo_matrix_scale(&placement, s, s);
        // cairo takes a matrix whose determinant is finite and not zero,
        // and fails the whole recording at its end on one that is not: a
        // scale whose square is past what a double holds, or below it.
        const double determinant = placement.xx * placement.yy - placement.xy * placement.yx;
        if (!std::isfinite(determinant) || determinant == 0)
            return "a drawing of " + duoSizeText(page.drawingWidth(), page.drawingHeight()) +
                   " fitted to a page of " + duoSizeText(w, h) + " makes a scale cairo cannot take";
    }
    return std::string();
}

namespace {

// A plotter page's files, by the name's extension; null for any other.
const duoBackend* plotBackendFor(const std::string& path, const char*& name) {
    if (duoNameHasExtension(path, "svg")) {
        name = "SVG";
        return &duoPlotSvgBackend();
    }
    if (duoNameHasExtension(path, "hpgl")) {
        name = "HPGL";
        return &duoPlotHpglBackend();
    }
    return nullptr;
}

} // namespace

std::string duoRecording::open(const std::string& path, const duoPage& page) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    kind = duoFormatForName(path);
    backend = &duoBackendOf(kind);
    const char* plotName = nullptr;
    if (page.isPlotter()) {
        backend = plotBackendFor(path, plotName);
        if (backend == nullptr) {
            backend = &duoBackendOf(kind);
            return "a plotter page is written to a name ending in .svg or .hpgl";
        }
        // One page, as an SVG is.
        kind = duoFormat::svg;
    }
    const std::string refused = placementOf(page, pageTransform, deviceW, deviceH);
    if (!refused.empty())
        return refused;
    file.open(path);
    startSurface(page);
    if (plot != nullptr)
        plot->setFile(duoPrintableName(path), plotName);
    startRecording(path);
    return std::string();
}

void duoRecording::startSurface(const duoPage& page) {
    pageLost.clear();
    surface = backend->create(file, page, deviceW, deviceH);
    cr = cairo_create(surface);
    backend->prepare(cr);
    cairo_set_matrix(cr, &pageTransform);
    plot = duoPlotCapture::of(surface);
}

std::string duoRecording::openPreview(const duoPage& page) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    kind = duoFormat::svg;
    backend = &duoPlotSvgBackend();
    const duoPage plotted = page.plotter(page.plot());
    const std::string refused = placementOf(plotted, pageTransform, deviceW, deviceH);
    if (!refused.empty())
        return refused;
    startSurface(plotted);
    if (plot != nullptr)
        plot->setFile("the window's preview", "SVG");
    // Open for the devices that draw into it, but no document of the
    // process's: nothing to save at exit.
    isRecording = plot != nullptr;
    return plot != nullptr ? std::string() : std::string("no plot could be made");
}

std::vector<duoPlotPenLines> duoRecording::takePlotFrame(duoSaveResult& figures) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (plot == nullptr)
        return {};
    return plot->takeFrame(figures);
}

const char* duoRecording::formatName() const {
    return plot != nullptr ? plot->formatName() : duoFormatName(kind);
}

void duoRecording::definePen(int number, const std::string& name, double widthMm) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (plot != nullptr)
        plot->definePen(number, name, widthMm);
}

void duoRecording::selectPen(int number) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (plot != nullptr)
        plot->selectPen(number);
}

void duoRecording::refuseInPlot(const std::string& what) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (plot != nullptr)
        plot->refuse(what);
}

void duoRecording::paintPath(bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    finish(fill);
}

namespace {

// The documents open in the process, for its exit.
std::mutex openDocumentsLock;
std::vector<duoRecording*> openDocuments;

} // namespace

void duoRecording::startRecording(const std::string& path) {
    // Registered at the first recording, so that the hooks run before the
    // destructors of every canvas made before it; a canvas destroyed first
    // has completed its document and left the list.
    static const bool hooked = [] {
        std::atexit(saveOpenDocumentsAtExit);
        std::at_quick_exit(sayOpenDocumentsLostAtQuickExit);
        return true;
    }();
    (void)hooked;
    isRecording = true;
    recordingPath = path;
    lostLine = "duoCanvas: the recording of " + duoPrintableName(path) +
               " was never ended; quick_exit() left it unsaved and the file as it was\n";
    const std::lock_guard<std::mutex> hold(openDocumentsLock);
    openDocuments.push_back(this);
}

void duoRecording::stopRecording() {
    if (!isRecording)
        return;
    isRecording = false;
    const std::lock_guard<std::mutex> hold(openDocumentsLock);
    openDocuments.erase(std::remove(openDocuments.begin(), openDocuments.end(), this),
                        openDocuments.end());
}

void duoRecording::saveOpenDocumentsAtExit() {
    // Another thread may be inside a call on any of these documents, and
    // may end and destroy one meanwhile: the list is held only while a
    // document's lock is tried, never waited for, so that a thread ending
    // its document (which takes the list with its document's lock held)
    // goes on; a document taken from the list is saved under its lock,
    // which its destructor takes first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        std::unique_lock<std::mutex> list(openDocumentsLock);
        if (openDocuments.empty())
            return;
        duoRecording* free = nullptr;
        for (duoRecording* page : openDocuments)
            if (page->inUse.try_lock()) {
                free = page;
                break;
            }
        if (free != nullptr) {
            openDocuments.erase(std::find(openDocuments.begin(), openDocuments.end(), free));
            list.unlock();
            free->isRecording = false;
            free->save(free->recordingPath);
            free->inUse.unlock();
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            for (const duoRecording* page : openDocuments)
                std::fprintf(stderr,
                             "duoCanvas: the recording of %s was still being drawn into by "
                             "another thread at exit; it is not saved and the file is as it "
                             "was\n",
                             duoPrintableName(page->recordingPath).c_str());
            openDocuments.clear();
            return;
        }
        list.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void duoRecording::sayOpenDocumentsLostAtQuickExit() {
    // quick_exit may be called from a signal handler, or while another
    // thread holds the list: only write(2), and nothing if the list is
    // taken.
    if (!openDocumentsLock.try_lock())
        return;
    for (const duoRecording* page : openDocuments) {
        ssize_t left = static_cast<ssize_t>(page->lostLine.size());
        const char* at = page->lostLine.data();
        while (left > 0) {
            const ssize_t n = ::write(STDERR_FILENO, at, static_cast<size_t>(left));
            if (n <= 0)
                break;
            at += n;
            left -= n;
        }
    }
    openDocumentsLock.unlock();
}

void duoRecording::paintBackground(const float* rgba) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // The paper is the background: what was plotted under it is hidden.
    if (plot != nullptr) {
        plot->clear();
        return;
    }
    backend->paintBackground(cr, rgba);
}

bool duoRecording::popOpenGroups() {
    // Drawing made inside a group reaches the page only when the group is
    // painted, so groups left open are closed innermost first.
    refusedGroups = 0;
    const bool any = openGroups > 0;
    while (openGroups > 0)
        popGroup();
    return any;
}

bool duoRecording::newPage(const std::string& path, const float* rgba, const duoPage* next) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (!duoFormatHasPages(kind)) {
        std::fprintf(stderr,
                     "duoCanvas: newPage(): the %s file %s holds one page; drawing goes on "
                     "on the same page\n",
                     formatName(), duoPrintableName(path).c_str());
        return false;
    }
    cairo_matrix_t placement;
    double w = deviceW, h = deviceH;
    if (next != nullptr) {
        const std::string refused = placementOf(*next, placement, w, h);
        if (!refused.empty()) {
            std::fprintf(stderr, "duoCanvas: newPage(): %s; the page keeps the size of the last\n",
                         refused.c_str());
            next = nullptr;
            w = deviceW;
            h = deviceH;
        }
    }
    const bool popped = popOpenGroups();
    checkPageCanBeShown();
    cairo_show_page(cr);
    // Each page starts unclipped.
    noClip();
    images.pageShown();
    if (next != nullptr) {
        backend->setPageSize(surface, w, h);
        deviceW = w;
        deviceH = h;
        // The drawing's transform, and those its pushes saved, carry over
        // from the old placement to the new one.
        cairo_matrix_t fromDevice = pageTransform;
        if (cairo_matrix_invert(&fromDevice) == CAIRO_STATUS_SUCCESS) {
            auto replace = [&](cairo_matrix_t& m) {
                cairo_matrix_multiply(&m, &m, &fromDevice);
                cairo_matrix_multiply(&m, &m, &placement);
            };
            cairo_matrix_t now;
            cairo_get_matrix(cr, &now);
            replace(now);
            cairo_set_matrix(cr, &now);
            for (cairo_matrix_t& saved : savedTransforms)
                replace(saved);
        }
        pageTransform = placement;
    }
    // The page's background leaves the source, and all else the drawing
    // had set, as it was.
    cairo_save(cr);
    paintBackground(rgba);
    cairo_restore(cr);
    return popped;
}

duoSaveResult duoRecording::complete(const std::string& path) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    stopRecording();
    if (bCollectingClip) {
        std::fputs("duoCanvas: beginClip() was never ended; its clip is dropped at the end of "
                   "the recording\n",
                   stderr);
        bCollectingClip = false;
        clipShapes.clear();
    }
    popOpenGroups();
    checkPageCanBeShown();
    cairo_status_t status = cairo_status(cr);
    const cairo_status_t written = backend->finish(surface, file, status == CAIRO_STATUS_SUCCESS);
    if (status == CAIRO_STATUS_SUCCESS)
        status = written;

    duoSaveResult result;
    result.path = path;
    if (plot != nullptr && plot->finished())
        plot->figuresInto(result);
    if (status == CAIRO_STATUS_SUCCESS && pageLost.empty())
        result.bSaved = file.commit();
    else
        file.discard();
    if (!result.bSaved) {
        const std::string& why = file.failure();
        result.reason = !why.empty()        ? why
                        : !pageLost.empty() ? pageLost
                                            : cairo_status_to_string(status);
        std::fprintf(stderr, "duoCanvas: could not save %s: %s\n", duoPrintableName(path).c_str(),
                     result.reason.c_str());
    }
    return result;
}

void duoRecording::checkPageCanBeShown() {
    if (pageLost.empty())
        pageLost = backend->cannotShowPage(deviceW, deviceH);
    if (pageLost.empty())
        return;
    // The document is lost already: a page cleared whole holds nothing
    // for the surface to write, whatever would have failed in writing it.
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

duoSaveResult duoRecording::save(const std::string& path) {
    duoSaveResult result = complete(path);
    if (result) {
        std::printf("%s Saved...\n", formatName());
        std::fflush(stdout);
    }
    return result;
}

void duoRecording::release() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    stopRecording();
    if (cr != nullptr)
        cairo_destroy(cr);
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    cr = nullptr;
    surface = nullptr;
    plot = nullptr;
    isRecording = false;
    images.clear();
    openGroups = 0;
    refusedGroups = 0;
    shapeOpen = false;
    savedTransforms.clear();
    pageLost.clear();
    clipSteps.clear();
    savedClips.clear();
    groupClipChanges.clear();
    clipShapes.clear();
    bCollectingClip = false;
}

void duoRecording::flush() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_surface_flush(surface);
}

// ---- state ----

void duoRecording::setLineWidth(float lineWidth) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // cairo writes a non-finite width as "nan w", and one past 2^31 as an
    // integer too long for readers; either would spoil the page, so the file
    // keeps the width it had.
    if (std::fabs(lineWidth) < maxPdfInteger)
        cairo_set_line_width(cr, lineWidth);
}

bool duoRecording::setLineCap(int cap) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                            CAIRO_LINE_CAP_SQUARE};
    if (cap < 0 || cap > 2) {
        std::fprintf(stderr, "duoRecording: line cap %d is none of butt, round, square; refused\n",
                     cap);
        return false;
    }
    cairo_set_line_cap(cr, caps[cap]);
    return true;
}

bool duoRecording::setLineJoin(int join) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                              CAIRO_LINE_JOIN_BEVEL};
    if (join < 0 || join > 2) {
        std::fprintf(stderr, "duoRecording: line join %d is none of mitre, round, bevel; refused\n",
                     join);
        return false;
    }
    cairo_set_line_join(cr, joins[join]);
    return true;
}

bool duoRecording::setMiterLimit(float limit) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (!kit::miterLimitUsable(limit)) {
        std::fprintf(stderr, "duoRecording: mitre limit %g is below 1 or no number; refused\n",
                     double(limit));
        return false;
    }
    cairo_set_miter_limit(cr, limit);
    return true;
}

bool duoRecording::setLineDash(const float* pattern, int count, float offset) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (count == 0) {
        cairo_set_dash(cr, nullptr, 0, 0);
        return true;
    }
    if (pattern == nullptr || !kit::dashPatternUsable(pattern, count, offset)) {
        std::fprintf(stderr,
                     "duoRecording: a dash pattern of %d with a negative, non-number or no "
                     "positive length, or more than %d, is refused\n",
                     count, kit::maxDashPattern);
        return false;
    }
    double lengths[kit::maxDashPattern];
    for (int i = 0; i < count; ++i)
        lengths[i] = pattern[i];
    cairo_set_dash(cr, lengths, count, offset);
    return true;
}

void duoRecording::setColor(int r, int g, int b, int a) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_set_source_rgba(cr, kit::unitOf<double>(r), kit::unitOf<double>(g),
                          kit::unitOf<double>(b), kit::unitOf<double>(a));
}

void duoRecording::translate(float x, float y) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (std::isfinite(x) && std::isfinite(y))
        cairo_translate(cr, x, y);
}

void duoRecording::rotate(float degrees) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    const float radians = static_cast<float>(degrees * (M_PI / 180.0));
    if (std::isfinite(radians))
        cairo_rotate(cr, radians);
}

bool duoRecording::scale(float sx, float sy) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // A singular or non-finite transform fails the whole context, and one
    // stretched far enough makes arcs endless.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_matrix_scale(&m, sx, sy);
    if (!std::isfinite(sx) || !std::isfinite(sy) || !duoTransformKeepsArcsBounded(m))
        return false;
    cairo_set_matrix(cr, &m);
    return true;
}

void duoRecording::pushTransform() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    savedTransforms.push_back(m);
}

void duoRecording::popTransform() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // A recording begun inside the caller's pushes started from the page's
    // own transform, which is what those pushes saved as far as the page
    // knows: the fit stays under the drawing whatever it does.
    if (savedTransforms.empty()) {
        cairo_set_matrix(cr, &pageTransform);
        return;
    }
    cairo_set_matrix(cr, &savedTransforms.back());
    savedTransforms.pop_back();
}

void duoRecording::setTypeFace(const std::string& typeFace) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // A family name is repaired as text is.
    withValidUtf8(
        typeFace,
        [](cairo_t* context, const char* family) {
            cairo_select_font_face(context, family, CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
        },
        cr);
}

// A group's drawing is painted onto the page at its pop, however the
// format's backend opens it (in SVG, between a save and a restore).
void duoRecording::pushGroup() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // A refused push is counted, so that its pop is the one ignored and the
    // groups that were opened stay paired with their own pops.
    const int limit = duoFacts(kind).groupDepth;
    if (openGroups >= limit) {
        if (refusedGroups++ == 0)
            std::fprintf(stderr,
                         "duoCanvas: pushClippingGroup() refused past %d nested groups; its "
                         "drawing goes into the group around it\n",
                         limit);
        return;
    }
    backend->pushGroup(cr);
    groupClipChanges.push_back(clipChanges);
    ++openGroups;
}

bool duoRecording::popGroup() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (refusedGroups > 0) {
        --refusedGroups;
        return false;
    }
    // Without an open group cairo would fail the whole context.
    if (openGroups == 0)
        return false;
    // cairo's pop gives back the state of the push, while the screen keeps
    // what the drawing in the group set: the transform, line width and
    // font go on as they are now.
    cairo_matrix_t transform, fontMatrix;
    cairo_get_matrix(cr, &transform);
    cairo_get_font_matrix(cr, &fontMatrix);
    const double lineWidth = cairo_get_line_width(cr);
    cairo_font_face_t* face = cairo_font_face_reference(cairo_get_font_face(cr));
    backend->popGroup(cr);
    cairo_set_matrix(cr, &transform);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_font_face(cr, face);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_font_face_destroy(face);
    // The restore took away the clips made inside the group, which the
    // screen keeps.
    if (!groupClipChanges.empty()) {
        if (groupClipChanges.back() != clipChanges)
            reapplyClip();
        groupClipChanges.pop_back();
    }
    --openGroups;
    return true;
}

// ---- drawing ----

void duoRecording::finish(bool fill) {
    if (bCollectingClip)
        return collectClipShape();
    if (plot != nullptr) {
        plot->take(cr, fill);
        cairo_new_path(cr);
        return;
    }
    if (fill)
        cairo_fill(cr);
    else
        cairo_stroke(cr);
}

duoDevicePath& duoRecording::startPath() {
    onePath->clear();
    return *onePath;
}

cairo_path_t* duoRecording::setShapeAside() {
    if (!shapeOpen)
        return nullptr;
    cairo_path_t* shape = cairo_copy_path(cr);
    cairo_new_path(cr);
    return shape;
}

void duoRecording::takeUpShape(cairo_path_t* shape) {
    if (shape == nullptr)
        return;
    // A path cairo could not copy would fail the context if appended.
    if (shape->status == CAIRO_STATUS_SUCCESS)
        cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
}

void duoRecording::text(const std::string& text, float x, float y, float size, bool fill,
                        bool asText) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_path_t* shape = setShapeAside();
    cairo_matrix_t unplaced;
    cairo_get_matrix(cr, &unplaced);
    translate(x, y);
    if (plot != nullptr && plot->singleStrokeText(cr, text, size)) {
        cairo_set_matrix(cr, &unplaced);
        takeUpShape(shape);
        return;
    }
    cairo_matrix_t placed;
    cairo_get_matrix(cr, &placed);
    const double stretch = duoLargestStretch(placed);
    if (duoFontSizeFits(size, stretch)) {
        cairo_set_font_size(cr, size);
        // A size that is not a number fails the context at the first
        // glyph: such text goes to cairo whole, without asking the failed
        // context for a font to measure lines and tabs by.
        const bool runs = std::isfinite(size) && duoTextHasBreaks(text);
        // A plot holds no text, only the pen's lines: its outline.
        if (asText && fill && !bCollectingClip && plot == nullptr) {
            // The same glyphs at the same place, filled with the source,
            // as text a reader can find and copy.
            if (runs)
                textRuns(text, cairo_show_text);
            else
                withValidUtf8(text, cairo_show_text, cr);
            cairo_new_path(cr);
            cairo_set_matrix(cr, &unplaced);
            takeUpShape(shape);
            return;
        }
        if (runs)
            textRuns(text, cairo_text_path);
        else
            withValidUtf8(text, cairo_text_path, cr);
    }
    // The outline is in device space by now and a translation does not
    // change the pen, so it is filled or stroked under the transform it
    // was placed from. Under the identity, the usual case, cairo's stroker
    // then skips mapping each pen direction back to user space (a matrix
    // product and a hypot per segment of every glyph).
    cairo_set_matrix(cr, &unplaced);
    finish(fill);
    takeUpShape(shape);
}

void duoRecording::textRuns(const std::string& text, void (*use)(cairo_t*, const char*)) {
    const std::string utf8 = duoIsValidUtf8(text) ? text : duoRepairUtf8(text);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font, &extents);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Lines that cannot reach the page are left out, so a string of many
    // lines costs what shows of it. Upright, a line's band is enough;
    // turned, its box needs its advance.
    const double pad = std::fabs(extents.height) + cairo_get_line_width(cr);
    const bool upright = m.xy == 0 && m.yx == 0;
    std::string piece;
    for (const duoTextRun& run : duoTextRuns(font, utf8)) {
        piece.assign(utf8, run.start, run.length);
        double x0 = run.x - pad, x1 = run.x + pad;
        const double y0 = run.y - std::fabs(extents.ascent) - pad;
        const double y1 = run.y + std::fabs(extents.descent) + pad;
        if (upright) {
            x0 = -HUGE_VAL;
            x1 = HUGE_VAL;
        } else {
            cairo_text_extents_t advance;
            cairo_scaled_font_text_extents(font, piece.c_str(), &advance);
            x0 += std::min(0.0, advance.x_advance);
            x1 += std::max(0.0, advance.x_advance);
        }
        if (!boxMayShow(m, x0, y0, x1, y1))
            continue;
        // Placed by the transform, from no current point, as a string
        // drawn there alone would be: a current point would round the
        // run's start to cairo's fixed point.
        cairo_set_matrix(cr, &m);
        cairo_translate(cr, run.x, run.y);
        cairo_new_sub_path(cr);
        use(cr, piece.c_str());
    }
    cairo_set_matrix(cr, &m);
}

bool duoRecording::boxMayShow(const cairo_matrix_t& m, double x0, double y0, double x1,
                              double y1) const {
    if (m.xy == 0 && m.yx == 0) {
        const double ya = m.yy * y0 + m.y0, yb = m.yy * y1 + m.y0;
        const double xa = std::isfinite(x0) ? m.xx * x0 + m.x0 : -HUGE_VAL;
        const double xb = std::isfinite(x1) ? m.xx * x1 + m.x0 : HUGE_VAL;
        return std::max(ya, yb) >= 0 && std::min(ya, yb) <= deviceH && std::max(xa, xb) >= 0 &&
               std::min(xa, xb) <= deviceW;
    }
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        double dx = xs[i], dy = ys[i];
        cairo_matrix_transform_point(&m, &dx, &dy);
        left = std::min(left, dx);
        right = std::max(right, dx);
        top = std::min(top, dy);
        bottom = std::max(bottom, dy);
    }
    return right >= 0 && left <= deviceW && bottom >= 0 && top <= deviceH;
}

void duoRecording::rect(float x, float y, float w, float h, bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_path_t* shape = setShapeAside();
    duoDevicePath& path = startPath();
    path.moveTo(cr, x, y);
    path.lineTo(cr, double(x) + w, y);
    path.lineTo(cr, double(x) + w, double(y) + h);
    path.lineTo(cr, x, double(y) + h);
    path.closePath();
    if (path.fitsCairo())
        cairo_rectangle(cr, x, y, w, h);
    else
        path.addCut(cr, deviceW, deviceH, fill);
    finish(fill);
    takeUpShape(shape);
}

void duoRecording::circle(float x, float y, float radius, float pageWidth, float pageHeight,
                          bool fill, const duoRgba* outline) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_path_t* shape = setShapeAside();
    if (fill || outline == nullptr || bCollectingClip) {
        duoAddCircle(cr, x, y, radius, pageWidth, pageHeight, fill || bCollectingClip);
        finish(fill);
    }
    // On a context that failed, cairo_get_source makes a new pattern in
    // error each call, which nothing would free; nothing drawn on it shows.
    if (outline != nullptr && !bCollectingClip && cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
        setColor(outline->r, outline->g, outline->b, outline->a);
        duoAddCircle(cr, x, y, radius, pageWidth, pageHeight, false);
        finish(false);
        cairo_set_source(cr, source);
        cairo_pattern_destroy(source);
    }
    takeUpShape(shape);
}

void duoRecording::ellipse(float x, float y, float w, float h, float pageWidth, float pageHeight,
                           bool fill, const duoRgba* outline) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    const double rx = 0.5 * double(w), ry = 0.5 * double(h);
    cairo_path_t* shape = setShapeAside();
    if (fill || outline == nullptr || bCollectingClip) {
        duoAddEllipse(cr, x, y, rx, ry, pageWidth, pageHeight, fill || bCollectingClip);
        finish(fill);
    }
    // As in circle: a failed context would leak a pattern per call.
    if (outline != nullptr && !bCollectingClip && cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
        setColor(outline->r, outline->g, outline->b, outline->a);
        duoAddEllipse(cr, x, y, rx, ry, pageWidth, pageHeight, false);
        finish(false);
        cairo_set_source(cr, source);
        cairo_pattern_destroy(source);
    }
    takeUpShape(shape);
}

void duoRecording::arc(double x, double y, double radius, double angle1, double angle2,
                       float pageWidth, float pageHeight, bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // cairo_arc never returns for an infinite radius or angle, nor for
    // angles too large to change by a turn, aborts on a NaN angle, and
    // spends seconds and megabytes on radii far past the page; duoAddArc
    // keeps every arc within what cairo finishes, and the path is still
    // finished.
    cairo_path_t* shape = setShapeAside();
    duoAddArc(cr, x, y, radius, angle1, angle2, pageWidth, pageHeight, fill);
    finish(fill);
    takeUpShape(shape);
}

void duoRecording::line(float x1, float y1, float x2, float y2) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_path_t* shape = setShapeAside();
    duoDevicePath& path = startPath();
    path.moveTo(cr, x1, y1);
    path.lineTo(cr, x2, y2);
    if (path.fitsCairo()) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
    } else {
        path.addCut(cr, deviceW, deviceH, false);
    }
    // A line has no area to add to a clip.
    if (bCollectingClip)
        cairo_new_path(cr);
    else
        finish(false);
    takeUpShape(shape);
}

void duoRecording::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                          float y4, bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_path_t* shape = setShapeAside();
    duoDevicePath& path = startPath();
    path.moveTo(cr, x1, y1);
    path.curveTo(cr, x2, y2, x3, y3, x4, y4);
    if (path.fitsCairo()) {
        cairo_move_to(cr, x1, y1);
        cairo_curve_to(cr, x2, y2, x3, y3, x4, y4);
    } else {
        path.addCut(cr, deviceW, deviceH, fill);
    }
    finish(fill);
    takeUpShape(shape);
}

void duoRecording::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                         float y4, bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    Point cp1, cp2;
    duoCatmullRomToBezier({x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}, cp1, cp2);
    cairo_path_t* shape = setShapeAside();
    duoDevicePath& path = startPath();
    path.moveTo(cr, x2, y2);
    path.curveTo(cr, cp1.x, cp1.y, cp2.x, cp2.y, x3, y3);
    if (path.fitsCairo()) {
        cairo_move_to(cr, x2, y2);
        cairo_curve_to(cr, cp1.x, cp1.y, cp2.x, cp2.y, x3, y3);
    } else {
        path.addCut(cr, deviceW, deviceH, fill);
    }
    finish(fill);
    takeUpShape(shape);
}

void duoRecording::triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // Closed, so that a stroked triangle has its three edges, as on screen.
    cairo_path_t* shape = setShapeAside();
    duoDevicePath& path = startPath();
    path.moveTo(cr, x1, y1);
    path.lineTo(cr, x2, y2);
    path.lineTo(cr, x3, y3);
    path.closePath();
    if (path.fitsCairo()) {
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_close_path(cr);
    } else {
        path.addCut(cr, deviceW, deviceH, fill);
    }
    finish(fill);
    takeUpShape(shape);
}

void duoRecording::image(const duoImage& img, const duoImageTint& tint, float x, float y, float w,
                         float h, float sx, float sy, float sw, float sh) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    const float values[] = {x, y, w, h, sx, sy, sw, sh};
    for (float v : values)
        if (!std::isfinite(v))
            return;
    if (w == 0 || h == 0 || !(sw > 0) || !(sh > 0))
        return;
    // Without blending the window shows the image opaque, whatever the
    // colour's alpha.
    const double alpha = tint.blending ? std::min(1.0, std::max(0.0, double(tint.rgba[3]))) : 1.0;
    if (alpha == 0)
        return;
    // A pen draws lines, never pixels: said, not dropped unseen.
    if (plot != nullptr) {
        plot->refuse("an image");
        return;
    }
    // The image's pixels to the surface's units: the source rectangle onto
    // the destination, under the transform.
    cairo_matrix_t placed, step;
    cairo_matrix_init_translate(&placed, -double(sx), -double(sy));
    cairo_matrix_init_scale(&step, double(w) / sw, double(h) / sh);
    cairo_matrix_multiply(&placed, &placed, &step);
    cairo_matrix_init_translate(&step, x, y);
    cairo_matrix_multiply(&placed, &placed, &step);
    cairo_get_matrix(cr, &step);
    cairo_matrix_multiply(&placed, &placed, &step);
    // The corners within cairo's reach, and an area cairo's fixed point
    // can show (which also keeps the matrix invertible).
    duoDevicePath& corners = startPath();
    corners.moveTo(cr, x, y);
    corners.lineTo(cr, double(x) + w, y);
    corners.lineTo(cr, double(x) + w, double(y) + h);
    corners.lineTo(cr, x, double(y) + h);
    const double area = std::fabs(placed.xx * placed.yy - placed.xy * placed.yx) * sw * sh;
    if (!corners.fitsCairo() || !(area >= 1.0 / 65536) || !std::isfinite(area))
        return;
    // The formats write the whole image's placement (a PDF's cm: each axis
    // of the image and its origin), which a source part of a denormal's
    // height stretches past what readers take; each within half of cairo's
    // page side keeps the image's farthest corner within its fixed point.
    const double most = duoCairoPageSide / 2;
    const double axes[] = {placed.xx * img.width,
                           placed.yx * img.width,
                           placed.xy * img.height,
                           placed.yy * img.height,
                           placed.x0,
                           placed.y0};
    for (double v : axes)
        if (!(std::fabs(v) <= most))
            return;
    // pixman, which draws images onto a PNG's page and into the fallbacks
    // of the other formats, holds the surface-to-image matrix in 16.16
    // fixed point: an image shrunk to less than 1/16,384 of itself along
    // any way fails the whole context (cairo says it is out of memory).
    cairo_matrix_t inverse = placed;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return;
    const double shrink = 16384;
    for (double v : {inverse.xx, inverse.yx, inverse.xy, inverse.yy})
        if (!(std::fabs(v) <= shrink))
            return;
    cairo_surface_t* pixels = images.surfaceOf(img, tint, surface, *backend, recordingPath);
    if (pixels == nullptr)
        return;
    cairo_path_t* shape = setShapeAside();
    cairo_save(cr);
    cairo_set_matrix(cr, &placed);
    // The whole image is painted as it is; a part of it, clipped to.
    if (sx > 0 || sy > 0 || double(sx) + sw < img.width || double(sy) + sh < img.height) {
        cairo_rectangle(cr, sx, sy, sw, sh);
        cairo_clip(cr);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
    // Smoothed as the window's textures are (linear, averaged from a
    // mipmap when drawn smaller, as cairo's good filter averages), or each
    // pixel a square: what a PDF reader's /Interpolate and an SVG's
    // image-rendering then show.
    cairo_pattern_set_filter(pattern, img.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    takeUpShape(shape);
}

// ---- shapes ----

void duoRecording::beginShape() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    cairo_new_path(cr);
    shapePath->clear();
    clearCurvePoints();
    shapeOpen = true;
    shapeHasPoint = false;
}

// A shape's path goes to cairo as it comes and is kept beside in device
// units, in case a point of it is past cairo's reach.
void duoRecording::shapePoint(double x, double y) {
    if (!shapeHasPoint) {
        cairo_move_to(cr, x, y);
        shapePath->moveTo(cr, x, y);
        shapeHasPoint = true;
    } else {
        cairo_line_to(cr, x, y);
        shapePath->lineTo(cr, x, y);
    }
}

void duoRecording::vertex(float x, float y) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    endCurveRun();
    shapePoint(x, y);
}

void duoRecording::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    endCurveRun();
    if (!shapeHasPoint) {
        shapePoint(x3, y3);
        return;
    }
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    shapePath->curveTo(cr, x1, y1, x2, y2, x3, y3);
}

void duoRecording::addCurvePoint(float x, float y) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    // Each point is an array of two doubles of its own: the doubles hold
    // the floats exactly, and the one allocation per curve vertex is the
    // known cost of a recorded curve shape (docs/BENCHMARKS.md).
    double* point = new double[2];
    point[0] = x;
    point[1] = y;
    cairo_matrix_t now;
    cairo_get_matrix(cr, &now);
    if (curvePts.empty()) {
        curveFrame = now;
    } else if (std::memcmp(&now, &curveFrame, sizeof now) != 0) {
        cairo_matrix_t back = curveFrame;
        if (cairo_matrix_invert(&back) == CAIRO_STATUS_SUCCESS) {
            cairo_matrix_transform_point(&now, &point[0], &point[1]);
            cairo_matrix_transform_point(&back, &point[0], &point[1]);
        }
    }
    curvePts.push_back(point);
}

void duoRecording::clearCurvePoints() {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    for (double* point : curvePts)
        delete[] point;
    curvePts.clear();
}

void duoRecording::endCurveRun() {
    // The points become joined Beziers from the second to the last but one;
    // the first and last only shape the ends.
    const size_t n = curvePts.size();
    if (n > 3) {
        cairo_matrix_t now;
        cairo_get_matrix(cr, &now);
        cairo_set_matrix(cr, &curveFrame);
        for (size_t i = 1; i < n - 2; ++i) {
            auto pointAt = [&](size_t k) {
                return Point{static_cast<float>(curvePts[k][0]),
                             static_cast<float>(curvePts[k][1])};
            };
            const Point prevPt = pointAt(i - 1), startPt = pointAt(i), endPt = pointAt(i + 1),
                        nextPt = pointAt(i + 2);
            Point cp1, cp2;
            duoCatmullRomToBezier(prevPt, startPt, endPt, nextPt, cp1, cp2);
            if (i == 1)
                shapePoint(startPt.x, startPt.y);
            cairo_curve_to(cr, cp1.x, cp1.y, cp2.x, cp2.y, endPt.x, endPt.y);
            shapePath->curveTo(cr, cp1.x, cp1.y, cp2.x, cp2.y, endPt.x, endPt.y);
        }
        cairo_set_matrix(cr, &now);
    }
    clearCurvePoints();
}

void duoRecording::nextContour(bool close) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    if (!shapeOpen)
        return;
    endCurveRun();
    if (close && shapeHasPoint) {
        cairo_close_path(cr);
        shapePath->closePath();
    }
    shapeHasPoint = false;
}

void duoRecording::endShape(bool close, bool fill) {
    const std::lock_guard<std::recursive_mutex> hold(inUse);
    endCurveRun();
    // A stroked outline is closed as it is on screen; a fill closes anyway.
    if (close) {
        cairo_close_path(cr);
        shapePath->closePath();
    }
    if (!shapePath->fitsCairo()) {
        cairo_new_path(cr);
        shapePath->addCut(cr, deviceW, deviceH, fill);
    }
    shapePath->clear();
    finish(fill);
    shapeOpen = false;
    shapeHasPoint = false;
}
