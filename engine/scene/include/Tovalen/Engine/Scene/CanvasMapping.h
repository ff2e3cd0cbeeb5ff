#pragma once
// The scene maps pointer input with the renderer's own canvas fit.

#include "Tovalen/Engine/Render/CanvasMapping.h"
#include "Tovalen/Engine/Scene/Math.h"

namespace Tovalen::Engine {

using Render::CanvasMapping;

}  // namespace Tovalen::Engine
