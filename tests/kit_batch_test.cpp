// Batched drawing against GL drawing each primitive at once, by the pixels
// of a real GL context: the same picture, drawn in the order the calls
// came, raw GL included; and fills of a million vertices in bounded time.

// glWindowPos2d is GL 1.4, declared only on request, before any header
// brings GL/gl.h in.
#define GL_GLEXT_PROTOTYPES

#include "threadTime.h"
#include "glScreen.h"

#include "ofMain.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

size_t differing(const Image& a, const Image& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

uint32_t at(const Image& image, int x, int y) {
    return image.pixels[size_t(y) * image.width + x] & 0xffffff;
}

Image frameOf(const std::function<void()>& draw) {
    beginFrame();
    ofSetColor(255, 255, 255);
    ofFill();
    ofSetLineWidth(1);
    ofDisableAlphaBlending();
    draw();
    return captureFrame();
}

// One primitive straight to GL, as a program without batching draws it.
void immediate(GLenum mode, std::vector<float> xy) {
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    glDrawArrays(mode, 0, GLsizei(xy.size() / 2));
}

std::vector<float> ring(float x, float y, float r, int n = 72) {
    std::vector<float> xy;
    for (int i = 0; i < n; ++i) {
        const double a = TWO_PI * i / n;
        xy.push_back(x + r * float(std::cos(a)));
        xy.push_back(y + r * float(std::sin(a)));
    }
    return xy;
}

// Text as GLUT draws it from the raster position, one glBitmap a glyph.
void glutText(const std::string& s, float x, float y) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    GLdouble wx, wy, wz;
    gluProject(x, y, 0, mv, pr, vp, &wx, &wy, &wz);
    int line = 0;
    glWindowPos2d(wx, wy);
    for (unsigned char c : s) {
        if (c == '\n') {
            glWindowPos2d(wx, wy - 13 * ++line);
            continue;
        }
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
    }
}

struct Case {
    const char* name;
    std::function<void()> kit, reference;
};

TEST(KitBatch, DrawsTheSamePixelsAsOneDrawCallAPrimitive) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += c == '\n' ? ' ' : char(c);
    const Case cases[] = {
        {"rects, lines, triangles in many colours, hairline outlines",
         [] {
             for (int i = 0; i < 40; ++i) {
                 ofSetColor(i * 6, 255 - i * 6, (i * 37) % 256);
                 i % 2 ? ofNoFill() : ofFill();
                 ofRect(5 + i * 7, 10 + i * 3, 30, 20);
                 ofLine(i * 8, 200, 300 - i * 5, 120);
                 ofTriangle(10 + i * 7, 230, 40 + i * 5, 150, 80 + i * 3, 220);
             }
         },
         [] {
             for (int i = 0; i < 40; ++i) {
                 glColor3f(i * 6 / 255.f, (255 - i * 6) / 255.f, (i * 37) % 256 / 255.f);
                 const float x = 5 + i * 7, y = 10 + i * 3;
                 immediate(i % 2 ? GL_LINE_LOOP : GL_TRIANGLE_FAN,
                           {x, y, x + 30, y, x + 30, y + 20, x, y + 20});
                 immediate(GL_LINES, {float(i * 8), 200, float(300 - i * 5), 120});
                 immediate(i % 2 ? GL_LINE_LOOP : GL_TRIANGLES,
                           {10.f + i * 7, 230, 40.f + i * 5, 150, 80.f + i * 3, 220});
             }
         }},
        {"circles filled and outlined, blended",
         [] {
             ofEnableAlphaBlending();
             for (int i = 0; i < 30; ++i) {
                 ofSetColor(200, i * 8, 100, 120);
                 i % 3 ? ofFill() : ofNoFill();
                 ofCircle(20 + i * 9.3f, 40 + i * 5.1f, 6 + i);
             }
         },
         [] {
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             for (int i = 0; i < 30; ++i) {
                 glColor4f(200 / 255.f, i * 8 / 255.f, 100 / 255.f, 120 / 255.f);
                 immediate(i % 3 ? GL_TRIANGLE_FAN : GL_LINE_LOOP,
                           ring(20 + i * 9.3f, 40 + i * 5.1f, 6.f + i));
             }
             glDisable(GL_BLEND);
         }},
        {"text: every glyph, lines, fractional and off-window starts, over shapes",
         [all] {
             ofRect(0, 0, 100, 100);
             ofSetColor(255, 0, 0);
             ofDrawBitmapString(all.substr(0, 40) + "\n" + all.substr(40, 40), 3.4f, 20.7f);
             ofSetColor(0, 0, 255);
             ofDrawBitmapString(all.substr(80, 45) + "\n" + all.substr(125, 45) + "\n" +
                                    all.substr(170),
                                -13.5f, 80.5f);
             ofRect(150, 150, 20, 20);
             ofEnableAlphaBlending();
             ofSetColor(0, 128, 0, 100);
             ofDrawBitmapString("blended\ntext", 200.99f, 230.01f);
             ofTranslate(40.25f, 100.75f);
             ofDrawBitmapString("moved", 0, 0);
         },
         [all] {
             immediate(GL_TRIANGLE_FAN, {0, 0, 100, 0, 100, 100, 0, 100});
             glColor3f(1, 0, 0);
             glutText(all.substr(0, 40) + "\n" + all.substr(40, 40), 3.4f, 20.7f);
             glColor3f(0, 0, 1);
             glutText(all.substr(80, 45) + "\n" + all.substr(125, 45) + "\n" + all.substr(170),
                      -13.5f, 80.5f);
             immediate(GL_TRIANGLE_FAN, {150, 150, 170, 150, 170, 170, 150, 170});
             glEnable(GL_BLEND);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             glColor4f(0, 128 / 255.f, 0, 100 / 255.f);
             glutText("blended\ntext", 200.99f, 230.01f);
             glTranslatef(40.25f, 100.75f, 0);
             glutText("moved", 0, 0);
             glDisable(GL_BLEND);
         }},
        {"raw GL between kit calls, each after ofFlush: a matrix change and a draw",
         [] {
             ofSetColor(255, 0, 0);
             ofRect(10, 10, 50, 50);
             ofFlush();
             glTranslatef(30, 30, 0);
             ofRect(10, 10, 50, 50);
             ofFlush();
             glColor3f(0, 0, 1);
             immediate(GL_TRIANGLE_FAN, {0, 0, 40, 0, 40, 40, 0, 40});
             ofSetColor(0, 255, 0);
             ofCircle(30, 30, 10);
             glLoadIdentity();
         },
         [] {
             glColor3f(1, 0, 0);
             immediate(GL_TRIANGLE_FAN, {10, 10, 60, 10, 60, 60, 10, 60});
             glTranslatef(30, 30, 0);
             immediate(GL_TRIANGLE_FAN, {10, 10, 60, 10, 60, 60, 10, 60});
             glColor3f(0, 0, 1);
             immediate(GL_TRIANGLE_FAN, {0, 0, 40, 0, 40, 40, 0, 40});
             glColor3f(0, 1, 0);
             immediate(GL_TRIANGLE_FAN, ring(30, 30, 10));
             glLoadIdentity();
         }},
    };
    for (const Case& c : cases) {
        const Image batched = frameOf(c.kit);
        const Image reference = frameOf(c.reference);
        EXPECT_EQ(differing(batched, reference), 0u) << c.name;
    }
}

// Every kind of call batched against the same calls drawn one by one (a
// flush after each): curves, shapes and wide strokes included.
TEST(KitBatch, BatchingChangesNoPixelOfAnyPrimitive) {
    const auto scene = [](bool eachAlone) {
        const auto done = [eachAlone] {
            if (eachAlone)
                ofFlush();
        };
        for (int i = 0; i < 12; ++i) {
            ofSetColor(i * 20, 100, 255 - i * 20, 255);
            i % 2 ? ofFill() : ofNoFill();
            ofCurve(0, 200, 20 + i * 10, 50, 250 - i * 5, 60, 300, 200);
            done();
            ofBezier(10, 230, 60, 100 + i * 5, 200, 120, 300 - i * 9, 230);
            done();
            ofEllipse(160 + i, 120, 80 - i * 3, 40 + i * 2);
            done();
            ofBeginShape();
            for (int k = 0; k < 10; ++k) {
                const float r = k % 2 ? 20.0f : 45.0f;
                ofVertex(60 + i * 17 + r * std::cos(k * 0.628f), 60 + r * std::sin(k * 0.628f));
            }
            ofEndShape(true);
            done();
        }
        ofSetLineWidth(6);
        ofNoFill();
        for (int i = 0; i < 8; ++i) {
            ofSetColor(30 * i, 200, 60);
            ofRect(20 + 30 * i, 150, 25, 40);
            done();
            ofLine(10, 100 + i * 12, 310, 110 + i * 9);
            done();
        }
    };
    const Image batched = frameOf([&] { scene(false); });
    const Image alone = frameOf([&] { scene(true); });
    EXPECT_EQ(differing(batched, alone), 0u);
}

// A sketch-like frame: every kind in turn, translucent, spread by a hash
// over the window and overlapping in places; a flush after each call when
// eachAlone. unit scales the places, for frames drawn scaled down.
void sketchFrame(bool eachAlone, float unit) {
    for (int i = 0; i < 400; ++i) {
        const unsigned h = unsigned(i) * 2654435761u;
        const float x = float(h % 300u) * unit, y = float((h >> 10) % 230u) * unit;
        const float s = (3.0f + float((h >> 20) % 20u)) * unit;
        ofSetColor(int(h & 255u), int((h >> 8) & 255u), int((h >> 16) & 255u), 150);
        i % 4 == 3 ? ofNoFill() : ofFill();
        switch (i % 5) {
        case 0:
            ofRect(x, y, s, s);
            break;
        case 1:
            ofCircle(x, y, s * 0.5f);
            break;
        case 2:
            ofLine(x, y, x + s, y + s * 0.5f);
            break;
        case 3:
            ofTriangle(x, y, x + s, y, x + s * 0.5f, y + s);
            break;
        case 4:
            ofDrawBitmapString("kit", x, y);
            break;
        }
        if (eachAlone)
            ofFlush();
    }
}

// A bow tie: two of its edges cross in the middle.
void bowTie(float x, float y, float s) {
    ofBeginShape();
    ofVertex(x, y);
    ofVertex(x + s, y + s);
    ofVertex(x + s, y);
    ofVertex(x, y + s);
    ofEndShape(true);
}

// Translucent wide strokes crossing themselves among the other kinds, so
// close together that most of them share tiles: each a group of the once
// queue's own, more groups than the stencil has values.
void crossingFrame(bool eachAlone) {
    ofSetLineWidth(6);
    for (int i = 0; i < 1400; ++i) {
        const unsigned h = unsigned(i) * 2654435761u;
        const float x = float(h % 300u), y = float((h >> 10) % 230u);
        const float s = 6.0f + float((h >> 20) % 30u);
        ofSetColor(int(h & 255u), int((h >> 8) & 255u), int((h >> 16) & 255u), 150);
        i % 4 == 1 ? ofFill() : ofNoFill();
        switch (i % 4) {
        case 0:
            bowTie(x, y, s);
            break;
        case 1:
            ofRect(x, y, s, s * 0.5f);
            break;
        case 2:
            ofLine(x, y, x + s, y - s);
            break;
        case 3:
            ofDrawBitmapString("kit", x, y);
            break;
        }
        if (eachAlone)
            ofFlush();
    }
}

// Pending drawing waits in a queue per kind, and one queue may be drawn
// before another: the same frames with a flush after each call.
TEST(KitBatch, QueuesOfEachKindDrawAsTheCallsCame) {
    const struct {
        const char* name;
        std::function<void(bool)> scene;
    } cases[] = {
        {"window pixels", [](bool alone) { sketchFrame(alone, 1.0f); }},
        {"translucent strokes crossing themselves", crossingFrame},
        {"the same rotated and scaled",
         [](bool alone) {
             ofTranslate(200, -40);
             ofRotate(40);
             ofScale(1.3f, 0.8f);
             crossingFrame(alone);
         }},
        {"rotated and moved",
         [](bool alone) {
             ofTranslate(160, 20);
             ofRotate(35);
             sketchFrame(alone, 1.0f);
         }},
        // 3 wide under a quarter scale is under a device pixel, so GL draws
        // lines 3 pixels wide: a line reaches as far as that width.
        {"scaled down, GL lines 3 pixels wide",
         [](bool alone) {
             ofScale(0.25f, 0.25f);
             ofSetLineWidth(3);
             sketchFrame(alone, 4.0f);
         }},
        {"a rect meeting the far side of a 3-pixel line across a tile's edge",
         [](bool alone) {
             ofScale(0.25f, 0.25f);
             ofSetLineWidth(3);
             ofSetColor(255, 0, 0, 150);
             ofLine(4 * 31.6f, 40, 4 * 31.6f, 400);
             if (alone)
                 ofFlush();
             ofSetColor(0, 0, 255, 150);
             ofRect(4 * 32.2f, 40, 40, 360);
         }},
        // GL refuses a negative or NaN width and keeps the last, 3 pixels.
        {"the same after line widths GL refuses",
         [](bool alone) {
             ofScale(0.25f, 0.25f);
             ofSetLineWidth(3);
             for (float refused : {-FLT_MAX, -1.0f, NAN}) {
                 ofSetLineWidth(refused);
                 ofSetColor(255, 0, 0, 150);
                 ofLine(4 * 31.6f, 40, 4 * 31.6f, 400);
                 if (alone)
                     ofFlush();
                 ofSetColor(0, 0, 255, 150);
                 ofRect(4 * 32.2f, 40, 40, 360);
             }
         }},
    };
    for (const auto& c : cases) {
        const auto blended = [&](bool alone) {
            return [&, alone] {
                ofEnableAlphaBlending();
                c.scene(alone);
            };
        };
        const Image queued = frameOf(blended(false));
        const Image alone = frameOf(blended(true));
        EXPECT_EQ(differing(queued, alone), 0u) << c.name;
    }
}

// Non-black colours of the frame.
std::vector<uint32_t> inkColours(const Image& image) {
    std::vector<uint32_t> seen;
    for (uint32_t p : image.pixels)
        if ((p & 0xffffff) != 0 && std::find(seen.begin(), seen.end(), p & 0xffffff) == seen.end())
            seen.push_back(p & 0xffffff);
    return seen;
}

// cairo fills a stroke's outline once: a translucent stroke is one even
// tone wherever its own triangles overlap, and two strokes crossing are
// two layers where they cross.
TEST(KitBatch, ATranslucentStrokeBlendsOnceOverWhatItCovers) {
    const struct {
        const char* name;
        std::function<void()> draw;
        size_t tones;
    } cases[] = {
        {"a bow tie", [] { bowTie(40, 40, 60); }, 1},
        {"a rect thinner than the width", [] { ofRect(40, 60, 80, 4); }, 1},
        {"a line there and nearly back",
         [] {
             ofBeginShape();
             ofVertex(30, 60);
             ofVertex(200, 40);
             ofVertex(40, 70);
             ofEndShape(false);
         },
         1},
        {"an arc past a turn",
         [] {
             ofBeginShape();
             for (int i = 0; i <= 100; ++i)
                 ofVertex(100 + 40 * float(std::cos(0.09 * i)),
                          100 + 40 * float(std::sin(0.09 * i)));
             ofEndShape(false);
         },
         1},
        {"two contours of one shape overlapping",
         [] {
             ofBeginShape();
             for (float x : {60.0f, 85.0f}) {
                 for (int i = 0; i < 36; ++i)
                     ofVertex(x + 30 * float(std::cos(TWO_PI * i / 36)),
                              80 + 30 * float(std::sin(TWO_PI * i / 36)));
                 ofNextContour(true);
             }
             ofEndShape(true);
         },
         1},
        {"a closed 72-gon, which tiles itself", [] { ofCircle(100, 100, 40); }, 1},
        {"two lines crossing, each once",
         [] {
             ofLine(20, 20, 200, 200);
             ofLine(20, 200, 200, 20);
         },
         2},
    };
    const float* bg = ofBgColorPtr();
    const int before[3] = {int(bg[0] * 255 + 0.5f), int(bg[1] * 255 + 0.5f),
                           int(bg[2] * 255 + 0.5f)};
    ofBackground(0, 0, 0);
    for (const auto& c : cases) {
        const Image image = frameOf([&] {
            ofEnableAlphaBlending();
            ofNoFill();
            ofSetLineWidth(12);
            ofSetColor(255, 0, 0, 128);
            c.draw();
        });
        EXPECT_EQ(inkColours(image).size(), c.tones) << c.name;
    }

    // The app's stencil state is its own again after the kit's drawing.
    beginFrame();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 7, 0x0f);
    glStencilOp(GL_KEEP, GL_INCR, GL_DECR);
    ofEnableAlphaBlending();
    ofNoFill();
    ofSetLineWidth(12);
    ofSetColor(255, 0, 0, 128);
    bowTie(40, 40, 60);
    ofFlush();
    GLint func = 0, ref = 0, mask = 0, pass = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &mask);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(func, GL_EQUAL);
    EXPECT_EQ(ref, 7);
    EXPECT_EQ(mask, 0x0f);
    EXPECT_EQ(pass, GL_DECR);
    glDisable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    ofSetLineWidth(1);
    ofBackground(before[0], before[1], before[2]);
}

TEST(KitBatch, StateChangesGlMustSeeDrawWhatCameBefore) {
    // Each pair: a rect drawn, the change, a second rect over the first.
    // Were the first drawn after the change, it would take it up.
    const Image blend = frameOf([] {
        ofSetColor(255, 0, 0, 128);
        ofRect(10, 10, 40, 40);
        ofEnableAlphaBlending();
        ofRect(100, 10, 40, 40);
    });
    EXPECT_EQ(at(blend, 30, 30), 0xff0000u) << "drawn before blending came on";
    EXPECT_NE(at(blend, 120, 30), 0xff0000u) << "blended after";

    const Image widths = frameOf([] {
        ofNoFill();
        ofLine(10, 100.5f, 100, 100.5f);
        ofSetLineWidth(1.0f);
        glLineWidth(1.0f);
        ofSetLineWidth(0.5f);
        ofLine(10, 120.5f, 100, 120.5f);
    });
    EXPECT_EQ(at(widths, 50, 100), 0xffffffu);

    // ofSetColor reaches GL at once, and a flush leaves GL the kit's colour.
    beginFrame();
    ofSetColor(10, 20, 30);
    ofRect(0, 0, 5, 5);
    ofFlush();
    GLfloat c[4];
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_NEAR(c[0] * 255, 10, 0.01);
    EXPECT_NEAR(c[2] * 255, 30, 0.01);
    ofSetColor(255, 255, 255);
}

TEST(KitBatch, TheFrameEndAndAReadOfPixelsDrawWhatIsPending) {
    beginFrame();
    ofFill();
    ofSetColor(0, 255, 0);
    ofRect(0, 0, 50, 50);
    // captureFrame reads the back buffer, as a screenshot does: no flush
    // by the test itself.
    const Image image = captureFrame();
    EXPECT_EQ(at(image, 20, 20), 0x00ff00u);
}

// Fills the closed outline xy (x, y pairs) as one shape, drawn to the end
// on the GPU, and returns the drawing thread's time it took.
double timedFill(const std::vector<float>& xy) {
    const double start = threadSeconds();
    ofBeginShape();
    for (size_t i = 0; i < xy.size(); i += 2)
        ofVertex(xy[i], xy[i + 1]);
    ofEndShape(true);
    ofFlush();
    glFinish();
    return threadSeconds() - start;
}

struct BigFill {
    const char* name;
    std::function<void(int, std::vector<float>&)> outline;
    int insideX, insideY, outsideX, outsideY;
};

TEST(KitBatch, AMillionVertexFillOfAnyShapeTakesUnderASecondAndKeepsItsShape) {
    const int n = 1000000;
    const BigFill fills[] = {
        {"convex circle",
         [](int k, std::vector<float>& xy) {
             for (int i = 0; i < k; ++i)
                 xy.insert(xy.end(), {160 + 100 * float(std::cos(TWO_PI * i / k)),
                                      120 + 100 * float(std::sin(TWO_PI * i / k))});
         },
         160, 120, 160, 5},
        {"simple wavy ring",
         [](int k, std::vector<float>& xy) {
             for (int i = 0; i < k; ++i) {
                 const double a = TWO_PI * i / k, r = 80 + 20 * std::sin(50 * a);
                 xy.insert(xy.end(), {160 + float(r * std::cos(a)), 120 + float(r * std::sin(a))});
             }
         },
         160, 120, 160, 5},
        {"self-crossing: a wavy ring round twice, crossing itself at every wave",
         [](int k, std::vector<float>& xy) {
             for (int i = 0; i < k; ++i) {
                 const double a = 2 * TWO_PI * i / k, r = 70 + 30 * std::sin(41 * a / 2);
                 xy.insert(xy.end(), {160 + float(r * std::cos(a)), 120 + float(r * std::sin(a))});
             }
         },
         160, 120, 300, 5},
        {"a star whose every spike crosses about 70 rows",
         [](int k, std::vector<float>& xy) {
             for (int i = 0; i < k; ++i) {
                 const double a = TWO_PI * i / k, r = i % 2 ? 110 : 40;
                 xy.insert(xy.end(), {160 + float(r * std::cos(a)), 120 + float(r * std::sin(a))});
             }
         },
         160, 120, 300, 5},
    };
    for (const BigFill& f : fills) {
        std::vector<float> xy;
        f.outline(n, xy);
        beginFrame();
        ofFill();
        ofSetColor(255, 0, 0);
        const double spent = timedFill(xy);
        EXPECT_LT(spent, callBound) << f.name;
        const Image image = captureFrame();
        EXPECT_EQ(at(image, f.insideX, f.insideY), 0xff0000u) << f.name;
        EXPECT_NE(at(image, f.outsideX, f.outsideY), 0xff0000u) << f.name;
    }
}

// The same concave outlines as a small shape (tessellated) and with every
// vertex repeated past the size GLU gets (filled by rows): one picture.
TEST(KitBatch, LargeFillsByRowsMatchTheTessellatedPicture) {
    const auto star = [](int repeat, bool twoContours, float turn) {
        return [=] {
            ofRotate(turn);
            ofSetColor(0, 0, 255);
            ofBeginShape();
            for (int k = 0; k < 900; ++k) {
                const double a = TWO_PI * k / 900, r = k % 2 ? 110 : 40 + k % 7;
                for (int i = 0; i < repeat; ++i)
                    ofVertex(160 + float(r * std::cos(a)) * 0.9f, 120 + float(r * std::sin(a)));
            }
            if (twoContours) {
                ofNextContour(true);
                for (int k = 0; k < 40; ++k)
                    for (int i = 0; i < repeat; ++i)
                        ofVertex(160 + 25 * float(std::cos(-TWO_PI * k / 40)),
                                 120 + 25 * float(std::sin(-TWO_PI * k / 40)));
            }
            ofEndShape(true);
        };
    };
    for (bool two : {false, true})
        for (float turn : {0.0f, 3.0f}) {
            const Image small = frameOf(star(1, two, turn));
            const Image large = frameOf(star(3, two, turn));
            // GL rasterises the tessellated triangles from vertices snapped
            // to its subpixel grid; rows are cut at the exact edges. Only
            // pixel centres that close to an edge may differ: a few in a
            // hundred of the outline's 54,000 pixels.
            EXPECT_LE(differing(small, large), 150u) << "contours " << two << " turn " << turn;
            EXPECT_EQ(at(small, 160, 120), two ? 0xc8c8c8u : 0x0000ffu);
        }
}

// Contours of x, y pairs, each closed.
using Contours = std::vector<std::vector<float>>;

// The winding number at every pixel centre by the non-zero rule, worked out
// in doubles from the points as given (the window's own pixels, y down):
// 1 inside, 0 outside, -1 where a crossing lies too near the centre, or a
// vertex too near its row, for the answer to survive the kit's mapping
// through GL's matrices, which GL holds in single precision.
std::vector<int> insideByWinding(const Contours& contours) {
    const double near = 1e-4;
    std::vector<int> inside(size_t(screenWidth()) * screenHeight(), 0);
    for (int row = 0; row < screenHeight(); ++row) {
        const double y = row + 0.5;
        std::vector<std::pair<double, int>> crossings;
        bool unsure = false;
        for (const std::vector<float>& c : contours) {
            const size_t n = c.size() / 2;
            for (size_t i = 0; i < n; ++i) {
                const double ya = c[2 * i + 1], yb = c[2 * ((i + 1) % n) + 1];
                const double xa = c[2 * i], xb = c[2 * ((i + 1) % n)];
                unsure |= std::fabs(ya - y) < near;
                if ((ya <= y) == (yb <= y))
                    continue;
                crossings.emplace_back(xa + (y - ya) * (xb - xa) / (yb - ya), ya < yb ? 1 : -1);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        size_t next = 0;
        int winding = 0;
        for (int col = 0; col < screenWidth(); ++col) {
            const double x = col + 0.5;
            bool nearCrossing = unsure;
            while (next < crossings.size() && crossings[next].first < x)
                winding += crossings[next++].second;
            for (size_t k = next > 0 ? next - 1 : 0; k < crossings.size(); ++k) {
                if (crossings[k].first > x + near)
                    break;
                nearCrossing |= std::fabs(crossings[k].first - x) < near;
            }
            inside[size_t(row) * screenWidth() + col] = nearCrossing ? -1 : winding != 0;
        }
    }
    return inside;
}

std::vector<float> spikes(int points, double inner, double outer, double turns) {
    std::vector<float> xy;
    for (int i = 0; i < points; ++i) {
        const double a = turns * TWO_PI * i / points, r = i % 2 ? outer : inner;
        xy.insert(xy.end(), {160 + float(r * std::cos(a)), 120 + float(r * std::sin(a))});
    }
    return xy;
}

// Stars whose spikes cross so many rows that the fill counts crossings into
// pixel columns: every pixel centre the non-zero rule puts inside, and no
// other, is drawn.
TEST(KitBatch, FillsOfManyLongEdgesCoverThePixelCentresTheWindingRulePutsInside) {
    const struct {
        const char* name;
        Contours contours;
    } cases[] = {
        {"a star of 3,000 spikes", {spikes(6000, 40, 110, 1)}},
        {"spikes round twice, a hole wound against them and a ring wound with them",
         {spikes(6001, 30, 105, 2), spikes(90, 20, 20, -1),
          [] {
              std::vector<float> ring = spikes(90, 60, 60, 1);
              for (size_t i = 0; i < ring.size(); i += 2)
                  ring[i] += 60;
              return ring;
          }()}},
    };
    for (const auto& c : cases) {
        const Image image = frameOf([&] {
            ofSetColor(255, 0, 0);
            ofBeginShape();
            for (size_t k = 0; k < c.contours.size(); ++k) {
                const std::vector<float>& xy = c.contours[k];
                for (size_t i = 0; i < xy.size(); i += 2)
                    ofVertex(xy[i], xy[i + 1]);
                ofNextContour(true);
            }
            ofEndShape(true);
        });
        const std::vector<int> inside = insideByWinding(c.contours);
        size_t wrong = 0, unsure = 0, covered = 0;
        for (size_t i = 0; i < inside.size(); ++i) {
            const bool drawn = (image.pixels[i] & 0xffffff) == 0xff0000u;
            covered += drawn;
            if (inside[i] < 0)
                ++unsure;
            else
                wrong += drawn != (inside[i] == 1);
        }
        EXPECT_EQ(wrong, 0u) << c.name;
        EXPECT_GT(covered, 10000u) << c.name;
        EXPECT_LT(unsure, inside.size() / 100) << c.name;
    }
}

// "String art" stars: points round a circle joined with a step of about
// half their number, so nearly every edge crosses every other, a quarter
// of the count squared crossings. However few their vertices, they fill in
// bounded time and cover what the winding rule puts inside.
TEST(KitBatch, OutlinesCrossingThemselvesEverywhereFillInBoundedTimeByTheWindingRule) {
    for (int points : {257, 512, 1024, 2048}) {
        std::vector<float> xy;
        const int step = points / 2 - 1 + points % 2;
        for (int i = 0; i < points; ++i) {
            const double a = TWO_PI * double(i) * step / points;
            xy.insert(xy.end(), {160 + 110 * float(std::cos(a)), 120 + 110 * float(std::sin(a))});
        }
        double spent = 0;
        const Image image = frameOf([&] {
            ofSetColor(255, 0, 0);
            spent = timedFill(xy);
        });
        EXPECT_LT(spent, callBound) << points << " points";
        const std::vector<int> inside = insideByWinding({xy});
        size_t wrong = 0, covered = 0;
        for (size_t i = 0; i < inside.size(); ++i) {
            const bool drawn = (image.pixels[i] & 0xffffff) == 0xff0000u;
            covered += drawn;
            wrong += inside[i] >= 0 && drawn != (inside[i] == 1);
        }
        EXPECT_EQ(wrong, 0u) << points << " points";
        EXPECT_GT(covered, 10000u) << points << " points";
    }
}

} // namespace
