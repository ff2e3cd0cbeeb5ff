target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AudioTest.cpp)

# Music on a real mixer (SDL's dummy driver: silent, but clips play and end in real time).
tovalen_test(test_audio_playback
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MusicPlaybackTest.cpp
  LIBS Tovalen::Client Tovalen::EngineBackendSdl Tovalen::Synth)
