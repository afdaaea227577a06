// The ways an app in the kit's loop ends with its recording open or
// ended, shared by the recorders that tests watch from outside so that
// each flag means the same in both.
#pragma once

#include "ofMain.h"

struct Ending {
    const char* flag;
    bool endsInDraw;   // the recording ended in draw() first
    bool exitCall;     // exit(0) from draw() rather than ofExit(0)
    bool keepsRunning; // neither: the loop goes on until the window goes
    bool exitDraws;    // exit() draws a red square at (240, 20) into the recording
    bool exitEnds;     // and ends it
};

// The ending a command-line flag asks for, or null when it names none.
const Ending* endingOf(const char* flag);

// Records in the first frame of the loop, then ends as its Ending asks;
// what records, draws and ends is the subclass's own recording.
class EndingApp : public ofBaseApp {
  public:
    explicit EndingApp(const Ending& ending) : ending(ending) {}
    void exit() override;
    void draw() override;

  protected:
    virtual void record() = 0;
    virtual void drawExitSquare() = 0;
    virtual void endRecording() = 0;

  private:
    const Ending& ending;
};
