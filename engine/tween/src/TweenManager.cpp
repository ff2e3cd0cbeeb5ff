#include "Tovalen/Engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "Tovalen/Plugin/Util/Log.h"

// Sections: the node record; the manager's internals (stepping a node,
// a sequence's time line, kills); the public manager; Tween; Sequence.

namespace Tovalen::Engine {
namespace Util = Plugin::Util;

namespace {

// Float frame deltas summed in double drift by far less than this; a tween
// that is this close to its end is at its end.
constexpr double kEps = 1e-6;
constexpr double kInfinite = std::numeric_limits<double>::infinity();

enum class NodeKind : unsigned char { Tweener, Sequence };

// One entry of a sequence's time line: a nested tween, or a callback.
struct Item {
    double start = 0;
    TweenHandle child;             // none for a callback
    std::function<void()> callback;
    double lastPos = -1;           // last position applied to the child; -1: not in this pass
};

struct Node {
    NodeKind kind = NodeKind::Tweener;
    TweenTarget target;
    std::unique_ptr<TweenDetail::ITrack> track;  // null: writes nothing
    double duration = 0;  // one loop
    double delay = 0;
    int loops = 1;        // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    bool paused = false;
    bool autoKill = true;
    TweenHandle parent;   // set when nested in a sequence
    bool silenced = false;  // nested, and its target died: never touched again

    // Run state.
    double clock = 0;      // root: seconds stepped, delay included
    double position = -1;  // last time applied (after the delay, all loops); -1: never
    int completedLoops = 0;
    bool started = false;
    bool completed = false;

    // Sequence time line.
    std::vector<Item> items;
    double lastPlaced = 0;  // start of the item placed last (for Join)
    double seqPrev = -1;    // last time-line position of this loop's pass; -1: before the start

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

double Span(const Node& n) { return n.loops < 0 ? kInfinite : n.delay + n.duration * n.loops; }

}  // namespace

struct TweenManager::Impl {
    HandlePool<Node, TweenTag> pool;
    int depth = 0;  // steps and callbacks in progress: hold back compaction

    Node* Get(TweenHandle h) { return pool.Get(h); }
    bool Gone(TweenHandle h) { return pool.Find(h) == nullptr; }

    void Compact() {
        if (depth == 0) {
            pool.Compact();
        }
    }

    // Runs a callback of node h; false when h is gone afterwards (the
    // callback killed it), so the caller stops touching it.
    bool Fire(TweenHandle h, const std::function<void()>& fn) {
        if (!fn) {
            return !Gone(h);
        }
        const auto copy = fn;  // the callback may replace itself
        ++depth;
        copy();
        --depth;
        return !Gone(h);
    }

    // Removes h and its nested tweens. Callbacks are not run here.
    void Erase(TweenHandle h) {
        Node* n = Get(h);
        if (!n) {
            return;
        }
        std::vector<TweenHandle> children;
        for (const auto& item : n->items) {
            if (item.child) {
                children.push_back(item.child);
            }
        }
        pool.Remove(h);
        for (const auto child : children) {
            Erase(child);
        }
    }

    bool TargetDead(const Node& n) { return n.silenced || !n.target.IsAlive(); }

    // Drops a tween whose target died: no writes, no callbacks.
    void KillSilently(TweenHandle h) { Erase(h); }

    // Ends h with OnKill (completing first when asked). Safe on nested h
    // only from inside the manager (the public API refuses it).
    void Kill(TweenHandle h, bool complete) {
        Node* n = Get(h);
        if (!n) {
            return;
        }
        if (TargetDead(*n)) {
            KillSilently(h);
            return;
        }
        if (complete && n->loops >= 0) {
            if (!GotoTime(h, n->duration * n->loops, true) || !(n = Get(h))) {
                return;  // removed on completion (its kill ran) or by a callback
            }
        } else if (complete) {
            // Forever: end the loop in progress.
            if (!n->started && !GotoTime(h, 0, false)) {
                return;
            }
            n = Get(h);
            const int k = n->completedLoops;
            if (!Apply(h, (n->loopType == LoopType::Yoyo && k % 2 == 1) ? 0.0 : 1.0)) {
                return;
            }
            n = Get(h);
            n->completed = true;
            if (!Fire(h, n->onUpdate) || !Fire(h, Get(h)->onComplete)) {
                return;
            }
            n = Get(h);
        }
        auto onKill = std::move(n->onKill);
        Erase(h);
        if (onKill) {
            ++depth;
            onKill();
            --depth;
        }
    }

    // Writes node n at fraction f of one loop (after yoyo). False when the
    // node is gone afterwards.
    bool Apply(TweenHandle h, double fraction) {
        Node* n = Get(h);
        if (n->kind == NodeKind::Tweener) {
            if (n->track) {
                n->track->Apply(Evaluate(n->ease, static_cast<float>(fraction)));
            }
            return true;
        }
        const double local = static_cast<double>(Evaluate(n->ease, static_cast<float>(fraction))) * n->duration;
        return UpdateItems(h, local);
    }

    // Moves sequence h's time line to `local` (seconds within one loop).
    bool UpdateItems(TweenHandle h, double local) {
        Node* n = Get(h);
        const bool forward = local >= n->seqPrev;
        const double prev = n->seqPrev;
        n->seqPrev = local;
        const std::size_t count = n->items.size();
        for (std::size_t k = 0; k < count; ++k) {
            // Forward in placing order; backward (yoyo) in reverse, so the
            // earliest item writes last and its start value wins.
            const std::size_t i = forward ? k : count - 1 - k;
            n = Get(h);
            if (!n) {
                return false;
            }
            Item& item = n->items[i];
            if (!item.child) {
                const bool crossed = forward && item.start <= local + kEps &&
                                     (prev < 0 ? true : item.start > prev + kEps);
                if (crossed && !Fire(h, item.callback)) {
                    return false;
                }
                continue;
            }
            Node* child = Get(item.child);
            if (!child || child->silenced) {
                continue;
            }
            if (!child->target.IsAlive()) {
                child->silenced = true;
                continue;
            }
            const double rel = local - item.start;
            if (rel < -kEps && item.lastPos < 0) {
                continue;  // not reached in this pass
            }
            const double pos = std::clamp(rel, 0.0, Span(*child));
            if (item.lastPos >= 0 && std::abs(pos - item.lastPos) <= kEps * 0.5) {
                continue;  // nothing moved: do not overwrite later items' values
            }
            item.lastPos = pos;
            const TweenHandle childHandle = item.child;
            const double childTime = pos - child->delay;
            if (childTime < -kEps && !child->started) {
                continue;  // inside the child's own delay
            }
            if (!GotoTime(childHandle, std::max(childTime, 0.0), false)) {
                if (Gone(h)) {
                    return false;
                }
            }
        }
        return !Gone(h);
    }

    // Rewinds a restarting sequence so its next loop begins from the start
    // values: children back to 0 in reverse order, callbacks re-armed.
    bool Rewind(TweenHandle h) {
        Node* n = Get(h);
        for (std::size_t k = n->items.size(); k-- > 0;) {
            n = Get(h);
            if (!n) {
                return false;
            }
            Item& item = n->items[k];
            if (item.child && item.lastPos >= 0) {
                Node* child = Get(item.child);
                if (child && !child->silenced && child->started) {
                    if (!GotoTime(item.child, 0, false) && Gone(h)) {
                        return false;
                    }
                }
            }
            if ((n = Get(h))) {
                n->items[k].lastPos = -1;
            }
        }
        if ((n = Get(h))) {
            n->seqPrev = -1;
        }
        return !Gone(h);
    }

    // Puts node h at time t (seconds after its delay, all loops). Fires
    // start, loop, update and completion callbacks. Roots that complete are
    // removed when auto-kill is on and `root` is set. False when h is gone.
    bool GotoTime(TweenHandle h, double t, bool root) {
        Node* n = Get(h);
        if (!n) {
            return false;
        }
        if (!n->started) {
            n->started = true;
            if (n->track) {
                n->track->Capture();
            }
            if (!Fire(h, n->onStart)) {
                return false;
            }
            n = Get(h);
        }

        const bool infinite = n->loops < 0;
        const int loops = infinite ? 0 : std::max(n->loops, 1);
        const double d = n->duration;
        bool done;
        int loopIndex;
        double fraction;
        if (d <= kEps) {
            done = !infinite || t > kEps;
            loopIndex = infinite ? 0 : loops - 1;
            fraction = 1;
            if (infinite) {
                done = false;  // a zero-length loop forever is a constant
            }
        } else if (!infinite && t >= d * loops - kEps) {
            done = true;
            loopIndex = loops - 1;
            fraction = 1;
        } else {
            done = false;
            loopIndex = static_cast<int>(std::floor((t + kEps) / d));
            fraction = std::clamp((t - loopIndex * d) / d, 0.0, 1.0);
        }

        if (t < n->position) {
            // Moved back (a yoyo or restarting parent): earlier loops are
            // open again.
            n->completedLoops = std::min(n->completedLoops, loopIndex);
            n->completed = false;
        }
        n->position = t;

        // Loops crossed since the last write: finish each one first, so
        // its end values and time-line callbacks are not skipped.
        if (loopIndex - n->completedLoops > 2) {
            n->completedLoops = loopIndex - 2;  // a huge step: skip the middle
        }
        while (n->completedLoops < loopIndex) {
            const int k = n->completedLoops;
            const double endFraction = (n->loopType == LoopType::Yoyo && k % 2 == 1) ? 0.0 : 1.0;
            if (!Apply(h, endFraction)) {
                return false;
            }
            n = Get(h);
            ++n->completedLoops;
            if (!Fire(h, n->onStepComplete)) {
                return false;
            }
            n = Get(h);
            if (n->kind == NodeKind::Sequence && n->loopType == LoopType::Restart) {
                if (!Rewind(h)) {
                    return false;
                }
                n = Get(h);
            }
        }

        if (n->loopType == LoopType::Yoyo && loopIndex % 2 == 1) {
            fraction = 1 - fraction;
        }
        if (!Apply(h, fraction)) {
            return false;
        }
        n = Get(h);
        if (!Fire(h, n->onUpdate)) {
            return false;
        }
        n = Get(h);
        if (done && !n->completed) {
            n->completed = true;
            n->completedLoops = loops;
            if (!Fire(h, n->onStepComplete)) {
                return false;
            }
            n = Get(h);
            if (!Fire(h, n->onComplete)) {
                return false;
            }
            n = Get(h);
            if (root && n->autoKill) {
                auto onKill = std::move(n->onKill);
                Erase(h);
                if (onKill) {
                    ++depth;
                    onKill();
                    --depth;
                }
                return false;
            }
        }
        return true;
    }

    void StepRoot(TweenHandle h, double dt) {
        Node* n = Get(h);
        if (n->paused || (n->completed && !n->autoKill)) {
            return;
        }
        if (TargetDead(*n)) {
            KillSilently(h);
            return;
        }
        n->clock += dt;
        const double raw = n->clock - n->delay;
        if (raw < -kEps) {
            return;
        }
        const double t = std::max(raw, 0.0);
        if (n->started && t == n->position) {
            return;  // no time passed (time scale 0): no rewrite, no OnUpdate
        }
        GotoTime(h, t, true);
    }

    // Refuses to nest a tween that cannot be taken over.
    bool CanNest(TweenHandle seq, const Tween& tween) {
        if (tween.Manager() != nullptr && Get(tween.Handle()) == nullptr) {
            Util::LogError("[Tween] cannot add a tween that is gone to a sequence");
            return false;
        }
        Node* child = Get(tween.Handle());
        if (!child) {
            Util::LogError("[Tween] cannot add a tween of another manager or none to a sequence");
            return false;
        }
        if (tween.Handle() == seq || child->parent || child->started || child->clock > 0) {
            Util::LogError("[Tween] only a fresh tween that is not nested yet can join a sequence");
            return false;
        }
        if (child->loops < 0) {
            Util::LogError("[Tween] a tween that loops forever cannot join a sequence");
            return false;
        }
        for (TweenHandle p = seq; p; p = Get(p) ? Get(p)->parent : TweenHandle{}) {
            if (p == tween.Handle()) {
                Util::LogError("[Tween] a sequence cannot contain itself");
                return false;
            }
        }
        return true;
    }

    void Place(TweenHandle seq, double at, const Tween& tween) {
        Node* s = Get(seq);
        if (!s || s->kind != NodeKind::Sequence) {
            Util::LogError("[Tween] sequence calls need a live sequence");
            return;
        }
        if (s->started) {
            Util::LogError("[Tween] a sequence cannot change once it runs");
            return;
        }
        if (!CanNest(seq, tween)) {
            return;
        }
        Node* child = Get(tween.Handle());
        child->parent = seq;
        at = std::max(at, 0.0);
        s->items.push_back(Item{at, tween.Handle(), {}, -1});
        s->lastPlaced = at;
        s->duration = std::max(s->duration, at + Span(*child));
    }

    void PlaceCallback(TweenHandle seq, double at, std::function<void()> fn) {
        Node* s = Get(seq);
        if (!s || s->kind != NodeKind::Sequence || s->started) {
            Util::LogError("[Tween] sequence calls need a live sequence that has not started");
            return;
        }
        at = std::max(at, 0.0);
        s->items.push_back(Item{at, {}, std::move(fn), -1});
        s->lastPlaced = at;
        s->duration = std::max(s->duration, at);
    }

    // Nested handles are driven by their sequence only.
    Node* Root(TweenHandle h, const char* what) {
        Node* n = Get(h);
        if (n && n->parent) {
            Util::LogError(fmt::format("[Tween] {} on a tween nested in a sequence is ignored", what));
            return nullptr;
        }
        return n;
    }
};

// ---- TweenManager ----

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() = default;

Tween TweenManager::Make(TweenTarget target, std::unique_ptr<TweenDetail::ITrack> track, double duration) {
    Node node;
    node.target = std::move(target);
    node.track = std::move(track);
    node.duration = duration > 0 ? duration : 0;
    return Tween(this, impl_->pool.Add(std::move(node)));
}

Tween TweenManager::Value(float from, float to, double duration, std::function<void(float)> onValue) {
    return FromTo<float>({}, [fn = std::move(onValue)](const float& v) {
        if (fn) {
            fn(v);
        }
    }, from, to, duration);
}

Tween TweenManager::Empty(double duration, TweenTarget target) {
    return Make(std::move(target), nullptr, duration);
}

Tween TweenManager::DelayedCall(double seconds, std::function<void()> fn, bool unscaled) {
    auto tween = Make({}, nullptr, 0);
    tween.SetDelay(seconds).SetUnscaledTime(unscaled).OnComplete(std::move(fn));
    return tween;
}

Sequence TweenManager::MakeSequence(TweenTarget target) {
    Node node;
    node.kind = NodeKind::Sequence;
    node.target = std::move(target);
    node.ease = Ease::Linear;
    return Sequence(this, impl_->pool.Add(std::move(node)));
}

void TweenManager::Step(double dt, double unscaledDt) {
    if (!(dt > 0)) {
        dt = 0;
    }
    if (!(unscaledDt > 0)) {
        unscaledDt = 0;
    }
    auto& pool = impl_->pool;
    ++impl_->depth;
    const std::size_t count = pool.EntryCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto& entry = pool.EntryAt(i);
        if (entry.removed || entry.value.parent) {
            continue;
        }
        impl_->StepRoot(entry.handle, entry.value.unscaled ? unscaledDt : dt);
    }
    --impl_->depth;
    impl_->Compact();
}

UpdateHandle TweenManager::AttachTo(Scheduler& scheduler) {
    return scheduler.AddUpdate([this](const Time& time) { Step(time.DeltaTime(), time.UnscaledDeltaTime()); });
}

int TweenManager::KillTarget(const void* key, bool complete) {
    if (!key) {
        return 0;
    }
    auto& pool = impl_->pool;
    ++impl_->depth;
    std::vector<TweenHandle> roots;
    for (std::size_t i = 0; i < pool.EntryCount(); ++i) {
        auto& entry = pool.EntryAt(i);
        if (entry.removed || entry.value.target.key != key) {
            continue;
        }
        if (entry.value.parent) {
            entry.value.silenced = true;  // the sequence goes on without it
        } else {
            roots.push_back(entry.handle);
        }
    }
    int killed = 0;
    for (const auto h : roots) {
        if (!impl_->Gone(h)) {
            impl_->Kill(h, complete);
            ++killed;
        }
    }
    --impl_->depth;
    impl_->Compact();
    return killed;
}

void TweenManager::KillAll(bool complete) {
    auto& pool = impl_->pool;
    ++impl_->depth;
    std::vector<TweenHandle> roots;
    for (std::size_t i = 0; i < pool.EntryCount(); ++i) {
        auto& entry = pool.EntryAt(i);
        if (!entry.removed && !entry.value.parent) {
            roots.push_back(entry.handle);
        }
    }
    for (const auto h : roots) {
        impl_->Kill(h, complete);
    }
    --impl_->depth;
    impl_->Compact();
}

bool TweenManager::IsTweening(const void* key) const {
    auto& pool = impl_->pool;
    for (std::size_t i = 0; i < pool.EntryCount(); ++i) {
        const auto& entry = pool.EntryAt(i);
        if (!entry.removed && !entry.value.silenced && key && entry.value.target.key == key) {
            return true;
        }
    }
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    auto& pool = impl_->pool;
    for (std::size_t i = 0; i < pool.EntryCount(); ++i) {
        const auto& entry = pool.EntryAt(i);
        count += !entry.removed && !entry.value.parent;
    }
    return count;
}

// ---- Tween ----

namespace {

TweenManager::Impl* ImplOf(TweenManager* manager) { return manager ? manager->Internals() : nullptr; }

template <class Fn>
Tween& Edit(Tween& self, TweenManager::Impl* impl, Fn&& fn) {
    if (impl) {
        if (Node* n = impl->Get(self.Handle())) {
            fn(*n);
        }
    }
    return self;
}

}  // namespace

bool Tween::IsActive() const { return manager_ && manager_->Internals()->Get(handle_) != nullptr; }

bool Tween::IsPlaying() const {
    if (!manager_) {
        return false;
    }
    const Node* n = manager_->Internals()->Get(handle_);
    return n && !n->paused && n->started && !n->completed;
}

double Tween::Elapsed() const {
    const Node* n = manager_ ? manager_->Internals()->Get(handle_) : nullptr;
    return n && n->position > 0 ? n->position : 0;
}

double Tween::Duration() const {
    const Node* n = manager_ ? manager_->Internals()->Get(handle_) : nullptr;
    return n ? n->duration : 0;
}

Tween& Tween::SetEase(Ease ease) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.ease = ease; });
}
Tween& Tween::SetDelay(double seconds) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.delay = seconds > 0 ? seconds : 0; });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) {
        n.loops = loops < 0 ? -1 : std::max(loops, 1);
        n.loopType = type;
    });
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.unscaled = unscaled; });
}
Tween& Tween::SetTarget(TweenTarget target) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.target = std::move(target); });
}
Tween& Tween::SetAutoKill(bool autoKill) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.autoKill = autoKill; });
}
Tween& Tween::OnStart(std::function<void()> fn) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.onStart = std::move(fn); });
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.onUpdate = std::move(fn); });
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.onStepComplete = std::move(fn); });
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.onComplete = std::move(fn); });
}
Tween& Tween::OnKill(std::function<void()> fn) {
    return Edit(*this, ImplOf(manager_), [&](Node& n) { n.onKill = std::move(fn); });
}

void Tween::Pause() {
    if (manager_) {
        if (Node* n = manager_->Internals()->Root(handle_, "Pause")) {
            n->paused = true;
        }
    }
}

void Tween::Play() {
    if (manager_) {
        if (Node* n = manager_->Internals()->Root(handle_, "Play")) {
            n->paused = false;
        }
    }
}

void Tween::Kill(bool complete) {
    if (!manager_ || !manager_->Internals()->Root(handle_, "Kill")) {
        return;
    }
    auto& impl = *manager_->Internals();
    ++impl.depth;
    impl.Kill(handle_, complete);
    --impl.depth;
    impl.Compact();
}

// ---- Sequence ----

Sequence& Sequence::Append(const Tween& tween) {
    if (manager_) {
        if (Node* s = manager_->Internals()->Get(handle_)) {
            manager_->Internals()->Place(handle_, s->duration, tween);
        }
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (manager_) {
        if (Node* s = manager_->Internals()->Get(handle_)) {
            manager_->Internals()->Place(handle_, s->lastPlaced, tween);
        }
    }
    return *this;
}

Sequence& Sequence::Insert(double at, const Tween& tween) {
    if (manager_) {
        manager_->Internals()->Place(handle_, at, tween);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    Edit(*this, ImplOf(manager_), [&](Node& n) {
        if (n.kind == NodeKind::Sequence && !n.started && seconds > 0) {
            n.duration += seconds;
        }
    });
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    Edit(*this, ImplOf(manager_), [&](Node& n) {
        if (n.kind == NodeKind::Sequence && !n.started && seconds > 0) {
            for (auto& item : n.items) {
                item.start += seconds;
            }
            n.lastPlaced += seconds;
            n.duration += seconds;
        }
    });
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (manager_) {
        if (Node* s = manager_->Internals()->Get(handle_)) {
            manager_->Internals()->PlaceCallback(handle_, s->duration, std::move(fn));
        }
    }
    return *this;
}

Sequence& Sequence::InsertCallback(double at, std::function<void()> fn) {
    if (manager_) {
        manager_->Internals()->PlaceCallback(handle_, at, std::move(fn));
    }
    return *this;
}

}  // namespace Tovalen::Engine
