#pragma once
// The liquid "shader": draws a tube's layers from its Material's named
// parameters alone, the way a fragment shader would read its uniforms.
//
// Read: "_Colors" (8), "_Heights" (8, x = fraction of the image height),
// "_SkewAngle" (degrees, the tube's tilt), "_WaveType" (0 idle, 1 rising,
// 2 draining), "_WaveTex", "_ColorTexture", "_UseTextureMask" (8),
// "_WobbleStrength", "_WobbleStartTime", "_Time", "_TopLayerFade",
// "_iResolution", and three of our own: "_MaskFill" (the added tube's open
// fraction, default 1), "_BottomRadius" (the glass's inner bottom radius)
// and "_Symbols"/"_SymbolMode" (the colour-blind symbol per layer).
//
// Each layer is a convex polygon: the tube's liquid area (a rectangle with a
// rounded bottom) cut by the level surfaces below and above it. Surfaces
// stay level in the world as the tube tilts: they are perpendicular to the
// world's up direction seen from the tube, and pass through the tube's
// centre line at the layer's height. A rising or draining top surface is a
// moving wave made of short straight pieces.

#include "Tovalen/Engine/Render/DrawList.h"
#include "Tovalen/Engine/Scene/Material.h"

namespace Tovalen::Game {

// The material routine's registered name ("Fluid").
inline constexpr const char* kFluidRoutine = "Fluid";

void DrawFluidMaterial(const Engine::Material& material, const Engine::DrawContext& ctx, Engine::Render::DrawList& list);

// The symbol drawn on a layer of colour id `colorId` in the colour-blind
// mode: 12 distinct shapes, repeating after that.
enum class ColorSymbol { Circle, Triangle, Square, Diamond, Star, Plus, Hexagon, TriangleDown, Bar, Pentagon, TwoDots, Cross };
ColorSymbol SymbolFor(int colorId);

}  // namespace Tovalen::Game
