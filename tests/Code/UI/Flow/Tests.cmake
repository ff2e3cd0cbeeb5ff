# The level-complete, restart, award and tip windows over their layouts.
tovalen_test(test_flow_windows
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FlowWindowsTest.cpp
  LIBS Tovalen::Client)
