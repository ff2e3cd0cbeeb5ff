tovalen_test(test_board
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FluidTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameManagerTest.cpp
  LIBS Tovalen::Client)
