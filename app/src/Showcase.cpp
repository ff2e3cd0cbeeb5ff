/*
 * Builds a fixed demonstration scene once, in the constructor, and leaves the drawing to the
 * components it attaches. Place turns a canvas rectangle into a node, and Label, Fill, Picture or
 * PolygonShape gives that node something to show. After construction the only code here that still
 * changes state is the button's handler, which raises taps_ and rewrites the count label.
 */
#include "Showcase.h"

#include <cmath>

#include "Tovalen/Engine/Scene/Button.h"
#include "Tovalen/Engine/Scene/Geometry.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::App {
namespace L = ShowcaseLayout;
using Engine::Color;
using Engine::Node;
using Engine::Rect;
using Engine::Vec2;

namespace {

// A regular polygon filling the node's rectangle.
class PolygonShape : public Engine::Component {
public:
    PolygonShape(Node& node, int sides, Color color) : Component(node), sides_(sides), color_(color) {}
    void Draw(Engine::DrawContext& ctx) override {
        std::vector<Vec2> points;
        const float cx = ctx.rect.x + ctx.rect.w / 2, cy = ctx.rect.y + ctx.rect.h / 2;
        // Half the shorter side, so the polygon stays inside a rectangle that is not square.
        const float r = std::min(ctx.rect.w, ctx.rect.h) / 2;
        for (int i = 0; i < sides_; ++i) {
            // The corners go round in equal angles from the right-hand one: with 6 sides and a
            // 300x300 rectangle they lie 150 units from the centre, 60 degrees apart.
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides_);
            points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        // A copy takes the inherited alpha; multiplying color_ itself would fade the shape further
        // on every draw.
        Color c = color_;
        c.a *= ctx.alpha;
        Engine::Geometry::AddConvexPolygon(ctx.list, ctx.toCanvas, points, c);
    }

private:
    int sides_;
    Color color_;
};

// Places a node by its canvas-style rectangle (y down) inside its parent.
Node& Place(Engine::Scene& scene, const char* name, Node* parent, Rect r) {
    Node& node = scene.CreateNode(name, parent);
    // Anchor and pivot both sit at the parent's top left corner, where y grows upwards, hence the
    // negated y below: a rectangle at 400, 220 gets the anchored position 400, -220.
    node.SetAnchors({0, 1}, {0, 1});
    node.SetPivot({0, 1});
    node.SetAnchoredPosition({r.x, -r.y});
    node.SetSizeDelta({r.w, r.h});
    return node;
}

Engine::Text& Label(Node& node, std::string text, float size, Color color = {1, 1, 1, 1},
                    Engine::Render::FontFamily family = Engine::Render::FontFamily::Body) {
    auto& label = node.AddComponent<Engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(size);
    label.SetFamily(family);
    label.color = color;
    return label;
}

Engine::Image& Fill(Node& node, Color color, float radius = 0) {
    auto& image = node.AddComponent<Engine::Image>();
    image.color = color;
    image.cornerRadius = radius;
    // Decoration takes no taps; the tap button switches this back on for its own face.
    image.raycastTarget = false;
    return image;
}

// A sprite drawn untinted, or the fallback colour when it did not load.
void Picture(Node& node, Engine::Sprite sprite, Color fallback) {
    // Validity has to be read before the sprite is moved into the image.
    Engine::Image& image = Fill(node, sprite.Valid() ? Color{1, 1, 1, 1} : fallback);
    image.sprite = std::move(sprite);
}

}  // namespace

Showcase::Showcase(Engine::Scene& scene, Engine::Assets& assets) : scene_(scene) {
    // A sprite that fails to load becomes an empty one, which Picture answers with its fallback
    // colour.
    auto sprite = [&assets](const char* path) { return assets.LoadSprite(path).value_or(Engine::Sprite{}); };
    Node& root = scene.CreateNode("Showcase");
    root.SetAnchors({0, 0}, {1, 1});
    root.SetSizeDelta({0, 0});

    Node& background = scene.CreateNode("Background", &root);
    background.SetAnchors({0, 0}, {1, 1});
    background.SetSizeDelta({0, 0});
    Picture(background, sprite("Image/Showcase_Background"), {0.16f, 0.12f, 0.32f, 1});

    Label(Place(scene, "Title", &root, {40, 60, 1000, 130}), "Tovalen Pour", 96, {1, 0.93f, 0.75f, 1},
          Engine::Render::FontFamily::Title)
        .SetBold(true);

    Node& shapes = Place(scene, "Shapes", &root, {0, 0, 1080, 600});
    Fill(Place(scene, "RoundedRect", &shapes, L::kRoundedRect), L::kRoundedRectColor, 40);
    Place(scene, "Hexagon", &shapes, L::kHexagon).AddComponent<PolygonShape>(6, L::kHexagonColor);
    Picture(Place(scene, "Star", &shapes, L::kStar), sprite("Image/Showcase_Star"), {1, 0.8f, 0.2f, 1});

    Picture(Place(scene, "Tube", &root, L::kTube), sprite("Image/Showcase_Tube"), {0.8f, 0.9f, 1, 0.3f});

    Node& labels = Place(scene, "Labels", &root, {0, 0, 1080, 1100});
    auto left = [](Engine::Text& t) { t.hAlign = Engine::HAlign::Left; };
    left(Label(Place(scene, "Latin", &labels, L::kLatin), "Pour the colours", 60));
    left(Label(Place(scene, "Chinese", &labels, L::kChinese), "\xe5\x80\x92\xe5\x85\xa5\xe9\xa2\x9c\xe8\x89\xb2", 60));  // 倒入颜色
    // เทสีให้ตรงกัน ("pour the colours to match"): marks above and below the line
    left(Label(Place(scene, "Thai", &labels, L::kThai),
               "\xe0\xb9\x80\xe0\xb8\x97\xe0\xb8\xaa\xe0\xb8\xb5\xe0\xb9\x83\xe0\xb8\xab\xe0\xb9\x89"
               "\xe0\xb8\x95\xe0\xb8\xa3\xe0\xb8\x87\xe0\xb8\x81\xe0\xb8\xb1\xe0\xb8\x99",
               60));

    // The bar is wider than its masked panel: it must end at the panel's edge.
    Node& clip = Place(scene, "ClipPanel", &root, L::kClipPanel);
    Fill(clip, L::kPanelColor, 40);
    // The mask cuts the child: the bar runs from 40 to 740 in a panel 440 wide, so its last 300
    // units are hidden.
    clip.AddComponent<Engine::ClipMask>();
    Fill(Place(scene, "Bar", &clip, L::kBar), L::kBarColor, 30);

    // The same swatches at full and at reduced opacity over a light board.
    Node& board = Place(scene, "FadeBoard", &root, L::kFadeBoard);
    Fill(board, L::kBoardColor, 40);
    const Color swatches[3] = {{0.86f, 0.16f, 0.35f, 1}, {0.12f, 0.45f, 0.86f, 1}, {0.20f, 0.62f, 0.25f, 1}};
    for (int row = 0; row < 2; ++row) {
        // The rows start at 20 and 130 and are 100 high, which leaves 10 units of the 240 high
        // board below the second.
        Node& group = Place(scene, row == 0 ? "Solid" : "Faded", &board, {20, 20.0f + 110.0f * row, 420, 100});
        // The opacity sits on the group, so the swatches keep the same colours in both rows and
        // differ by this alpha alone.
        if (row == 1) group.AddComponent<Engine::OpacityGroup>().alpha = L::kFadedAlpha;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Swatch" + std::to_string(i);
            // The swatches start at 10, 150 and 290; the last ends at 410, inside the 420 wide
            // group.
            Fill(Place(scene, name.c_str(), &group, {10.0f + 140.0f * i, 0, 120, 100}), swatches[i], 20);
        }
    }

    Node& button = Place(scene, "TapButton", &root, L::kButton);
    auto& face = Fill(button, {0.22f, 0.72f, 0.36f, 1}, 70);
    face.raycastTarget = true;
    Node& buttonLabel = scene.CreateNode("Label", &button);
    buttonLabel.SetAnchors({0, 0}, {1, 1});
    buttonLabel.SetSizeDelta({0, 0});
    Label(buttonLabel, "Tap me", 56).SetBold(true);
    Engine::Text& count = Label(Place(scene, "TapCount", &root, L::kTapCount), "Taps: 0", 48, {0.85f, 0.85f, 1, 1});
    const Engine::NodeHandle countNode = count.GetNode().Handle();
    // The handler keeps a pointer to this Showcase, which must therefore live for as long as the
    // button can be clicked.
    button.AddComponent<Engine::Button>().onClick = [this, countNode] {
        ++taps_;
        // The label may be gone when a test rebuilt the scene: look it up by handle.
        if (Node* n = scene_.Resolve(countNode))
            if (auto* text = n->GetComponent<Engine::Text>()) text->SetText("Taps: " + std::to_string(taps_));
    };
}

}  // namespace Tovalen::App
