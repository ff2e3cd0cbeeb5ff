#pragma once
// Group-wide opacity and tap policy for a subtree: alpha multiplies into the
// node's and every descendant's drawing; blocksRaycasts false lets taps go
// through the whole subtree; interactable false keeps the widgets inside
// from reacting (they still stop taps).

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {

class OpacityGroup : public Component {
public:
    using Component::Component;

    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Clips the node's children to its rectangle (the axis-aligned bounds of it
// on the canvas when rotated), for drawing and for taps.
class ClipMask : public Component {
public:
    using Component::Component;
};

}  // namespace Tovalen::Engine
