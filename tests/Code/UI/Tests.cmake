# The game's windows and shared components over the shipped layouts.
tovalen_test(test_game_ui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameWindowsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ComponentsTest.cpp
  LIBS Tovalen::Client)
