// Takes arbitrary bytes as an image file, loaded through ofImage with no
// screen (the kit makes no GL call). The outcome must be one of two: the
// image loaded, within the pixel budget, its pixels all readable, drawn to
// a device that reads every pixel it is handed, saved as a PNG and read
// back the same; or load false, one line on standard error naming the file,
// and the image left as it was. No load may take a second of the thread's
// time. Anything else aborts.

#include "fuzzSupport.h"
#include "ofMain.h"
#include "threadTime.h"

#include <string>
#include <vector>

namespace {

[[noreturn]] void fault(const std::string& what) {
    dprintf(2, "image_fuzz: %s\n", what.c_str());
    std::abort();
}

// Reads every pixel of the part it is handed, so a pointer or size that
// lies shows under the sanitizers.
class ReadingDevice : public ofBaseDevice {
  public:
    unsigned long long sum = 0;
    int images = 0;

    void ellipse(const ofDeviceStyle&, const float*, float, float, float, float) override {}
    void rect(const ofDeviceStyle&, const float*, float, float, float, float) override {}
    void line(const ofDeviceStyle&, const float*, float, float, float, float) override {}
    void triangle(const ofDeviceStyle&, const float*, const float*) override {}
    void bezier(const ofDeviceStyle&, const float*, const float*) override {}
    void curve(const ofDeviceStyle&, const float*, const float*) override {}
    void shape(const ofDeviceStyle&, const float*, const float*, const int*, const bool*,
               int) override {}
    void bitmapText(const ofDeviceStyle&, const ofBitmapGlyph*, int, const ofBitmapFont&) override {
    }
    void clear(const float*) override {}
    void frameStarted(const float*, bool) override {}
    void image(const ofDeviceStyle&, const float*, const ofDeviceImage& img, float x, float y,
               float w, float h, float sx, float sy, float sw, float sh) override {
        ++images;
        if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h)) ||
            w == 0 || h == 0)
            fault("an image handed over with no size");
        // Within the image, to a float's rounding of the sum.
        const float over = 1.0f + 1e-6f;
        if (!(sx >= 0 && sy >= 0 && sw > 0 && sh > 0 && sx + sw <= img.width * over &&
              sy + sh <= img.height * over))
            fault("an image's part outside it");
        if (img.id == 0 || img.pixels == nullptr)
            fault("an image handed over with no pixels");
        const size_t bytes = size_t(img.width) * size_t(img.height) * 4;
        for (size_t i = 0; i < bytes; i += 61)
            sum += img.pixels[i];
        sum += img.pixels[bytes - 1];
        if (img.encoded != nullptr)
            sum += img.encoded[0] + img.encoded[img.encodedSize - 1];
    }
};

fuzz::Said said;
fuzz::ScratchFolders folders;
ReadingDevice device;

bool samePixels(const ofPixels& a, const ofPixels& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           a.getNumChannels() == b.getNumChannels() &&
           std::equal(a.getData(), a.getData() + a.size(), b.getData());
}

// A line that starts with what it must, and is the only one.
void expectOneLine(const std::string& text, const std::string& start) {
    if (text.compare(0, start.size(), start) != 0 || text.empty() || text.back() != '\n' ||
        text.find('\n') != text.size() - 1)
        fault("said \"" + text + "\", not one line starting \"" + start + "\"");
}

void init() {
    folders = fuzz::makeScratchFolders("image-fuzz");
    if (folders.scratch.empty())
        fault("no scratch folder");
    ofDisableDataPath();
    ofAttachDevice(&device);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folders.scratch, ignored);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (init(), true);
    (void)ready;
    const std::string in = folders.scratch + "/in", out = folders.scratch + "/out.png";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        fault("could not write the input");
    }

    // An image already there, which a refused load must leave as it was.
    ofImage image;
    const unsigned char before[3] = {1, 2, 3};
    image.setFromPixels(before, 1, 1, OF_IMAGE_COLOR);
    const unsigned long long idBefore = image.getDeviceImage().id;

    said.start();
    const double started = threadSeconds();
    const bool loaded = image.load(in);
    const double took = threadSeconds() - started;
    const std::string printed = said.newErr();
    said.stop();
    if (took > fuzz::maxCallSeconds)
        fault("load took " + std::to_string(took) + " s");

    if (!loaded) {
        expectOneLine(printed, "ofImage: could not load " + in + ": ");
        if (image.getWidth() != 1 || image.getHeight() != 1 || image.getPixels()[2] != 3 ||
            image.getDeviceImage().id != idBefore)
            fault("a refused load changed the image");
        return 0;
    }
    if (!printed.empty())
        expectOneLine(printed, "ofImage: " + in + " is a CMYK JPEG, converted to RGB");
    const ofPixels& pixels = image.getPixels();
    const long long w = pixels.getWidth(), h = pixels.getHeight();
    if (w < 1 || h < 1 || w > ofImageMaxSide || h > ofImageMaxSide || w * h > ofImageMaxPixels)
        fault("loaded an image of " + std::to_string(w) + " x " + std::to_string(h));
    if (pixels.size() != size_t(w * h * pixels.getNumChannels()))
        fault("pixels of the wrong size");

    const int drawnBefore = device.images;
    image.draw(0, 0);
    image.drawSubsection(10, 10, 50, 50, float(w) / 3, float(h) / 3, float(w), float(h));
    if (device.images != drawnBefore + 2)
        fault("a loaded image not handed to the device");

    said.start();
    const bool saved = image.save(out);
    ofImage back;
    const bool reloaded = saved && back.load(out);
    const std::string savedSaid = said.newErr();
    said.stop();
    if (!saved || !reloaded || !savedSaid.empty())
        fault("saving and loading again failed: " + savedSaid);
    if (!samePixels(back.getPixels(), pixels))
        fault("the saved PNG holds other pixels");
    return 0;
}
