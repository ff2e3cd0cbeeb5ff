# The start screen, the wallpaper backdrop and the gameplay screen.
tovalen_test(test_game_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartScreenTest.cpp
  LIBS Tovalen::Client)
