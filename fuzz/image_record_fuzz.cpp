// Images drawn into a recording of any format, from bytes: each image's
// size, pixels and smoothing, and each draw's place, size, source part,
// tint and blending under translations, turns and scales, with pages
// between, every number as likely NaN, infinite or huge as ordinary
// (fuzz::Input::number). The file side alone, with no kit and no screen.
// Every call must finish within a second of the thread's time, the
// document must save, and the file must pass its format's check and render
// with its reader. Anything else aborts.

#include "duoFormat.h"
#include "duoRecording.h"
#include "fuzzSupport.h"
#include "readDocument.h"
#include "threadTime.h"

#include <string>
#include <vector>

namespace {

[[noreturn]] void fault(const std::string& what) {
    dprintf(2, "image_record_fuzz: %s\n", what.c_str());
    std::abort();
}

fuzz::ScratchFolders folders;
fuzz::Said said;
unsigned long long recordings = 0, saved = 0;
// Ids stand for pixels in the process, as the kit's do.
unsigned long long nextId = 1;

struct TestImage {
    std::vector<unsigned char> rgba;
    duoImage view;
};

TestImage imageFrom(fuzz::Input& in) {
    TestImage image;
    const int w = 1 + in.byte() % 24, h = 1 + in.byte() % 24;
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (unsigned char& v : image.rgba)
        v = in.byte();
    image.view.pixels = image.rgba.data();
    image.view.width = w;
    image.view.height = h;
    image.view.id = nextId++;
    image.view.smooth = in.byte() % 2 == 0;
    return image;
}

// A tint component: mostly a level of 0-255, sometimes any number.
float tintComponent(fuzz::Input& in) {
    const uint8_t b = in.byte();
    return b % 8 == 0 ? in.f() : b / 255.0f;
}

template <typename Call> void timed(const char* what, Call call) {
    const double started = threadSeconds();
    call();
    const double took = threadSeconds() - started;
    if (took > fuzz::maxCallSeconds)
        fault(std::string(what) + " took " + std::to_string(took) + " s");
}

void init() {
    folders = fuzz::makeScratchFolders("image-record-fuzz");
    if (folders.scratch.empty())
        fault("no scratch folder");
    std::atexit(
        [] { fuzz::reportAtExit("image_record_fuzz", folders.scratch, recordings, saved); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (init(), true);
    (void)ready;
    fuzz::Input in(data, size);
    const duoFormatFacts& row = duoFormats[in.byte() % duoFormats.size()];
    const std::string path = folders.scratch + "/images." + row.extension;
    const int pageW = 1 + in.byte() % 320, pageH = 1 + in.byte() % 240;
    // An alpha of 0 leaves a PNG's page transparent.
    const float background[4] = {0.2f, 0.3f, 0.4f, in.byte() % 4 == 0 ? 0.0f : 1.0f};

    duoRecording recording;
    if (!recording.open(path, duoPage::points(pageW, pageH)).empty())
        fault("a page of " + std::to_string(pageW) + " x " + std::to_string(pageH) +
              " points refused");
    ++recordings;
    recording.paintBackground(background);
    std::vector<TestImage> images;
    const int imageCount = 1 + in.byte() % 3;
    for (int i = 0; i < imageCount; ++i)
        images.push_back(imageFrom(in));

    int pages = 1;
    said.start();
    for (int step = 0; step < 48 && !in.empty(); ++step) {
        switch (in.byte() % 8) {
        case 4:
            timed("translate", [&] { recording.translate(in.f(), in.f()); });
            break;
        case 5:
            timed("rotate", [&] { recording.rotate(in.f()); });
            break;
        case 6:
            timed("scale", [&] { recording.scale(in.f(), in.f()); });
            break;
        case 7:
            if (duoFormatHasPages(row.format)) {
                timed("newPage", [&] { recording.newPage(path, background); });
                ++pages;
            }
            break;
        default: {
            const TestImage& image = images[in.byte() % images.size()];
            duoImageTint tint;
            for (float& c : tint.rgba)
                c = tintComponent(in);
            tint.blending = in.byte() % 4 != 0;
            float v[8];
            for (float& value : v)
                value = in.f();
            timed("image", [&] {
                recording.image(image.view, tint, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
            });
            break;
        }
        }
    }
    duoSaveResult result;
    timed("complete", [&] { result = recording.complete(path); });
    const std::string printed = said.newErr();
    said.stop();
    if (!result)
        fault("the recording was not saved: " + result.reason);
    if (!printed.empty())
        fault("said \"" + printed + "\"");
    ++saved;
    ExpectedDocument expected;
    expected.format = row.format;
    expected.width = pageW;
    expected.height = pageH;
    expected.pages = pages;
    const std::string unsound = readerFault(path, expected);
    if (!unsound.empty())
        fault(std::string(row.name) + " file unsound: " + unsound);
    recording.release();
    return 0;
}
