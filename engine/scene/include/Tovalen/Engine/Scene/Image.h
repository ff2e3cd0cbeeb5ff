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

enum class ImageType : uint8_t {
    Simple,  // the sprite stretched over the rectangle
    Sliced,  // nine parts: corners kept at their size, edges and centre stretched (sprite borders)
};

class Image : public Component {
public:
    using Component::Component;

    Sprite sprite;
    Color color;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;  // Simple: the sprite's aspect, fitted and centred
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;     // 0..1, used unless fillMethod is None
    bool raycastTarget = true;
    float cornerRadius = 0;   // units; > 0 draws an untextured rounded rectangle
    Render::BlendMode blend = Render::BlendMode::Blend;

    // Sets the node's size to the sprite's natural size.
    void SetNativeSize();

    void Draw(DrawContext& ctx) override;
    bool IsRaycastTarget() const override { return raycastTarget; }

private:
    void DrawSliced(DrawContext& ctx, Color c) const;
};

}  // namespace Tovalen::Engine
