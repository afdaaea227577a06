/*
 * Keeps a rectangle as a corner and a signed size, and answers for the area it covers. The four
 * side getters resolve the signs, and the tests, the growing and the standardizing build on them:
 * x 30 with width -10 spans 20 to 30. The setters store a negative size as given.
 */
#include "ofRectangle.h"

#include <algorithm>
#include <cmath>

ofRectangle::ofRectangle(const glm::vec3& p0, const glm::vec3& p1)
    : x(std::min(p0.x, p1.x)), y(std::min(p0.y, p1.y)), width(std::fabs(p1.x - p0.x)),
      height(std::fabs(p1.y - p0.y)) {}

void ofRectangle::set(float _x, float _y, float _width, float _height) {
    x = _x;
    y = _y;
    width = _width;
    height = _height;
}

void ofRectangle::setPosition(float _x, float _y) {
    x = _x;
    y = _y;
}

void ofRectangle::setFromCenter(float cx, float cy, float _width, float _height) {
    set(cx - 0.5f * _width, cy - 0.5f * _height, _width, _height);
}

float ofRectangle::getMinX() const {
    return std::min(x, x + width);
}

float ofRectangle::getMaxX() const {
    return std::max(x, x + width);
}

float ofRectangle::getMinY() const {
    return std::min(y, y + height);
}

float ofRectangle::getMaxY() const {
    return std::max(y, y + height);
}

float ofRectangle::getArea() const {
    return std::fabs(width * height);
}

float ofRectangle::getPerimeter() const {
    return 2.0f * (std::fabs(width) + std::fabs(height));
}

bool ofRectangle::inside(float px, float py) const {
    return px >= getMinX() && px <= getMaxX() && py >= getMinY() && py <= getMaxY();
}

// Two opposite corners are enough, as both rectangles are axis-aligned.
bool ofRectangle::inside(const ofRectangle& rect) const {
    return inside(rect.getMinX(), rect.getMinY()) && inside(rect.getMaxX(), rect.getMaxY());
}

// They meet only if their spans overlap on both axes; <= lets touching edges count.
bool ofRectangle::intersects(const ofRectangle& rect) const {
    return getMinX() <= rect.getMaxX() && rect.getMinX() <= getMaxX() &&
           getMinY() <= rect.getMaxY() && rect.getMinY() <= getMaxY();
}

// The sides are all read before set overwrites the fields they come from. An empty rectangle still
// counts as a point: a default one grown to (10, 10) covers 0 to 10, origin included.
void ofRectangle::growToInclude(float px, float py) {
    const float x0 = std::min(getMinX(), px), x1 = std::max(getMaxX(), px);
    const float y0 = std::min(getMinY(), py), y1 = std::max(getMaxY(), py);
    set(x0, y0, x1 - x0, y1 - y0);
}

void ofRectangle::growToInclude(const ofRectangle& rect) {
    growToInclude(rect.getMinX(), rect.getMinY());
    growToInclude(rect.getMaxX(), rect.getMaxY());
}

void ofRectangle::standardize() {
    *this = getStandardized();
}

ofRectangle ofRectangle::getStandardized() const {
    return {getMinX(), getMinY(), std::fabs(width), std::fabs(height)};
}
