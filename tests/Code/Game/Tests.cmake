tovalen_test(test_board
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FluidTest.cpp
  LIBS Tovalen::Client)
