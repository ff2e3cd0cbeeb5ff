#pragma once
// The scene as JSON for `--ui-dump` and for tests:
// {"canvas":[w,h],"nodes":[tree]} where every node is
// {"path","name","active","visible","rect":[x,y,w,h],"children":[...]} plus
// "text" (a Text's string or a TextInput's text) and "sprite" (an Image's
// sprite asset name) where it has them. "active" is the node's own flag,
// "visible" whether it and all its parents are active; "rect" is its
// bounds on the canvas (y down), the point `tap-node` taps is its centre.

#include "Tovalen/Engine/Render/Types.h"
#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine {

class Scene;
class Node;

Plugin::Json::JObjectPtr DumpUi(const Scene& scene);
// The node's bounds in canvas units (x, y = top-left).
Render::Rect CanvasBounds(const Scene& scene, const Node& node);

}  // namespace Tovalen::Engine
