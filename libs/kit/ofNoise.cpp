// Simplex noise in one, two and three dimensions. Input space is cut into
// simplices (segments, triangles, tetrahedra) on a skewed integer lattice;
// each corner gets a pseudo-random gradient from a fixed permutation, and
// a point's value is the sum of its corners' gradient ramps, each faded
// out by a radial kernel that reaches zero, with zero slope, before the
// next simplex. That keeps the sum continuous and smooth across simplex
// borders, and every corner of the lattice at 0 (in one dimension, every
// whole number).

#include "ofConstants.h"
#include "ofMath.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// A shuffle of 0 ... 255, made by a fixed xorshift so the noise is the
// same in every run and on every machine, doubled so that two levels of
// lookup need no wrapping.
const std::array<uint8_t, 512> permutation = [] {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = uint8_t(i);
    uint32_t state = 0x9e3779b9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int j = int(state % uint32_t(i + 1));
        const uint8_t swap = p[i];
        p[i] = p[j];
        p[j] = swap;
    }
    std::array<uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i)
        doubled[i] = p[i & 255];
    return doubled;
}();

// The lattice cell of v. Past 2^30 a float is a whole number far apart
// from its neighbours and the conversion to int could overflow, so such
// inputs take cell 0, whose corners are then out of every kernel's reach:
// the noise there is 0.
int lattice(float v) {
    const float limit = 1073741824.0f;
    return std::fabs(v) < limit ? int(std::floor(v)) : 0;
}

// A corner's part at squared distance d2, its gradient ramp there being
// ramp: the ramp times (r2 - d2)^4 inside the radius, 0 beyond it. With
// r2 = 1/2 in two and three dimensions the kernel is gone before it
// reaches the simplex over the next edge, which is what keeps the sum
// continuous; in one dimension r2 = 1 spans a segment.
float corner(float r2, float d2, float ramp) {
    const float t = r2 - d2;
    if (!(t > 0.0f))
        return 0.0f;
    const float t2 = t * t;
    return t2 * t2 * ramp;
}

// Slopes for one dimension: +-1 ... +-8.
float gradient1(int h, float x) {
    const float slope = float(1 + (h & 7));
    return (h & 8) ? -slope * x : slope * x;
}

// Eight unit directions, 45 degrees apart.
float gradient2(int h, float x, float y) {
    const float diagonal = 0.70710678f;
    switch (h & 7) {
    case 0:
        return x;
    case 1:
        return -x;
    case 2:
        return y;
    case 3:
        return -y;
    case 4:
        return diagonal * (x + y);
    case 5:
        return diagonal * (x - y);
    case 6:
        return diagonal * (-x + y);
    default:
        return diagonal * (-x - y);
    }
}

// The twelve edge directions of a cube, of equal length.
float gradient3(int h, float x, float y, float z) {
    switch (h % 12) {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x + z;
    case 5:
        return -x + z;
    case 6:
        return x - z;
    case 7:
        return -x - z;
    case 8:
        return y + z;
    case 9:
        return -y + z;
    case 10:
        return y - z;
    default:
        return -y - z;
    }
}

// Each sum is scaled so that the largest value a dense search found (a
// hundred hill climbs from the best of three million random points) is
// just under 1; the clamp only guards against a higher peak it missed.
float unitRange(float value) {
    return value > 1.0f ? 1.0f : value < -1.0f ? -1.0f : value;
}

const float scale1 = 0.42f; // peak of the sum 2.3785
const float scale2 = 99.0f; // peak 0.010080
const float scale3 = 76.8f; // peak 0.013007

} // namespace

// Non-finite input has no place on the lattice; it gets the middle value,
// so a sketch's stray infinity does not spread NaN into its drawing.
float ofSignedNoise(float x) {
    if (!std::isfinite(x))
        return 0.0f;
    const int i0 = lattice(x);
    const float x0 = x - float(i0);
    const float x1 = x0 - 1.0f;
    const int ii = i0 & 255;
    const float n0 = corner(1.0f, x0 * x0, gradient1(permutation[ii], x0));
    const float n1 = corner(1.0f, x1 * x1, gradient1(permutation[ii + 1], x1));
    return unitRange(scale1 * (n0 + n1));
}

float ofSignedNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.0f;
    // Skewing the plane by F2 makes each unit square two triangles of the
    // simplex lattice; G2 skews back.
    const float F2 = 0.36602540f; // (sqrt(3) - 1) / 2
    const float G2 = 0.21132487f; // (3 - sqrt(3)) / 6
    const float s = (x + y) * F2;
    const int i = lattice(x + s);
    const int j = lattice(y + s);
    const float t = float(i + j) * G2;
    const float x0 = x - (float(i) - t);
    const float y0 = y - (float(j) - t);
    // Lower or upper triangle of the square.
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = 1 - i1;
    const float x1 = x0 - float(i1) + G2, y1 = y0 - float(j1) + G2;
    const float x2 = x0 - 1.0f + 2.0f * G2, y2 = y0 - 1.0f + 2.0f * G2;

    const int ii = i & 255, jj = j & 255;
    const int h0 = permutation[ii + permutation[jj]];
    const int h1 = permutation[ii + i1 + permutation[jj + j1]];
    const int h2 = permutation[ii + 1 + permutation[jj + 1]];
    const float n0 = corner(0.5f, x0 * x0 + y0 * y0, gradient2(h0, x0, y0));
    const float n1 = corner(0.5f, x1 * x1 + y1 * y1, gradient2(h1, x1, y1));
    const float n2 = corner(0.5f, x2 * x2 + y2 * y2, gradient2(h2, x2, y2));
    return unitRange(scale2 * (n0 + n1 + n2));
}

float ofSignedNoise(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return 0.0f;
    const float F3 = 1.0f / 3.0f;
    const float G3 = 1.0f / 6.0f;
    const float s = (x + y + z) * F3;
    const int i = lattice(x + s);
    const int j = lattice(y + s);
    const int k = lattice(z + s);
    const float t = float(i + j + k) * G3;
    const float x0 = x - (float(i) - t);
    const float y0 = y - (float(j) - t);
    const float z0 = z - (float(k) - t);

    // The cube holds six tetrahedra, one for each order of the offsets;
    // the second and third corners step along the largest offsets first.
    int i1, j1, k1, i2, j2, k2;
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        } else if (x0 >= z0) {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
        } else {
            i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
        }
    } else {
        if (y0 < z0) {
            i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
        } else if (x0 < z0) {
            i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
        } else {
            i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        }
    }
    const float x1 = x0 - float(i1) + G3, y1 = y0 - float(j1) + G3, z1 = z0 - float(k1) + G3;
    const float x2 = x0 - float(i2) + 2.0f * G3, y2 = y0 - float(j2) + 2.0f * G3,
                z2 = z0 - float(k2) + 2.0f * G3;
    const float x3 = x0 - 1.0f + 3.0f * G3, y3 = y0 - 1.0f + 3.0f * G3, z3 = z0 - 1.0f + 3.0f * G3;

    const int ii = i & 255, jj = j & 255, kk = k & 255;
    const int h0 = permutation[ii + permutation[jj + permutation[kk]]];
    const int h1 = permutation[ii + i1 + permutation[jj + j1 + permutation[kk + k1]]];
    const int h2 = permutation[ii + i2 + permutation[jj + j2 + permutation[kk + k2]]];
    const int h3 = permutation[ii + 1 + permutation[jj + 1 + permutation[kk + 1]]];
    const float n0 = corner(0.5f, x0 * x0 + y0 * y0 + z0 * z0, gradient3(h0, x0, y0, z0));
    const float n1 = corner(0.5f, x1 * x1 + y1 * y1 + z1 * z1, gradient3(h1, x1, y1, z1));
    const float n2 = corner(0.5f, x2 * x2 + y2 * y2 + z2 * z2, gradient3(h2, x2, y2, z2));
    const float n3 = corner(0.5f, x3 * x3 + y3 * y3 + z3 * z3, gradient3(h3, x3, y3, z3));
    return unitRange(scale3 * (n0 + n1 + n2 + n3));
}

float ofNoise(float x) {
    return 0.5f * ofSignedNoise(x) + 0.5f;
}

float ofNoise(float x, float y) {
    return 0.5f * ofSignedNoise(x, y) + 0.5f;
}

float ofNoise(float x, float y, float z) {
    return 0.5f * ofSignedNoise(x, y, z) + 0.5f;
}
