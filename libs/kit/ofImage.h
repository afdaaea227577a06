#pragma once

#include "ofDevice.h"
#include "ofPixels.h"

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

/// Images: PNG and JPEG files decoded to pixels in memory (ofPixels), drawn
/// through the kit's devices like every other drawing call: in the window
/// as a texture, tinted by the current colour and blended over what is
/// under it when blending is on, and handed to every attached device (a
/// duoRecorder's file holds it). With no screen nothing reaches GL.
///
/// Loading refuses what cannot be read, with one line on standard error
/// naming the file and the reason, and leaves the image as it was: a
/// missing or unreadable file, a truncated or corrupt PNG or JPEG, and an
/// image of more than ofImageMaxSide pixels a side or ofImageMaxPixels in
/// all, refused from its header before anything is allocated. PNGs of every
/// kind load (grey, palette, 16-bit, with alpha or a transparent colour,
/// interlaced), 16 bits scaled to 8; JPEGs grey or colour, CMYK converted
/// to RGB with a line saying so; a JPEG's EXIF orientation is applied, so
/// the pixels stand as the photo was taken.

/// The largest side and area an image may have: cairo's largest surface
/// side, and an area of 64 Mpixels (256 MB as RGBA).
const int ofImageMaxSide = 32767;
const long long ofImageMaxPixels = 1ll << 26;

/// A saved JPEG's quality: 100, 90, 75, 50 and 25 of libjpeg's scale.
enum ofImageQualityType {
    OF_IMAGE_QUALITY_BEST,
    OF_IMAGE_QUALITY_HIGH,
    OF_IMAGE_QUALITY_MEDIUM,
    OF_IMAGE_QUALITY_LOW,
    OF_IMAGE_QUALITY_WORST,
};

/// An image's texture as today's sketches reach it (ofImage::getTexture):
/// its minifying and magnifying filters, GL_LINEAR (the default) or
/// GL_NEAREST (pixel art: each source pixel a crisp square). The GL texture
/// itself is the kit's, made at the image's first draw in the window.
class ofTexture {
  public:
    /// Any other filter than GL_NEAREST counts as GL_LINEAR. The window and
    /// the files scale by the magnifying one, down as well as up
    /// (ofDeviceImage::smooth).
    void setTextureMinMagFilter(GLint minFilter, GLint magFilter);
    GLint getMinFilter() const { return minFilter; }
    GLint getMagFilter() const { return magFilter; }

  private:
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
};

/// An image: its pixels, what they were loaded from, and its texture's
/// filters. Copies are images of their own, drawn from a texture of their
/// own.
class ofImage {
  public:
    ofImage() = default;
    /// Loads path as load does.
    explicit ofImage(const std::string& path);
    ofImage(const ofImage& other);
    ofImage& operator=(const ofImage& other);
    ofImage(ofImage&& other) noexcept;
    ofImage& operator=(ofImage&& other) noexcept;
    /// Frees its texture, the window's GL context still there or not.
    ~ofImage();

    /// Loads a PNG or JPEG (told by its bytes, not its name), resolved
    /// against the data folder (ofToDataPath). False, with one line, when
    /// it cannot be; the image is then left as it was.
    bool load(const std::string& path);
    bool loadImage(const std::string& path) { return load(path); }
    /// Writes the pixels as a JPEG (".jpg", ".jpeg", any case; at the
    /// quality, alpha left out) or else a PNG, resolved against the data
    /// folder. Written beside it and renamed over it once whole. False,
    /// with one line, when there is nothing to write or the file cannot be
    /// written; a file already there is then left as it was.
    bool save(const std::string& path, ofImageQualityType quality = OF_IMAGE_QUALITY_BEST) const;
    bool saveImage(const std::string& path,
                   ofImageQualityType quality = OF_IMAGE_QUALITY_BEST) const {
        return save(path, quality);
    }

    /// Drawn with its top-left corner at (x, y), a pixel a unit, or
    /// stretched over w x h (negative sizes flip it). Zero, NaN or
    /// infinite sizes draw nothing, as does an empty image.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;
    /// The part sw x sh from (sx, sy) of the image's pixels, drawn over
    /// w x h at (x, y); the part is cut to the image.
    void drawSubsection(float x, float y, float w, float h, float sx, float sy, float sw,
                        float sh) const;
    void drawSubsection(float x, float y, float w, float h, float sx, float sy) const {
        drawSubsection(x, y, w, h, sx, sy, w, h);
    }

    float getWidth() const { return float(pixels.getWidth()); }
    float getHeight() const { return float(pixels.getHeight()); }
    bool isAllocated() const { return pixels.isAllocated(); }
    ofImageType getImageType() const { return pixels.getImageType(); }

    /// The pixels. Changes made through the reference reach the drawing at
    /// update(), as they reach the texture.
    ofPixels& getPixels() { return pixels; }
    const ofPixels& getPixels() const { return pixels; }
    /// Says the pixels were changed through getPixels() or setColor.
    void update();
    /// The pixel at (x, y), within the image (ofPixels::getColor); setColor
    /// reaches the drawing at update().
    ofColor getColor(int x, int y) const { return pixels.getColor(x, y); }
    void setColor(int x, int y, const ofColor& color) { pixels.setColor(x, y, color); }
    /// Pixels of the type, all 0 (transparent black), the image's own from
    /// now on; a size of 0 or an undefined type leaves it empty.
    void allocate(int width, int height, ofImageType type);
    /// Copies the pixels in; of 1, 3 or 4 channels.
    void setFromPixels(const ofPixels& pixels);
    void setFromPixels(const unsigned char* data, int width, int height, ofImageType type);
    /// Resampled to width x height (both at least 1): bilinearly, or to
    /// the nearest pixel when the texture's magnifying filter is nearest.
    void resize(int width, int height);
    /// Keeps the part w x h from (x, y), cut to the image.
    void crop(int x, int y, int w, int h);
    /// Converts to grey, RGB or RGBA (ofPixels::setNumChannels).
    void setImageType(ofImageType type);
    /// Flipped top for bottom and/or left for right.
    void mirror(bool vertically, bool horizontally);
    /// The window's pixels w x h from (x, y) (window pixels, y down), cut to
    /// the window, as RGB: what is drawn so far this frame, the pending
    /// batch included. With no screen, the image is left empty.
    void grabScreen(int x, int y, int w, int h);
    /// Empty again; its texture freed.
    void clear();

    /// The smoothing switch: setTextureMinMagFilter(GL_NEAREST, GL_NEAREST)
    /// for pixel art.
    ofTexture& getTexture() { return texture; }
    const ofTexture& getTexture() const { return texture; }

    /// What a device is handed when the image is drawn (ofDevice.h), for
    /// the canvas to hand its file the same. Valid until the image changes.
    const ofDeviceImage& getDeviceImage() const;

  private:
    void changed();
    void adopt(ofPixels&& decoded, std::vector<unsigned char>&& encoded, const char* mimeType,
               bool cmyk);
    void releaseTexture();

    ofPixels pixels;
    ofTexture texture;
    // The loaded file's bytes while the pixels are exactly its own.
    std::vector<unsigned char> encoded;
    const char* mimeType = nullptr;
    bool cmyk = false;
    unsigned long long id = 0;
    // The RGBA copy devices are handed, for pixels of fewer channels, and
    // what it was made from.
    mutable std::vector<unsigned char> rgba;
    mutable unsigned long long rgbaId = 0;
    mutable ofDeviceImage device;
};

/// Loads or saves pixels alone, as ofImage::load and save do, with the
/// same lines; pixels are left as they were when loading fails.
bool ofLoadImage(ofPixels& pixels, const std::string& path);
bool ofSaveImage(const ofPixels& pixels, const std::string& path,
                 ofImageQualityType quality = OF_IMAGE_QUALITY_BEST);

/// Saves the window as it is drawn so far this frame (ofImage::grabScreen
/// of the whole window), as PNG or JPEG by the name; false, with a line,
/// when it cannot.
bool ofSaveScreen(const std::string& path);
