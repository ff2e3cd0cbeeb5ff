/*
 * Turns the live node tree into JSON for reading a scene's state from outside. DumpUi starts at
 * the root's children, and DumpNode recurses, passing the opacity gathered so far down to each
 * child. Inactive nodes are listed too, marked as not visible, while nodes being destroyed are
 * left out with their whole subtree.
 */
#include "Tovalen/Engine/Scene/UiDump.h"

#include <algorithm>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Scene/TextInput.h"
#include "Tovalen/Plugin/Json/JArray.h"

namespace Tovalen::Engine {

using Plugin::Json::JArray;
using Plugin::Json::JObject;
using Plugin::Json::JObjectPtr;

// The upright box around the four corners, so a 100 by 100 node turned by 45 degrees gives about
// 141 by 141.
Render::Rect CanvasBounds(const Scene& scene, const Node& node) {
    Vec2 w[4];
    node.WorldCorners(w);
    float x0 = w[0].x, x1 = x0, y0 = w[0].y, y1 = y0;
    for (const Vec2& p : w)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    // World y grows upwards, so the top left corner has the largest y. Only this point is
    // converted; the size keeps its world lengths.
    const Vec2 topLeft = scene.WorldToCanvas({x0, y1});
    return {topLeft.x, topLeft.y, x1 - x0, y1 - y0};
}

namespace {

// opacity: the product of the opacity groups from the root down to here,
// so a subtree faded out reads as not visible.
JObjectPtr DumpNode(const Scene& scene, const Node& node, float opacity) {
    if (const OpacityGroup* group = node.GetComponent<OpacityGroup>()) opacity *= group->alpha;
    auto o = JObject::New();
    o->Set("path", node.Path());
    o->Set("name", node.Name());
    o->Set("active", node.ActiveSelf());
    o->Set("visible", node.ActiveInHierarchy() && opacity > 0);
    o->Set("opacity", opacity);
    const Render::Rect r = CanvasBounds(scene, node);
    o->Set("rect", std::vector<float>{r.x, r.y, r.w, r.h});
    // The input comes first because its Text may be showing the placeholder instead of the value.
    // Nodes with neither get no "text" key.
    if (const TextInput* in = node.GetComponent<TextInput>()) o->Set("text", in->GetText());
    else if (const Text* t = node.GetComponent<Text>()) o->Set("text", t->GetText());
    if (const Image* img = node.GetComponent<Image>(); img && !img->sprite.name.empty())
        o->Set("sprite", img->sprite.name);
    auto kids = JArray::New();
    for (const Node* c : node.Children())
        if (!c->IsDestroying()) kids->Add(DumpNode(scene, *c, opacity));
    o->Set("children", kids);
    return o;
}

}  // namespace

JObjectPtr DumpUi(const Scene& scene) {
    auto o = JObject::New();
    o->Set("canvas", std::vector<float>{scene.CanvasSize().x, scene.CanvasSize().y});
    auto nodes = JArray::New();
    // The root itself gets no entry, and its children start from opacity 1.
    for (const Node* c : scene.Root().Children())
        if (!c->IsDestroying()) nodes->Add(DumpNode(scene, *c, 1));
    o->Set("nodes", nodes);
    return o;
}

}  // namespace Tovalen::Engine
