target_sources(test_client PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ModPlayerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SeamsTest.cpp)
