# The start screen and the wallpaper backdrop over the shipped layouts.
tovalen_test(test_game_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartScreenTest.cpp
  LIBS Tovalen::Client)

# The gameplay screen over the program's own boot (headless).
tovalen_test(test_game_screen_play
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameScreenTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS tovalen_app Tovalen::Client)

# The settings, restart, rating and feedback windows over the booted game.
tovalen_test(test_setting_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SettingWindowsTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS tovalen_app Tovalen::Client)

# The daily challenge overview and the achievement list over the booted game.
tovalen_test(test_task_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TaskWindowsTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS tovalen_app Tovalen::Client)

# The skin shop and the apply prompt over the booted game.
tovalen_test(test_skin_shop
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinShopTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/backend/sdl/SdlLeakSuppressions.cpp
  LIBS tovalen_app Tovalen::Client)
