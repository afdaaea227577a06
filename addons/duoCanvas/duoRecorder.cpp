/*
 * Records the kit's drawing by attaching a device that passes it into a duoRecording, which owns
 * the cairo surface and the file. A begin ends any open recording, opens the new document, paints
 * its background and only then attaches the device; end detaches it, saves and releases. The
 * resolved path is kept between them, because page changes and the final save both need it.
 */
#include "duoRecorder.h"

#include "duoFormat.h"
#include "duoKitDevice.h"
#include "duoRecording.h"
#include "duoUtf8.h"
#include "ofMain.h"

#include <cstdio>

duoRecorder::duoRecorder()
    : recording(std::make_unique<duoRecording>()),
      device(std::make_unique<duoKitDevice>(*recording)), bAttached(false) {}

// The device leaves the kit before the recording it draws into goes away.
duoRecorder::~duoRecorder() {
    detach();
    if (recording->isOpen())
        recording->save(path);
}

void duoRecorder::attach() {
    if (!bAttached)
        ofAttachDevice(device.get());
    bAttached = true;
}

void duoRecorder::detach() {
    if (bAttached)
        ofDetachDevice(device.get());
    bAttached = false;
}

void duoRecorder::begin(const std::string& fileName, duoFrames frames) {
    begin(fileName, duoPage::points(ofGetWidth(), ofGetHeight()), frames);
}

void duoRecorder::begin(const std::string& fileName, const duoPage& page, duoFrames frames) {
    if (isRecording())
        end();
    detach();
    // Drops the old surface and context, since open() makes new ones without freeing what it
    // finds.
    recording->release();
    if (fileName.empty()) {
        std::fprintf(stderr, "duoRecorder: begin() was given no file name; nothing is recorded\n");
        return;
    }
    // No file can have such a name: the system would take the name up to
    // the NUL, and the extension chosen by the whole of it.
    if (fileName.find('\0') != std::string::npos) {
        std::fprintf(stderr, "duoRecorder: could not record %s: a file name cannot hold NUL\n",
                     duoPrintableName(fileName).c_str());
        return;
    }
    path = ofToDataPath(fileName);
    const std::string refused = recording->open(path, page);
    // A refusal comes back before open() has made a surface or listed the document for saving at
    // exit, so there is nothing to undo.
    if (!refused.empty()) {
        std::fprintf(stderr, "duoRecorder: could not record %s: %s\n",
                     duoPrintableName(path).c_str(), refused.c_str());
        return;
    }
    bool pagePerFrame = frames == duoFrames::pagePerFrame;
    // The format is known only after open() has read the name's extension: frames.png asked for
    // pagePerFrame gets this far and goes on with one page.
    if (pagePerFrame && !duoFormatHasPages(recording->format())) {
        std::fprintf(stderr,
                     "duoRecorder: the %s file %s holds one page, not one a frame; the frames "
                     "are recorded on one page\n",
                     duoFormatName(recording->format()), duoPrintableName(path).c_str());
        pagePerFrame = false;
    }
    recording->paintBackground(ofBgColorPtr());
    device->startDocument(path, pagePerFrame);
    attach();
}

void duoRecorder::newPage() {
    if (!isRecording())
        return;
    recording->newPage(path, ofBgColorPtr());
    device->pageStarted();
}

void duoRecorder::newPage(const duoPage& page) {
    if (!isRecording())
        return;
    recording->newPage(path, ofBgColorPtr(), &page);
    device->pageStarted();
}

duoSaveResult duoRecorder::end() {
    detach();
    if (!recording->isOpen()) {
        duoSaveResult idle;
        idle.reason = "no recording was open";
        return idle;
    }
    // Saving comes before release(), which destroys the context and surface that save() finishes
    // the file from.
    const duoSaveResult saved = recording->save(path);
    recording->release();
    return saved;
}

bool duoRecorder::isRecording() const {
    return recording->isOpen();
}
