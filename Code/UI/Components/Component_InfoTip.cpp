/*
 * Builds a new overlay node for each call and hands its remaining life to one tween sequence,
 * which raises, fades and finally destroys it. Nothing is kept between calls, so several tips can
 * be on screen together, each driven by its own sequence.
 */
#include "UI/Components/Component_InfoTip.h"

#include "Tovalen/Engine/Scene/NodeTweens.h"
#include "Tovalen/Engine/Scene/OpacityGroup.h"
#include "Tovalen/Engine/Scene/Scene.h"
#include "Tovalen/Engine/Scene/Text.h"
#include "UI/Components/UIOverlay.h"

namespace Tovalen::GameUI {

Engine::Node* Component_InfoTip::Show(const std::string& text) {
    Engine::UIManager* ui = CurrentUI("Component_InfoTip");
    if (!ui) return nullptr;
    Engine::Node* tip = BuildOverlay(*ui, "Windows/Component_InfoTip");
    if (!tip) return nullptr;
    if (Engine::Node* label = tip->Find("Panel/Text"))
        if (auto* t = label->GetComponent<Engine::Text>()) t->SetText(text);
    Engine::Scene& scene = ui->GetScene();
    Engine::TweenManager& tweens = ui->Tweens();
    const Engine::NodeHandle h = tip->Handle();
    const Engine::Vec2 target = tip->AnchoredPosition();
    // An authored y of 300 starts at 180, and the move brings it back to 300.
    tip->SetAnchoredPosition({target.x, target.y - kRise});
    Engine::OpacityGroup* group = tip->GetComponent<Engine::OpacityGroup>();
    if (!group) group = &tip->AddComponent<Engine::OpacityGroup>();
    group->alpha = 0;

    Engine::Scene* s = &scene;
    Engine::Sequence seq = tweens.MakeSequence(Engine::NodeTarget(scene, h));
    // Join runs the move beside the fade-in, so the fade-out starts at 0.8 s, not 1.0 s, and the
    // node goes at 1.4 s.
    seq.Append(Engine::DoFade(tweens, scene, h, 1, 0.2))
        .Join(Engine::DoMove(tweens, scene, h, target, 0.8))
        .Append(Engine::DoFade(tweens, scene, h, 0, 0.6))
        .AppendCallback([s, h] {
            // The node may have gone earlier by another route, so it is looked up again by handle.
            if (Engine::Node* n = s->Resolve(h)) n->Destroy();
        });
    seq.SetUnscaledTime();
    return tip;
}

}  // namespace Tovalen::GameUI
