/*
 * Plays named clips whose tracks each drive the Image of one part below this node. Play picks a
 * clip and shows its first frame, Update turns summed time into a frame number, and Apply writes
 * the sprites only when that number changes.
 */
#include "Tovalen/Engine/Scene/SpriteAnimator.h"

#include <algorithm>
#include <cmath>

#include "Tovalen/Engine/Scene/Image.h"
#include "Tovalen/Engine/Scene/Node.h"
#include "Tovalen/Plugin/Util/Log.h"

namespace Tovalen::Engine {

bool SpriteAnimator::Play(const std::string& name) {
    if (!clips_.count(name)) {
        Plugin::Util::LogError("[SpriteAnimator] '" + GetNode().Path() + "' has no clip '" + name + "'");
        return false;
    }
    // Asking again for the running clip doesn't restart it; one that has played out has playing_
    // false and starts over.
    if (playing_ && current_ == name) return true;
    current_ = name;
    playing_ = true;
    time_ = 0;
    frame_ = 0;
    Apply();
    return true;
}

void SpriteAnimator::Update(float dt) {
    if (!playing_) return;
    const SpriteClip& clip = clips_.at(current_);
    size_t frames = 0;
    // The longest track sets the clip's length; Apply wraps shorter tracks with a modulo.
    for (const SpriteTrack& t : clip.tracks) frames = std::max(frames, t.frames.size());
    if (frames == 0 || clip.fps <= 0) return;
    time_ += dt;
    const int n = static_cast<int>(frames);
    // In frames as a double, wrapped before any cast, so long runs and
    // high rates cannot overflow.
    const double at = static_cast<double>(time_) * clip.fps;
    int f;
    if (clip.loop) {
        f = std::clamp(static_cast<int>(std::fmod(at, n)), 0, n - 1);
        // Storing the wrapped time keeps it small: 3 frames at 12 fps and 0.3 s give 3.6, so frame
        // 0 and 0.05 s.
        time_ = static_cast<float>(std::fmod(at, n) / clip.fps);
    } else if (at >= n) {
        f = n - 1;
        playing_ = false;
    } else {
        f = static_cast<int>(at);
    }
    if (f != frame_) {
        frame_ = f;
        Apply();
    }
}

void SpriteAnimator::Apply() {
    const SpriteClip& clip = clips_.at(current_);
    for (const SpriteTrack& t : clip.tracks) {
        if (t.frames.empty()) continue;
        Node* part = GetNode().Find(t.part);
        Image* img = part ? part->GetComponent<Image>() : nullptr;
        if (!img) continue;
        img->sprite = t.frames[static_cast<size_t>(frame_) % t.frames.size()];
    }
}

}  // namespace Tovalen::Engine
