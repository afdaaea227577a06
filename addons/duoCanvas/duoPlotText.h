#pragma once

#include "duoPlotter.h"

#include <memory>
#include <string>
#include <vector>

struct hershey_font;

// Single-stroke text for a plot: a Hershey font of those Debian packages
// (hershey-fonts-data, read by libhersheyfont), each stroke of each glyph a
// line the pen draws once, where an outline font would be hatched.
class duoSingleStrokeFont {
  public:
    // The font of that name ("futural", "rowmans", "scripts", ...), or one
    // that loaded() is false for.
    explicit duoSingleStrokeFont(const std::string& name);
    ~duoSingleStrokeFont();

    duoSingleStrokeFont(const duoSingleStrokeFont&) = delete;
    duoSingleStrokeFont& operator=(const duoSingleStrokeFont&) = delete;

    bool loaded() const { return font != nullptr; }

    // The strokes of utf8 set at size, as a font of that size would be:
    // capitals about 0.7 of it tall, the left end of the first line's
    // baseline at (0, 0), y down. A newline starts a line a size and a
    // sixth lower, a tab goes on to the next multiple of eight spaces'
    // advance; a character the font lacks is drawn as its "?".
    std::vector<duoPlotLine> lines(const std::string& utf8, double size) const;

  private:
    hershey_font* font;
};
