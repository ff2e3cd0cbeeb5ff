/*
 * Builds a cartoon dog from tables of rounded images and animates it by computing part transforms
 * from a looping phase. The constructor builds the rig and then starts the requested clip. Play
 * picks the clip, remembers its name in current_ and replaces the looping tween, whose callback
 * hands each new phase to Pose. Pose starts each moving part from its rest values, so a clip
 * change leaves no offset of the previous clip behind. The rig is held by handle and looked up
 * again on use, so posing after the rig has gone does nothing.
 */
#include "Game/PetController.h"

#include <algorithm>
#include <cmath>

#include "Client/Client.h"
#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "Tovalen/Engine/Tween/TweenManager.h"
#include "Util/HtmlColor.h"

namespace Tovalen::Game {

namespace {

constexpr float kRig = 200;  // the rig's box; the dog is scaled from it to its node
constexpr float kPi = 3.14159265f;

// One rounded rectangle of the rig. x and y are measured from the centre of the parent, in the
// units of the kRig box.
struct PartDef {
    const char* path;  // under the rig; the parent is the path before the last '/'
    float x, y, w, h;
    const char* color;
    float radius;
    // A part turns and scales about this point: the ears hang from their top edge (y 1), the tail
    // swings from its lower end (y 0).
    float px = 0.5f, py = 0.5f;  // pivot
};

// Back to front. Colours: a warm tan coat with darker spots, cream muzzle.
constexpr PartDef kParts[] = {
    {"Shadow", 0, -88, 150, 22, "#00000044", 11},
    {"Tail", 62, -40, 18, 58, "#D98C4A", 9, 0.5f, 0.f},
    {"LegBack", 58, -72, 28, 36, "#D98C4A", 14},
    {"Body", 18, -42, 124, 84, "#E8A25C", 42},
    {"Belly", 6, -58, 70, 40, "#F7DDB4", 20},
    {"Bowl", -50, -80, 84, 28, "#5B7BD6", 14},
    {"Bowl/Milk", 0, 8, 68, 10, "#FFF3D6", 5},
    {"LegFront1", -18, -72, 26, 38, "#E8A25C", 13},
    {"LegFront2", 12, -72, 26, 38, "#E8A25C", 13},
    {"Head", -30, 22, 110, 100, "#00000000", 0, 0.6f, 0.15f},
    {"Head/Skull", 0, 0, 110, 100, "#E8A25C", 50},
    {"Head/Patch", 26, 18, 40, 36, "#D98C4A", 18},
    {"Head/EarL", -46, 40, 30, 64, "#A65E30", 15, 0.5f, 1.f},
    {"Head/EarR", 46, 40, 30, 64, "#A65E30", 15, 0.5f, 1.f},
    {"Head/Muzzle", 0, -24, 64, 44, "#F7DDB4", 22},
    {"Head/Tongue", 4, -38, 16, 22, "#FF7B8C", 8, 0.5f, 1.f},
    {"Head/Nose", 0, -12, 24, 16, "#3A2626", 8},
    {"Head/Mouth", 0, -32, 22, 5, "#3A2626", 2},
    {"Head/EyeL", -22, 12, 14, 18, "#2B1E1E", 7},
    {"Head/EyeL/Glint", 2, 4, 5, 5, "#FFFFFF", 2.5f},
    {"Head/EyeR", 22, 12, 14, 18, "#2B1E1E", 7},
    {"Head/EyeR/Glint", 2, 4, 5, 5, "#FFFFFF", 2.5f},
    {"Head/LidL", -22, 10, 20, 5, "#2B1E1E", 2.5f},
    {"Head/LidR", 22, 10, 20, 5, "#2B1E1E", 2.5f},
    {"Head/BrowL", -22, 30, 20, 5, "#7A4422", 2.5f},
    {"Head/BrowR", 22, 30, 20, 5, "#7A4422", 2.5f},
};

// size serves both as the box of the letter and as its font size.
struct ZDef {
    const char* path;
    float x, y, size;
};
constexpr ZDef kZs[] = {{"Z1", 30, 70, 30}, {"Z2", 44, 82, 38}, {"Z3", 58, 94, 46}};

struct ClipDef {
    std::string_view name;
    double period;  // seconds a loop
};
// The names must match the ones Pose tests for; a clip added here without its own branch there
// would move like "casual".
constexpr ClipDef kClipDefs[] = {{"casual", 2.4}, {"sad", 3.0}, {"sleep", 3.2}, {"eat", 1.2}, {"hungry", 1.6}};

// Sine of the phase with the given number of cycles in one loop. Whole cycle counts make phase 1
// meet phase 0, so the loop has no jump. Wave(0.25) is 1, Wave(0.25, 2) is back at 0.
float Wave(float phase, float cycles = 1) { return std::sin(2 * kPi * phase * cycles); }

}  // namespace

PetController::PetController(Engine::Node& node, Engine::TweenManager& tweens, std::string ani, float start)
    : Component(node), aniName(std::move(ani)), startTime(start), tweens_(tweens) {
    // The parts have to exist before Play, which poses them at once.
    Build();
    if (!aniName.empty()) Play(aniName);
}

// The loop's target is the node: it ends with it, even when the tween
// manager has gone first.
PetController::~PetController() = default;

Engine::Node* PetController::Part(std::string_view path) const {
    Engine::Node* rig = GetNode().GetScene().Resolve(root_);
    return rig ? rig->Find(path) : nullptr;
}

void PetController::Build() {
    Engine::Node& host = GetNode();
    // The host's own picture (a stand-in icon) gives way to the dog.
    if (auto* image = host.GetComponent<Engine::Image>()) image->color.a = 0;
    Engine::Scene& scene = host.GetScene();
    Engine::Node& rig = scene.CreateNode("Dog", &host);
    rig.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rig.SetSize({kRig, kRig});
    const Engine::Vec2 size = host.Size();
    // The smaller side decides, so the dog keeps its proportions: a 100 x 150 host gives 0.5. A
    // host without a size keeps scale 1 instead of shrinking the dog to nothing.
    const float fit = std::min(size.x, size.y) > 0 ? std::min(size.x, size.y) / kRig : 1.f;
    rig.SetLocalScale({fit, fit});
    root_ = rig.Handle();
    for (const PartDef& p : kParts) {
        const std::string_view path = p.path;
        const auto slash = path.rfind('/');
        // Finds only nodes already made, so a parent's row must stand before its children's rows
        // in kParts. A row whose parent isn't found hangs on the rig itself.
        Engine::Node* parent = slash == std::string_view::npos ? &rig : rig.Find(path.substr(0, slash));
        // The node gets the last path segment as its name, so the full path finds it later:
        // "Head/EyeL/Glint" is a node Glint under EyeL.
        Engine::Node& n = scene.CreateNode(std::string(path.substr(slash == std::string_view::npos ? 0 : slash + 1)),
                                           parent ? parent : &rig);
        n.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        n.SetPivot({p.px, p.py});
        n.SetSize({p.w, p.h});
        n.SetAnchoredPosition({p.x, p.y});
        auto& image = n.AddComponent<Engine::Image>();
        // A colour that doesn't parse shows as opaque white.
        image.color = GameClient::ParseHtmlColor(p.color).value_or(Engine::Color{1, 1, 1, 1});
        image.cornerRadius = p.radius;
        // Keeps the dog's pictures from catching pointer input.
        image.raycastTarget = false;
    }
    for (const ZDef& z : kZs) {
        Engine::Node& n = scene.CreateNode(z.path, &rig);
        n.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        n.SetSize({z.size, z.size});
        n.SetAnchoredPosition({z.x, z.y});
        auto& text = n.AddComponent<Engine::Text>();
        text.SetText("z");
        text.SetFontSize(z.size);
        text.SetBold(true);
        text.color = {0.82f, 0.79f, 1.f, 1.f};
    }
    // With no clip chosen yet this is the casual pose; it hides the lids, brows, tongue, bowl and
    // Zs even when no clip follows.
    Pose(0);
}

bool PetController::Play(const std::string& name) {
    const auto clip = std::find_if(std::begin(kClipDefs), std::end(kClipDefs),
                                   [&](const ClipDef& c) { return c.name == name; });
    if (clip == std::end(kClipDefs)) {
        GameClient::Client::LogWarning("[PetController] no clip \"" + name + "\"");
        return false;
    }
    if (name == current_ && loop_.IsActive()) return true;
    // Has to be read before current_ takes the new name.
    const bool first = current_.empty();
    current_ = name;
    loop_.Kill();
    // "sad" (and the clip set with the asset) starts startTime into its loop.
    const float offset = (name == "sad" || (first && name == aniName))
                             ? static_cast<float>(std::fmod(std::max(0.f, startTime) / clip->period, 1.0))
                             : 0.f;
    // Shows the new clip's first pose without waiting for a tween step. A startTime of 7 in the
    // 3-second "sad" gives 7 / 3 = 2.33, so an offset of 0.33.
    Pose(offset);
    loop_ = tweens_
                .Value(0, 1, clip->period,
                       [this, offset](float v) {
                           // The sum can pass 1, so it is wrapped: 0.8 + 0.33 becomes 0.13. The
                           // tween still covers one full loop, and its restart at 0 is seamless.
                           const float p = v + offset;
                           Pose(p - std::floor(p));
                       })
                .SetEase(Engine::Ease::Linear)
                .SetLoops(-1)
                .SetTarget(Engine::NodeTarget(GetNode().GetScene(), GetNode().Handle()));
    return true;
}

void PetController::Pose(float p) {
    // dx and dy are added to the part's rest position from kParts; rotation, scale and visibility
    // replace what the node had.
    struct Transform {
        const char* path;
        float dx = 0, dy = 0, rot = 0, sx = 1, sy = 1;
        bool shown = true;
    };
    // The conditional yields a temporary string, which lives as long as this reference.
    const std::string& c = current_.empty() ? std::string("casual") : current_;
    const bool sleep = c == "sleep", sad = c == "sad", eat = c == "eat", hungry = c == "hungry";
    Transform head{"Head"}, earL{"Head/EarL"}, earR{"Head/EarR"}, tail{"Tail"}, body{"Body"};
    Transform eyeL{"Head/EyeL"}, eyeR{"Head/EyeR"}, lidL{"Head/LidL"}, lidR{"Head/LidR"};
    Transform browL{"Head/BrowL"}, browR{"Head/BrowR"}, tongue{"Head/Tongue"}, bowl{"Bowl"}, paw{"LegFront1"};
    // Lids stand in for the eyes during sleep.
    lidL.shown = lidR.shown = sleep;
    eyeL.shown = eyeR.shown = !sleep;
    browL.shown = browR.shown = sad;
    tongue.shown = eat || hungry;
    bowl.shown = eat || hungry;
    if (sleep) {
        head.rot = -14;
        head.dx = 4;
        head.dy = -16 + 2 * Wave(p);
        earL.rot = 12;
        earR.rot = -12;
        body.sy = body.sx = 1 + 0.035f * Wave(p);
        tail.rot = -70;
    } else if (sad) {
        head.rot = -10 + 2 * Wave(p);
        head.dy = -8 + 2 * Wave(p);
        earL.rot = -30;
        earR.rot = 30;
        browL.rot = 18;  // inner ends up: worried, not cross
        browR.rot = -18;
        eyeL.sy = eyeR.sy = 0.7f;
        tail.rot = -35 + 6 * Wave(p);
    } else if (eat) {
        // Runs between 0 and 1 twice a loop: 1 at phase 0.125 puts the head 26 down at the bowl, 0
        // at 0.375 has it fully raised.
        const float dip = 0.5f + 0.5f * Wave(p, 2);
        head.rot = -14 * dip;
        head.dy = -26 * dip;
        head.dx = -4 * dip;
        // The absolute value turns four cycles into eight licks, between half and full length.
        tongue.sy = 0.5f + 0.5f * std::fabs(Wave(p, 4));
        eyeL.sy = eyeR.sy = 0.5f;
        tail.rot = 28 * Wave(p, 3);
    } else if (hungry) {
        head.rot = 8 + 3 * Wave(p);
        head.dy = 4;
        earL.rot = -8 + 4 * Wave(p, 2);
        earR.rot = 8 - 4 * Wave(p, 2);
        eyeL.sx = eyeL.sy = eyeR.sx = eyeR.sy = 1.15f;
        tongue.sy = 0.8f + 0.2f * Wave(p, 2);
        tail.rot = 26 * Wave(p, 3);
        // The paw lifts during the first half of the loop and rests during the second.
        paw.dy = 10 * std::max(0.f, Wave(p));
    } else {  // casual
        head.rot = 4 * Wave(p);
        head.dy = 3 * Wave(p);
        earL.rot = 6 * Wave(p);
        earR.rot = -6 * Wave(p);
        tail.rot = 22 * Wave(p, 2);
        body.sy = 1 + 0.015f * Wave(p);
        // 0.05 of the 2.4-second loop, so the eyes are shut for about 0.12 seconds.
        if (p > 0.88f && p < 0.93f) eyeL.sy = eyeR.sy = 0.15f;  // a blink
    }
    for (const Transform& t : {head, earL, earR, tail, body, eyeL, eyeR, lidL, lidR, browL, browR, tongue, bowl, paw}) {
        Engine::Node* n = Part(t.path);
        if (!n) continue;
        const std::string_view path = t.path;
        // The rest position comes from the table and not from the node, otherwise offsets would
        // pile up from frame to frame.
        for (const PartDef& d : kParts) {
            if (path != d.path) continue;
            n->SetAnchoredPosition({d.x + t.dx, d.y + t.dy});
            break;
        }
        n->SetRotation(t.rot);
        n->SetLocalScale({t.sx, t.sy});
        n->SetActive(t.shown);
    }
    for (int i = 0; i < 3; ++i) {
        Engine::Node* n = Part(kZs[i].path);
        if (!n) continue;
        n->SetActive(sleep);
        if (!sleep) continue;
        // The Zs run a third of a loop apart: at phase 0.5 the third one is at 1.17, wrapped to
        // 0.17.
        float q = p + static_cast<float>(i) / 3.f;
        q -= std::floor(q);
        n->SetAnchoredPosition({kZs[i].x + 16 * q, kZs[i].y + 30 * q});
        // Transparent at both ends of the path, which hides the jump back to the start.
        if (auto* text = n->GetComponent<Engine::Text>()) text->color.a = std::sin(kPi * q);
    }
}

}  // namespace Tovalen::Game
