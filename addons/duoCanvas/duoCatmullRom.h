#pragma once

#include "kitMath.h"

// A Catmull-Rom segment as the cubic Bezier the files hold: from the second
// point to the third, its inner controls a sixth of the neighbours'
// difference away. Both the canvas's recordings and the kit's recorder
// write curves through this one conversion, so the same curve has the same
// numbers in either file.

// A point of the drawing, in single precision as the kit and the canvas
// take it.
struct duoCurvePoint {
    float x, y;
};

// Each coordinate made in single precision, as the kit's points make it.
inline void duoCatmullRomToBezier(const duoCurvePoint& prevPt, const duoCurvePoint& startPt,
                                  const duoCurvePoint& endPt, const duoCurvePoint& nextPt,
                                  duoCurvePoint& cp1, duoCurvePoint& cp2) {
    cp1 = {startPt.x + (endPt.x - prevPt.x) * kit::catmullRomFactor,
           startPt.y + (endPt.y - prevPt.y) * kit::catmullRomFactor};
    cp2 = {endPt.x + (startPt.x - nextPt.x) * kit::catmullRomFactor,
           endPt.y + (startPt.y - nextPt.y) * kit::catmullRomFactor};
}
