#pragma once

/// Constants and system headers shared by everything built on the kit.

#include <GL/gl.h>
#include <GL/glu.h>

#include <string>

/// ofSetupOpenGL's screen mode: a window, or the whole screen.
#define OF_WINDOW 0
#define OF_FULLSCREEN 1

/// ofSetRectMode's modes: rectangles placed by their corner or centre.
#define OF_RECTMODE_CORNER 0
#define OF_RECTMODE_CENTER 1

/// Which parts of a shape whose contours cross or nest are filled, by the
/// winding number of each region (how many times the contours go round it,
/// counted positive where they turn from x towards y, clockwise on screen):
/// odd ones, any but 0, positive ones, negative ones, or those of 2 or more
/// either way. An ofPath fills by OF_POLY_WINDING_ODD unless told
/// otherwise; ofBeginShape's shapes by OF_POLY_WINDING_NONZERO.
enum ofPolyWindingMode {
    OF_POLY_WINDING_ODD,
    OF_POLY_WINDING_NONZERO,
    OF_POLY_WINDING_POSITIVE,
    OF_POLY_WINDING_NEGATIVE,
    OF_POLY_WINDING_ABS_GEQ_TWO
};

/// The usual angles, unless the system defines them.
#ifndef PI
#define PI 3.14159265358979323846
#endif
#ifndef TWO_PI
#define TWO_PI 6.28318530717958647693
#endif
#ifndef HALF_PI
#define HALF_PI 1.57079632679489661923
#endif
#ifndef DEG_TO_RAD
#define DEG_TO_RAD (PI / 180.0)
#endif
#ifndef RAD_TO_DEG
#define RAD_TO_DEG (180.0 / PI)
#endif

/// Keys without a character arrive as the window toolkit's special-key code
/// plus OF_KEY_MODIFIER, so they never collide with a character code (the
/// keypad's Delete comes as the main block's, OF_KEY_DEL).
#define OF_KEY_MODIFIER 0x0100
#define OF_KEY_RETURN 13
#define OF_KEY_ESC 27
#define OF_KEY_BACKSPACE 8
#define OF_KEY_TAB 9
/// Delete, on the main block or the keypad.
#define OF_KEY_DEL 127

/// The function keys.
#define OF_KEY_F1 (1 | OF_KEY_MODIFIER)
#define OF_KEY_F2 (2 | OF_KEY_MODIFIER)
#define OF_KEY_F3 (3 | OF_KEY_MODIFIER)
#define OF_KEY_F4 (4 | OF_KEY_MODIFIER)
#define OF_KEY_F5 (5 | OF_KEY_MODIFIER)
#define OF_KEY_F6 (6 | OF_KEY_MODIFIER)
#define OF_KEY_F7 (7 | OF_KEY_MODIFIER)
#define OF_KEY_F8 (8 | OF_KEY_MODIFIER)
#define OF_KEY_F9 (9 | OF_KEY_MODIFIER)
#define OF_KEY_F10 (10 | OF_KEY_MODIFIER)
#define OF_KEY_F11 (11 | OF_KEY_MODIFIER)
#define OF_KEY_F12 (12 | OF_KEY_MODIFIER)
/// The arrows and the keys above them.
#define OF_KEY_LEFT (100 | OF_KEY_MODIFIER)
#define OF_KEY_UP (101 | OF_KEY_MODIFIER)
#define OF_KEY_RIGHT (102 | OF_KEY_MODIFIER)
#define OF_KEY_DOWN (103 | OF_KEY_MODIFIER)
#define OF_KEY_PAGE_UP (104 | OF_KEY_MODIFIER)
#define OF_KEY_PAGE_DOWN (105 | OF_KEY_MODIFIER)
#define OF_KEY_HOME (106 | OF_KEY_MODIFIER)
#define OF_KEY_END (107 | OF_KEY_MODIFIER)
#define OF_KEY_INSERT (108 | OF_KEY_MODIFIER)

/// The modifier keys, each side its own, as the toolkit's code plus
/// OF_KEY_MODIFIER like the keys above: what keyPressed and keyReleased are
/// handed when one goes down or up.
#define OF_KEY_LEFT_SHIFT (0x70 | OF_KEY_MODIFIER)
#define OF_KEY_RIGHT_SHIFT (0x71 | OF_KEY_MODIFIER)
#define OF_KEY_LEFT_CONTROL (0x72 | OF_KEY_MODIFIER)
#define OF_KEY_RIGHT_CONTROL (0x73 | OF_KEY_MODIFIER)
#define OF_KEY_LEFT_ALT (0x74 | OF_KEY_MODIFIER)
#define OF_KEY_RIGHT_ALT (0x75 | OF_KEY_MODIFIER)
#define OF_KEY_LEFT_SUPER (0x76 | OF_KEY_MODIFIER)
#define OF_KEY_RIGHT_SUPER (0x77 | OF_KEY_MODIFIER)
#define OF_KEY_LEFT_COMMAND OF_KEY_LEFT_SUPER
#define OF_KEY_RIGHT_COMMAND OF_KEY_RIGHT_SUPER
/// A modifier on either side, for ofGetKeyPressed: true while the left
/// or the right one is held. No key event carries these.
#define OF_KEY_SHIFT 0x1000
#define OF_KEY_CONTROL 0x2000
#define OF_KEY_ALT 0x4000
#define OF_KEY_SUPER 0x8000
#define OF_KEY_COMMAND OF_KEY_SUPER

/// The mouse's buttons as the mouse callbacks and ofGetMousePressed number
/// them.
#define OF_MOUSE_BUTTON_1 0
#define OF_MOUSE_BUTTON_2 1
#define OF_MOUSE_BUTTON_3 2
#define OF_MOUSE_BUTTON_LEFT OF_MOUSE_BUTTON_1
#define OF_MOUSE_BUTTON_MIDDLE OF_MOUSE_BUTTON_2
#define OF_MOUSE_BUTTON_RIGHT OF_MOUSE_BUTTON_3

/// The ends of an open stroke and of each dash (ofSetLineCap), with cairo's
/// meaning: cut square at the end, a half disc round it, or half the width
/// beyond it.
enum ofLineCap { OF_LINE_CAP_BUTT = 0, OF_LINE_CAP_ROUND = 1, OF_LINE_CAP_SQUARE = 2 };
/// Where a stroke's segments meet (ofSetLineJoin): a point up to the mitre
/// limit (a bevel past it), an arc round the corner, or the corner cut off.
enum ofLineJoin { OF_LINE_JOIN_MITER = 0, OF_LINE_JOIN_ROUND = 1, OF_LINE_JOIN_BEVEL = 2 };
