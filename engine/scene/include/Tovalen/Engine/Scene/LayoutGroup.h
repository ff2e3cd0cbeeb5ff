#pragma once
// Places the active children of a node in a row or a column, in sibling
// order, inside the padding, `spacing` apart, aligned in the free space by
// `childAlignment`. With controlChildWidth/Height a child is stretched to
// the available size across the axis and, along it, keeps its own size.
// Children are re-anchored to the node's top-left corner.

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Text.h"

namespace Tovalen::Engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    HAlign childHAlign = HAlign::Left;
    VAlign childVAlign = VAlign::Top;
    bool controlChildWidth = false;
    bool controlChildHeight = false;

    void Layout() override;

protected:
    LayoutGroup(Node& node, bool horizontal) : Component(node), horizontal_(horizontal) {}

private:
    bool horizontal_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalLayoutGroup(Node& node) : LayoutGroup(node, true) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    explicit VerticalLayoutGroup(Node& node) : LayoutGroup(node, false) {}
};

}  // namespace Tovalen::Engine
