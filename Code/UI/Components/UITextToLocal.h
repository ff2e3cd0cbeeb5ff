#pragma once
// Puts a label authored in English into the player's language. Added to a
// node with a Text: the label's authored text is the key, captured once, so
// every later translation starts from the English again.
//
// It translates when it starts, every time it is enabled again (its node, or
// an ancestor, was inactive for at least one frame) and when the language
// changes while it is shown. Text set on the label from code in between is
// left alone until one of those happens.

#include <cstdint>
#include <string>

#include "Tovalen/Engine/Scene/Component.h"

namespace Tovalen::Engine {
class Text;
}

namespace Tovalen::GameClient {
class ModLocalization;
}

namespace Tovalen::GameUI {

class UITextToLocal : public Engine::Component {
public:
    using Component::Component;

    // The label; the Text of this component's node when left null.
    Engine::Text* mText = nullptr;
    // The English key; the label's text when it is first needed and empty.
    std::string mKey;

    // The scene has no start or enable step of its own: Update calls these
    // (Start on the first update, OnEnable on the first update after a gap
    // of frames). Both translate.
    void Start();
    void OnEnable();
    void Update(float dt) override;

private:
    // Finds the label and the key if not yet known, then sets the label to
    // Kit_Local(mKey).
    void Translate();

    bool started_ = false;
    int64_t lastFrame_ = -1;  // app frame of the last update; -1 without a client
    const GameClient::ModLocalization* module_ = nullptr;  // whose language version was seen
    uint64_t languageVersion_ = 0;
};

}  // namespace Tovalen::GameUI
