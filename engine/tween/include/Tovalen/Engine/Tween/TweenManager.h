#pragma once
// Owns every tween and sequence and steps them: Step(dt, unscaledDt) once
// per frame turns each tween's elapsed time into t in [0, 1], eases it and
// hands it to the tween's track (from -> to through a setter).
//
// Order and lifetimes: tweens are stepped in creation order; a tween made
// during a step (in a callback) is first stepped by the next Step. Kills
// take effect at once for handles and free storage after the step, so any
// callback may kill anything, itself included. Time is passed in and kept
// in double seconds; a tween ends on the step whose summed time reaches its
// duration (within a microsecond, so float frame deltas end a 1 s tween on
// frame 60 at 60 fps).
//
// Start values: To() reads its getter when the tween starts (after its
// delay; inside a sequence when the sequence reaches it), so tweens placed
// one after another chain from where the previous one ended. Restart loops
// replay from the same start value.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "Tovalen/Engine/Core/Scheduler.h"
#include "Tovalen/Engine/Tween/Tween.h"

namespace Tovalen::Engine {

namespace TweenDetail {

// What a tween writes: the start value is captured once, then every write
// is a blend of start and end.
class ITrack {
public:
    virtual ~ITrack() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

// The blend of the value types the engine tweens: arithmetic values, and
// plain records with x, y (and z) or r, g, b, a float members.
template <class T>
T Lerp(const T& a, const T& b, float t) {
    if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<T>(a + (b - a) * t);
    } else if constexpr (requires { a.r; a.g; a.b; a.a; }) {
        T out = a;
        out.r = a.r + (b.r - a.r) * t;
        out.g = a.g + (b.g - a.g) * t;
        out.b = a.b + (b.b - a.b) * t;
        out.a = a.a + (b.a - a.a) * t;
        return out;
    } else if constexpr (requires { a.x; a.y; a.z; }) {
        T out = a;
        out.x = a.x + (b.x - a.x) * t;
        out.y = a.y + (b.y - a.y) * t;
        out.z = a.z + (b.z - a.z) * t;
        return out;
    } else {
        static_assert(requires { a.x; a.y; }, "tween values need arithmetic, x/y(/z) or r/g/b/a members");
        T out = a;
        out.x = a.x + (b.x - a.x) * t;
        out.y = a.y + (b.y - a.y) * t;
        return out;
    }
}

template <class T>
class ValueTrack final : public ITrack {
public:
    ValueTrack(std::function<T()> get, std::function<void(const T&)> set, T from, T to)
        : get_(std::move(get)), set_(std::move(set)), from_(from), to_(to) {}
    void Capture() override {
        if (get_) {
            from_ = get_();
        }
    }
    void Apply(float eased) override {
        if (set_) {
            set_(Lerp(from_, to_, eased));
        }
    }

private:
    std::function<T()> get_;  // empty: a fixed start value
    std::function<void(const T&)> set_;
    T from_;
    T to_;
};

}  // namespace TweenDetail

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // From the getter's value at the start to `end` in `duration` seconds.
    template <class T>
    Tween To(TweenTarget target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
             double duration) {
        T start{};
        return Make(std::move(target),
                    std::make_unique<TweenDetail::ValueTrack<T>>(std::move(getter), std::move(setter), start, end),
                    duration);
    }
    // From `from` to `to`, whatever the value is at the start.
    template <class T>
    Tween FromTo(TweenTarget target, std::function<void(const T&)> setter, T from, T to, double duration) {
        return Make(std::move(target),
                    std::make_unique<TweenDetail::ValueTrack<T>>(nullptr, std::move(setter), from, to),
                    duration);
    }
    // A float counted from `from` to `to`, no target (counters, progress).
    Tween Value(float from, float to, double duration, std::function<void(float)> onValue);
    // A tween that writes nothing; its callbacks are the point.
    Tween Empty(double duration, TweenTarget target = {});
    // fn after `seconds` (a tween with that delay and no length).
    Tween DelayedCall(double seconds, std::function<void()> fn, bool unscaled = false);
    Sequence MakeSequence(TweenTarget target = {});

    Tween Get(TweenHandle handle) { return Tween(this, handle); }

    // Advances every running tween by dt (scaled) or unscaledDt.
    void Step(double dt, double unscaledDt);
    // Steps from the app loop's updates with the frame's Time. The update
    // points at this manager: remove it (by the handle) before destroying
    // the manager if the scheduler lives on.
    UpdateHandle AttachTo(Scheduler& scheduler);

    // Kills every tween whose target key is `key` (completing first when
    // asked), and silences tweens with that key nested in sequences.
    // Returns the number of tweens killed.
    int KillTarget(const void* key, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const void* key) const;

    std::size_t ActiveCount() const;  // tweens and sequences not nested

    // The internals, opaque outside the tween library.
    struct Impl;
    Impl* Internals() const { return impl_.get(); }

private:

    Tween Make(TweenTarget target, std::unique_ptr<TweenDetail::ITrack> track, double duration);

    std::unique_ptr<Impl> impl_;
};

}  // namespace Tovalen::Engine
