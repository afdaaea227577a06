#pragma once

namespace kit {

// Ends the program as Escape does when the window goes from under it: its
// X connection closed (another client killed it, xkill, the server ending)
// or the window destroyed by another client. The app's exit() and
// destructor run with no screen, so what they draw reaches the recordings
// and not the lost window, and the recordings still open are saved.
// Called once the window and its GL context are made.
void endWhenTheWindowIsLost();

// Where the loop may end the program: a destroyed window is noted while
// Xlib is inside a request, and the program ended here, at the loop's next
// turn.
void endIfTheWindowWasDestroyed();

} // namespace kit
