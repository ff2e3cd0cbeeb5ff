#pragma once
// Shared bits of the engine core tests: a scratch folder and a log capture.

#include "TestSupport.h"

namespace Tovalen::Engine::CoreTest {

using ::Tovalen::Testing::LogCapture;
using ::Tovalen::Testing::ScratchDir;

}  // namespace Tovalen::Engine::CoreTest
