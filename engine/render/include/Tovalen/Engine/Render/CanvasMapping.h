#pragma once
// Window pixels <-> canvas units, one fit for drawing and for input: the
// canvas is scaled by the smaller of the two ratios and centred, with bars
// on the other axis. The renderer places the canvas with it and the scene
// maps pointer events back with it, so a tap lands where it looks.

#include <algorithm>

#include "Tovalen/Engine/Render/Types.h"

namespace Tovalen::Engine::Render {

class CanvasMapping {
public:
    // The canvas a window of this shape shows: the reference canvas with its
    // long side grown (or its short side, on a squatter window) until it has
    // the window's shape, so the picture fills the screen with no bars. Only
    // shapes whose width / height lies in [minAspect, maxAspect] are matched;
    // a window outside that range gets the nearest one, and bars.
    static Vec2 FillCanvas(Vec2 reference, float windowWidth, float windowHeight, float minAspect, float maxAspect) {
        if (!(reference.x > 0 && reference.y > 0 && windowWidth > 0 && windowHeight > 0)) return reference;
        const float aspect = std::clamp(windowWidth / windowHeight, minAspect, maxAspect);
        if (aspect < reference.x / reference.y) return {reference.x, reference.x / aspect};
        return {reference.y * aspect, reference.y};
    }

    CanvasMapping() = default;
    CanvasMapping(float canvasWidth, float canvasHeight, float windowWidth, float windowHeight) {
        Resize(canvasWidth, canvasHeight, windowWidth, windowHeight);
    }
    // A degenerate size (zero or negative) maps one to one.
    void Resize(float canvasWidth, float canvasHeight, float windowWidth, float windowHeight) {
        canvas_ = {canvasWidth, canvasHeight};
        if (!(canvasWidth > 0 && canvasHeight > 0 && windowWidth > 0 && windowHeight > 0)) {
            scale_ = 1;
            offset_ = {0, 0};
            return;
        }
        scale_ = std::min(windowWidth / canvasWidth, windowHeight / canvasHeight);
        offset_ = {(windowWidth - canvasWidth * scale_) * 0.5f, (windowHeight - canvasHeight * scale_) * 0.5f};
    }

    float Scale() const { return scale_; }   // window pixels per canvas unit
    Vec2 Offset() const { return offset_; }  // the canvas's top-left in the window
    Vec2 Canvas() const { return canvas_; }
    Vec2 WindowToCanvas(Vec2 px) const { return {(px.x - offset_.x) / scale_, (px.y - offset_.y) / scale_}; }
    Vec2 CanvasToWindow(Vec2 c) const { return {offset_.x + c.x * scale_, offset_.y + c.y * scale_}; }
    // False on a bar, outside the canvas.
    bool InsideCanvas(Vec2 c) const { return c.x >= 0 && c.y >= 0 && c.x <= canvas_.x && c.y <= canvas_.y; }

private:
    Vec2 canvas_{1080, 1920};
    float scale_ = 1;
    Vec2 offset_{0, 0};
};

}  // namespace Tovalen::Engine::Render
