target_sources(tovalen_client PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioButton.cpp)
target_link_libraries(tovalen_client PUBLIC Tovalen::EngineAudio Tovalen::EngineAssets Tovalen::EngineScene Tovalen::Security)
