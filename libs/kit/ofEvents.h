#pragma once

/// What the pointer and the keyboard are doing, as the window's events
/// last said: for a sketch that asks in update() or draw() rather than
/// waiting for the callbacks. Before the first event, and with no window,
/// the pointer is at (0, 0) and nothing is held.

/// The pointer in window pixels, as mouseX and mouseY hold it.
int ofGetMouseX();
int ofGetMouseY();
/// Where it was before the last mouse event.
int ofGetPreviousMouseX();
int ofGetPreviousMouseY();

/// Whether button (OF_MOUSE_BUTTON_LEFT, ...) is held; with none given,
/// whether any is.
bool ofGetMousePressed(int button = -1);

/// Whether key is held: a code keyPressed is handed (a character, an
/// OF_KEY_ name) or OF_KEY_SHIFT, OF_KEY_CONTROL, OF_KEY_ALT or
/// OF_KEY_SUPER for either side; with none given, whether any key is. A
/// letter released after its modifier comes back as another character
/// (shift+a goes down as 'A' and up as 'a', control+a as 1 and 'a'): its
/// release lets go of all of them.
bool ofGetKeyPressed(int key = -1);
