#pragma once

/// The one header an app or addon includes to use the kit.

#include "ofConstants.h"
#include "ofTypes.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "ofLog.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofDevice.h"
#include "ofPixels.h"
#include "ofImage.h"
#include "ofBaseApp.h"
#include "ofAppBaseWindow.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"

// Today's geometry types.
#include "ofRectangle.h"
#include "ofPolyline.h"
#include "ofPath.h"

// What sketches use without including it themselves: maths (cosf, sqrtf,
// and glm's vectors and functions), text, lists and printf.
#include <glm/glm.hpp>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
