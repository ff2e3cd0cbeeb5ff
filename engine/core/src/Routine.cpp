#include "Tovalen/Engine/Core/Routine.h"

#include <cstdio>
#include <cstdlib>

namespace Tovalen::Engine {

void Routine::promise_type::unhandled_exception() noexcept {
    // Engine code does not throw across modules; a throwing routine is a
    // programmer error with no sane way to continue.
    std::fputs("[Routine] exception escaped a routine\n", stderr);
    std::abort();
}

}  // namespace Tovalen::Engine
