#include "agreement.h"

#include <cstdlib>
#include <vector>

namespace {

// Per channel, how far a colour may be from where it should be.
const int colourTolerance = 24;

struct Rgb3 {
    double c[3];
};

Rgb3 rgbOf(uint32_t pixel) {
    return {{double(red(pixel)), double(green(pixel)), double(blue(pixel))}};
}

bool within(const Rgb3& p, const Rgb3& q) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(p.c[i] - q.c[i]) > colourTolerance)
            return false;
    return true;
}

// Whether p is within the tolerance of the segment from a to b.
bool nearSegment(const Rgb3& p, const Rgb3& a, const Rgb3& b) {
    double d2 = 0, dot = 0;
    for (int i = 0; i < 3; ++i) {
        d2 += (b.c[i] - a.c[i]) * (b.c[i] - a.c[i]);
        dot += (p.c[i] - a.c[i]) * (b.c[i] - a.c[i]);
    }
    const double t = d2 == 0 ? 0 : std::clamp(dot / d2, 0.0, 1.0);
    Rgb3 nearest;
    for (int i = 0; i < 3; ++i)
        nearest.c[i] = a.c[i] + t * (b.c[i] - a.c[i]);
    return within(p, nearest);
}

// Whether p is a and b laid over the background, each at some coverage:
// within the tolerance of the triangle the three span.
bool mixOf(const Rgb3& p, const Rgb3& a, const Rgb3& b, const Rgb3& background) {
    if (nearSegment(p, background, a) || nearSegment(p, background, b) || nearSegment(p, a, b))
        return true;
    // Inside the triangle: p - background = s (a - background) + t (b -
    // background), by least squares.
    double u[3], v[3], w[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = a.c[i] - background.c[i];
        v[i] = b.c[i] - background.c[i];
        w[i] = p.c[i] - background.c[i];
    }
    auto dot = [](const double* x, const double* y) {
        return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
    };
    const double uu = dot(u, u), uv = dot(u, v), vv = dot(v, v);
    const double det = uu * vv - uv * uv;
    if (det == 0)
        return false;
    const double s = (vv * dot(w, u) - uv * dot(w, v)) / det;
    const double t = (uu * dot(w, v) - uv * dot(w, u)) / det;
    if (s < 0 || t < 0 || s + t > 1)
        return false;
    Rgb3 nearest;
    for (int i = 0; i < 3; ++i)
        nearest.c[i] = background.c[i] + s * u[i] + t * v[i];
    return within(p, nearest);
}

// Whether pixel p, of one side, shows the colours the other side has round
// it: one of them over the background at part coverage (a file's edge
// beside the screen's solid pixel), or the other way round (the screen's
// pixel beside a file's edge), or two of them meeting over the background
// (a file's edge between an outline and its fill).
bool rightColour(uint32_t p, const std::vector<uint32_t>& round, uint32_t background) {
    const Rgb3 bg = rgbOf(background), pc = rgbOf(p);
    for (uint32_t q : round) {
        const Rgb3 qc = rgbOf(q);
        if (nearSegment(pc, bg, qc) || nearSegment(qc, bg, pc))
            return true;
    }
    for (size_t i = 0; i < round.size(); ++i)
        for (size_t j = i + 1; j < round.size(); ++j)
            if (round[i] != round[j] && mixOf(pc, rgbOf(round[i]), rgbOf(round[j]), bg))
                return true;
    return false;
}

// One side's covered pixel at (x, y) against the other side's pixels
// round it, within the region.
struct Round {
    std::vector<uint32_t> covered;
    bool sameColour = false;
};

void lookRound(const Image& other, int x, int y, int x0, int y0, int x1, int y1,
               const Backdrop& backdrop, uint32_t colour, Round& round) {
    round.covered.clear();
    round.sameColour = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < x0 || nx >= x1 || ny < y0 || ny >= y1)
                continue;
            const uint32_t q = other.at(nx, ny);
            if (backdrop.covers(q))
                round.covered.push_back(q);
            round.sameColour = round.sameColour || sameColour(q, colour);
        }
}

// Whether (x, y) lies inside an even tone of its own side: it and its
// eight neighbours covered, all of its colour, none outside the region.
bool insideEvenTone(const Image& image, int x, int y, int x0, int y0, int x1, int y1,
                    const Backdrop& backdrop) {
    if (x - 1 < x0 || x + 1 >= x1 || y - 1 < y0 || y + 1 >= y1)
        return false;
    const uint32_t centre = image.at(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t q = image.at(x + dx, y + dy);
            if (!backdrop.covers(q) || !sameColour(q, centre))
                return false;
        }
    return true;
}

// A pixel's colour as the other side's ink round it allows. Blends are
// forgiven near an edge only: inside an even tone of this side, with the
// other side's ink all round, no edge of either is near, so a lighter or
// darker tone there (a translucent area blended twice) is no antialiasing
// and the pixel must find its own colour.
bool rightColourThere(const Image& own, int x, int y, int x0, int y0, int x1, int y1,
                      const Backdrop& backdrop, const Round& round, uint32_t background) {
    const uint32_t p = own.at(x, y);
    if (round.covered.size() == 9 && insideEvenTone(own, x, y, x0, y0, x1, y1, backdrop))
        return round.sameColour;
    return rightColour(p, round.covered, background);
}

double share(long part, long whole) {
    return whole == 0 ? 0.0 : double(part) / whole;
}

} // namespace

bool Backdrop::covers(uint32_t argb) const {
    return std::abs(red(argb) - r) > coveredDistance ||
           std::abs(green(argb) - g) > coveredDistance ||
           std::abs(blue(argb) - b) > coveredDistance;
}

Backdrop inkOn(uint32_t backgroundArgb) {
    return {red(backgroundArgb), green(backgroundArgb), blue(backgroundArgb), inkDistance};
}

bool sameColour(uint32_t a, uint32_t b) {
    return std::abs(red(a) - red(b)) <= colourTolerance &&
           std::abs(green(a) - green(b)) <= colourTolerance &&
           std::abs(blue(a) - blue(b)) <= colourTolerance;
}

double Agreement::blendedColour() const {
    return std::min(share(screenBlended, screenNearFile), share(fileBlended, fileNearScreen));
}

Agreement& Agreement::operator+=(const Agreement& o) {
    screenPixels += o.screenPixels;
    filePixels += o.filePixels;
    both += o.both;
    either += o.either;
    sameColour += o.sameColour;
    screenNearFile += o.screenNearFile;
    fileNearScreen += o.fileNearScreen;
    screenColourNearFile += o.screenColourNearFile;
    screenBlended += o.screenBlended;
    fileBlended += o.fileBlended;
    return *this;
}

std::ostream& operator<<(std::ostream& out, const Agreement& a) {
    return out << "screen ink " << a.screenPixels << " (" << a.screenWithinPixel()
               << " near the file's), file ink " << a.filePixels << " (" << a.fileWithinPixel()
               << " near the screen's), colour " << a.colourWithinPixel();
}

Agreement compareRegion(const Image& screen, const Image& file, const Backdrop& backdrop, int x0,
                        int y0, int x1, int y1, const std::function<bool(int x, int y)>& skip,
                        Blends blends) {
    Agreement a;
    const uint32_t background =
        0xff000000u | uint32_t(backdrop.r) << 16 | uint32_t(backdrop.g) << 8 | uint32_t(backdrop.b);
    Round round;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (skip && skip(x, y))
                continue;
            const uint32_t s = screen.at(x, y), f = file.at(x, y);
            const bool onScreen = backdrop.covers(s);
            const bool inFile = backdrop.covers(f);
            a.screenPixels += onScreen;
            a.filePixels += inFile;
            a.either += onScreen || inFile;
            if (onScreen) {
                lookRound(file, x, y, x0, y0, x1, y1, backdrop, s, round);
                a.screenColourNearFile += round.sameColour;
                if (!round.covered.empty()) {
                    ++a.screenNearFile;
                    if (blends == Blends::counted)
                        a.screenBlended += rightColourThere(screen, x, y, x0, y0, x1, y1, backdrop,
                                                            round, background);
                }
            }
            if (inFile) {
                lookRound(screen, x, y, x0, y0, x1, y1, backdrop, f, round);
                if (!round.covered.empty()) {
                    ++a.fileNearScreen;
                    if (blends == Blends::counted)
                        a.fileBlended += rightColourThere(file, x, y, x0, y0, x1, y1, backdrop,
                                                          round, background);
                }
            }
            if (onScreen && inFile) {
                ++a.both;
                a.sameColour += sameColour(s, f);
            }
        }
    return a;
}
