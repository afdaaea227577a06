#pragma once

#include <glm/vec3.hpp>

/// An axis-aligned rectangle in the drawing plane: its corner (x, y) and
/// its size. A negative width or height reaches left or up from the corner;
/// the getters of its sides and the tests below take it as the area it
/// covers either way.
class ofRectangle {
  public:
    /// Empty, at the origin.
    ofRectangle() = default;
    ofRectangle(float _x, float _y, float _width, float _height)
        : x(_x), y(_y), width(_width), height(_height) {}
    ofRectangle(const glm::vec3& corner, float _width, float _height)
        : x(corner.x), y(corner.y), width(_width), height(_height) {}
    /// The rectangle between two opposite corners, in either order.
    ofRectangle(const glm::vec3& p0, const glm::vec3& p1);

    void set(float _x, float _y, float _width, float _height);
    void setPosition(float _x, float _y);
    void setFromCenter(float cx, float cy, float _width, float _height);

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    glm::vec3 getPosition() const { return {x, y, 0.0f}; }
    glm::vec3 getCenter() const { return {x + 0.5f * width, y + 0.5f * height, 0.0f}; }

    /// The sides of the area it covers, whatever the signs of its size.
    float getMinX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMaxY() const;
    float getLeft() const { return getMinX(); }
    float getRight() const { return getMaxX(); }
    float getTop() const { return getMinY(); }
    float getBottom() const { return getMaxY(); }

    /// Never negative.
    float getArea() const;
    float getPerimeter() const;
    /// No area: a width or a height of zero.
    bool isEmpty() const { return width == 0.0f || height == 0.0f; }

    /// Whether the point lies in the rectangle, its edges included.
    bool inside(float px, float py) const;
    bool inside(const glm::vec3& p) const { return inside(p.x, p.y); }
    /// Whether rect lies wholly in this one.
    bool inside(const ofRectangle& rect) const;
    /// Whether the two share any point, edges included.
    bool intersects(const ofRectangle& rect) const;

    /// Grown, as little as it takes, to cover the point or the rectangle as
    /// well; the size left positive.
    void growToInclude(float px, float py);
    void growToInclude(const glm::vec3& p) { growToInclude(p.x, p.y); }
    void growToInclude(const ofRectangle& rect);

    /// The same area with a positive width and height.
    void standardize();
    ofRectangle getStandardized() const;

    bool operator==(const ofRectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const ofRectangle& r) const { return !(*this == r); }

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
