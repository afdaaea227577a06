#include "galleryApp.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const int cellWidth = 256;
const int cellHeight = 192;

// The label strip is the top 24 pixels of a cell; shapes stay below it and
// 16 pixels clear of the cell's other edges.
const int labelBaseline = 17;
const float labelSize = 13;

const char plotName[] = "gallery-plot.svg";

} // namespace

void galleryApp::setup() {
    ofSetWindowTitle("gallery");
    ofSetVerticalSync(true);
    ofBackground(40, 40, 40);
    // The window draws text from the font's outlines, so labels and text
    // cells look as the file has them.
    canvas.setScreenText(duoScreenText::outlines);
    // Translucent colours blend on screen in every frame, not only in the
    // recorded ones.
    ofEnableAlphaBlending();
    bOutput = false;

    // A 12 x 12 sprite of four colours, each pixel a crisp square when
    // drawn large.
    static const char* const rows[12] = {"....XXXX....", "..XXXXXXXX..", ".XXoXXXXoXX.",
                                         ".XXXXXXXXXX.", "XXX##XX##XXX", "XXX##XX##XXX",
                                         "XXXXXXXXXXXX", "XXoXXXXXXoXX", ".XXooooooXX.",
                                         ".XXXXXXXXXX.", "..XXXXXXXX..", "....XXXX...."};
    unsigned char pixels[12 * 12 * 4];
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            unsigned char* p = &pixels[(y * 12 + x) * 4];
            const char c = rows[y][x];
            const unsigned char rgba[4][4] = {
                {0, 0, 0, 0}, {250, 200, 40, 255}, {40, 40, 60, 255}, {230, 80, 60, 255}};
            const int k = c == 'X' ? 1 : c == '#' ? 2 : c == 'o' ? 3 : 0;
            for (int i = 0; i < 4; ++i)
                p[i] = rgba[k][i];
        }
    sprite.setFromPixels(pixels, 12, 12, OF_IMAGE_COLOR_ALPHA);
    sprite.getTexture().setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    // A soft blue-to-violet gradient whose alpha falls to nothing at the
    // right.
    std::vector<unsigned char> soft(64 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &soft[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = static_cast<unsigned char>(60 + 3 * x);
            p[1] = static_cast<unsigned char>(120 + y);
            p[2] = 230;
            p[3] = static_cast<unsigned char>(255 - 4 * x);
        }
    glow.setFromPixels(soft.data(), 64, 48, OF_IMAGE_COLOR_ALPHA);
}

void galleryApp::keyPressed(int key) {
    // The file's extension picks the document the canvas writes.
    const char* name = nullptr;
    switch (key) {
    case ' ':
        name = "gallery.pdf";
        break;
    case 'v':
        name = "gallery.svg";
        break;
    case 'p':
        name = "gallery.ps";
        break;
    case 'e':
        name = "gallery.eps";
        break;
    case 'i':
        name = "gallery.png";
        break;
    case 'l':
        name = plotName;
        break;
    default:
        return;
    }
    pendingRecordings.push_back(name);
}

void galleryApp::draw() {
    bOutput = !pendingRecordings.empty();
    if (bOutput) {
        bPlot = pendingRecordings.front() == plotName;
        if (bPlot)
            // The window's points on paper, so the plot lies over the window.
            canvas.begin(plotName, duoPage::points(ofGetWidth(), ofGetHeight()).plotter());
        else
            canvas.begin(pendingRecordings.front(), ofGetWidth(), ofGetHeight(), 0);
        pendingRecordings.pop_front();
    }

    // The kit keeps fill mode, colour, line width and rectangle mode from
    // one frame to the next while every recording starts from cairo's
    // defaults, so each frame sets all of them itself.
    canvas.setTypeFace("Arial");
    canvas.setLineWidth(1);
    canvas.noStoke();
    canvas.fill();
    ofSetRectMode(OF_RECTMODE_CORNER);

    drawArcs();
    drawCirclesWithOutlines();
    drawUnfilledCircles();
    drawUnfilledRects();
    drawLines();
    drawPolyline();
    drawTriangles();
    drawStar();
    drawCatmullRomCurves();
    drawBezierCurves();
    drawTranslucentGroup();
    drawNestedTransforms();
    drawRotation();
    drawScaling();
    drawTextThenShape();
    drawOutlinedText();
    drawClips();
    drawStrokeStyles();
    drawImages();

    if (bOutput) {
        bOutput = false;
        const duoSaveResult saved = canvas.end();
        if (bPlot) {
            std::printf("%s", duoPlotFiguresText(saved).c_str());
            std::fflush(stdout);
        }
    }
}

void galleryApp::beginCell(int column, int row, const std::string& label) {
    canvas.pushMatrix();
    canvas.translate(float(column * cellWidth), float(row * cellHeight));
    canvas.fill();
    canvas.setLineWidth(1);
    canvas.setColor(0xdcdcdc);
    canvas.drawString(label, 8, labelBaseline, labelSize);
}

void galleryApp::endCell() {
    // Back to the frame's transform on both sides, whatever the cell nested.
    canvas.popMatrix();
    canvas.fill();
    ofSetRectMode(OF_RECTMODE_CORNER);
}

void galleryApp::drawArcs() {
    beginCell(0, 0, "arc, filled and stroked");
    // Angles in radians, clockwise on the page; a filled arc is closed
    // across its chord.
    canvas.setColor(0xffb000);
    canvas.arc(88, 108, 56, 0.25 * PI, 1.75 * PI);
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0x40c0ff);
    canvas.arc(184, 108, 40, -HALF_PI, PI);
    canvas.arc(184, 108, 24, 0, 1.5 * PI);
    endCell();
}

void galleryApp::drawCirclesWithOutlines() {
    beginCell(1, 0, "circle + outline");
    // Each disc in its own colour, ringed in the stroke colour at the line
    // width.
    canvas.setLineWidth(3);
    canvas.setStrokeColor(255, 255, 255, 255);
    canvas.setColor(0xe04040);
    canvas.circle(80, 108, 52);
    canvas.setColor(0x40a0ff);
    canvas.circle(180, 84, 36);
    canvas.setColor(0x50d060);
    canvas.circle(184, 148, 24);
    canvas.noStoke();
    endCell();
}

void galleryApp::drawUnfilledCircles() {
    beginCell(2, 0, "circle, noFill");
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0x60ffd0);
    canvas.circle(128, 108, 60);
    canvas.setLineWidth(4);
    canvas.setColor(0xffe060);
    canvas.circle(128, 108, 30);
    endCell();
}

void galleryApp::drawUnfilledRects() {
    beginCell(3, 0, "rect, noFill");
    // Corners mitred; the second in the kit's centre mode, which the
    // canvas reads for the file as well.
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0xd080ff);
    canvas.rect(32, 44, 112, 80);
    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.setLineWidth(4);
    canvas.setColor(0xf0c020);
    canvas.rect(176, 128, 96, 72);
    endCell();
}

void galleryApp::drawLines() {
    beginCell(0, 1, "line, width 1 to 16");
    canvas.setColor(0xffffff);
    // Odd widths on half-pixel rows, even widths on whole ones, so a line
    // covers whole pixel rows in both outputs.
    const float widths[] = {1, 2, 4, 8, 16};
    const float rows[] = {44.5f, 60, 80, 104, 136};
    for (int i = 0; i < 5; ++i) {
        canvas.setLineWidth(widths[i]);
        canvas.line(24, rows[i], 232, rows[i]);
    }
    // A slanted stroke keeps its width across, with square-cut ends.
    canvas.setColor(0xffe060);
    canvas.setLineWidth(8);
    canvas.line(24, 178, 232, 160);
    endCell();
}

void galleryApp::drawPolyline() {
    beginCell(1, 1, "polyline, mitre joins");
    // An open shape stroked: mitred where its segments meet, cut square at
    // its two ends.
    canvas.noFill();
    canvas.setLineWidth(10);
    canvas.setColor(0x80c0ff);
    const float xs[] = {24, 72, 120, 168, 216};
    const float ys[] = {164, 60, 164, 60, 164};
    canvas.beginShape();
    for (int i = 0; i < 5; ++i)
        canvas.vertex(xs[i], ys[i]);
    canvas.endShape(false);
    endCell();
}

void galleryApp::drawTriangles() {
    beginCell(2, 1, "triangle, filled, outline");
    canvas.setColor(0x60e0ff);
    canvas.triangle(24, 172, 72, 56, 120, 172);
    // Outlined, a triangle is closed: three edges, three mitred corners.
    canvas.noFill();
    canvas.setLineWidth(6);
    canvas.setColor(0x80ff80);
    canvas.triangle(136, 168, 184, 56, 232, 168);
    endCell();
}

void galleryApp::drawStar() {
    beginCell(3, 1, "star, non-zero fill");
    canvas.setColor(0xffd040);
    // Five points drawn in one go, each edge crossing two others: the
    // pentagon in the middle is wound twice, and non-zero fills it.
    canvas.beginShape();
    for (int i = 0; i < 5; ++i) {
        const float angle = -HALF_PI + i * 4 * PI / 5;
        canvas.vertex(128 + 74 * std::cos(angle), 112 + 74 * std::sin(angle));
    }
    canvas.endShape(true);
    endCell();
}

void galleryApp::drawCatmullRomCurves() {
    beginCell(0, 2, "curve (Catmull-Rom)");
    canvas.noFill();
    canvas.setLineWidth(8);
    canvas.setColor(0xff9040);
    // Consecutive segments share three of their four points, so they join
    // smoothly; the outer two points only steer.
    const float xs[] = {0, 24, 80, 136, 192, 232, 256};
    const float ys[] = {140, 140, 60, 150, 70, 120, 120};
    for (int i = 0; i + 3 < 7; ++i)
        canvas.curve(xs[i], ys[i], xs[i + 1], ys[i + 1], xs[i + 2], ys[i + 2], xs[i + 3],
                     ys[i + 3]);
    endCell();
}

void galleryApp::drawBezierCurves() {
    beginCell(1, 2, "bezier");
    canvas.noFill();
    canvas.setLineWidth(8);
    canvas.setColor(0x40d0ff);
    canvas.bezier(24, 160, 64, 16, 160, 200, 232, 56);
    canvas.setColor(0xff60c0);
    canvas.bezier(24, 56, 96, 56, 136, 168, 232, 168);
    endCell();
}

void galleryApp::drawTranslucentGroup() {
    beginCell(2, 2, "clipping group, translucent");
    // The file composes the group apart and paints it whole; the screen
    // blends each shape as it comes. Over the same backdrop both come to
    // the same colours.
    canvas.pushClippingGroup();
    canvas.setColor(64, 128, 255, 160);
    canvas.rect(32, 44, 128, 112);
    canvas.setColor(255, 160, 64, 160);
    canvas.circle(168, 112, 56);
    canvas.setColor(96, 230, 120, 128);
    canvas.triangle(72, 176, 128, 64, 184, 176);
    canvas.popClippingGroup();
    endCell();
}

void galleryApp::drawNestedTransforms() {
    beginCell(3, 2, "pushMatrix, two levels");
    canvas.pushMatrix();
    canvas.translate(24, 40);
    canvas.setColor(0xf0c020);
    canvas.rect(0, 0, 48, 48);

    canvas.pushMatrix();
    canvas.translate(72, 32);
    // A closed curveVertex blob: the last point leads in and the first two
    // come again at the end, so the spline runs all the way round.
    const float xs[] = {40, 76, 82, 46, 6, 0};
    const float ys[] = {0, 14, 54, 76, 64, 24};
    canvas.setColor(0x90e050);
    canvas.beginShape();
    canvas.curveVertex(xs[5], ys[5]);
    for (int i = 0; i < 6; ++i)
        canvas.curveVertex(xs[i], ys[i]);
    canvas.curveVertex(xs[0], ys[0]);
    canvas.curveVertex(xs[1], ys[1]);
    canvas.endShape(true);
    canvas.popMatrix();

    // Back at the first level's origin, then at the cell's.
    canvas.setColor(0x30b0a0);
    canvas.rect(0, 80, 48, 48);
    canvas.popMatrix();
    canvas.setColor(0xf08040);
    ofSetRectMode(OF_RECTMODE_CENTER);
    canvas.rect(212, 148, 40, 40);
    endCell();
}

void galleryApp::drawRotation() {
    beginCell(0, 3, "rotate");
    // Six bars about the centre, each turned 30 degrees from the last.
    canvas.translate(128, 108);
    ofSetRectMode(OF_RECTMODE_CENTER);
    for (int i = 0; i < 6; ++i) {
        canvas.setColor(int(ofLerp(80, 255, i / 5.0f)), 120, int(ofLerp(255, 80, i / 5.0f)), 255);
        canvas.rect(0, 0, 148, 12);
        canvas.rotate(30);
    }
    canvas.setColor(0xffffff);
    canvas.circle(0, 0, 14);
    endCell();
}

void galleryApp::drawScaling() {
    beginCell(1, 3, "scale(2)");
    // Everything in half-size units, doubled: the heart's Beziers, and the
    // frame's line width of 3, which shows 6 wide.
    canvas.translate(16, 36);
    canvas.scale(2, 2);
    canvas.setColor(0xff5050);
    canvas.beginShape();
    canvas.vertex(28, 18);
    canvas.bezierVertex(40, -6, 84, 10, 28, 64);
    canvas.bezierVertex(-28, 10, 16, -6, 28, 18);
    canvas.endShape(true);
    canvas.noFill();
    canvas.setLineWidth(3);
    canvas.setColor(0x40d0ff);
    canvas.rect(66, 8, 38, 56);
    endCell();
}

void galleryApp::drawTextThenShape() {
    beginCell(2, 3, "text, then a shape");
    // Text keeps the transform: the bar and the disc after it stand where
    // the translation puts them.
    canvas.translate(20, 40);
    canvas.setColor(0xffe060);
    canvas.drawString("Vorlin", 0, 64, 56);
    canvas.setColor(0x40c0ff);
    canvas.rect(0, 92, 200, 14);
    canvas.setColor(0xff6090);
    canvas.circle(196, 28, 18);
    endCell();
}

void galleryApp::drawOutlinedText() {
    beginCell(3, 3, "text, noFill");
    canvas.noFill();
    canvas.setLineWidth(2);
    canvas.setColor(0x80ff80);
    canvas.drawString("Glyph", 24, 128, 64);
    endCell();
}

void galleryApp::drawClips() {
    beginCell(0, 4, "clipRect, clip to a star, inverse");
    // Stripes clipped to a rectangle turned with the transform; its clip
    // ends with its push.
    canvas.pushMatrix();
    canvas.translate(56, 108);
    canvas.rotate(20);
    canvas.clipRect(-36, -44, 72, 88);
    canvas.setLineWidth(8);
    canvas.setColor(0x40c0ff);
    for (int i = -6; i <= 6; ++i)
        canvas.line(-60, float(i * 16 - 40), 60, float(i * 16 + 40));
    canvas.popMatrix();
    // A translucent disc and bar inside a self-crossing star, its centre
    // in by the non-zero rule.
    canvas.pushMatrix();
    canvas.beginClip();
    canvas.beginShape();
    for (int i = 0; i < 5; ++i) {
        const double a = (-90.0 + 144.0 * i) * PI / 180.0;
        canvas.vertex(148 + 50 * float(std::cos(a)), 112 + 50 * float(std::sin(a)));
    }
    canvas.endShape(true);
    canvas.endClip();
    canvas.setColor(0xffb000);
    canvas.rect(96, 60, 104, 104);
    canvas.setColor(255, 64, 96, 180);
    canvas.circle(148, 112, 30);
    canvas.popMatrix();
    // Everything but a ring of holes, inside a rectangle.
    canvas.pushMatrix();
    canvas.clipRect(200, 40, 48, 140);
    canvas.beginClip(true);
    for (int i = 0; i < 4; ++i)
        canvas.circle(224, float(62 + 32 * i), 11);
    canvas.endClip();
    canvas.setColor(0x50d060);
    canvas.rect(190, 30, 70, 160);
    canvas.popMatrix();
    endCell();
}

// Row 4, column 1: the sprite at ten times its size, unsmoothed, and the
// gradient over a bar, translucent where its alpha falls; both are the
// images' own pixels in the files.
void galleryApp::drawImages() {
    beginCell(1, 4, "image, unsmoothed and translucent");
    canvas.setColor(255, 255, 255, 255);
    canvas.image(sprite, 16, 40, 120, 120);
    canvas.setColor(230, 80, 60, 255);
    canvas.rect(150, 80, 80, 30);
    canvas.setColor(255, 255, 255, 255);
    canvas.image(glow, 144, 64, 96, 72);
    endCell();
}

void galleryApp::drawStrokeStyles() {
    beginCell(2, 4, "caps, joins, dashes");
    canvas.pushStyle();
    canvas.noFill();
    // Butt, round and square caps on three lines ending at the same x.
    canvas.setLineWidth(12);
    canvas.setColor(0xffb000);
    const ofLineCap caps[] = {OF_LINE_CAP_BUTT, OF_LINE_CAP_ROUND, OF_LINE_CAP_SQUARE};
    for (int i = 0; i < 3; ++i) {
        canvas.setLineCap(caps[i]);
        canvas.line(24, float(48 + 20 * i), 100, float(48 + 20 * i));
    }
    canvas.setLineCap(OF_LINE_CAP_BUTT);
    // Mitre, round and bevel joins on one turn each.
    canvas.setColor(0x80c0ff);
    canvas.setLineWidth(10);
    const ofLineJoin joins[] = {OF_LINE_JOIN_MITER, OF_LINE_JOIN_ROUND, OF_LINE_JOIN_BEVEL};
    for (int i = 0; i < 3; ++i) {
        canvas.setLineJoin(joins[i]);
        const float x = float(136 + 36 * i);
        canvas.beginShape();
        canvas.vertex(x, 100);
        canvas.vertex(x + 14, 44);
        canvas.vertex(x + 28, 100);
        canvas.endShape(false);
    }
    canvas.setLineJoin(OF_LINE_JOIN_MITER);
    // A zigzag dashed through its corners, dots with round caps, and a
    // dashed circle.
    canvas.setColor(0x80ff80);
    canvas.setLineWidth(4);
    canvas.setLineDash({12, 6});
    canvas.beginShape();
    for (int i = 0; i < 6; ++i)
        canvas.vertex(float(24 + 24 * i), i % 2 == 0 ? 172.0f : 130.0f);
    canvas.endShape(false);
    canvas.setLineCap(OF_LINE_CAP_ROUND);
    canvas.setLineWidth(6);
    canvas.setLineDash({0, 12});
    canvas.line(24, 184, 150, 184);
    canvas.setLineCap(OF_LINE_CAP_BUTT);
    canvas.setColor(0xff6080);
    canvas.setLineWidth(5);
    canvas.setLineDash({9, 5}, 3);
    canvas.circle(204, 152, 30);
    canvas.popStyle();
    endCell();
}
