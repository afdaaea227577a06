#pragma once

// A colour on the 0-255 scale, as the canvas and the kit hold colours.
struct duoRgba {
    int r, g, b, a;
};
