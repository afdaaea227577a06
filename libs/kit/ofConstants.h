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
/// plus OF_KEY_MODIFIER, so they never collide with a character code.
#define OF_KEY_MODIFIER 0x0100
#define OF_KEY_RETURN 13
#define OF_KEY_ESC 27
#define OF_KEY_BACKSPACE 8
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
