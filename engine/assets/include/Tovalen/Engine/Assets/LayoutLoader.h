#pragma once
// Builds nodes from a layout document (the format is in
// docs/engine-assets.md). Every problem is logged as
// "[Layout] <file>: <node path>: <what>" and skipped: an unknown component
// leaves the node without it, a field of the wrong type keeps its default,
// a reference to a node that is not there stays unset, a child that is not
// an object is left out.

#include <string>
#include <string_view>

#include "Tovalen/Plugin/Json/JObject.h"

namespace Tovalen::Engine {

class Assets;
class Node;
class Scene;

class LayoutLoader {
public:
    // Nested "prefab" references deeper than this are refused (and cycles).
    static constexpr int kMaxPrefabDepth = 8;

    LayoutLoader(Assets& assets, Scene& scene) : assets_(assets), scene_(scene) {}

    // The document's root node under parent (the scene's root when null);
    // null when the document is not a layout. `file` names it in the log.
    Node* Build(const Plugin::Json::JObject& doc, std::string_view file, Node* parent, int depth = 0);

    int ProblemCount() const { return problems_; }  // lines logged so far

private:
    friend class LayoutBuild;
    Assets& assets_;
    Scene& scene_;
    int problems_ = 0;
};

}  // namespace Tovalen::Engine
