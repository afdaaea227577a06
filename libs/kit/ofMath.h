#pragma once

float ofDegToRad(float degrees);
float ofRadToDeg(float radians);
