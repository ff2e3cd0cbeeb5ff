#pragma once
// Named frame animations over sprite parts: a clip holds one track per part
// (a node path below this node, "" for the node itself) with a sprite per
// frame, shown on that part's Image at `fps`. Looping clips wrap; others hold
// their last frame and stop.

#include <map>
#include <string>
#include <vector>

#include "Tovalen/Engine/Scene/Component.h"
#include "Tovalen/Engine/Scene/Sprite.h"

namespace Tovalen::Engine {

struct SpriteTrack {
    std::string part;
    std::vector<Sprite> frames;
};

struct SpriteClip {
    std::vector<SpriteTrack> tracks;
    float fps = 12;
    bool loop = true;
};

class SpriteAnimator : public Component {
public:
    using Component::Component;

    void AddClip(std::string name, SpriteClip clip) { clips_[std::move(name)] = std::move(clip); }
    bool HasClip(const std::string& name) const { return clips_.count(name) != 0; }
    // From frame 0; false (logged) for an unknown clip. Playing the clip
    // that plays already keeps its place.
    bool Play(const std::string& name);
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    const std::string& Current() const { return current_; }
    int Frame() const { return frame_; }

    void Update(float dt) override;

private:
    void Apply();
    std::map<std::string, SpriteClip> clips_;
    std::string current_;
    bool playing_ = false;
    float time_ = 0;
    int frame_ = 0;
};

}  // namespace Tovalen::Engine
