#pragma once

#include "duoPage.h"
#include "duoSaveResult.h"

#include <memory>
#include <string>

class duoKitDevice;
class duoRecording;

/// How a recording spanning several frames keeps them: on one page, which
/// each frame the window clears clears too, so that it ends showing the
/// last frame as the window does; or each frame on a page of its own, a
/// flip-book (PDF and PostScript only).
enum class duoFrames { onePage, pagePerFrame };

/// Everything the kit draws, recorded into a file: a sketch written in the
/// kit's own calls (ofDrawCircle, ofRect, ofBeginShape, ofTranslate,
/// ofSetColor, ofPushStyle, ofDrawBitmapString, ofClear ...) recorded as it
/// is, between begin() and end(), the file holding what the window shows.
/// The canvas's calls draw through the kit too, so a duoRecorder holds a
/// canvas's drawing as well, beside any recording of the canvas's own.
/// Raw GL that bypasses the kit is not recorded.
///
///     void draw() override {
///         if (bRecord) recorder.begin("frame.pdf");
///         ofSetColor(255, 128, 0);
///         ofDrawCircle(200, 200, 80);
///         if (bRecord) { recorder.end(); bRecord = false; } // "PDF Saved..."
///     }
///
/// The file follows the canvas's rules: the name's extension, in any case,
/// picks the format (.svg, .ps, .eps, .png, else PDF), the name is resolved
/// against the data folder, the page is painted with the kit's background
/// at begin, the file is written whole or not at all (the old one kept),
/// and "PDF Saved..." (or the format's word) is printed once it is
/// complete, one line on standard error saying why when it cannot be. A
/// recording never ended is saved, with its line, by the destructor or at
/// exit(), said to be lost at quick_exit(), and lost in silence at abort().
class duoRecorder {
  public:
    duoRecorder();
    /// Ends a recording still open, with its line.
    ~duoRecorder();

    duoRecorder(const duoRecorder&) = delete;
    duoRecorder& operator=(const duoRecorder&) = delete;

    /// Starts recording the kit's drawing into fileName, on a page of the
    /// window's size in points (ofGetWidth() x ofGetHeight()), from the next
    /// kit call on. A recording already open is ended first, with its own
    /// line. Errors, each on one line of standard error with nothing
    /// recorded: an empty name, a name holding NUL, a page a format cannot
    /// hold. frames: pagePerFrame in a one-page format (SVG, EPS, PNG) is
    /// refused on one line of standard error, and the frames are recorded
    /// on one page.
    void begin(const std::string& fileName, duoFrames frames = duoFrames::onePage);
    /// The same on page: a paper or a size in points, millimetres or inches,
    /// the drawing fitted to it or not (a 1024 x 768 sketch fitted on A4:
    /// duoPage::paper("A4").landscape().fit(1024, 768)), and a raster's
    /// resolution.
    void begin(const std::string& fileName, const duoPage& page,
               duoFrames frames = duoFrames::onePage);
    /// In a PDF or PostScript recording, ends the page and starts the next,
    /// of the same size, painted with the kit's background; in a one-page
    /// format says so on standard error and draws on on the same page.
    /// Does nothing while idle.
    void newPage();
    /// The same, the next page being page (its size and fit) in PDF and
    /// PostScript.
    void newPage(const duoPage& page);
    /// Stops recording and completes the file: the result is true with its
    /// path once it is whole and has taken its name ("PDF Saved..."
    /// printed), false with the reason otherwise (the reason printed, the
    /// old file kept). While idle nothing is printed and the result is
    /// false, its reason saying nothing was recorded.
    duoSaveResult end();
    /// Between a begin that opened a file and its end.
    bool isRecording() const;

  private:
    // Hands the kit's drawing to the device, or stops; once each.
    void attach();
    void detach();

    std::unique_ptr<duoRecording> recording;
    std::unique_ptr<duoKitDevice> device;
    std::string path;
    bool bAttached;
};
