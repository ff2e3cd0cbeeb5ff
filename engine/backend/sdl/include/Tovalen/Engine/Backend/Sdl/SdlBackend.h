#pragma once
// The SDL2 backend: the only code that includes SDL headers. Its public
// headers forward-declare the few SDL types they name and nothing above
// them needs SDL's include path.
//
//   SdlPlatform        window or off-screen window, events, settings, locale
//   SdlRenderer        IRenderer: GLES2, software fallback, read-back at any size
//   SdlTextRasterizer  ITextRasterizer: SDL_ttf, font chosen by script
//   SdlImageDecoder    IImageDecoder: PNG, SVG (also at a requested size)
//   SdlAudio           IAudio: SDL_mixer, dummy-driver and silent fallbacks
//   Screenshot         PNG files, scaling
//
// Not supported: high-DPI windows (one window pixel is one output pixel),
// multiple windows, text input events, gamepads.

#include "Tovalen/Engine/Backend/Sdl/Screenshot.h"
#include "Tovalen/Engine/Backend/Sdl/SdlAudio.h"
#include "Tovalen/Engine/Backend/Sdl/SdlImageDecoder.h"
#include "Tovalen/Engine/Backend/Sdl/SdlPlatform.h"
#include "Tovalen/Engine/Backend/Sdl/SdlRenderer.h"
#include "Tovalen/Engine/Backend/Sdl/SdlTextRasterizer.h"
