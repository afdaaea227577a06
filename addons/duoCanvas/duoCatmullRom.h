#pragma once

// A Catmull-Rom segment as the cubic Bezier the files hold: from the second
// point to the third, its inner controls a sixth of the neighbours'
// difference away. Both the canvas's recordings and the kit's recorder
// write curves through this one conversion, so the same curve has the same
// numbers in either file.

// One sixth in single precision, applied as a product: the control points,
// and so the numbers in every recorded curve, are made of this product. The
// kit converts the same curves with its own division by 6
// (libs/kit/internal/kitGeometry.h) and the two stay apart: the kit must
// not depend on this addon, and the files' numbers are those this product
// makes.
const float duoCatmullRomFactor = 0.16666667f;

// A point of the drawing, in single precision as the kit and the canvas
// take it.
struct duoCurvePoint {
    float x, y;
};

// Each coordinate made in single precision, as the kit's points make it.
inline void duoCatmullRomToBezier(const duoCurvePoint& prevPt, const duoCurvePoint& startPt,
                                  const duoCurvePoint& endPt, const duoCurvePoint& nextPt,
                                  duoCurvePoint& cp1, duoCurvePoint& cp2) {
    cp1 = {startPt.x + (endPt.x - prevPt.x) * duoCatmullRomFactor,
           startPt.y + (endPt.y - prevPt.y) * duoCatmullRomFactor};
    cp2 = {endPt.x + (startPt.x - nextPt.x) * duoCatmullRomFactor,
           endPt.y + (startPt.y - nextPt.y) * duoCatmullRomFactor};
}
