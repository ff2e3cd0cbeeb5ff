#pragma once
// Scales a background so that it covers the view: by the larger of the
// width and height ratios of the view to the background's own size, times
// an adjustable scale per axis, then moved by an adjustable offset. The view
// is the canvas (what the camera shows); a perspective view is measured at
// the background's distance. Runs in Layout, so it follows view changes.

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

// What the camera shows. Orthographic: `size` in canvas units. Perspective:
// the view at `distance` is 2 x distance x tan(fov/2) tall, `aspect` wide.
struct ViewCamera {
    bool perspective = false;
    Vec2 size{1080, 1920};
    float fovDegrees = 60;
    float aspect = 1080.0f / 1920.0f;
    float distance = 10;  // the background's distance along the camera's forward axis
};

class BackgroundScaler : public Component {
public:
    using Component::Component;

    // None: the scene's canvas.
    const ViewCamera* camera = nullptr;
    bool useCanvas = true;  // false with no camera: nothing to cover (logged)
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    void Layout() override;
    // The scale the node gets; false (logged once) when it cannot work.
    bool Fit();

private:
    bool reported_ = false;
};

}  // namespace Tovalen::Engine
