#pragma once
// 2D affine maths for node transforms. Node space is y-up (anchor (0, 0) is a
// parent's bottom-left corner, positive rotation turns counter-clockwise on
// screen); the draw list's canvas is y-down from the top-left.

#include <cmath>

#include "Tovalen/Engine/Render/Types.h"

namespace Tovalen::Engine::Render {

// In the types' own namespace so that lookup finds them everywhere.
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace Tovalen::Engine::Render

namespace Tovalen::Engine {

using Render::Color;
using Render::Rect;
using Render::Vec2;

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o)(p) == this(o(p))
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // A degenerate transform (zero scale) inverts to the identity: nothing
    // can be hit on it anyway, and callers need no special case.
    Affine Inverse() const {
        const float det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return {};
        const float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    static Affine Trs(Vec2 t, float degrees, Vec2 s) {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
};

inline Color MulAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace Tovalen::Engine
