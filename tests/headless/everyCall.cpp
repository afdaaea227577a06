/*
 * Draws one fixed page through a wide range of canvas calls and reads the recorded document back,
 * so that several tests share one drawing and one set of expectations. The caller begins the
 * recording before drawEveryCall and ends it before readEveryCallDocument. Callers sample pixels
 * at fixed places, so moving a shape here can break their checks.
 */
#include "everyCall.h"

#include <gtest/gtest.h>

bool multiPage(duoFormat format) {
    return duoFormatHasPages(format);
}

// The page the caller began, plus the two newPage calls at the end of drawEveryCall; the numbers
// must change together.
size_t everyCallPages(duoFormat format) {
    return multiPage(format) ? 3 : 1;
}

void drawEveryCall(duoCanvas& canvas, duoFormat format) {
    // A caller may have left the kit unfilled with ofNoFill, and the red block is sampled in its
    // middle.
    canvas.fill();
    canvas.setColor(255, 0, 0, 255);
    canvas.rect(10, 10, 40, 30);

    canvas.setTypeFace("Liberation Sans");
    canvas.setColor(everyCallText.r, everyCallText.g, everyCallText.b, 255);
    canvas.setScreenText(duoScreenText::outlines);
    canvas.drawString("Hg", 60, 40, 36);
    canvas.setScreenText(duoScreenText::bitmap);
    // Only this second string is recorded in text mode; dark pixels are counted on either side of
    // x = 120 to see both.
    canvas.setTextMode(duoTextMode::text);
    canvas.drawString("Hg", 120, 40, 36);
    canvas.setTextMode(duoTextMode::outlines);

    canvas.pushMatrix();
    canvas.translate(0, 60);
    // Clips round what follows, taking none of it away: the rest of the
    // page below y = 60, then all but a circle off the page; they end with
    // the pop.
    canvas.clipRect(0, 0, float(everyCallWidth), float(everyCallHeight - 60));
    canvas.beginClip(true);
    canvas.circle(-100, -100, 10);
    canvas.endClip();
    canvas.setColor(0x2040a0);
    canvas.setColor(ofColor(40, 160, 40));
    ofColor lvalue(200, 100, 0, 200);
    canvas.setColor(lvalue);
    canvas.setLineWidth(3);
    canvas.setStrokeColor(ofColor(0, 0, 255));
    canvas.setStrokeColor(lvalue);
    canvas.setStrokeColor(0, 0, 0, 255);
    canvas.circle(20, 20, 12);
    canvas.ellipse(40, 45, 50, 14);
    canvas.noStroke();
    canvas.noStoke();
    canvas.noFill();
    canvas.circle(50, 20, 12);
    canvas.arc(80, 20, 12, 0, 270);
    canvas.fill();
    canvas.arc(110, 20, 12, 45, 315);
    canvas.line(130, 5, 150, 35);
    canvas.bezier(150, 5, 160, 40, 170, 0, 180, 35);
    canvas.curve(170, 0, 180, 5, 200, 35, 210, 40);
    canvas.setColor(30, 90, 200);
    canvas.triangle(200, 5, 230, 5, 215, 35);
    canvas.popMatrix();

    canvas.pushClippingGroup();
    canvas.pushMatrix();
    canvas.translate(20, 120);
    canvas.rotate(15);
    canvas.scale(1.5f, 0.75f);
    canvas.beginShape();
    canvas.vertex(0, 0);
    canvas.vertex(30, 0);
    canvas.bezierVertex(40, 10, 40, 20, 30, 30);
    canvas.vertex(0, 30);
    canvas.endShape(true);
    canvas.beginShape();
    for (float x : {50.0f, 60.0f, 80.0f, 90.0f, 110.0f})
        canvas.curveVertex(x, x / 5);
    canvas.endShape(false);
    // Today's spellings: a style saved and put back, a circle resolution,
    // a one-number scale, a shape with a hole left open.
    canvas.pushStyle();
    canvas.setCircleResolution(100);
    // Multiplies into the scale above, so the circle of radius 20 becomes 15 by 7.5 before the
    // rotation.
    canvas.scale(0.5f);
    canvas.circle(260, 30, 20);
    canvas.beginShape();
    canvas.vertex(180, 0);
    canvas.vertex(240, 0);
    canvas.vertex(240, 60);
    canvas.nextContour(true);
    canvas.vertex(200, 20);
    canvas.vertex(200, 40);
    canvas.vertex(220, 40);
    canvas.endShape();
    canvas.popStyle();
    canvas.popMatrix();
    canvas.popClippingGroup();
    canvas.noClip();

    // An image of one colour, at its size, scaled, and a part of it.
    static const ofImage image = [] {
        const int rgb[3] = {everyCallImage.r, everyCallImage.g, everyCallImage.b};
        unsigned char pixels[4 * 4 * 3];
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 3; ++c)
                pixels[i * 3 + c] = static_cast<unsigned char>(rgb[c]);
        ofImage made;
        made.setFromPixels(pixels, 4, 4, OF_IMAGE_COLOR);
        return made;
    }();
    // White, so that a tint by the current colour would leave the image's own colour unchanged.
    canvas.setColor(255, 255, 255, 255);
    canvas.image(image, 180, 130);
    canvas.image(image, 190, 120, 24, 24);
    // The middle 2 by 2 pixels of the 4 by 4 image, enlarged to 16 by 16.
    canvas.image(image, 218, 120, 16, 16, 1, 1, 2, 2);

    // Comes after the drawing on purpose: callers still expect the red block and the image on this
    // page.
    canvas.clear();
    EXPECT_NE(canvas.getCairoPtr(), nullptr);

    if (multiPage(format)) {
        canvas.newPage();
        canvas.setColor(255, 0, 0, 255);
        canvas.rect(10, 10, 40, 30);
        // No colour is set after this call, so the red must carry over to the last page.
        canvas.newPage(duoPage::points(everyCallWidth, everyCallHeight));
        canvas.rect(10, 10, 40, 30);
    }
}

Document readEveryCallDocument(const std::string& path, duoFormat format) {
    ExpectedDocument expected;
    expected.format = format;
    expected.width = everyCallWidth;
    expected.height = everyCallHeight;
    expected.pages = static_cast<int>(everyCallPages(format));
    // A failed check here doesn't stop the reading, so callers still test the returned document
    // themselves.
    EXPECT_EQ(readerFault(path, expected), "");
    return readDocument(path, format);
}
