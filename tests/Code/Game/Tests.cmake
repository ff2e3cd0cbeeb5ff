tovalen_test(test_board
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FluidTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameManagerTest.cpp
  LIBS Tovalen::Client)

# The board by mouse in a real window (skips without Xvfb or xdotool).
if(TARGET tovalen-pour)
  add_test(NAME board_by_mouse COMMAND ${CMAKE_CURRENT_LIST_DIR}/board_by_mouse.sh $<TARGET_FILE:tovalen-pour>)
  set_tests_properties(board_by_mouse PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60
    ENVIRONMENT "TOVALEN_ASSETS=${PROJECT_SOURCE_DIR}/assets;TOVALEN_GAME_DB=${PROJECT_BINARY_DIR}/game.db")
endif()
if(TARGET tovalen-pour)
  add_test(NAME board_levels COMMAND ${CMAKE_CURRENT_LIST_DIR}/board_levels.sh $<TARGET_FILE:tovalen-pour>
    ${CMAKE_CURRENT_LIST_DIR}/levels_1_2.txt)
  set_tests_properties(board_levels PROPERTIES TIMEOUT 120
    ENVIRONMENT "TOVALEN_ASSETS=${PROJECT_SOURCE_DIR}/assets;TOVALEN_GAME_DB=${PROJECT_BINARY_DIR}/game.db")
endif()
