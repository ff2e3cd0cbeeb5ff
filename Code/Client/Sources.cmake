# The client reads its assets (configuration, settings) through the engine's
# asset loader and hosts its display parts on the engine's scene.
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineAssets)
