#pragma once
// Sequential asynchronous iteration: block(element, next) runs for each
// element in order, and the following element starts only when the current
// block calls next; done() runs after the last block's next.
//
// A block that calls next at once makes the iteration continue nested inside
// that call (same frame; stack depth grows with each such element). A block
// that keeps next and calls it later (an SDK answer, a routine) resumes the
// iteration then. A block that never calls next stops the iteration there;
// done never runs and the state is freed with the last copy of next.
//
// The elements are copied when the iteration starts, so the caller's list may
// change or go away while a block is pending.

#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tovalen::Plugin::Util {

namespace detail {

template <class T>
struct ForEachAsyncState {
    std::vector<T> items;
    std::function<void(const T&, std::function<void()>)> block;
    std::function<void()> done;
};

// state is taken by value: the next that calls this may be destroyed while it
// runs (a block that overwrites its stored next with the new one).
template <class T>
void ForEachAsyncStep(std::shared_ptr<ForEachAsyncState<T>> state, std::size_t index) {
    if (index >= state->items.size()) {
        if (state->done) state->done();
        return;
    }
    // Each next continues its own step once: a block that calls it twice (a
    // retry, a callback that fires again) must not run the rest of the list,
    // or done, a second time.
    auto used = std::make_shared<bool>(false);
    std::function<void()> next = [state, index, used] {
        if (*used) return;
        *used = true;
        ForEachAsyncStep(state, index + 1);
    };
    state->block(state->items[index], std::move(next));
}

}  // namespace detail

// An empty block passes each element straight on; an empty done is skipped.
template <std::ranges::input_range R>
void ForEachAsync(
    R&& list,
    std::function<void(const std::type_identity_t<std::ranges::range_value_t<R>>&,
                       std::function<void()>)>
        block,
    std::function<void()> done) {
    using T = std::ranges::range_value_t<R>;
    auto state = std::make_shared<detail::ForEachAsyncState<T>>();
    for (auto&& item : list) state->items.emplace_back(std::forward<decltype(item)>(item));
    state->block = std::move(block);
    state->done = std::move(done);
    if (!state->block) state->block = [](const T&, std::function<void()> next) { next(); };
    detail::ForEachAsyncStep(state, 0);
}

}  // namespace Tovalen::Plugin::Util
