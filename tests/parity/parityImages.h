#pragma once

// The images of the parity table's image kinds, made in code once each: a
// photo (saved by the kit as a JPEG and loaded back, so that it carries
// the file's own bytes, which the file embeds), 8 x 8 pixel art drawn
// unsmoothed, and a PNG-like picture of falling alpha.

#include "ofMain.h"

const ofImage& parityPhoto();
const ofImage& parityPixelArt();
const ofImage& parityTranslucentImage();

// How each image kind lies in its cell around (0, 0): the photo scaled to
// 48 x 36 under a turn of photoTurn degrees, the pixel art 48 x 48 (each
// source pixel 6 pixels square), the translucent one 48 x 36 over a rect
// and a circle.
const float photoTurn = 20;
