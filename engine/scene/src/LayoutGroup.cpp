/*
 * Places the node's active children in a row or a column inside the padding. A first pass settles
 * each child's size and adds up the length, which gives the free space and the start of the run; a
 * second pass writes anchors, size and position. Inactive children take no room.
 */
#include "Tovalen/Engine/Scene/LayoutGroup.h"

#include <vector>

#include "Tovalen/Engine/Scene/Node.h"

namespace Tovalen::Engine {

void LayoutGroup::Layout() {
    Node& node = GetNode();
    const Vec2 size = node.Size();
    const float innerW = size.x - padding.left - padding.right;
    const float innerH = size.y - padding.top - padding.bottom;
    std::vector<Node*> kids;
    for (Node* c : node.Children())
        if (c->ActiveSelf() && !c->IsDestroying()) kids.push_back(c);
    // Also guards kids.size() - 1 below, which would wrap round for an unsigned 0.
    if (kids.empty()) return;

    std::vector<Vec2> sizes;
    float total = spacing * static_cast<float>(kids.size() - 1);
    for (Node* c : kids) {
        Vec2 s = c->Size();
        if (controlChildWidth && !horizontal_) s.x = innerW;
        if (controlChildHeight && horizontal_) s.y = innerH;
        total += horizontal_ ? s.x : s.y;
        sizes.push_back(s);
    }
    // Negative when the children overflow: centred ones then stick out at both ends, right or
    // bottom aligned ones at the start.
    const float free = (horizontal_ ? innerW : innerH) - total;
    float along = horizontal_ ? (childHAlign == HAlign::Left ? 0 : childHAlign == HAlign::Center ? free * 0.5f : free)
                              : (childVAlign == VAlign::Top ? 0 : childVAlign == VAlign::Middle ? free * 0.5f : free);
    for (size_t i = 0; i < kids.size(); ++i) {
        Node& c = *kids[i];
        const Vec2 s = sizes[i];
        // Offsets from the inner box's top-left, x right and y down.
        float x, y;
        if (horizontal_) {
            x = along;
            const float room = innerH - s.y;
            y = childVAlign == VAlign::Top ? 0 : childVAlign == VAlign::Middle ? room * 0.5f : room;
            along += s.x + spacing;
        } else {
            y = along;
            const float room = innerW - s.x;
            x = childHAlign == HAlign::Left ? 0 : childHAlign == HAlign::Center ? room * 0.5f : room;
            along += s.y + spacing;
        }
        c.SetAnchors({0, 1}, {0, 1});
        c.SetSizeDelta(s);
        const Vec2 pivot = c.Pivot();
        // This is where the pivot goes, measured from the parent's top-left with y up: with no
        // padding or offset, pivot 0.5 and size 100x40 give (50, -20).
        c.SetAnchoredPosition({padding.left + x + pivot.x * s.x, -(padding.top + y) - (1 - pivot.y) * s.y});
    }
}

}  // namespace Tovalen::Engine
