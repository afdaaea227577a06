#pragma once

// The clip calls' part in the kit's transforms and frames (ofClip.cpp). Not
// part of the public interface.
namespace kit {

// At ofPushMatrix and ofPopMatrix: each device saves and brings back its
// clip (ofBaseDevice::pushClip), but for the pushes and pops between
// ofBeginClip and ofEndClip; a pop past those ends the clip first.
void pushClip();
void popClip();

// Between ofBeginClip and ofEndClip (or what ended it: a pop, the frame's
// end, ofNoClip).
bool clipBegun();

// A new frame starts unclipped, as each device's frameStarted does.
void clipFrameStarted();
// After the frame's draw: a clip left open is ended, and said so.
void clipFrameEnded();

} // namespace kit
