#pragma once
// Shared by the security tests: a log capture and a scratch folder.

#include "TestSupport.h"

namespace Tovalen::Plugin::Security::TestSupport {

using ::Tovalen::Testing::LogCapture;
using ::Tovalen::Testing::ScratchDir;

}  // namespace Tovalen::Plugin::Security::TestSupport
