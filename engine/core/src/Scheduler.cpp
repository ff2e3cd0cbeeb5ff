/*
 * Runs the per-frame work: update functions first, then due timers, then routines whose wait is
 * over. The three pools share one rule: removal only marks an entry while running_ is above 0, and
 * the sweep waits until the outermost run ends, so callbacks may add, cancel or clear work while
 * RunFrame walks the pools by index. Waits are measured on Time, which must be advanced before
 * RunFrame is called.
 */
#include "Tovalen/Engine/Core/Scheduler.h"

namespace Tovalen::Engine {
namespace {

// Frame deltas are summed in double; a wait of 0.5 s at 1/60 s steps must
// end on frame 30, not 31, whatever the last bit of the sum.
constexpr double kTimeSlack = 1e-9;

// Counts the run for the length of a block, whichever way the block is left.
struct Depth {
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    int& depth;
};

}  // namespace

double Scheduler::Clock(TimeKind kind) const {
    return kind == TimeKind::Scaled ? time_.TimeSinceStart() : time_.UnscaledTime();
}

UpdateHandle Scheduler::AddUpdate(UpdateFn fn) {
    if (!fn) {
        return {};
    }
    return updates_.Add(std::move(fn));
}

void Scheduler::RemoveUpdate(UpdateHandle handle) {
    updates_.Remove(handle);
    if (running_ == 0) {
        updates_.Compact();
    }
}

TimerHandle Scheduler::After(double seconds, std::function<void()> fn, TimeKind kind) {
    if (!fn) {
        return {};
    }
    // Negative and NaN delays become 0. The frame number stored below still keeps such a timer
    // from firing in the frame that created it.
    if (!(seconds > 0)) {
        seconds = 0;
    }
    return timers_.Add(Timer{Clock(kind) + seconds, time_.FrameCount(), kind, std::move(fn)});
}

void Scheduler::Cancel(TimerHandle handle) {
    timers_.Remove(handle);
    if (running_ == 0) {
        timers_.Compact();
    }
}

bool Scheduler::IsPending(TimerHandle handle) const { return timers_.Find(handle) != nullptr; }

// Runs the routine at once, inside this call, up to its first wait. One that finishes or is
// stopped on the way gives back an empty handle.
RoutineHandle Scheduler::Start(Routine routine) {
    if (!routine.Valid() || routine.Done()) {
        return {};
    }
    const auto handle = routines_.Add(Running{std::move(routine), 0, 0});
    {
        // Needed outside RunFrame as well: a routine that stops itself would otherwise be swept,
        // and destroyed, while still executing.
        Depth depth(running_);
        auto* entry = routines_.Find(handle);
        entry->value.routine.Resume();
        if (!entry->removed) {
            if (entry->value.routine.Done()) {
                routines_.Remove(handle);
            } else {
                Arm(entry->value);
            }
        }
    }
    if (running_ == 0) {
        routines_.Compact();
    }
    return routines_.Find(handle) ? handle : RoutineHandle{};
}

void Scheduler::Stop(RoutineHandle handle) {
    routines_.Remove(handle);
    if (running_ == 0) {
        routines_.Compact();
    }
}

bool Scheduler::IsRunning(RoutineHandle handle) const { return routines_.Find(handle) != nullptr; }

void Scheduler::Clear() {
    // Marks entries without sweeping, so the counts hold still during the loops and a callback can
    // call Clear in the middle of a frame.
    for (std::size_t i = 0; i < routines_.EntryCount(); ++i) {
        routines_.Remove(routines_.EntryAt(i).handle);
    }
    for (std::size_t i = 0; i < timers_.EntryCount(); ++i) {
        timers_.Remove(timers_.EntryAt(i).handle);
    }
    for (std::size_t i = 0; i < updates_.EntryCount(); ++i) {
        updates_.Remove(updates_.EntryAt(i).handle);
    }
    if (running_ == 0) {
        routines_.Compact();
        timers_.Compact();
        updates_.Compact();
    }
}

void Scheduler::Arm(Running& running) {
    const auto& wait = running.routine.CurrentWait();
    // Recorded for all kinds of wait, so a routine resumes at most once per frame, even with a
    // wait of 0 s. Only waits in seconds need a due time.
    running.frame = time_.FrameCount();
    if (wait.kind == Routine::Wait::Kind::Seconds) {
        const double seconds = wait.seconds.seconds > 0 ? wait.seconds.seconds : 0;
        running.due = Clock(wait.seconds.kind) + seconds;
    }
}

bool Scheduler::Ready(Running& running) {
    auto& wait = running.routine.CurrentWait();
    switch (wait.kind) {
        case Routine::Wait::Kind::Seconds:
            // The due time is compared on the clock the wait was armed with, so a scaled wait
            // stands still at time scale 0 while an unscaled one goes on.
            return time_.FrameCount() > running.frame && Clock(wait.seconds.kind) + kTimeSlack >= running.due;
        case Routine::Wait::Kind::Until:
            // The condition is not called in the frame that armed it, and an empty one counts as
            // met.
            return time_.FrameCount() > running.frame && (!wait.until || wait.until());
        case Routine::Wait::Kind::Frame:
        case Routine::Wait::Kind::None:
            break;
    }
    return time_.FrameCount() > running.frame;
}

void Scheduler::RunFrame() {
    {
        Depth depth(running_);
        // Work added from here on waits for the next frame.
        const std::size_t updateCount = updates_.EntryCount();
        const std::size_t timerCount = timers_.EntryCount();
        const std::size_t routineCount = routines_.EntryCount();
        const int64_t frame = time_.FrameCount();

        for (std::size_t i = 0; i < updateCount; ++i) {
            auto& entry = updates_.EntryAt(i);
            if (!entry.removed) {
                entry.value(time_);
            }
        }

        for (std::size_t i = 0; i < timerCount; ++i) {
            auto& entry = timers_.EntryAt(i);
            // The count alone does not catch timers made after Time advanced but before this call,
            // as from an HTTP callback in App::Step. They carry the current frame number and so
            // wait one more frame.
            if (entry.removed || entry.value.frame >= frame ||
                Clock(entry.value.kind) + kTimeSlack < entry.value.due) {
                continue;
            }
            // The timer is spent before it runs: the call may cancel or
            // restart timers, itself included, without a double fire.
            auto fn = std::move(entry.value.fn);
            timers_.Remove(entry.handle);
            fn();
        }

        for (std::size_t i = 0; i < routineCount; ++i) {
            auto& entry = routines_.EntryAt(i);
            if (entry.removed || !Ready(entry.value)) {
                continue;
            }
            entry.value.routine.Resume();
            // Still readable after a Stop from inside the routine, because the raised depth holds
            // back the sweep. A stopped routine must not be armed again.
            if (entry.removed) {
                continue;  // stopped itself
            }
            if (entry.value.routine.Done()) {
                routines_.Remove(entry.handle);
            } else {
                Arm(entry.value);
            }
        }
    }
    // Still above 0 when RunFrame was entered from inside other scheduler work; the outer call
    // then does the sweep.
    if (running_ == 0) {
        updates_.Compact();
        timers_.Compact();
        routines_.Compact();
    }
}

}  // namespace Tovalen::Engine
