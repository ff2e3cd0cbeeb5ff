#pragma once
// What a tween animates, as the tween engine sees it: an opaque key plus a
// liveness check. The engine never dereferences the key.
//
// Contract:
//  - `key` identifies the object for KillTarget / IsTweening; null is "no
//    target" (value tweens, delayed calls).
//  - `alive`, when set, is asked before every write the tween would make
//    (every step and every callback of that tween); once it says false the
//    tween is killed silently: no further setter call and no callbacks
//    (OnComplete and OnKill included), because those may touch the object.
//  - An owner that cannot offer a liveness check must call
//    TweenManager::KillTarget(key) before the object goes away.
//  - FromWeak ties both to a std::weak_ptr, so a destroyed node is never
//    touched, whether or not anyone kills its tweens.

#include <functional>
#include <memory>

namespace Tovalen::Engine {

struct TweenTarget {
    const void* key = nullptr;
    std::function<bool()> alive;  // empty: always alive

    bool IsAlive() const { return !alive || alive(); }

    static TweenTarget Key(const void* key) { return TweenTarget{key, {}}; }

    template <class T>
    static TweenTarget FromWeak(const std::weak_ptr<T>& object) {
        const auto locked = object.lock();
        return TweenTarget{locked.get(), [object] { return !object.expired(); }};
    }
};

}  // namespace Tovalen::Engine
