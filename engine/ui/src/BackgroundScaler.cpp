/*
 * Scales a background node so that its picture covers the whole view, cropping rather than leaving
 * gaps. Fit first finds the view size from the camera or the canvas, then the picture's own size,
 * and applies one common factor to both axes before scale and offset. Each failed check returns
 * false before the node is touched.
 */
#include "Tovalen/Engine/UI/BackgroundScaler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Material.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

void BackgroundScaler::Layout() { Fit(); }

bool BackgroundScaler::Fit() {
    Node& node = GetNode();
    auto fail = [&](const char* what) {
        // reported_ stays set, so a layout that keeps failing logs its first problem only.
        if (!reported_) Plugin::Util::LogError(std::string(what) + node.Name());
        reported_ = true;
        return false;
    };
    Vec2 view;
    if (camera) {
        if (camera->perspective) {
            // Dividing by 360 gives half the angle in radians: 60 degrees at distance 10 gives 20
            // * tan(30°), about 11.5 high.
            const float h = 2 * camera->distance *
                            std::tan(camera->fovDegrees * std::numbers::pi_v<float> / 360.0f);
            view = {h * camera->aspect, h};
        } else {
            view = camera->size;
        }
    } else if (useCanvas) {
        view = node.GetScene().CanvasSize();
    } else {
        return fail("Target Camera is null on ");
    }
    const Image* image = node.GetComponent<Image>();
    const Material* material = node.GetComponent<Material>();
    if (!image && !material) return fail("Neither SpriteRenderer nor MeshRenderer found on ");
    Vec2 own = node.Size();
    if (image && image->sprite.Valid() && image->sprite.size.x > 0) own = image->sprite.size;
    if (!image && (!material || !material->drawRoutine || own.x <= 0 || own.y <= 0))
        return fail("MeshFilter or Mesh is null on ");
    if (own.x <= 0 || own.y <= 0) return fail("Neither SpriteRenderer nor MeshRenderer found on ");
    // The larger ratio wins: a 1000x1000 picture in a 1920x1080 view gets 1.92, not 1.08.
    const float cover = std::max(view.x / own.x, view.y / own.y);
    node.SetSize(own);
    node.SetLocalScale({cover * scale.x, cover * scale.y});
    node.SetAnchoredPosition(offset);
    return true;
}

}  // namespace Tovalen::Engine
