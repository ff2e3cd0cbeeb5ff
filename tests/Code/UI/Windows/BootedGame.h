#pragma once
// A suite over the program in-process, headless, on a fresh data folder, past
// the splash time, the gameplay screen and the first entry's interstitial.
// One boot per suite: the tests of a suite share the game they leave behind.

#include <gtest/gtest.h>

#include "Runner.h"
#include "TestSupport.h"

namespace Tovalen::GameUI::Testing {

class BootedGameTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        scratch = new ::Tovalen::Testing::ScratchDir();
        App::AppOptions o;
        o.headless = true;
        o.driver = Engine::Backend::Sdl::RenderDriver::Software;
        o.dataDir = (scratch->Path() / "data").string();
        runner = new App::Runner(o);
        ASSERT_TRUE(runner->Start());
        runner->RunSeconds(13);
    }
    static void TearDownTestSuite() {
        delete runner;
        runner = nullptr;
        delete scratch;
        scratch = nullptr;
    }

    static inline ::Tovalen::Testing::ScratchDir* scratch = nullptr;
    static inline App::Runner* runner = nullptr;
};

}  // namespace Tovalen::GameUI::Testing
