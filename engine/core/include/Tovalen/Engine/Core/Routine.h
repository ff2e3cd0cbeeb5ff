#pragma once
// Per-frame routines as C++20 coroutines.
//
//     Routine LoadStages(Client& client) {
//         co_await NextFrame{};                       // resume next frame
//         client.InitData();
//         WaitUntil dataDone{[&] { return client.DataDone(); }};
//         co_await dataDone;
//         co_await WaitSeconds{0.5, TimeKind::Unscaled};
//     }
//     RoutineHandle h = scheduler.Start(LoadStages(client));
//
// A routine runs at once, inside Start, up to its first co_await; later it
// resumes in the routine phase of the frame its wait ends. No wait ends in
// the frame it began in. WaitSeconds ends in the first later frame whose
// clock (scaled or unscaled) has reached the start of the wait plus the
// seconds. WaitUntil checks its condition once per frame, in the routine
// phase, beginning with the next frame.
//
// Lifetime trap: a coroutine keeps its parameters, not the captures of the
// lambda it came from. Write routines as functions (or lambdas without
// captures) that take their state as parameters; references must outlive
// the routine. Exceptions must not leave a routine (the program stops).
//
// WaitUntil is awaited as a named variable, never as a temporary: GCC 12
// destroys a temporary in a co_await expression twice when the routine
// suspends, and a condition that captures an owning value (a shared_ptr, a
// string) would be freed twice. Awaiting a temporary does not compile.

#include <coroutine>
#include <functional>
#include <utility>

#include "Tovalen/Engine/Core/Handle.h"

namespace Tovalen::Engine {

enum class TimeKind : unsigned char { Scaled, Unscaled };

struct NextFrame {};
struct WaitSeconds {
    double seconds = 0;
    TimeKind kind = TimeKind::Scaled;
};
struct WaitUntil {
    std::function<bool()> condition;
};

struct RoutineTag;
using RoutineHandle = Handle<RoutineTag>;

class Routine {
public:
    struct Wait {
        enum class Kind : unsigned char { None, Frame, Seconds, Until } kind = Kind::None;
        WaitSeconds seconds;
        std::function<bool()> until;
    };

    struct promise_type {
        Wait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        std::suspend_always await_transform(NextFrame) {
            wait = {Wait::Kind::Frame, {}, {}};
            return {};
        }
        std::suspend_always await_transform(WaitSeconds w) {
            wait = {Wait::Kind::Seconds, w, {}};
            return {};
        }
        std::suspend_always await_transform(WaitUntil& w) {
            wait = {Wait::Kind::Until, {}, std::move(w.condition)};
            return {};
        }
        // See the note at the top: name the WaitUntil before awaiting it.
        std::suspend_always await_transform(WaitUntil&& w) = delete;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs the body up to its next co_await (or its end).
    void Resume() {
        if (handle_ && !handle_.done()) {
            handle_.resume();
        }
    }
    Wait& CurrentWait() { return handle_.promise().wait; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace Tovalen::Engine
