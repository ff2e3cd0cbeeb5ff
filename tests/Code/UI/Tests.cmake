# The game's windows and shared components over the shipped layouts.
tovalen_test(test_game_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameWindowsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ComponentsTest.cpp
  LIBS Tovalen::Client)

# The windows as the software renderer draws them (the program's own boot,
# headless).
tovalen_test(test_game_ui_shots
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowShotsTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS tovalen_app Tovalen::Client)

# Every localised text measured in every layout box that shows it, in every
# language column, by the real text rasteriser.
tovalen_test(test_game_ui_text_fit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextFitTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS tovalen_app Tovalen::Client)
