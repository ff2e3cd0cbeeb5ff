#pragma once
// Window pixels <-> canvas units. The canvas is fitted into the window by the
// smaller of the two scales and centred, with bars on the other axis: the
// same fit the renderer uses when it draws, so a tap lands where it looks.

#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

class CanvasMapping {
public:
    CanvasMapping() = default;
    CanvasMapping(float canvasWidth, float canvasHeight, float windowWidth, float windowHeight) {
        Resize(canvasWidth, canvasHeight, windowWidth, windowHeight);
    }
    void Resize(float canvasWidth, float canvasHeight, float windowWidth, float windowHeight);

    float Scale() const { return scale_; }  // window pixels per canvas unit
    Vec2 Offset() const { return offset_; }  // the canvas's top-left in the window
    Vec2 WindowToCanvas(Vec2 px) const { return {(px.x - offset_.x) / scale_, (px.y - offset_.y) / scale_}; }
    Vec2 CanvasToWindow(Vec2 c) const { return {offset_.x + c.x * scale_, offset_.y + c.y * scale_}; }
    // On a bar, outside the canvas.
    bool InsideCanvas(Vec2 canvas) const {
        return canvas.x >= 0 && canvas.y >= 0 && canvas.x <= canvas_.x && canvas.y <= canvas_.y;
    }

private:
    Vec2 canvas_{1080, 1920};
    float scale_ = 1;
    Vec2 offset_{0, 0};
};

}  // namespace Tovalen::Engine
