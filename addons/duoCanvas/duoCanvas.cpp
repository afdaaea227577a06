/*
 * Turns one set of drawing calls into calls on a list of output devices: the screen, which stays
 * in the list, and a recording file, which stands in front of it from a successful begin() until
 * end(). The canvas keeps the current style, the pens, the count of pushed matrices and whether a
 * clip is open, so that begin() can bring a new file up to date and popStyle() can restore what
 * was set. Input the file could not take is turned down here, before a device hears of it, so that
 * window and document stay alike. The plot preview is separate: it is attached to the drawing
 * output itself and is not in the list.
 */
#include "duoCanvas.h"

#include "duoFileDevice.h"
#include "duoPlotPreview.h"
#include "duoScreenDevice.h"
#include "duoUtf8.h"
#include "kitMath.h"

#include <cmath>
#include <cstdio>
#include <utility>

// The list starts with the screen alone. The file device is built on the screen device, so screen
// has to be made first.
duoCanvas::duoCanvas()
    : output(0), bOutput(false), colour{255, 255, 255, 255}, bFill(true), strokeSize(0.5f),
      strokeColor(255, 255, 255, 255), bStroke(false), screenText(duoScreenText::bitmap),
      textMode(duoTextMode::outlines), pushedMatrices(0), bScaleRefusalSaid(false),
      screen(std::make_unique<duoScreenDevice>()),
      file(std::make_unique<duoFileDevice>(*screen)), devices{screen.get()} {}

// A recording left open is saved, and says so, as end() would: when the
// canvas goes out of scope, and, through duoRecording, when the process
// exits first.
duoCanvas::~duoCanvas() {
    // The preview is detached while it still exists; the drawing output was handed its bare
    // pointer.
    setScreenPreview(false);
    if (isRecording())
        file->save();
}

// ---- recording ----

void duoCanvas::begin(std::string fileName, int w, int h, int outputFormat) {
    output = outputFormat;
    begin(std::move(fileName), duoPage::points(w, h));
}

// Ends an earlier recording, opens the new file, then replays to it the state set so far, since
// the file was not in devices when those calls were made. When the file cannot be opened, devices
// holds the screen alone and drawing goes on there.
void duoCanvas::begin(std::string fileName, const duoPage& page) {
    screen->recordingBegins();
    bScaleRefusalSaid = false;
    // Returns before the earlier recording is touched: an empty name leaves one that is open as it
    // was, still in devices.
    if (fileName.empty()) {
        std::fprintf(stderr, "duoCanvas: begin() was given no file name; nothing is recorded\n");
        return;
    }
    // An earlier recording is ended and its handles let go, so it can
    // neither stay open beside the new one nor leak.
    if (isRecording())
        file->save();
    file->release();
    // The test is bOutput and not isRecording(), as a file that is no longer open can still be in
    // the list. It is the first entry whenever bOutput is true, so erasing the front never removes
    // the screen.
    if (bOutput) {
        devices.erase(devices.begin());
        bOutput = false;
    }
    if (!file->open(fileName, page))
        return;
    bOutput = true;
    // In front of the screen, which scale() relies on, and before setLineWidth(), which reaches
    // the file only through this list.
    devices.insert(devices.begin(), file.get());
    setLineWidth(strokeSize);
    file->setStrokeStyle(strokeStyle);
    file->start(typeFace);
    // Unclipped, but a clip begun on screen takes the file's shapes from
    // here on too, so that neither draws them.
    if (bClipOpen)
        file->beginClip(bClipInvert);
    // Pens are defined before one is selected, so the selection finds its pen. A selection of 0
    // stands for the pen by colour, as setPenByColor() leaves it.
    for (const auto& [number, named] : pens)
        file->definePen(number, named.name, named.widthMm);
    file->selectPen(pen);
}

duoSaveResult duoCanvas::end() {
    if (bClipOpen && isRecording())
        std::fputs("duoCanvas: end(): beginClip() was never ended; it is ended here\n", stderr);
    // Before save(), so that the file gets its endClip() while it is still open.
    endOpenClip();
    screen->recordingEnds();
    duoSaveResult result;
    if (isRecording())
        result = file->save();
    else
        result.reason = "no recording is open";
    // Done whether or not save() ran, so after end() the list holds the screen alone and a second
    // end() only reports that no recording is open.
    if (bOutput) {
        devices.erase(devices.begin());
        bOutput = false;
    }
    return result;
}

// Narrower than bOutput: the file may be in the list and yet not open, and then there is nothing
// to save.
bool duoCanvas::isRecording() const {
    return bOutput && file->isOpen();
}

// The recording's new page is unclipped, and the screen goes on alike; so
// does a one-page format's page, which draws on.
void duoCanvas::newPage() {
    if (!bOutput)
        return;
    // The clip is ended on the old page, where its shapes were drawn; noClip() after the page
    // change then clears clips on both outputs.
    endOpenClip();
    file->newPage(nullptr);
    noClip();
}

// As newPage() above, but with a page of its own; its address is passed for the length of the
// call.
void duoCanvas::newPage(const duoPage& page) {
    if (!bOutput)
        return;
    endOpenClip();
    file->newPage(&page);
    noClip();
}

// Goes to the file alone; without a recording it does nothing, and the screen is not touched.
void duoCanvas::clear() {
    if (bOutput)
        file->flush();
}

// Defines a pen and selects it at once. It is kept in pens under its number, so a second call with
// that number replaces the first, and begin() hands the pens to later files too.
void duoCanvas::setPen(int number, const std::string& name, float widthMm) {
    const std::string refused = kit::penRefusal(number, widthMm);
    if (!refused.empty()) {
        std::fprintf(stderr, "duoCanvas: setPen(%d, \"%s\", %g): %s; the pen stays as it was\n",
                     number, duoPrintableName(name).c_str(), double(widthMm), refused.c_str());
        return;
    }
    pens[number] = {name, widthMm};
    pen = number;
    for (duoCanvasDevice* device : devices) {
        device->definePen(number, name, widthMm);
        device->selectPen(number);
    }
}

// Only the selection changes; the pens defined so far stay in pens for the next begin().
void duoCanvas::setPenByColor() {
    pen = 0;
    for (duoCanvasDevice* device : devices)
        device->selectPen(0);
}

// An earlier preview is taken down first, so a refused page leaves none. A page that is not fitted
// lends only its plotter settings, and the window's present size in points is used instead.
void duoCanvas::setScreenPreview(const duoPage& page) {
    setScreenPreview(false);
    const duoPage shown =
        page.fitted() ? page : duoPage::points(ofGetWidth(), ofGetHeight()).plotter(page.plot());
    auto made = std::make_unique<duoPlotPreview>();
    const std::string refused = made->start(shown);
    if (!refused.empty()) {
        std::fprintf(stderr, "duoCanvas: setScreenPreview(): %s; the window shows the drawing\n",
                     refused.c_str());
        return;
    }
    preview = std::move(made);
    // Attached only after start() has accepted the page and preview owns the object, so a refused
    // one is never attached and simply goes out of scope.
    ofAttachDevice(preview.get());
}

void duoCanvas::setScreenPreview(bool on) {
    if (on) {
        setScreenPreview(duoPage::points(ofGetWidth(), ofGetHeight()).plotter());
        return;
    }
    if (preview == nullptr)
        return;
    // Detach, then destroy: the other order would leave the drawing output with a pointer to a
    // freed object.
    ofDetachDevice(preview.get());
    preview.reset();
}

bool duoCanvas::isScreenPreview() const {
    return preview != nullptr;
}

duoSaveResult duoCanvas::screenPreviewFigures() const {
    return preview != nullptr ? preview->figures() : duoSaveResult();
}

// What is drawn through this pointer goes past the device list, so it does not appear on the
// screen.
cairo_t* duoCanvas::getCairoPtr() {
    return file->context();
}

// ---- style ----

void duoCanvas::enableDraw() {
    screen->attach(bOutput);
}

void duoCanvas::disableDraw() {
    screen->detach();
}

void duoCanvas::setLineWidth(float lineWidth) {
    strokeSize = lineWidth;
    for (duoCanvasDevice* device : devices)
        device->setLineWidth(lineWidth);
}

// The style goes out whole, so a change to one part, such as the cap, sends the join, miter limit
// and dash again with it.
void duoCanvas::sendStrokeStyle() {
    for (duoCanvasDevice* device : devices)
        device->setStrokeStyle(strokeStyle);
}

void duoCanvas::setLineCap(ofLineCap cap) {
    if (cap != OF_LINE_CAP_BUTT && cap != OF_LINE_CAP_ROUND && cap != OF_LINE_CAP_SQUARE) {
        std::fprintf(stderr, "duoCanvas: setLineCap(%d) is no OF_LINE_CAP_*, the cap stays\n",
                     int(cap));
        return;
    }
    strokeStyle.cap = cap;
    sendStrokeStyle();
}

void duoCanvas::setLineJoin(ofLineJoin join) {
    if (join != OF_LINE_JOIN_MITER && join != OF_LINE_JOIN_ROUND && join != OF_LINE_JOIN_BEVEL) {
        std::fprintf(stderr, "duoCanvas: setLineJoin(%d) is no OF_LINE_JOIN_*, the join stays\n",
                     int(join));
        return;
    }
    strokeStyle.join = join;
    sendStrokeStyle();
}

void duoCanvas::setMiterLimit(float limit) {
    if (!kit::miterLimitUsable(limit)) {
        std::fprintf(stderr,
                     "duoCanvas: setMiterLimit(%g) is below 1 or no number, the limit stays %g\n",
                     double(limit), double(strokeStyle.miterLimit));
        return;
    }
    strokeStyle.miterLimit = limit;
    sendStrokeStyle();
}

void duoCanvas::setLineDash(const std::vector<float>& pattern, float offset) {
    // An empty pattern means a solid line and also sets the offset back to 0, whatever offset was
    // passed.
    if (pattern.empty()) {
        noLineDash();
        return;
    }
    if (!kit::dashPatternUsable(pattern.data(), int(pattern.size()), offset)) {
        std::fprintf(stderr,
                     "duoCanvas: setLineDash of %zu lengths with a negative, non-number or no "
                     "positive one, or more than %d, is refused; the dash stays\n",
                     pattern.size(), kit::maxDashPattern);
        return;
    }
    strokeStyle.dash = pattern;
    strokeStyle.dashOffset = offset;
    sendStrokeStyle();
}

void duoCanvas::noLineDash() {
    strokeStyle.dash.clear();
    strokeStyle.dashOffset = 0.0f;
    sendStrokeStyle();
}

// Choosing a colour also turns the outline on. Nothing is sent to the devices here: circle() and
// ellipse() pass the colour with each call.
void duoCanvas::setStrokeColor(float r, float g, float b, float a) {
    strokeColor = ofColor(r, g, b, a);
    bStroke = true;
}

void duoCanvas::setStrokeColor(ofColor& c) {
    // The cast picks the const overload; without it this function would call itself without end.
    setStrokeColor(static_cast<const ofColor&>(c));
}

void duoCanvas::setStrokeColor(const ofColor& c) {
    setStrokeColor(c.r, c.g, c.b, c.a);
}

void duoCanvas::noStoke() {
    bStroke = false;
}

void duoCanvas::noStroke() {
    noStoke();
}

void duoCanvas::noFill() {
    bFill = false;
    for (duoCanvasDevice* device : devices)
        device->setFill(false);
}

void duoCanvas::fill() {
    bFill = true;
    for (duoCanvasDevice* device : devices)
        device->setFill(true);
}

void duoCanvas::setColor(int hexColor) {
    const kit::HexRgb c = kit::hexRgbOf(hexColor);
    setColor(c.r, c.g, c.b, 255);
}

void duoCanvas::setColor(ofColor& c) {
    setColor(static_cast<const ofColor&>(c));
}

void duoCanvas::setColor(const ofColor& c) {
    const duoRgba rgba = duoRgbaOf(c);
    setColor(rgba.r, rgba.g, rgba.b, rgba.a);
}

void duoCanvas::setColor(int r, int g, int b, int a) {
    colour = {r, g, b, a};
    for (duoCanvasDevice* device : devices)
        device->setColor(colour);
}

void duoCanvas::setColor(int r, int g, int b) {
    setColor(r, g, b, 255);
}

// ---- groups ----

void duoCanvas::pushClippingGroup() {
    for (duoCanvasDevice* device : devices)
        device->pushGroup();
}

void duoCanvas::popClippingGroup() {
    for (duoCanvasDevice* device : devices)
        device->popGroup();
}

// ---- clipping ----

void duoCanvas::clipRect(float x, float y, float w, float h) {
    // Checked before the loop, so a refused rectangle changes the clip on no device.
    if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h))) {
        std::fprintf(stderr,
                     "duoCanvas: clipRect(%g, %g, %g, %g) is not finite; the clip is as it "
                     "was\n",
                     double(x), double(y), double(w), double(h));
        return;
    }
    if (bClipOpen) {
        std::fputs("duoCanvas: clipRect() between beginClip() and endClip() is refused; draw "
                   "a rectangle there instead\n",
                   stderr);
        return;
    }
    for (duoCanvasDevice* device : devices)
        device->clipRect(x, y, w, h);
}

void duoCanvas::beginClip(bool invert) {
    if (bClipOpen) {
        std::fputs("duoCanvas: beginClip() while a clip is begun is refused; the shapes go on "
                   "to the first\n",
                   stderr);
        return;
    }
    // The invert flag is kept for a begin() that comes while the clip is open, and the push count
    // tells popMatrix() whether the clip was begun inside the push being popped.
    bClipOpen = true;
    bClipInvert = invert;
    clipPushes = pushedMatrices;
    for (duoCanvasDevice* device : devices)
        device->beginClip(invert);
}

void duoCanvas::endClip() {
    if (!bClipOpen) {
        std::fputs("duoCanvas: endClip() without beginClip() is ignored\n", stderr);
        return;
    }
    endOpenClip();
}

// The quiet form of endClip(), harmless with no clip open, so end() and newPage() can call it
// without asking first.
void duoCanvas::endOpenClip() {
    if (!bClipOpen)
        return;
    bClipOpen = false;
    for (duoCanvasDevice* device : devices)
        device->endClip();
}

// Also abandons a clip still being drawn: the flag is cleared and the devices get noClip() without
// an endClip(), so a later endClip() is reported as having no beginClip().
void duoCanvas::noClip() {
    bClipOpen = false;
    for (duoCanvasDevice* device : devices)
        device->noClip();
}

// ---- transforms ----

// What the file cannot take (a non-finite or singular transform would fail
// its context) the screen leaves out too, so that the two stay in step.

void duoCanvas::translate(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    for (duoCanvasDevice* device : devices)
        device->translate(x, y);
}

void duoCanvas::rotate(float angle) {
    if (!std::isfinite(ofDegToRad(angle)))
        return;
    for (duoCanvasDevice* device : devices)
        device->rotate(angle);
}

// A zero factor would make the transform singular, so it is dropped without a word; negative
// factors, which mirror, go through.
void duoCanvas::scale(float sx, float sy) {
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0)
        return;
    // The devices are first asked without changing anything, then told in order. If the file
    // refuses in the second loop, the loop stops before the screen has scaled, so neither moves
    // ahead.
    bool admitted = true;
    for (const duoCanvasDevice* device : devices)
        admitted = admitted && device->admitsScale(sx, sy);
    // The file, which may still refuse, comes first.
    for (size_t i = 0; admitted && i < devices.size(); ++i)
        admitted = devices[i]->scale(sx, sy);
    if (admitted || bScaleRefusalSaid)
        return;
    // One message per recording: begin() clears the flag, and a popMatrix() does not.
    bScaleRefusalSaid = true;
    std::fprintf(stderr,
                 "duoCanvas: scale(%g, %g) is ignored on screen and in the file: the transform "
                 "would stretch a length past 65,536 times, shrink an area below 2^-32 or squeeze "
                 "one direction against another past 2^32; later such scales are ignored "
                 "without a word\n",
                 double(sx), double(sy));
}

void duoCanvas::pushMatrix() {
    ++pushedMatrices;
    for (duoCanvasDevice* device : devices)
        device->pushMatrix();
}

void duoCanvas::popMatrix() {
    // A pop without a push is ignored, so the count cannot fall below 0 and the devices never get
    // a pop that the canvas did not push.
    if (pushedMatrices == 0)
        return;
    // With two pushes, beginClip() stores 2. A push and pop inside the clip goes 3, then 2, and
    // the clip goes on; the next pop gives 1, below 2, and ends it before the devices pop.
    --pushedMatrices;
    // A clip begun inside the push ends before its pop, as the kit's does.
    if (bClipOpen && pushedMatrices < clipPushes) {
        std::fputs("duoCanvas: popMatrix(): the clip begun inside the push it pops is ended "
                   "here\n",
                   stderr);
        endOpenClip();
    }
    for (duoCanvasDevice* device : devices)
        device->popMatrix();
}

// ---- text ----

void duoCanvas::setTypeFace(std::string family) {
    for (duoCanvasDevice* device : devices)
        device->setTypeFace(family);
    // Moved only after the loop, as the devices read family. It is kept for begin(), which starts
    // a new file with it.
    typeFace = std::move(family);
}

void duoCanvas::setScreenText(duoScreenText mode) {
    screenText = mode;
}

void duoCanvas::setTextMode(duoTextMode mode) {
    textMode = mode;
}

// Fill and both text modes go along with each string, which is why setScreenText() and
// setTextMode() have nothing to send.
void duoCanvas::drawString(std::string text, float x, float y, float size) {
    for (duoCanvasDevice* device : devices)
        device->text(text, x, y, size, bFill, screenText, textMode);
}

// ---- primitives ----

void duoCanvas::rect(float x, float y, float w, float h) {
    for (duoCanvasDevice* device : devices)
        device->rect(x, y, w, h, bFill);
}

void duoCanvas::circle(float x, float y, float radius) {
    // The colour lives in a local that the devices are lent for the call; a null pointer tells
    // them to draw no outline.
    const duoRgba outline = duoRgbaOf(strokeColor);
    for (duoCanvasDevice* device : devices)
        device->circle(x, y, radius, bFill, bStroke ? &outline : nullptr);
}

void duoCanvas::ellipse(float x, float y, float w, float h) {
    const duoRgba outline = duoRgbaOf(strokeColor);
    for (duoCanvasDevice* device : devices)
        device->ellipse(x, y, w, h, bFill, bStroke ? &outline : nullptr);
}

void duoCanvas::arc(double x, double y, double radius, double angle1, double angle2) {
    for (duoCanvasDevice* device : devices)
        device->arc(x, y, radius, angle1, angle2, bFill);
}

void duoCanvas::line(float x1, float y1, float x2, float y2) {
    for (duoCanvasDevice* device : devices)
        device->line(x1, y1, x2, y2);
}

void duoCanvas::bezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                       float y4) {
    for (duoCanvasDevice* device : devices)
        device->bezier(x1, y1, x2, y2, x3, y3, x4, y4, bFill);
}

void duoCanvas::curve(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4) {
    for (duoCanvasDevice* device : devices)
        device->curve(x1, y1, x2, y2, x3, y3, x4, y4, bFill);
}

void duoCanvas::triangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    for (duoCanvasDevice* device : devices)
        device->triangle(x1, y1, x2, y2, x3, y3, bFill);
}

void duoCanvas::image(const ofImage& img, float x, float y) {
    image(img, x, y, img.getWidth(), img.getHeight());
}

void duoCanvas::image(const ofImage& img, float x, float y, float w, float h) {
    image(img, x, y, w, h, 0, 0, img.getWidth(), img.getHeight());
}

void duoCanvas::image(const ofImage& img, float x, float y, float w, float h, float sx, float sy,
                      float sw, float sh) {
    for (duoCanvasDevice* device : devices)
        device->image(img, x, y, w, h, sx, sy, sw, sh);
}

// ---- shapes ----

void duoCanvas::beginShape() {
    for (duoCanvasDevice* device : devices)
        device->beginShape();
}

void duoCanvas::vertex(float x, float y) {
    for (duoCanvasDevice* device : devices)
        device->vertex(x, y);
}

void duoCanvas::curveVertex(float x, float y) {
    for (duoCanvasDevice* device : devices)
        device->curveVertex(x, y);
}

void duoCanvas::bezierVertex(float x1, float y1, float x2, float y2, float x3, float y3) {
    for (duoCanvasDevice* device : devices)
        device->bezierVertex(x1, y1, x2, y2, x3, y3);
}

void duoCanvas::endShape(bool bClose) {
    // The fill in force now decides for the whole shape, not the one at beginShape().
    for (duoCanvasDevice* device : devices)
        device->endShape(bClose, bFill);
}

void duoCanvas::nextContour(bool bClose) {
    for (duoCanvasDevice* device : devices)
        device->nextContour(bClose);
}

// ---- today's spellings ----

void duoCanvas::scale(float s) {
    scale(s, s);
}

// The values are matched by position, so their order must follow that of Style. The pen, the
// matrices and the clip are not part of a saved style.
void duoCanvas::pushStyle() {
    savedStyles.push_back({colour, bFill, strokeSize, strokeColor, bStroke, typeFace, screenText,
                           textMode, circleResolution, strokeStyle});
}

void duoCanvas::popStyle() {
    if (savedStyles.empty())
        return;
    // A copy, as pop_back() on the next line destroys the stored one.
    const Style saved = savedStyles.back();
    savedStyles.pop_back();
    // Through the setters, so each output is told as it would be by the
    // calls themselves; the face only when it changed, as setting one
    // looks the font up again.
    setColor(saved.colour.r, saved.colour.g, saved.colour.b, saved.colour.a);
    if (saved.bFill)
        fill();
    else
        noFill();
    setLineWidth(saved.strokeSize);
    strokeStyle = saved.strokeStyle;
    sendStrokeStyle();
    // Set directly, since the outline, like the text modes below, is passed with the drawing calls
    // and no device needs telling.
    strokeColor = saved.strokeColor;
    bStroke = saved.bStroke;
    if (saved.typeFace != typeFace)
        setTypeFace(saved.typeFace);
    screenText = saved.screenText;
    textMode = saved.textMode;
    setCircleResolution(saved.circleResolution);
}

// Goes to the screen alone. The number is kept as it was asked for, so popStyle() hands back the
// same request.
void duoCanvas::setCircleResolution(int resolution) {
    // Kept to the kit's range by the kit, when the screen hands it over.
    circleResolution = resolution;
    screen->setCircleResolution(resolution);
}
