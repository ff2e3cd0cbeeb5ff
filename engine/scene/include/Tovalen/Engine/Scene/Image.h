#pragma once
// A sprite (or a plain colour) filling the node's rectangle, optionally with
// rounded corners (untextured), and cut by a fill amount.

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Sprite.h"

namespace Tovalen::Engine {

enum class FillMethod : uint8_t {
    None,        // the whole rectangle
    Vertical,    // the bottom `fillAmount` of it (fill from bottom)
    Horizontal,  // the left `fillAmount` of it
};

class Image : public Component {
public:
    using Component::Component;

    Sprite sprite;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;     // 0..1, used unless fillMethod is None
    bool raycastTarget = true;
    float cornerRadius = 0;   // units; > 0 draws an untextured rounded rectangle
    Render::BlendMode blend = Render::BlendMode::Blend;

    // Sets the node's size to the sprite's natural size.
    void SetNativeSize();

    void Draw(DrawContext& ctx) override;
    bool IsRaycastTarget() const override { return raycastTarget; }
};

}  // namespace Tovalen::Engine
