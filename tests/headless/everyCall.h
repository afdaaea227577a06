#pragma once

#include "canvasChecks.h"
#include "duoCanvas.h"
#include "duoFormat.h"
#include "readDocument.h"

#include <string>

// The page every call of the canvas draws, for the tests of recording with
// no screen: 240 x 160 points, a red block at (10, 10)-(50, 40), dark text
// in the strip from x = 60 to 200 and y = 8 to 44, everything else below
// y = 60, among it an image of imageColour over (190, 120)-(214, 144); in
// PDF and PostScript two more pages, each with the red block.
const int everyCallWidth = 240;
const int everyCallHeight = 160;
const Rgb everyCallText{20, 20, 20};
const Rgb everyCallImage{0, 200, 120};

bool multiPage(duoFormat format);
// How many pages drawEveryCall records in format.
size_t everyCallPages(duoFormat format);
void drawEveryCall(duoCanvas& canvas, duoFormat format);

// The document drawEveryCall recorded at path, held to its format's check
// (the page's size, everyCallPages pages) and read with its pages rendered.
Document readEveryCallDocument(const std::string& path, duoFormat format);
