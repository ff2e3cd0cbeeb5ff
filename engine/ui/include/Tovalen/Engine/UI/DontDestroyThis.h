#pragma once
// Marks its node to survive a scene change: ChangeScene clears everything
// under the scene's root except nodes that carry this marker.

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {

class DontDestroyThis : public Component {
public:
    using Component::Component;
};

// Destroys every top-level node of the scene without the marker; the number destroyed.
int ChangeScene(Scene& scene);

}  // namespace Tovalen::Engine
