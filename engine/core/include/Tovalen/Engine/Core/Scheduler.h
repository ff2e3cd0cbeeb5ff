#pragma once
// Per-frame work of the app loop: update callbacks, routines and delayed
// calls, each addressed by a generation-counted handle.
//
// Order within a frame (RunFrame): updates, then delayed calls, then
// routines; inside each group, in the order they were added. Work added
// during a frame first runs in the next frame (a routine's first stretch
// runs at once, inside Start). Removals take effect at once for handles
// (the work never runs again) and free their storage at the end of the
// frame, so removing anything from inside a callback is safe.

#include <cstdint>
#include <functional>

#include "Tovalen/Engine/Core/Handle.h"
#include "Tovalen/Engine/Core/Routine.h"
#include "Tovalen/Engine/Core/Time.h"

namespace Tovalen::Engine {

struct UpdateTag;
struct TimerTag;
using UpdateHandle = Handle<UpdateTag>;
using TimerHandle = Handle<TimerTag>;

class Scheduler {
public:
    using UpdateFn = std::function<void(const Time&)>;

    explicit Scheduler(const Time& time) : time_(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Called once per frame, from the next frame on.
    UpdateHandle AddUpdate(UpdateFn fn);
    void RemoveUpdate(UpdateHandle handle);

    // Calls fn once, in the first later frame whose clock (scaled or
    // unscaled) has reached now + seconds; never in this frame, even for 0.
    TimerHandle After(double seconds, std::function<void()> fn, TimeKind kind = TimeKind::Scaled);
    void Cancel(TimerHandle handle);
    bool IsPending(TimerHandle handle) const;

    // Runs the routine up to its first wait. A routine that finishes there
    // returns the none handle.
    RoutineHandle Start(Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;

    // Stops routines, cancels timers, removes updates.
    void Clear();

    // One frame of work, after the Time was advanced.
    void RunFrame();

    std::size_t RoutineCount() const { return routines_.LiveCount(); }
    std::size_t TimerCount() const { return timers_.LiveCount(); }
    std::size_t UpdateCount() const { return updates_.LiveCount(); }

private:
    struct Timer {
        double due = 0;
        int64_t frame = 0;  // the frame it was set in
        TimeKind kind = TimeKind::Scaled;
        std::function<void()> fn;
    };
    struct Running {
        Routine routine;
        double due = 0;  // for a seconds wait: the clock value to reach
        int64_t frame = 0;  // the frame the current wait began in
    };

    double Clock(TimeKind kind) const;
    // Reads the routine's new wait after it ran a stretch.
    void Arm(Running& running);
    bool Ready(Running& running);

    const Time& time_;
    HandlePool<UpdateFn, UpdateTag> updates_;
    HandlePool<Timer, TimerTag> timers_;
    HandlePool<Running, RoutineTag> routines_;
    int running_ = 0;  // depth of RunFrame / Start, to hold back compaction
};

}  // namespace Tovalen::Engine
