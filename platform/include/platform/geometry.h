/*
 * Supplies the arithmetic, comparison and hit-test building blocks for positions, areas,
 * transforms and colours. Everything is held by value, so copies are independent and there is no
 * shared state or required call order. A Rect is built from a Vec2 and a Size and derives its
 * edges on demand, while Affine maps points and, through its product, chains transforms. Default
 * construction gives zero geometry, the identity transform and opaque white.
 */
#pragma once
// Plain value types of the design coordinate space (origin bottom-left, y up).
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no zero check: with IEEE floats, dividing by 0 yields infinities or NaN instead of
    // trapping.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    // Equal when each axis differs by at most FLT_EPSILON.
    bool operator==(const Vec2& o) const {
        // The tolerance is absolute, not scaled to the values. Neighbouring floats from 2 upwards
        // lie further apart than FLT_EPSILON, so at typical coordinates such as 100 this amounts
        // to exact equality. A NaN axis makes the result false, even against itself.
        return std::fabs(x - o.x) <= FLT_EPSILON && std::fabs(y - o.y) <= FLT_EPSILON;
    }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const {
        return std::fabs(width - o.width) <= FLT_EPSILON && std::fabs(height - o.height) <= FLT_EPSILON;
    }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The size is stored as given, so a negative width puts maxX below minX and contains() then
// rejects every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width * 0.5f; }
    float midY() const { return origin.y + size.height * 0.5f; }
    // Inclusive on all four edges.
    bool contains(const Vec2& p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool intersects(const Rect& o) const {
        // Negates the four ways of lying fully apart. The comparisons are strict, so touching
        // edges count: x spans 0 to 10 and 10 to 15 overlap, since 10 < 10 is false.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    // These defaults are the identity matrix, which identity() relies on by returning an empty
    // initializer.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    static Affine identity() { return {}; }
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): applies o first, then this.
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        // The offset of o passes through this matrix before tx is added. With this scaling by 2
        // and tx 10, and o moving x by 3, the result is 2 * 3 + 10 = 16; the reverse product gives
        // 13.
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    Affine inverse() const;
    // Axis-aligned bounds of a rectangle after the transform.
    Rect applyRect(const Rect& r) const;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Channels are floats with 1 as the default, and the constructor neither clamps nor rescales, so
// byte values need converting first.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

}  // namespace platform
