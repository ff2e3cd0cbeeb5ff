/*
 * Clears the scene root of direct children without a DontDestroyThis component; a marker deeper
 * down does not save its ancestor. Returns the number destroyed.
 */
#include "Tovalen/Engine/UI/DontDestroyThis.h"

#include <vector>

#include "Tovalen/Engine/Scene/Scene.h"

namespace Tovalen::Engine {

int ChangeScene(Scene& scene) {
    const auto children = scene.Root().Children();
    std::vector<Node*> doomed;
    for (Node* child : children) {
        if (!child->GetComponent<DontDestroyThis>()) doomed.push_back(child);
    }
    for (Node* n : doomed) n->Destroy();
    return static_cast<int>(doomed.size());
}

}  // namespace Tovalen::Engine
