/*
 * Renders every seed twice from the same drawing code: at full size into its own PDF, then shrunk
 * into a cell of one PNG. All of it happens in setup, before any frame. The result of each
 * canvas.end() goes through ended, which only counts failures, so one bad file does not stop the
 * rest and the exit status is settled last.
 */
#include "batchApp.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

const int sheetColumns = 10;
const int cellSize = 80;

} // namespace

batchApp::batchApp(std::string folder_, int count_) : folder(std::move(folder_)), count(count_) {}

void batchApp::setup() {
    // Names are the folder's as given, not the data folder's.
    ofDisableDataPath();
    // Creates only the last level of the path; the result goes unchecked because the folder may
    // already exist.
    mkdir(folder.c_str(), 0777);
    for (int seed = 0; seed < count; ++seed) {
        char name[32];
        std::snprintf(name, sizeof name, "/seed-%03d.pdf", seed);
        canvas.begin(folder + name, pageSize, pageSize, 0);
        drawSeed(seed);
        ended(canvas.end());
    }
    // Rounds up so a part-filled last row gets its space: 101 seeds take 11 rows.
    const int rows = (count + sheetColumns - 1) / sheetColumns;
    canvas.begin(folder + "/contact-sheet.png", sheetColumns * cellSize, rows * cellSize, 0);
    for (int seed = 0; seed < count; ++seed) {
        canvas.pushMatrix();
        // Integer division picks the row: seed 23 lands in column 3, row 2, at (240, 160).
        // Translating before scaling keeps this offset in sheet pixels.
        canvas.translate(float(seed % sheetColumns * cellSize),
                         float(seed / sheetColumns * cellSize));
        canvas.scale(float(cellSize) / pageSize, float(cellSize) / pageSize);
        drawSeed(seed);
        canvas.popMatrix();
    }
    ended(canvas.end());
    if (failures > 0) {
        std::fprintf(stderr, "batch: %d of %d files could not be written\n", failures, count + 1);
        ofExit(1);
    }
}

void batchApp::ended(const duoSaveResult& saved) {
    if (!saved)
        ++failures;
}

void batchApp::drawSeed(int seed) {
    // Reseeding makes both renderings of a seed match. An ofRandom call added or moved below
    // changes every later value.
    ofSeedRandom(seed);
    const float size = pageSize;
    canvas.fill();
    canvas.setColor(int(ofRandom(200, 255)), int(ofRandom(200, 255)), int(ofRandom(190, 240)), 255);
    canvas.rect(0, 0, size, size);

    // Rings of circles whose radius follows the noise of the seed.
    const int rings = 3 + seed % 4;
    const float hue = ofRandom(0, 1);
    for (int ring = 0; ring < rings; ++ring) {
        const int dots = 6 + ring * 5;
        // At most six rings, so the outermost radius is about 157 and its dots stay on the page.
        const float radius = 40.0f + ring * 140.0f / rings;
        for (int i = 0; i < dots; ++i) {
            const float angle = 2.0f * float(M_PI) * i / dots + ring * 0.3f;
            const float r = 4.0f + 14.0f * ofNoise(seed * 0.37f, ring * 0.5f, i * 0.2f);
            canvas.setColor(int(120 + 120 * std::sin(6.28f * hue + ring)),
                            int(90 + 90 * std::cos(3.0f * hue + i * 0.1f)), int(60 + 40 * ring),
                            200);
            canvas.circle(size / 2 + radius * std::cos(angle), size / 2 + radius * std::sin(angle),
                          r);
        }
    }

    // A closed curve through points jittered around the centre, outlined.
    canvas.noFill();
    canvas.setLineWidth(2.0f);
    canvas.setColor(30, 30, 60, 255);
    canvas.beginShape();
    for (int i = 0; i < 12; ++i) {
        // The last three points reuse the first three angles with fresh radii, so the spline,
        // whose end points only steer, gets right round.
        const float angle = 2.0f * float(M_PI) * (i % 9) / 9;
        const float r = ofRandom(30, 60);
        canvas.curveVertex(size / 2 + r * std::cos(angle), size / 2 + r * std::sin(angle));
    }
    canvas.endShape(true);

    canvas.setLineWidth(1.0f);
    for (int i = 0; i < 8; ++i)
        canvas.line(ofRandom(0, size), size - 30, ofRandom(0, size), size - 10);

    canvas.fill();
    canvas.setColor(20, 20, 20, 255);
    canvas.setTypeFace("Liberation Sans");
    canvas.drawString("seed " + ofToString(seed), 12, 28, 18);
}
