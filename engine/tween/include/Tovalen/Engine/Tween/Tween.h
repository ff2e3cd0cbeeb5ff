#pragma once
// A reference to a tween or sequence of a TweenManager: the manager plus a
// generation-counted handle. Copy it freely and keep it as long as you
// like: once the tween is gone (completed, killed, its target destroyed)
// every call is a no-op and every query answers "inactive".
//
// Settings are meant for the frame the tween is made in, before its first
// step (as in `tweens.To(...).SetEase(Ease::OutBack).SetDelay(0.1f)`);
// changing duration-related settings of a running tween takes effect from
// the next step. A tween nested in a sequence is driven by the sequence:
// Kill, Pause and Play on it are refused (logged); control the sequence.

#include <functional>

#include "Tovalen/Engine/Core/Handle.h"
#include "Tovalen/Engine/Tween/Ease.h"
#include "Tovalen/Engine/Tween/TweenTarget.h"

namespace Tovalen::Engine {

class TweenManager;
struct TweenTag;
using TweenHandle = Handle<TweenTag>;

enum class LoopType : unsigned char {
    Restart,  // every loop runs start to end
    Yoyo,     // odd loops run end to start
};

class Tween {
public:
    Tween() = default;
    Tween(TweenManager* manager, TweenHandle handle) : manager_(manager), handle_(handle) {}

    TweenHandle Handle() const { return handle_; }
    TweenManager* Manager() const { return manager_; }

    // Alive: not completed-and-removed, not killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active, not paused and past its delay.
    bool IsPlaying() const;
    // Seconds since the end of the delay, over all loops so far.
    double Elapsed() const;
    // One loop, in seconds (a sequence: its items' span).
    double Duration() const;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    // loops: 1 plays once, n plays n times, -1 repeats until killed.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled time keeps the tween running while the game's time scale is 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& SetTarget(TweenTarget target);
    // Off: the tween stays (complete, inactive to steps) until killed.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> fn);         // after the delay, before the first write
    Tween& OnUpdate(std::function<void()> fn);        // after every write
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Tween& OnComplete(std::function<void()> fn);      // once, at the end of the last loop
    Tween& OnKill(std::function<void()> fn);          // when removed for any reason but a dead target

    void Pause();
    void Play();
    // complete: jump to the end first (callbacks of a sequence still to
    // come fire, in order; OnComplete fires); an infinite loop ends at the
    // end of its current loop.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    TweenManager* manager_ = nullptr;
    TweenHandle handle_;
};

// A tween made of other tweens placed on a time line. Appending takes a
// tween over: it no longer runs on its own, and its span (delay, duration,
// loops) is read as it is placed, so configure it before adding it. Only tweens that have not yet
// been stepped, are not nested elsewhere and do not loop forever can be
// added (otherwise refused, logged). Sequences nest.
class Sequence : public Tween {
public:
    Sequence() = default;
    Sequence(TweenManager* manager, TweenHandle handle) : Tween(manager, handle) {}

    // At the current end of the time line.
    Sequence& Append(const Tween& tween);
    // At the start of the item placed last.
    Sequence& Join(const Tween& tween);
    // At `at` seconds from the start; the time line grows if needed.
    Sequence& Insert(double at, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    // Moves everything placed so far later by `seconds`.
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(double at, std::function<void()> fn);
};

}  // namespace Tovalen::Engine
