# Advertising and the star chest share one program: both boot a client over
# the scripted SDK with a small item catalogue.
tovalen_test(test_ads
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ModAdTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AdGameFlowTest.cpp
  LIBS Tovalen::Client SQLiteCpp)
target_include_directories(test_ads PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
